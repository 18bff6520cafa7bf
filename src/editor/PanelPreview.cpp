/*
 * Draws the fare panel's picture of a frame and shows it scaled in a pane. PanelPreview keeps the
 * last frame and its picture: showFrame() has the painter draw at once, while refresh() draws the
 * same frame again from the event loop. The painter is either sketchFrame() or the one from
 * EmulatorPanel, which hands the frame to a FarePanelImage and passes on that image's changed().
 */
#include "editor/PanelPreview.h"

#include "panel/FarePanelFace.h"
#include "panel/FarePanelImage.h"
#include "settings/core/Options.h"

#include <QDate>
#include <QPainter>
#include <QTimer>

namespace q58::editor {
namespace {

constexpr int kWidth = 711; // the fare panel's size
constexpr int kHeight = 344;

} // namespace

QImage sketchFrame(const FareFrame& frame)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(QColor(40, 40, 40));
    QPainter p(&image);
    p.setPen(QColor(255, 200, 0));
    QFont font = p.font();
    font.setPixelSize(36);
    p.setFont(font);
    if (!frame.cleared) p.drawText(QRect(20, 10, kWidth - 40, 70), Qt::AlignCenter, frame.name.text);
    font.setPixelSize(14);
    p.setFont(font);
    for (int s = 1; s <= kFrameSlots; ++s) {
        // Slots count from 1, ten to a row: slot 23 gets column 2 and row 2, so its box starts at
        // x = 176, y = 222.
        const int col = (s - 1) % 10, row = (s - 1) / 10;
        const QRect box(48 + col * 64, 110 + row * 56, 58, 48);
        p.setPen(QColor(200, 200, 200));
        p.drawRect(box);
        p.drawText(box.adjusted(2, 1, -2, 0), Qt::AlignTop | Qt::AlignHCenter, QString::number(s));
        p.setPen(QColor(248, 210, 114));
        const QVariant& v = frame.slots[size_t(s)];
        if (!frame.cleared && v.isValid())
            p.drawText(box.adjusted(2, 0, -4, -2), Qt::AlignBottom | Qt::AlignRight, v.toString());
    }
    return image;
}

PanelPreview::PanelPreview(FramePainter painter, QWidget* parent)
    : QWidget(parent), m_painter(std::move(painter))
{
    setMinimumSize(kWidth / 3, kHeight / 3);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

struct EmulatorPanel::Parts
{
    Options options = Options::firstStart(QDate::currentDate());
    FarePanelImage image;
};

EmulatorPanel::EmulatorPanel(QObject* parent) : QObject(parent), m_parts(std::make_unique<Parts>())
{
    m_parts->image.setLook(m_parts->options);
    m_parts->image.setBacklightLook(renderPanelFace(), m_parts->options.ticketLabels.colourByBacklight[0]);
    connect(&m_parts->image, &FarePanelImage::changed, this, &EmulatorPanel::changed);
}

EmulatorPanel::~EmulatorPanel() = default;

FramePainter EmulatorPanel::painter()
{
    // The painter holds a bare pointer into m_parts, so it must not be called after the
    // EmulatorPanel is gone.
    FarePanelImage* image = &m_parts->image;
    return [image](const FareFrame& frame) {
        image->showFrame(frame);
        return image->image();
    };
}

qint16 EmulatorPanel::prefixMode() const
{
    return m_parts->options.stopName.prefixMode;
}

void PanelPreview::showFrame(const FareFrame& frame)
{
    m_frame = frame;
    m_image = m_painter(frame);
    update();
}

void PanelPreview::refresh()
{
    // Asked while the painter draws: once, after it.
    if (m_refreshDue) return;
    m_refreshDue = true;
    // With this as its context, the call is dropped if the pane is destroyed first.
    QTimer::singleShot(0, this, [this] {
        m_refreshDue = false;
        m_image = m_painter(m_frame);
        update();
    });
}

QSize PanelPreview::sizeHint() const
{
    return QSize(kWidth / 2, kHeight / 2);
}

void PanelPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (m_image.isNull()) return;
    // A 711x344 picture in a 400x400 pane becomes 400x193 and is drawn 103 pixels down, with the
    // window colour above and below.
    const QSize fit = m_image.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fit.width()) / 2, (height() - fit.height()) / 2), fit);
    // Smoothed only when shrunk; enlarged, the panel's pixels keep hard edges.
    p.setRenderHint(QPainter::SmoothPixmapTransform, fit.width() < m_image.width());
    p.drawImage(target, m_image);
}

} // namespace q58::editor
