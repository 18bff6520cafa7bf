/*
 * Walks the chunks of a RIFF WAVE stream until it meets the data chunk, judging the fmt chunk on
 * the way, and can build a header for a new file from the result. The fmt body is kept raw in the
 * layout, so waveHeader writes it back unaltered in front of any amount of data. The walk needs
 * fmt before data, because the block size that fillFormat checks is the divisor for the data
 * length. bytesForFrames turns a frame limit into a byte count that never splits a block.
 */
#include "sound/core/WaveLayout.h"

#include <QIODevice>
#include <QtEndian>

namespace q58 {
namespace {

constexpr quint16 kPcm = 1;
constexpr quint16 kMsAdpcm = 2;
constexpr quint16 kFloat = 3;
constexpr quint16 kALaw = 6;
constexpr quint16 kMuLaw = 7;
constexpr quint16 kImaAdpcm = 0x11;
constexpr quint16 kExtensible = 0xFFFE;

// A real file has a handful of chunks before its data; metadata chunks
// beyond this many are not worth walking.
constexpr int kMaxChunks = 64;
constexpr quint32 kMaxFormatBytes = 1024;

quint16 u16(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// Frames in one ADPCM block when the fmt chunk does not say.
int adpcmFramesPerBlock(quint16 encoding, int blockBytes, int channels)
{
    // The block header of 4 bytes per channel carries one frame, and each byte after it holds two
    // 4-bit samples. A mono block of 256 bytes gives (256 - 4) * 2 / 1 + 1 = 505 frames.
    if (encoding == kImaAdpcm) {
        const int header = 4 * channels;
        return blockBytes > header ? (blockBytes - header) * 2 / channels + 1 : 0;
    }
    // Here the header is 7 bytes per channel and carries two frames, so a block that is nothing
    // but header still counts. A mono block of 256 bytes gives (256 - 7) * 2 / 1 + 2 = 500.
    const int header = 7 * channels;
    return blockBytes >= header ? (blockBytes - header) * 2 / channels + 2 : 0;
}

std::optional<WaveError> fillFormat(const QByteArray& fmt, WaveLayout& w)
{
    // u16 and u32 check no bounds; this length covers the reads up to byte 15, and the later ones
    // have their own checks.
    if (fmt.size() < 16) return WaveError::NoFormat;
    quint16 encoding = u16(fmt, 0);
    w.channels = u16(fmt, 2);
    const quint32 rate = u32(fmt, 4);
    w.blockBytes = u16(fmt, 12);
    const int bits = u16(fmt, 14);
    if (encoding == kExtensible) {
        if (fmt.size() < 40) return WaveError::Unsupported;
        encoding = u16(fmt, 24); // the sub-format GUID begins with the encoding
    }
    w.encoding = encoding;
    if (w.channels < 1 || w.channels > kMaxWaveChannels) return WaveError::BadChannels;
    // Compared while still unsigned, so that a rate above the int range is refused and not turned
    // negative by the cast below.
    if (rate < quint32(kMinWaveRate) || rate > quint32(kMaxWaveRate)) return WaveError::BadRate;
    w.rate = int(rate);
    switch (encoding) {
    case kPcm:
        if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return WaveError::Unsupported;
        break;
    case kFloat:
        if (bits != 32) return WaveError::Unsupported;
        break;
    case kALaw:
    case kMuLaw:
        if (bits != 8) return WaveError::Unsupported;
        break;
    case kMsAdpcm:
    case kImaAdpcm: {
        if (bits != 4 || w.blockBytes == 0) return WaveError::Unsupported;
        // The frame count at byte 18 exists only if the body reaches 20 bytes and the extension
        // size at byte 16 covers it; 0 falls back to the computed count.
        const int stated = fmt.size() >= 20 && u16(fmt, 16) >= 2 ? u16(fmt, 18) : 0;
        w.framesPerBlock = stated > 0 ? stated : adpcmFramesPerBlock(encoding, w.blockBytes, w.channels);
        if (w.framesPerBlock <= 0) return WaveError::Unsupported;
        return std::nullopt;
    }
    default:
        return WaveError::Unsupported;
    }
    // Uncompressed blocks are one frame: 16-bit stereo must state 2 * (16 / 8) = 4 bytes. Passing
    // this also means blockBytes is not 0. ADPCM has returned by now, as its block holds many
    // frames.
    if (w.blockBytes != w.channels * (bits / 8)) return WaveError::Unsupported;
    w.framesPerBlock = 1;
    return std::nullopt;
}

} // namespace

qint64 WaveLayout::bytesForFrames(qint64 maxFrames) const
{
    if (blockBytes <= 0 || framesPerBlock <= 0 || maxFrames <= 0) return 0;
    // Both quotients round down. With 505 frames per block, a limit of 1000 frames gives one
    // block, and a limit of 500 gives none.
    const qint64 blocks = qMin(dataBytes / blockBytes, maxFrames / framesPerBlock);
    return blocks * blockBytes;
}

WaveRead readWaveLayout(QIODevice& in)
{
    WaveRead r;
    const qint64 size = in.size();
    if (!in.seek(0)) return {std::nullopt, WaveError::NotWave};
    const QByteArray head = in.read(12);
    if (head.size() != 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return {std::nullopt, WaveError::NotWave};
    WaveLayout w;
    bool haveFormat = false;
    qint64 pos = 12;
    for (int i = 0; i < kMaxChunks && pos + 8 <= size; ++i) {
        if (!in.seek(pos)) break;
        const QByteArray header = in.read(8);
        if (header.size() != 8) break;
        const QByteArray id = header.left(4);
        const quint32 length = u32(header, 4);
        const qint64 body = pos + 8;
        if (id == "fmt ") {
            // The length comes from the file, so it is bounded before it decides how much is read
            // into memory.
            if (length < 16 || length > kMaxFormatBytes) return {std::nullopt, WaveError::NoFormat};
            w.format = in.read(length);
            if (w.format.size() != qsizetype(length)) return {std::nullopt, WaveError::NoFormat};
            if (const auto e = fillFormat(w.format, w)) return {std::nullopt, e};
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return {std::nullopt, WaveError::NoFormat};
            w.dataOffset = body;
            // The declared length may run past the end of a file that was cut short, so the bytes
            // really there win. A partial last block is dropped: 10 bytes in blocks of 4 count as
            // 8.
            const qint64 present = qMin<qint64>(length, size - body);
            w.dataBytes = present / w.blockBytes * w.blockBytes;
            if (w.dataBytes <= 0) return {std::nullopt, WaveError::NoData};
            r.layout = w;
            return r;
        }
        // Chunks start on even offsets, so an odd length is followed by a pad byte it does not
        // count: length 5 advances 6. The sum is 64-bit and cannot wrap for a huge length.
        pos = body + qint64(length) + (length & 1);
    }
    return {std::nullopt, haveFormat ? WaveError::NoData : WaveError::NoFormat};
}

QByteArray waveHeader(const WaveLayout& layout, qint64 dataBytes)
{
    QByteArray out;
    const auto put32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    const qsizetype pad = layout.format.size() & 1;
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes. A 16-byte format with 1000 bytes of data
    // gives 4 + 8 + 16 + 0 + 8 + 1000 = 1036.
    put32(quint32(4 + 8 + layout.format.size() + pad + 8 + dataBytes));
    out += "WAVEfmt ";
    put32(quint32(layout.format.size()));
    out += layout.format;
    if (pad) out += '\0';
    out += "data";
    put32(quint32(dataBytes));
    return out;
}

} // namespace q58
