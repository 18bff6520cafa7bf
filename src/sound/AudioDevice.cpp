/*
 * Passes sound operations on to the one sound backend and owns the chunks it makes. Operations go
 * through device(), which notes that sound was needed and fetches the backend; when there is none
 * they do nothing or return an empty chunk, false, 0, -1 or no value. A caller reserves a channel,
 * builds a Chunk from a wave or samples, and plays it there.
 */
#include "sound/AudioDevice.h"

#include "sound/SoundBackend.h"

#include <QBuffer>
#include <QFile>
#include <atomic>

namespace q58::audio {
namespace {

// Set by device() and not reset here; atomic, so it may be read and set from different threads.
std::atomic<bool> g_needed{false};

// The backend for an operation on the device, which opens on first need.
SoundBackend* device()
{
    g_needed.store(true);
    return soundBackend();
}

} // namespace

// The source gives up its pointer, otherwise both destructors would free the same chunk.
Chunk::Chunk(Chunk&& other) noexcept : m_chunk(other.m_chunk), m_data(std::move(other.m_data))
{
    other.m_chunk = nullptr;
}

Chunk& Chunk::operator=(Chunk&& other) noexcept
{
    // Without this test a self-assignment would free the chunk it is meant to keep.
    if (this != &other) {
        reset();
        m_chunk = other.m_chunk;
        m_data = std::move(other.m_data);
        other.m_chunk = nullptr;
    }
    return *this;
}

Chunk::~Chunk()
{
    reset();
}

// The chunk is freed before its data is let go, so the data outlives it. Clearing the pointer
// makes a second call do nothing.
void Chunk::reset()
{
    // A chunk exists only where the module made it.
    if (m_chunk) soundBackend()->free(m_chunk);
    m_chunk = nullptr;
    m_data.reset();
}

// Takes over the chunk, which the result frees later, so nobody else may free it. A null chunk
// gives an empty Chunk.
Chunk Chunk::adopt(Mix_Chunk* chunk, std::shared_ptr<const void> data)
{
    Chunk c;
    c.m_chunk = chunk;
    c.m_data = std::move(data);
    return c;
}

Chunk Chunk::fromWave(QIODevice& in)
{
    SoundBackend* b = device();
    if (!b) return {};
    SoundBackend::Sound s = b->fromWave(in);
    return adopt(s.chunk, std::move(s.data));
}

Chunk Chunk::fromWave(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    return fromWave(buffer);
}

Chunk Chunk::fromWaveFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return fromWave(f);
}

Chunk Chunk::fromSamples(std::shared_ptr<const Samples> samples)
{
    SoundBackend* b = device();
    if (!b) return {};
    SoundBackend::Sound s = b->fromSamples(std::move(samples));
    return adopt(s.chunk, std::move(s.data));
}

// Size in bytes divided by the device's bytes per second. At 4 bytes a frame and a rate of 44100,
// a chunk of 176400 bytes lasts 1 second. Without a chunk or a device format the result is 0.
double Chunk::seconds() const
{
    const std::optional<Format> f = deviceFormat();
    if (!m_chunk || !f) return 0.0;
    return double(soundBackend()->bytes(m_chunk)) / (double(f->frameBytes()) * f->rate);
}

// Only reads the mark; unlike available(), asking does not count as a need.
bool needed()
{
    return g_needed.load();
}

bool available()
{
    SoundBackend* b = device();
    return b && b->available();
}

std::optional<Format> deviceFormat()
{
    SoundBackend* b = device();
    return b ? b->deviceFormat() : std::nullopt;
}

bool reopenGranting(const Format& format)
{
    SoundBackend* b = device();
    return b && b->reopenGranting(format);
}

// The -1 given without a backend can be passed on as it is, since the channel functions ignore
// negative channels.
int reserveChannel()
{
    SoundBackend* b = device();
    return b ? b->reserveChannel() : -1;
}

// A channel below 0 was never reserved: nothing to do, and no device needed.
void play(int channel, const Chunk& chunk)
{
    if (channel < 0) return;
    if (SoundBackend* b = device(); b && !chunk.isNull()) b->play(channel, chunk.get());
}

void halt(int channel)
{
    if (channel < 0) return;
    if (SoundBackend* b = device()) b->halt(channel);
}

bool playing(int channel)
{
    if (channel < 0) return false;
    SoundBackend* b = device();
    return b && b->playing(channel);
}

void setVolume(int channel, int volume)
{
    if (channel < 0) return;
    if (SoundBackend* b = device()) b->setVolume(channel, volume);
}

int channelsPlaying()
{
    SoundBackend* b = device();
    return b ? b->channelsPlaying() : 0;
}

int channelsAllocated()
{
    SoundBackend* b = device();
    return b ? b->channelsAllocated() : 0;
}

void armFirstSampleProbe()
{
    if (SoundBackend* b = device()) b->armFirstSampleProbe();
}

std::optional<std::chrono::steady_clock::time_point> firstSampleTime()
{
    SoundBackend* b = device();
    return b ? b->firstSampleTime() : std::nullopt;
}

} // namespace q58::audio
