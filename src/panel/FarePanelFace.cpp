#include "panel/FarePanelFace.h"

#include "panel/core/SlotGrid.h"
#include "platform/Fonts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace q58 {
namespace {

using namespace slotgrid;

// Plate colours: a dark enamelled front with slightly lighter bezels.
const QColor kPlateTop(0x34, 0x36, 0x3a);
const QColor kPlateBottom(0x1e, 0x1f, 0x22);
const QColor kHighlight(0x6a, 0x6d, 0x73);
const QColor kShadow(0x08, 0x08, 0x09);
// A single number is read as 0xRRGGBB and gives an opaque colour.
const QColor kWell(0x121314);
const QColor kLegend(0xc8, 0xcb, 0xd0);

// A window sunk into the plate: dark edge above and left, a faint light
// edge below and right, filled with `fill`.
void sunkenWindow(QPainter& p, const QRect& r, const QColor& fill, int depth)
{
    // The rings lie outside r, the outermost first, so the caller must leave depth pixels free
    // around it. For depth 3 the dark edge runs 5, 8, 11 going inwards and the red of the light
    // edge 0x40, 0x48, 0x50.
    for (int i = 0; i < depth; ++i) {
        const QRect e = r.adjusted(-depth + i, -depth + i, depth - i, depth - i);
        const int shade = 10 + 6 * i;
        p.setPen(QColor(shade / 2, shade / 2, shade / 2));
        p.drawLine(e.topLeft(), e.topRight());
        p.drawLine(e.topLeft(), e.bottomLeft());
        p.setPen(QColor(0x40 + 8 * i, 0x42 + 8 * i, 0x46 + 8 * i));
        // Starting one pixel in leaves the two shared corner pixels to the dark edge.
        p.drawLine(e.bottomLeft() + QPoint(1, 0), e.bottomRight());
        p.drawLine(e.topRight() + QPoint(0, 1), e.bottomRight());
    }
    p.fillRect(r, fill);
}

// A raised bevel around r (the plate's outer rim).
void raisedRim(QPainter& p, const QRect& r, int width)
{
    // Works inwards from r itself, where sunkenWindow works outwards. For width 4 the red of the
    // light edge falls 106, 100, 94, 88 while that of the dark edge rises 16, 20, 24, 28.
    for (int i = 0; i < width; ++i) {
        const QRect e = r.adjusted(i, i, -i, -i);
        const int t = width - i;
        p.setPen(QColor(kHighlight.red() - 6 * (width - t), kHighlight.green() - 6 * (width - t),
                        kHighlight.blue() - 6 * (width - t)));
        p.drawLine(e.topLeft(), e.topRight());
        p.drawLine(e.topLeft(), e.bottomLeft());
        p.setPen(QColor(0x10 + 4 * i, 0x10 + 4 * i, 0x12 + 4 * i));
        p.drawLine(e.bottomLeft() + QPoint(1, 0), e.bottomRight());
        p.drawLine(e.topRight() + QPoint(0, 1), e.bottomRight());
    }
}

void screw(QPainter& p, const QPointF& c)
{
    QRadialGradient g(c - QPointF(1.2, 1.2), 4.5);
    g.setColorAt(0, QColor(0xb0, 0xb3, 0xb8));
    g.setColorAt(1, QColor(0x40, 0x42, 0x46));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0x0c, 0x0c, 0x0d), 1));
    p.setBrush(g);
    p.drawEllipse(c, 4.0, 4.0);
    p.setPen(QPen(QColor(0x22, 0x23, 0x25), 1.2));
    p.drawLine(c + QPointF(-2.6, 1.4), c + QPointF(2.6, -1.4));
    // Switched back off so that the one-pixel lines drawn later stay sharp; the brush is cleared
    // so that an outline drawn later stays hollow.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
}

void legend(QPainter& p, const QRect& r, const QString& text, double pt, int flags = Qt::AlignCenter)
{
    QFont f(kPGothic);
    f.setPointSizeF(pt);
    f.setBold(true);
    // The face has every glyph of the legends: no fallback faces are looked
    // up for them, which costs more at start-up than drawing the text.
    f.setStyleStrategy(QFont::NoFontMerging);
    p.setFont(f);
    p.setPen(kLegend);
    p.drawText(r, flags, text);
}

void plate(QPainter& p)
{
    QLinearGradient g(0, 0, 0, kPanelHeight);
    g.setColorAt(0, kPlateTop);
    g.setColorAt(1, kPlateBottom);
    p.fillRect(0, 0, kPanelWidth, kPanelHeight, g);
    raisedRim(p, QRect(0, 0, kPanelWidth, kPanelHeight), 4);
    // A fine groove inside the rim, as on a pressed metal front.
    const QRect groove(8, 8, kPanelWidth - 17, kPanelHeight - 17);
    p.setPen(kShadow);
    // With a one-pixel pen drawRect reaches one pixel past the QRect's width and height. Taking
    // off 17 thus puts the right line at kPanelWidth - 9, with 8 pixels outside it as on the left.
    p.drawRect(groove);
    p.setPen(QColor(0x48, 0x4a, 0x4f));
    p.drawRect(groove.adjusted(1, 1, 1, 1));
    for (const QPointF c :
         {QPointF(16.5, 16.5), QPointF(kPanelWidth - 16.5, 16.5), QPointF(16.5, kPanelHeight - 16.5),
          QPointF(kPanelWidth - 16.5, kPanelHeight - 16.5)})
        screw(p, c);
}

void nameWindow(QPainter& p)
{
    // A bezel block around the dot display, then the window itself.
    const QRect bezel = kNameWindow.adjusted(-10, -8, 10, 8);
    QLinearGradient g(0, bezel.top(), 0, bezel.bottom());
    g.setColorAt(0, QColor(0x27, 0x28, 0x2b));
    g.setColorAt(1, QColor(0x18, 0x19, 0x1b));
    p.fillRect(bezel, g);
    raisedRim(p, bezel, 2);
    sunkenWindow(p, kNameWindow, QColor(0x404040), 3);
    legend(p, QRect(24, 22, 120, 22), QStringLiteral("次の停留所"), 11);
    legend(p, QRect(24, 46, 120, 18), QStringLiteral("NEXT STOP"), 7.5);
    // The bezel ends 10 pixels past the window's right edge, so a start at 14 leaves 3 clear
    // pixels.
    legend(p, QRect(kNameWindow.right() + 14, 22, 100, 22), QStringLiteral("運賃表"), 11);
    legend(p, QRect(kNameWindow.right() + 14, 46, 100, 18), QStringLiteral("FARE"), 7.5);
}

void fareField(QPainter& p)
{
    // The field holding the four rows, sunk slightly into the plate.
    const QRect field(kSlotX.front() - 8, kLabelY.front() - 6,
                      kSlotX.back() + kSlotW + 8 - (kSlotX.front() - 8),
                      kSlotY.back() + kSlotH + 3 - (kLabelY.front() - 6));
    // Field, bands, then label strips and slot windows: later layers cover part of the earlier
    // ones, so the order matters.
    sunkenWindow(p, field, kWell, 2);
    for (int r = 0; r < kRows; ++r) {
        // A faint band per row so each label reads with its fare.
        const QRect band(field.left() + 2, kLabelY[r] - 2, field.width() - 4,
                         kSlotY[r] + kSlotH + 2 - (kLabelY[r] - 2));
        p.fillRect(band, QColor(0x19, 0x1a, 0x1c));
        if (r > 0) {
            // With a label at y 100 the dark line is at 96, the light one at 97 and the band
            // starts at 98.
            const int y = kLabelY[r] - 4;
            p.setPen(QColor(0x06, 0x06, 0x07));
            p.drawLine(field.left() + 2, y, field.right() - 2, y);
            p.setPen(QColor(0x2c, 0x2e, 0x31));
            p.drawLine(field.left() + 2, y + 1, field.right() - 2, y + 1);
        }
    }
    for (int s = 1; s <= kSlotCount; ++s) {
        const QRect label = labelRect(s);
        p.fillRect(label.adjusted(0, 0, 0, 1), QColor(0x24, 0x26, 0x29));
        sunkenWindow(p, slotRect(s), QColor(0x07, 0x07, 0x07), 2);
    }
    // Row legends in the margin left of the field.
    for (int r = 0; r < kRows; ++r) {
        legend(p, QRect(12, kLabelY[r], 26, kLabelH), QStringLiteral("番号"), 7);
        legend(p, QRect(12, kSlotY[r] + 4, 26, kSlotH - 8), QStringLiteral("運賃"), 7);
    }
}

} // namespace

QImage renderPanelFace()
{
    // A new QImage has undefined pixels; plate() must run first, as it fills the whole area.
    QImage img(kPanelWidth, kPanelHeight, QImage::Format_RGB32);
    QPainter p(&img);
    plate(p);
    nameWindow(p);
    fareField(p);
    legend(p, QRect(40, kSlotY.back() + kSlotH + 5, kPanelWidth - 80, 12),
           QStringLiteral("整理券の番号の下に表示された金額が運賃です"), 7);
    return img;
}

QImage renderPanelIcon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    // Cleared first, because a new QImage is uninitialised and the area outside the rounded
    // corners must stay see-through.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath body;
    // The half-pixel inset puts the one-pixel outline on pixel centres; at size 32 the corner
    // radius is 4.
    body.addRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 8.0, size / 8.0);
    p.fillPath(body, kPlateBottom);
    p.setPen(QPen(kHighlight, 1));
    p.drawPath(body);
    // The name window and a grid of lit fare slots.
    p.fillRect(QRectF(size * 0.18, size * 0.14, size * 0.64, size * 0.16), QColor(0x40, 0x40, 0x40));
    // Columns start at 0.14, 0.40 and 0.66 of the size; the last ends at 0.86, so both side
    // margins are 0.14.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p.fillRect(QRectF(size * (0.14 + c * 0.26), size * (0.42 + r * 0.17), size * 0.2, size * 0.11),
                       QColor(0xff, 0x8c, 0x00));
    return img;
}

} // namespace q58
