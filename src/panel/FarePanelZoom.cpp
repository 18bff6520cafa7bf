#include "panel/FarePanelZoom.h"

#include "panel/FarePanel.h"
#include "panel/FarePanelFace.h"
#include "panel/core/PanelScale.h"
#include "platform/WindowShape.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <functional>

namespace q58 {
namespace {

constexpr QSize kPanelSize{kPanelWidth, kPanelHeight};
const QString kScaleEntry = QStringLiteral("Panel/Scale");

// The smallest rectangle holding every pixel where a and b differ (same
// size and format, 32 bits a pixel).
QRect differingRect(const QImage& a, const QImage& b)
{
    int top = -1, bottom = -1, left = a.width(), right = -1;
    const std::size_t rowBytes = std::size_t(a.width()) * 4;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        if (std::memcmp(ra, rb, rowBytes) == 0) continue;
        if (top < 0) top = y;
        bottom = y;
        int x = 0;
        while (ra[x] == rb[x])
            ++x;
        left = std::min(left, x);
        x = a.width() - 1;
        while (ra[x] == rb[x])
            --x;
        right = std::max(right, x);
    }
    if (top < 0) return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Copies area of src into dst magnified n times, each pixel a block of
// n x n of the same colour.
void magnifyInto(const QImage& src, QImage& dst, const QRect& area, int n)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* first = reinterpret_cast<QRgb*>(dst.scanLine(y * n));
        for (int x = area.left(); x <= area.right(); ++x)
            std::fill_n(first + x * n, n, from[x]);
        const std::size_t bytes = std::size_t(area.width()) * std::size_t(n) * 4;
        for (int k = 1; k < n; ++k)
            std::memcpy(reinterpret_cast<QRgb*>(dst.scanLine(y * n + k)) + area.left() * n,
                        first + area.left() * n, bytes);
    }
}

QRegion magnified(const QRegion& region, int n)
{
    QRegion out;
    for (const QRect& r : region)
        out += QRect(r.x() * n, r.y() * n, r.width() * n, r.height() * n);
    return out;
}

// Lets the panel's own rules ask what lies under a point, with the view
// out of the way, for as long as it lives.
class SeeThrough
{
public:
    explicit SeeThrough(QWidget& view)
        : m_view(&view), m_was(view.testAttribute(Qt::WA_TransparentForMouseEvents))
    {
        view.setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }
    ~SeeThrough()
    {
        if (m_view) m_view->setAttribute(Qt::WA_TransparentForMouseEvents, m_was);
    }
    SeeThrough(const SeeThrough&) = delete;
    SeeThrough& operator=(const SeeThrough&) = delete;

private:
    QPointer<QWidget> m_view;
    bool m_was;
};

bool isPlainEscape(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Escape && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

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

// The magnified panel, over the whole window.
class ScaledPanelView final : public QWidget
{
public:
    ScaledPanelView(FarePanelZoom& owner, QWidget& panel) : QWidget(&panel), m_owner(owner)
    {
        setObjectName(QStringLiteral("ScaledPanelView"));
        // Opaque: what lies beneath is not drawn on screen at all.
        setAttribute(Qt::WA_OpaquePaintEvent);
        hide();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        const QRect dirty = event->rect();
        const QPoint origin = m_owner.origin();
        if (m_owner.m_fullScreen) {
            p.fillRect(dirty, Qt::black);
            p.setClipRegion(m_owner.panelShape().translated(origin));
        }
        const QRect source = dirty.translated(-origin) & m_owner.m_scaled.rect();
        if (!source.isEmpty()) p.drawImage(source.topLeft() + origin, m_owner.m_scaled, source);
    }
    void mousePressEvent(QMouseEvent* event) override { forward(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { forward(event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { forward(event); }
    void mouseMoveEvent(QMouseEvent* event) override { forward(event); }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        event->accept();
        m_owner.contextMenuAt(event->pos(), event->globalPos());
    }

private:
    void forward(QMouseEvent* event)
    {
        event->accept();
        m_owner.forwardMouse(*event);
    }

    FarePanelZoom& m_owner;
};

FarePanelZoom::FarePanelZoom(FarePanel& panel) : QObject(&panel), m_panel(panel)
{
    setObjectName(QStringLiteral("PanelScaler"));
    m_view = new ScaledPanelView(*this, panel);
    m_escape = new EscapeCatcher(
        *this, [this](QObject* watched, QEvent* event) { return takeEscape(watched, event); });
    m_restingPos = panel.pos();
    panel.installEventFilter(this);
}

FarePanelZoom::~FarePanelZoom()
{
    delete m_view;
}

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

QPoint FarePanelZoom::origin() const
{
    if (!m_fullScreen) return {};
    return panelscale::centredOrigin(m_view->size(), kPanelSize * m_fullScale);
}

QRegion FarePanelZoom::panelShape() const
{
    return magnified(roundRectRegion(0, 0, kPanelWidth, kPanelHeight, 3, 3), shownScale());
}

void FarePanelZoom::setScale(int scale)
{
    m_scale = panelscale::clampScale(scale);
    if (m_fullScreen)
        leaveFullScreen();
    else
        applyShownScale();
    Q_EMIT scaleChanged();
}

void FarePanelZoom::showFullScreenOn(QScreen* screen)
{
    if (!screen) screen = m_panel.screen();
    if (!screen) return;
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
    m_pressTarget = nullptr;
    if (!m_fullScreen && n == 1) {
        m_view->hide();
        m_content = QImage();
        m_scaled = QImage();
        m_panel.setFixedSize(kPanelSize);
        m_panel.applyRoundShape();
        return;
    }
    if (!m_fullScreen) {
        m_panel.setFixedSize(kPanelSize * n);
        m_panel.setMask(panelShape());
    } else {
        // On black, with the corners drawn black as well.
        m_panel.clearMask();
    }
    m_view->setGeometry(m_panel.rect());
    m_scaled = QImage(kPanelSize * n, QImage::Format_RGB32);
    m_content = QImage();
    m_view->show();
    m_view->raise();
    refresh();
    m_view->update();
}

QImage FarePanelZoom::renderPanel() const
{
    QImage image(kPanelSize, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    // The window's own drawing, then each control above it in stacking
    // order, as the screen would show them at 1x; the view is left out.
    m_panel.render(&p, QPoint(), QRegion(QRect(QPoint(), kPanelSize)), QWidget::RenderFlags());
    for (QObject* child : m_panel.children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w == m_view || w->isWindow() || w->isHidden()) continue;
        w->render(&p, w->pos(), QRegion(), QWidget::DrawChildren);
    }
    return image;
}

void FarePanelZoom::refresh()
{
    if (m_refreshing || m_view->isHidden()) return;
    m_refreshing = true;
    const int n = shownScale();
    const QImage now = renderPanel();
    const QRect changed = m_content.isNull() ? now.rect() : differingRect(m_content, now);
    if (!changed.isEmpty()) {
        m_content = now;
        magnifyInto(m_content, m_scaled, changed, n);
        m_view->update(QRect(changed.topLeft() * n, changed.size() * n).translated(origin()));
    }
    // Controls raised later must not come out in front of the view.
    if (m_panel.children().last() != m_view) m_view->raise();
    m_refreshing = false;
}

bool FarePanelZoom::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_panel) return false;
    switch (event->type()) {
    case QEvent::UpdateRequest:
        // Something in the panel is to be drawn again: the view follows
        // before the window draws.
        if (!m_view->isHidden()) refresh();
        break;
    case QEvent::Resize:
        if (!m_view->isHidden()) m_view->setGeometry(m_panel.rect());
        break;
    case QEvent::ContextMenu: {
        // At 1x; the view takes its own otherwise.
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        contextMenuAt(menu->pos(), menu->globalPos());
        return true;
    }
    default:
        break;
    }
    return false;
}

void FarePanelZoom::forwardMouse(const QMouseEvent& event)
{
    const QPoint at = panelscale::toPanel(event.position().toPoint(), origin(), shownScale());
    const bool inside = QRect(QPoint(), kPanelSize).contains(at);
    const SeeThrough through(*m_view);
    QWidget* target = nullptr;
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (inside) {
            QWidget* under = m_panel.childAt(at);
            target = under ? under : &m_panel;
        }
        m_pressTarget = target;
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        target = m_pressTarget;
        break;
    default:
        break;
    }
    if (event.type() == QEvent::MouseButtonRelease && event.buttons() == Qt::NoButton)
        m_pressTarget = nullptr;
    if (!target) return;
    const QPoint local = at - target->mapTo(&m_panel, QPoint());
    QMouseEvent sent(event.type(), QPointF(local), QPointF(at), event.globalPosition(), event.button(),
                     event.buttons(), event.modifiers(), event.pointingDevice());
    QCoreApplication::sendEvent(target, &sent);
}

void FarePanelZoom::contextMenuAt(const QPoint& shown, const QPoint& global)
{
    const QPoint at = panelscale::toPanel(shown, origin(), shownScale());
    if (QRect(QPoint(), kPanelSize).contains(at)) {
        const SeeThrough through(*m_view);
        if (m_panel.childAt(at)) return;
    }
    Q_EMIT backgroundMenuRequested(global);
}

bool FarePanelZoom::takeEscape(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (!m_fullScreen || (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)) return false;
    // Window-system objects see the key before the widget it goes to.
    if (!qobject_cast<QWidget*>(watched)) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (!isPlainEscape(key)) return false;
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
    return ok ? panelscale::clampScale(scale) : 1;
}

bool savePanelScale(int scale, const QString& path)
{
    QSettings file(path, QSettings::IniFormat);
    file.setValue(kScaleEntry, panelscale::clampScale(scale));
    file.sync();
    return file.status() == QSettings::NoError;
}

} // namespace q58
