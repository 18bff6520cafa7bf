#include "controls/SegmentGlyphs.h"

#include "controls/core/SegmentRules.h"
#include "platform/Fonts.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <algorithm>

namespace q58 {
namespace {

// Faces, size classes and the weight are few; characters are usually digits.
quint64 inkKey(int16_t digitStyle, int16_t digitSize, bool bold, char16_t c)
{
    const quint64 style = quint64(digitStyle >= 1 && digitStyle <= 2 ? digitStyle : 0);
    const quint64 size = quint64(digits::limitDigitSize(digitSize));
    return style | (size << 2) | (quint64(bold) << 4) | (quint64(c) << 5);
}

// One row's run of inked pixels, relative to the place's top-left corner.
struct InkRun
{
    int y = 0;
    int x = 0;
    int length = 0;
};

QList<InkRun> renderInk(int16_t digitStyle, int16_t digitSize, bool bold, char16_t c)
{
    if (c == u' ') return {};
    const digits::SizeClass size = digits::sizeClass(digitSize);
    // A margin of half a place on every side catches a character that
    // reaches past its place, so clipping happens where it is drawn.
    const int mx = size.placeWidth / 2;
    const int my = size.height / 2;
    QImage canvas(size.placeWidth + 2 * mx, size.height + 2 * my, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        QPainter p(&canvas);
        p.setFont(digitFont(digits::faceName(digitStyle), size.placeWidth, size.height, bold));
        p.setPen(Qt::white);
        p.drawText(mx, my + size.height, QString(QChar(c)));
    }
    // Kept as runs: a segment is a few runs where it is tens of pixels.
    QList<InkRun> ink;
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x) {
            if (qGreen(line[x]) < 128) continue;
            int end = x;
            while (end < canvas.width() && qGreen(line[end]) >= 128)
                ++end;
            ink.append(InkRun{y - my, x - mx, end - x});
            x = end;
        }
    }
    return ink;
}

// Rendered on first use and kept for the run; only the GUI thread draws.
const QList<InkRun>& inkOf(int16_t digitStyle, int16_t digitSize, bool bold, char16_t c)
{
    static QHash<quint64, QList<InkRun>> cache;
    const quint64 key = inkKey(digitStyle, digitSize, bold, c);
    auto it = cache.constFind(key);
    if (it == cache.constEnd()) it = cache.insert(key, renderInk(digitStyle, digitSize, bold, c));
    return *it;
}

} // namespace

void drawDigitChar(QImage& image, int x, int16_t digitStyle, int16_t digitSize, bool bold, char16_t c,
                   uint32_t rgb)
{
    const int w = image.width();
    const int h = image.height();
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    auto* bits = reinterpret_cast<QRgb*>(image.bits());
    for (const InkRun& run : inkOf(digitStyle, digitSize, bold, c)) {
        const int from = std::max(0, x + run.x);
        const int to = std::min(w, x + run.x + run.length);
        if (run.y < 0 || run.y >= h || from >= to) continue;
        QRgb* line = bits + run.y * stride;
        std::fill(line + from, line + to, rgb);
    }
}

} // namespace q58
