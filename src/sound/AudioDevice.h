#pragma once
// The one audio output of the program: an SDL mixer opened on first use, with
// a channel of its own for each alias and for speech. When no device can be
// opened every operation quietly does nothing, so sounds are just not heard.
#include <QByteArray>
#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct Mix_Chunk;

namespace q58::audio {

// Mixer format: signed 16-bit stereo at this rate.
inline constexpr int kRate = 44100;
inline constexpr int kChannels = 2;

using Samples = std::vector<int16_t>; // interleaved, in the mixer format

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

    // A RIFF WAVE file's bytes, converted to the mixer format. Null when the
    // bytes are not a WAVE file SDL can decode or there is no device.
    static Chunk fromWave(const QByteArray& bytes);
    // Samples already in the mixer format.
    static Chunk fromSamples(std::shared_ptr<const Samples> samples);

    bool isNull() const { return m_chunk == nullptr; }
    double seconds() const;
    Mix_Chunk* get() const { return m_chunk; }

private:
    void reset();
    Mix_Chunk* m_chunk = nullptr;
    std::shared_ptr<const Samples> m_samples;
};

// Opens the device when not yet open; false when it cannot be opened.
bool available();
// A mixer channel for one user (an alias, the speech engine); -1 without device.
int reserveChannel();
// Starts chunk on channel from its beginning, replacing what the channel played.
void play(int channel, const Chunk& chunk);
void halt(int channel);
bool playing(int channel);
// 0..128
void setVolume(int channel, int volume);

// Latency measurement: after arm(), the time at which the mixer first handed
// the device a buffer holding a sound started after arm().
void armFirstSampleProbe();
std::optional<std::chrono::steady_clock::time_point> firstSampleTime();

} // namespace q58::audio
