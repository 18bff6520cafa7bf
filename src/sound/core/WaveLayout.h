#pragma once
// Where the sound is in a RIFF WAVE file and what its format is, found from
// the chunk headers alone, so that a file can be judged (rate, channels,
// length) before anything is decoded and only a bounded part of it read.
#include <QByteArray>
#include <QtGlobal>
#include <optional>

class QIODevice;

namespace q58 {

// Rates and channel counts outside these are not sound anyone recorded, and
// converting them costs out of all proportion to the file.
inline constexpr int kMinWaveRate = 1000;
inline constexpr int kMaxWaveRate = 384000;
inline constexpr int kMaxWaveChannels = 8;

enum class WaveError {
    NotWave,     // no RIFF WAVE header
    NoFormat,    // no usable fmt chunk before the data
    Unsupported, // an encoding, sample size or block size the decoder does not take
    BadRate,     // outside kMinWaveRate..kMaxWaveRate
    BadChannels, // 0 or more than kMaxWaveChannels
    NoData,      // no data chunk, or not one whole block in it
};

struct WaveLayout
{
    quint16 encoding = 0; // 1 PCM, 2 MS ADPCM, 3 float, 6 A-law, 7 mu-law, 0x11 IMA ADPCM
    int channels = 0;
    int rate = 0;
    int blockBytes = 0;     // bytes of one block (one frame, for uncompressed encodings)
    int framesPerBlock = 0; // frames decoded from one block
    QByteArray format;      // the fmt chunk's body, as in the file
    qint64 dataOffset = 0;
    qint64 dataBytes = 0; // whole blocks present in the file, at most what the chunk declares

    qint64 frames() const { return dataBytes / blockBytes * framesPerBlock; }
    // The bytes of the whole blocks that hold at most maxFrames frames.
    qint64 bytesForFrames(qint64 maxFrames) const;
};

struct WaveRead
{
    std::optional<WaveLayout> layout;
    std::optional<WaveError> error;
};

// Reads the chunk headers from in (which must be seekable) and leaves its
// position unspecified. Reads at most a few hundred bytes plus the fmt chunk.
WaveRead readWaveLayout(QIODevice& in);

// The header of a RIFF WAVE file with layout's format and dataBytes of data
// to follow it.
QByteArray waveHeader(const WaveLayout& layout, qint64 dataBytes);

} // namespace q58
