#include "panel/FarePanel.h"

#include "panel/FarePanelFace.h"
#include "panel/PanelPicture.h"
#include "panel/core/Backlight.h"
#include "panel/core/PanelScale.h"
#include "panel/core/SlotGrid.h"
#include "platform/WindowShape.h"
#include "settings/core/IniRecords.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

namespace q58 {

namespace {

constexpr QSize kPanelSize{kPanelWidth, kPanelHeight};

// Scales a region made for the 1x panel: a 2 x 1 rectangle at (1, 3) becomes 6 x 3 at (3, 9) for n
// = 3.
QRegion magnified(const QRegion& region, int n)
{
    QRegion out;
    for (const QRect& r : region)
        out += QRect(r.topLeft() * n, r.size() * n);
    return out;
}

} // namespace

FarePanel::FarePanel() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form1"));
    setFixedSize(kPanelWidth, kPanelHeight);
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowIcon(QIcon(QPixmap::fromImage(renderPanelIcon(32))));
    m_builtInPictures[0] = builtInPanelFace();
    createControls();
    connectHandlers();
    connect(&m_image, &FarePanelImage::changed, this, [this](const QRect& area) {
        update(QRect(imageOrigin() + area.topLeft() * m_scale, area.size() * m_scale));
    });
}

void FarePanel::createControls()
{
    m_clockTimer = new QTimer(this);
    m_clockTimer->setObjectName(QStringLiteral("Timer1"));
    m_clockTimer->setInterval(1000);
}

void FarePanel::setPicture(const QImage& picture)
{
    m_image.setBackground(picture);
}

void FarePanel::setLook(const Options& options)
{
    m_image.setLook(options, this);
}

void FarePanel::setSlotFormats(const std::array<SlotFormat, 40>& formats)
{
    m_image.setSlotFormats(formats);
}

void FarePanel::setScroll(int32_t speed, int32_t pause)
{
    m_image.setScroll(speed, pause);
}

void FarePanel::showBacklight(const backlight::Decision& decision, QWidget* owner)
{
    if (const auto picture = panelPictureFor(decision, m_builtInPictures, owner)) setPicture(*picture);
    // The labels follow the state even when its picture could not be shown.
    m_image.setLabelColour(decision.labelColour);
}

void FarePanel::showFrame(const FareFrame& frame)
{
    const bool wasCleared = m_image.frame().cleared;
    m_image.showFrame(frame);
    // The clock runs only on panels that show it, from the end of a clear.
    if (frame.cleared)
        m_clockTimer->stop();
    else if (wasCleared && showsClock())
        m_clockTimer->start();
}

void FarePanel::showLampTest(bool on)
{
    m_image.showLampTest(on);
}

bool FarePanel::showsClock() const
{
    return m_image.clockShown();
}

void FarePanel::setClockShown(bool shown)
{
    m_image.setClockShown(shown);
    if (shown && !m_image.frame().cleared)
        m_clockTimer->start();
    else
        m_clockTimer->stop();
}

bool FarePanel::clockRunning() const
{
    return m_clockTimer->isActive();
}

void FarePanel::applyRoundShape()
{
    setMask(roundRectRegion(0, 0, width(), height(), 3, 3));
    update();
}

void FarePanel::setZoom(int scale, bool fullScreen)
{
    m_scale = std::max(scale, 1);
    m_fullScreen = fullScreen;
    update();
}

QPoint FarePanel::imageOrigin() const
{
    if (!m_fullScreen) return {};
    return panelscale::centredOrigin(size(), kPanelSize * m_scale);
}

QPoint FarePanel::toImage(QPoint at) const
{
    return panelscale::toPanel(at, imageOrigin(), m_scale);
}

int FarePanel::slotAt(QPoint at) const
{
    const QPoint p = toImage(at);
    for (int s = 1; s <= slotgrid::kSlotCount; ++s)
        if (slotgrid::slotRect(s).contains(p)) return s;
    return 0;
}

bool FarePanel::onPart(QPoint at) const
{
    const QPoint p = toImage(at);
    if (slotAt(at) != 0 || slotgrid::kNameWindow.contains(p)) return true;
    for (int s = 1; s <= slotgrid::kSlotCount; ++s)
        if (!m_image.ticketLabel(s).isHidden() && slotgrid::labelRect(s).contains(p)) return true;
    return false;
}

// Unlike !onPart(), this is false in the black margin of a full-screen window, so a drag cannot
// start there.
bool FarePanel::onBackground(QPoint at) const
{
    return QRect(QPoint(), kPanelSize).contains(toImage(at)) && !onPart(at);
}

void FarePanel::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // At 1x the parts are drawn straight into the window: no second
    // panel-sized image is kept.
    if (!m_fullScreen && m_scale == 1) {
        m_image.paint(p, event->region());
        return;
    }
    const QImage& picture = m_image.image();
    const QPoint origin = imageOrigin();
    QRegion shown = event->region();
    if (m_fullScreen) {
        // On black, with the corners drawn black as well.
        const QRegion face =
            magnified(roundRectRegion(0, 0, kPanelWidth, kPanelHeight, 3, 3), m_scale).translated(origin);
        for (const QRect& r : shown - face)
            p.fillRect(r, Qt::black);
        shown &= face;
    }
    // Whole pixels in blocks: no smoothing. One rectangle at a time, each
    // its own clip: a magnified draw through a clip of many rectangles goes
    // span by span instead of scaling in blocks.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const QRect& r : shown) {
        const QRect source = QRect(toImage(r.topLeft()), toImage(r.bottomRight())) & picture.rect();
        if (source.isEmpty()) continue;
        p.save();
        p.setClipRect(r);
        p.translate(origin);
        p.scale(m_scale, m_scale);
        p.drawImage(source.topLeft(), picture, source);
        p.restore();
    }
}

void FarePanel::mousePressEvent(QMouseEvent* event)
{
    // Only the bare background starts a drag; presses on the slots and
    // labels stay there. The window follows the pointer itself, and only
    // while the button is held: a window manager handed the drag at the
    // press would, when the release had already come (a scripted click, a
    // tap on a touchpad), follow the pointer until the next click.
    if (event->button() == Qt::LeftButton && !m_fullScreen && onBackground(event->position().toPoint()))
        m_dragGrip = event->globalPosition().toPoint() - pos();
    event->accept();
}

void FarePanel::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_dragGrip) return;
    // A release that went elsewhere (a dialog opened meanwhile) ends it too.
    if (!(event->buttons() & Qt::LeftButton)) {
        m_dragGrip.reset();
        return;
    }
    move(event->globalPosition().toPoint() - *m_dragGrip);
}

void FarePanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) m_dragGrip.reset();
    event->accept();
}

void FarePanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int slot = slotAt(event->position().toPoint());
    // Qt sends a double-click in place of the second press, so off the slots it is handled as a
    // press and can still start a drag.
    if (slot == 0) return mousePressEvent(event);
    event->accept();
    if (event->button() == Qt::LeftButton) editSlotStyle(slot);
}

void FarePanel::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    // Full screen, the black around the panel counts as background too.
    if (!onPart(event->pos())) Q_EMIT backgroundMenuRequested(event->globalPos());
}

void FarePanel::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

} // namespace q58
