/*
 * Encodes a picture as a GIF in memory. It counts the colours, lets medianCut reduce them to a
 * palette and a map from colour to index, turns the pixels into indices, and compresses those with
 * lzw through a bit packer. The header, palette and data blocks are then appended in the order the
 * format asks for.
 */
#include "GifWriter.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

namespace q58::panels {
namespace {

struct Entry
{
    QRgb rgb;
    qint64 count;
};

int channel(QRgb c, int ch)
{
    return ch == 0 ? qRed(c) : ch == 1 ? qGreen(c) : qBlue(c);
}

// Splits the colours into at most 256 boxes, each time halving (by pixel
// count) the box with the widest channel range along that channel.
std::vector<QRgb> medianCut(std::vector<Entry>& colours, std::unordered_map<QRgb, int>& indexOf)
{
    // A half-open range of colours. Splitting sorts only within a box's own range, so the other
    // boxes stay valid.
    struct Box
    {
        size_t begin, end;
    };
    std::vector<Box> boxes{{0, colours.size()}};
    // Returns the widest range and sets ch to its channel; on a tie the earlier channel wins.
    // Starting at -1 makes sure ch is set even when the range is 0.
    const auto widest = [&](const Box& b, int& ch) {
        int best = -1;
        for (int c = 0; c < 3; ++c) {
            int lo = 255, hi = 0;
            for (size_t i = b.begin; i < b.end; ++i) {
                lo = std::min(lo, channel(colours[i].rgb, c));
                hi = std::max(hi, channel(colours[i].rgb, c));
            }
            if (hi - lo > best) best = hi - lo, ch = c;
        }
        return best;
    };
    while (boxes.size() < 256) {
        int pick = -1, pickCh = 0, pickRange = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            int ch = 0;
            const int range = boxes[i].end - boxes[i].begin > 1 ? widest(boxes[i], ch) : 0;
            if (range > pickRange) pick = int(i), pickCh = ch, pickRange = range;
        }
        // No box has a range above 0, so each holds a single colour. A picture with 256 colours or
        // fewer therefore keeps them exactly.
        if (pick < 0) break;
        Box& b = boxes[size_t(pick)];
        std::sort(
            colours.begin() + qsizetype(b.begin), colours.begin() + qsizetype(b.end),
            [&](const Entry& x, const Entry& y) { return channel(x.rgb, pickCh) < channel(y.rgb, pickCh); });
        qint64 total = 0;
        for (size_t i = b.begin; i < b.end; ++i)
            total += colours[i].count;
        size_t mid = b.begin;
        // Moves mid on while the pixels below it stay within half the total. With counts 5, 1, 1,
        // 1 the half is 4, so mid does not move, and the clamp below then puts it at 1 so that
        // neither side is empty.
        for (qint64 run = 0; mid < b.end - 1 && run + colours[mid].count <= total / 2; ++mid)
            run += colours[mid].count;
        mid = std::clamp(mid, b.begin + 1, b.end - 1);
        // Copied before b.end changes, and pushed last, because push_back may move the boxes and
        // leave b dangling.
        const Box upper{mid, b.end};
        b.end = mid;
        boxes.push_back(upper);
    }
    std::vector<QRgb> palette;
    for (const Box& b : boxes) {
        qint64 r = 0, g = 0, bl = 0, n = 0;
        for (size_t i = b.begin; i < b.end; ++i) {
            // Weighted by pixel count, so common colours pull the average towards them. Adding n /
            // 2 before dividing rounds to nearest.
            const qint64 w = colours[i].count;
            r += qRed(colours[i].rgb) * w, g += qGreen(colours[i].rgb) * w, bl += qBlue(colours[i].rgb) * w,
                n += w;
            indexOf[colours[i].rgb] = int(palette.size());
        }
        palette.push_back(qRgb(int((r + n / 2) / n), int((g + n / 2) / n), int((bl + n / 2) / n)));
    }
    // The header announces a table of 256 entries, so unused ones are filled with black.
    palette.resize(256, qRgb(0, 0, 0));
    return palette;
}

class BitPacker
{
public:
    // Packs codes from the lowest bit up: code 256 in 9 bits gives a byte 0 and leaves a single 1
    // waiting. At most 7 bits wait and codes have up to 12, so 32 bits are enough.
    void put(int code, int bits)
    {
        m_acc |= quint32(code) << m_bits;
        m_bits += bits;
        while (m_bits >= 8) {
            m_bytes.append(char(m_acc & 0xFF));
            m_acc >>= 8;
            m_bits -= 8;
        }
    }
    QByteArray finish()
    {
        if (m_bits > 0) m_bytes.append(char(m_acc & 0xFF));
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    quint32 m_acc = 0;
    int m_bits = 0;
};

QByteArray lzw(const std::vector<quint8>& pixels)
{
    constexpr int kClear = 256, kEnd = 257, kMaxCode = 4095;
    // next[code * 256 + byte]: the code of that string plus byte, 0 if none.
    std::vector<quint16> next(size_t(kMaxCode + 1) * 256, 0);
    BitPacker out;
    int size = 9, maxCode = kEnd;
    out.put(kClear, size);
    // The code of the longest string matched so far; for a single pixel that is the pixel's own
    // value.
    int cur = pixels.empty() ? -1 : pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
        const quint8 px = pixels[i];
        quint16& slot = next[size_t(cur) * 256 + px];
        if (slot) {
            cur = slot;
            continue;
        }
        out.put(cur, size);
        slot = quint16(++maxCode);
        // Once code 512 exists, the next code sent may be 512 itself, which no longer fits in 9
        // bits.
        if (maxCode >= (1 << size)) ++size;
        if (maxCode == kMaxCode) {
            // Sent at the old width, since the reader goes back to 9 bits only after it has seen
            // this code.
            out.put(kClear, size);
            std::fill(next.begin(), next.end(), 0);
            size = 9;
            maxCode = kEnd;
        }
        cur = px;
    }
    if (cur >= 0) out.put(cur, size);
    out.put(kEnd, size);
    return out.finish();
}

// Low byte first, as GIF stores it: 300 becomes 2C 01.
void put16(QByteArray& b, int v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

} // namespace

QByteArray encodeGif(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::unordered_map<QRgb, qint64> counts;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            ++counts[rgb.pixel(x, y) | 0xFF000000u];
    std::vector<Entry> colours;
    for (const auto& [c, n] : counts)
        colours.push_back({c, n});
    // A fixed start order, so the same picture always gives the same file.
    std::sort(colours.begin(), colours.end(), [](const Entry& a, const Entry& b) { return a.rgb < b.rgb; });
    // Filled by medianCut with every counted colour, so the lookup with at below finds each pixel.
    // Both places force the top byte to FF to get the same key.
    std::unordered_map<QRgb, int> indexOf;
    const std::vector<QRgb> palette = medianCut(colours, indexOf);

    std::vector<quint8> pixels;
    pixels.reserve(size_t(rgb.width()) * size_t(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            pixels.push_back(quint8(indexOf.at(rgb.pixel(x, y) | 0xFF000000u)));

    QByteArray gif("GIF89a");
    put16(gif, rgb.width());
    put16(gif, rgb.height());
    gif.append(char(0xF7)); // global table of 256, 8 bits per primary
    gif.append(char(0));
    gif.append(char(0));
    for (const QRgb c : palette) {
        gif.append(char(qRed(c)));
        gif.append(char(qGreen(c)));
        gif.append(char(qBlue(c)));
    }
    gif.append(char(0x2C));
    put16(gif, 0);
    put16(gif, 0);
    put16(gif, rgb.width());
    put16(gif, rgb.height());
    gif.append(char(0));
    // Must agree with lzw: a size of 8 makes 256 the clear code, 257 the end code and 9 bits the
    // first width.
    gif.append(char(8)); // minimum code size
    const QByteArray data = lzw(pixels);
    // Data goes in blocks with a length byte in front, so 600 bytes become 255, 255 and 90. The
    // zero length after the loop ends the list.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const qsizetype n = std::min<qsizetype>(255, data.size() - at);
        gif.append(char(n));
        gif.append(data.mid(at, n));
    }
    gif.append(char(0));
    gif.append(char(0x3B));
    return gif;
}

} // namespace q58::panels
