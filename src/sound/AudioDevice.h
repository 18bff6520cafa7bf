#pragma once
// The one audio output of the program: an SDL mixer opened on first use, with
// a channel of its own for each alias and for speech. The mixer works in
// whatever format the device grants; sounds are converted to it when they
// are loaded. When no device can be opened every operation quietly does
// nothing, so sounds are just not heard.
#include <QByteArray>
#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;
struct Mix_Chunk;

namespace q58::audio {

// What the program renders (MIDI) and asks the device for: signed 16-bit
// stereo at this rate.
inline constexpr int kRate = 44100;
inline constexpr int kChannels = 2;

// No sound is kept longer than this, nor bigger than this once converted
// for the device; longer sounds are cut.
inline constexpr int kMaxSoundSeconds = 180;
inline constexpr qint64 kMaxSoundBytes = qint64(64) << 20;

using Samples = std::vector<int16_t>; // interleaved, kRate, kChannels

// A device's sample format: rate, SDL audio format and channels.
struct Format
{
    int rate = 0;
    uint16_t sdlFormat = 0;
    int channels = 0;

    // SDL keeps a format's bits per sample in its low byte.
    int frameBytes() const { return int(sdlFormat & 0xFF) / 8 * channels; }
    bool operator==(const Format&) const = default;
};

// A sound ready for the mixer. Owns its chunk; a chunk made from shared
// samples keeps them alive instead of copying them.
class Chunk
{
public:
    Chunk() = default;
    Chunk(Chunk&&) noexcept;
    Chunk& operator=(Chunk&&) noexcept;
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;
    ~Chunk();

    // A RIFF WAVE file, converted to the device's format, at most
    // kMaxSoundSeconds and kMaxSoundBytes of it: only that part is read.
    // Null when it is not a WAVE file that can be decoded (rates, channels
    // and encodings as readWaveLayout takes them) or there is no device.
    static Chunk fromWave(QIODevice& in);
    static Chunk fromWave(const QByteArray& bytes);
    static Chunk fromWaveFile(const QString& path);
    // Rendered samples; shared, not copied, when the device's format is theirs.
    static Chunk fromSamples(std::shared_ptr<const Samples> samples);

    bool isNull() const { return m_chunk == nullptr; }
    double seconds() const;
    Mix_Chunk* get() const { return m_chunk; }

private:
    void reset();
    static Chunk adopt(Mix_Chunk* chunk, std::shared_ptr<const void> data);
    Mix_Chunk* m_chunk = nullptr;
    std::shared_ptr<const void> m_data; // what m_chunk points into
};

// True once anything has needed the device, which opens on first need;
// the device is not opened by asking. For tests.
bool needed();
// Opens the device when not yet open; false when it cannot be opened.
bool available();
// The format the device granted; nullopt without device.
std::optional<Format> deviceFormat();
// Closes the device and opens it again as a device that grants only `format`
// would be opened; chunks made before are not to be played again. For tests.
bool reopenGranting(const Format& format);
// A mixer channel for one user (an alias, the speech engine); -1 without device.
int reserveChannel();
// Starts chunk on channel from its beginning, replacing what the channel played.
void play(int channel, const Chunk& chunk);
void halt(int channel);
bool playing(int channel);
// 0..128
void setVolume(int channel, int volume);
// The mixer's channels playing now, and allocated; 0 without device.
int channelsPlaying();
int channelsAllocated();

// Latency measurement: after arm(), the time at which the mixer first handed
// the device a buffer holding a sound started after arm().
void armFirstSampleProbe();
std::optional<std::chrono::steady_clock::time_point> firstSampleTime();

} // namespace q58::audio
