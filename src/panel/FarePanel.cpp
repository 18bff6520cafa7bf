#include "panel/FarePanel.h"

#include "controls/SegmentDisplay.h"
#include "controls/StopNameDisplay.h"
#include "panel/FarePanelFace.h"
#include "panel/core/PanelScale.h"
#include "panel/core/SlotGrid.h"
#include "platform/WindowShape.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWindow>

namespace q58 {

namespace {

constexpr QSize kPanelSize{kPanelWidth, kPanelHeight};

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
    builtInPictures[0] = builtInPanelFace();
    createControls();
    connectHandlers();
    connect(&m_image, &FarePanelImage::changed, this, [this](const QRect& area) {
        update(QRect(imageOrigin() + area.topLeft() * m_scale, area.size() * m_scale));
    });
}

void FarePanel::createControls()
{
    fareDigits = m_image.fareDigits;
    ticketNumberLabels = m_image.ticketNumberLabels;
    stopName = m_image.stopName;
    clockDigits = m_image.clockDigits;
    clockTimer = new QTimer(this);
    clockTimer->setObjectName(QStringLiteral("Timer1"));
    clockTimer->setInterval(1000);
}

void FarePanel::setPicture(const QImage& picture)
{
    m_image.setBackground(picture);
}

void FarePanel::setLook(const Options& options)
{
    m_image.setLook(options, this);
}

void FarePanel::showFrame(const FareFrame& frame)
{
    m_image.showFrame(frame);
    if (frame.cleared)
        clockTimer->stop();
    else if (showsClock() && !clockTimer->isActive())
        clockTimer->start();
}

void FarePanel::showLampTest(bool on)
{
    m_image.showLampTest(on);
}

bool FarePanel::showsClock() const
{
    return !clockDigits[0]->isHidden();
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
        if (!ticketNumberLabels[size_t(s)]->isHidden() && slotgrid::labelRect(s).contains(p)) return true;
    return false;
}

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
    // labels stay there.
    if (event->button() == Qt::LeftButton && onBackground(event->position().toPoint())) beginWindowDrag();
    event->accept();
}

void FarePanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int slot = slotAt(event->position().toPoint());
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

void FarePanel::changeEvent(QEvent* event)
{
    // Labels grey out with the window, as they would as its children.
    if (event->type() == QEvent::EnabledChange) m_image.setEnabled(isEnabled());
    QWidget::changeEvent(event);
}

void FarePanel::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void FarePanel::beginWindowDrag()
{
    if (QWindow* w = windowHandle()) w->startSystemMove();
}

} // namespace q58
