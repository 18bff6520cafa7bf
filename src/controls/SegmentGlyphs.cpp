#include "controls/SegmentGlyphs.h"

#include "controls/core/SegmentRules.h"
#include "platform/Fonts.h"

#include <QHash>
#include <QImage>
#include <QPainter>

namespace q58 {
namespace {

// Faces, size classes and the weight are few; characters are usually digits.
quint64 inkKey(int16_t degitStyle, int16_t degitSize, bool bold, char16_t c)
{
    const quint64 style = quint64(degitStyle >= 1 && degitStyle <= 2 ? degitStyle : 0);
    const quint64 size = quint64(degit::limitDegitSize(degitSize));
    return style | (size << 2) | (quint64(bold) << 4) | (quint64(c) << 5);
}

QList<QPoint> renderInk(int16_t degitStyle, int16_t degitSize, bool bold, char16_t c)
{
    if (c == u' ') return {};
    const degit::SizeClass size = degit::sizeClass(degitSize);
    // A margin of half a place on every side catches a character that
    // reaches past its place, so clipping happens where it is drawn.
    const int mx = size.placeWidth / 2;
    const int my = size.height / 2;
    QImage canvas(size.placeWidth + 2 * mx, size.height + 2 * my, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        QPainter p(&canvas);
        p.setFont(degitFont(degit::faceName(degitStyle), size.placeWidth, size.height, bold));
        p.setPen(Qt::white);
        p.drawText(mx, my + size.height, QString(QChar(c)));
    }
    QList<QPoint> ink;
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x) {
            if (qGreen(line[x]) >= 128) ink.append(QPoint(x - mx, y - my));
        }
    }
    return ink;
}

} // namespace

const QList<QPoint>& degitInk(int16_t degitStyle, int16_t degitSize, bool bold, char16_t c)
{
    // Rendered on first use and kept for the run; only the GUI thread draws.
    static QHash<quint64, QList<QPoint>> cache;
    const quint64 key = inkKey(degitStyle, degitSize, bold, c);
    auto it = cache.constFind(key);
    if (it == cache.constEnd()) it = cache.insert(key, renderInk(degitStyle, degitSize, bold, c));
    return *it;
}

void drawDegitChar(QImage& image, int x, int16_t degitStyle, int16_t degitSize, bool bold, char16_t c,
                   uint32_t rgb)
{
    const int w = image.width();
    const int h = image.height();
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    auto* bits = reinterpret_cast<QRgb*>(image.bits());
    for (const QPoint& pt : degitInk(degitStyle, degitSize, bold, c)) {
        const int px = x + pt.x();
        const int py = pt.y();
        if (px >= 0 && px < w && py >= 0 && py < h) bits[py * stride + px] = rgb;
    }
}

} // namespace q58
