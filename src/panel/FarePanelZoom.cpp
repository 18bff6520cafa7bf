/*
 * Switches the panel window between a windowed scale and full screen, and loads and saves that
 * scale. setScale(), showFullScreenOn() and leaveFullScreen() first update the state
 * (m_fullScreen, m_scale, m_fullScale), then call applyShownScale(), which reads it through
 * shownScale() to set the panel's zoom, size and mask. m_restingPos holds the window's place
 * during full screen, and an application-wide event filter, installed only for that time, turns
 * Escape into leaveFullScreen().
 */
#include "panel/FarePanelZoom.h"

#include "panel/FarePanel.h"
#include "panel/FarePanelFace.h"
#include "panel/core/PanelScale.h"
#include "platform/StoredPlace.h"
#include "platform/WindowShape.h"
#include "platform/core/IniEntries.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QSettings>
#include <QWindow>
#include <functional>

namespace q58 {
namespace {

constexpr QSize kPanelSize{kPanelWidth, kPanelHeight};
const QString kScaleEntry = QStringLiteral("Panel/Scale");

// Scales position and size alike, so the rectangles still meet without gaps: at n = 2, a row at
// (3, 0) of 705×1 becomes (6, 0) of 1410×2.
QRegion magnified(const QRegion& region, int n)
{
    QRegion out;
    for (const QRect& r : region)
        out += QRect(r.x() * n, r.y() * n, r.width() * n, r.height() * n);
    return out;
}

bool isPlainEscape(const QKeyEvent& key)
{
    // The keypad flag is ignored, but Escape with Shift, Ctrl or another modifier is not taken.
    return key.key() == Qt::Key_Escape && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Hands each event it filters to the given function, whose result decides whether the event stops
// here. As the scaler's child it does not outlive the scaler that the function refers to.
class EscapeCatcher final : public QObject
{
public:
    EscapeCatcher(FarePanelZoom& owner, std::function<bool(QObject*, QEvent*)> take)
        : QObject(&owner), m_take(std::move(take))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return m_take(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> m_take;
};

} // namespace

FarePanelZoom::FarePanelZoom(FarePanel& panel) : QObject(&panel), m_panel(panel)
{
    setObjectName(QStringLiteral("PanelScaler"));
    connect(&panel, &FarePanel::backgroundMenuRequested, this, &FarePanelZoom::backgroundMenuRequested);
    m_escape = new EscapeCatcher(
        *this, [this](QObject* watched, QEvent* event) { return takeEscape(watched, event); });
    m_restingPos = panel.pos();
}

FarePanelZoom::~FarePanelZoom() = default;

FarePanelZoom* FarePanelZoom::of(const QWidget& panel)
{
    return panel.findChild<FarePanelZoom*>(QString(), Qt::FindDirectChildrenOnly);
}

int FarePanelZoom::shownScale() const
{
    return m_fullScreen ? m_fullScale : m_scale;
}

QPoint FarePanelZoom::restingPosition() const
{
    return m_fullScreen ? m_restingPos : m_panel.pos();
}

QRegion FarePanelZoom::panelShape() const
{
    return magnified(roundRectRegion(0, 0, kPanelWidth, kPanelHeight, 3, 3), shownScale());
}

void FarePanelZoom::setScale(int scale)
{
    m_scale = panelscale::clampScale(scale);
    // Grown from its top-left corner, the panel stays on the screen it was
    // on; from full screen, on the one it goes back to.
    const QScreen* before = m_fullScreen ? QGuiApplication::screenAt(m_restingPos) : m_panel.screen();
    // m_scale is already the new one here, so leaving full screen goes straight to the new size.
    // Both branches end in applyShownScale().
    if (m_fullScreen)
        leaveFullScreen();
    else
        applyShownScale();
    keepOnScreen(m_panel, before ? before : m_panel.screen());
    Q_EMIT scaleChanged();
}

void FarePanelZoom::showFullScreenOn(QScreen* screen)
{
    if (!screen) screen = m_panel.screen();
    if (!screen) return;
    // Only on entry from the window: moving from one full screen to another must not replace the
    // windowed place with a screen's corner.
    if (!m_fullScreen) m_restingPos = m_panel.pos();
    m_fullScreen = true;
    const QRect area = screen->geometry();
    m_fullScale = panelscale::largestScaleThatFits(area.size(), kPanelSize);
    // Installed again, it comes first: Escape is ours before any hotkey's.
    qApp->installEventFilter(m_escape);
    m_panel.setFixedSize(area.size());
    m_panel.move(area.topLeft());
    if (QWindow* handle = m_panel.windowHandle()) handle->setScreen(screen);
    applyShownScale();
    m_panel.showFullScreen();
    Q_EMIT scaleChanged();
}

void FarePanelZoom::leaveFullScreen()
{
    if (!m_fullScreen) return;
    // Cleared before applyShownScale(), which would otherwise keep the full-screen scale and skip
    // the window's size and mask.
    m_fullScreen = false;
    qApp->removeEventFilter(m_escape);
    if (m_panel.isVisible()) m_panel.showNormal();
    applyShownScale();
    m_panel.move(m_restingPos);
    Q_EMIT scaleChanged();
}

void FarePanelZoom::applyShownScale()
{
    const int n = shownScale();
    m_panel.setZoom(n, m_fullScreen);
    if (m_fullScreen) {
        // On black, with the corners drawn black as well.
        m_panel.clearMask();
        return;
    }
    m_panel.setFixedSize(kPanelSize * n);
    if (n == 1)
        m_panel.applyRoundShape();
    else
        m_panel.setMask(panelShape());
}

bool FarePanelZoom::takeEscape(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // ShortcutOverride comes before the key press; accepting it keeps the key from being used as a
    // shortcut. Full screen is left only on the press itself, since leaving earlier would let that
    // press through to the panel.
    if (!m_fullScreen || (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)) return false;
    // Window-system objects see the key before the widget it goes to.
    if (!qobject_cast<QWidget*>(watched)) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (!isPlainEscape(key)) return false;
    // An open menu or modal dialog keeps Escape for closing itself.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
    event->accept();
    if (type == QEvent::KeyPress) leaveFullScreen();
    return true;
}

int loadPanelScale(const QString& path)
{
    const QSettings file(path, QSettings::IniFormat);
    bool ok = false;
    const int scale = file.value(kScaleEntry).toInt(&ok);
    // A missing or non-numeric entry fails the conversion and gives 1; a number still goes through
    // the clamp.
    return ok ? panelscale::clampScale(scale) : 1;
}

bool savePanelScale(int scale, const QString& path)
{
    return !writeIniEntries(path, {{kScaleEntry, panelscale::clampScale(scale)}});
}

} // namespace q58
