#include "sound/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <mutex>

namespace q58::audio {
namespace {

// Short buffers keep the start of a sound close to its request.
constexpr int kBufferFrames = 512;
constexpr int kMaxChannels = 16;

std::atomic<uint64_t> g_armedSeq{0};
std::atomic<uint64_t> g_startedSeq{0};
std::atomic<bool> g_probeArmed{false};
std::atomic<int64_t> g_probeTicks{0};
std::atomic<bool> g_probeHit{false};
// Set when the device has been closed at exit; later calls (from objects
// destroyed after it) then do nothing instead of reopening it.
std::atomic<bool> g_shutDown{false};

void postMix(void*, Uint8*, int)
{
    if (!g_probeArmed.load(std::memory_order_acquire)) return;
    if (g_startedSeq.load(std::memory_order_acquire) <= g_armedSeq.load(std::memory_order_acquire)) return;
    g_probeTicks.store(std::chrono::steady_clock::now().time_since_epoch().count(),
                       std::memory_order_release);
    g_probeHit.store(true, std::memory_order_release);
    g_probeArmed.store(false, std::memory_order_release);
}

class Device
{
public:
    Device()
    {
        // Termination signals belong to the program, not to the audio layer.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        if (Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, kBufferFrames) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        if (rate != kRate || format != AUDIO_S16SYS || channels != kChannels) {
            // Our rendered samples assume this format; refuse anything else.
            Mix_CloseAudio();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        Mix_AllocateChannels(kMaxChannels);
        Mix_SetPostMix(postMix, nullptr);
        m_open = true;
    }
    ~Device()
    {
        g_shutDown.store(true);
        if (!m_open) return;
        Mix_HaltChannel(-1);
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    bool open() const { return m_open; }
    int reserve()
    {
        const std::lock_guard lock(m_mutex);
        if (!m_open || m_next >= kMaxChannels) return -1;
        return m_next++;
    }

private:
    bool m_open = false;
    std::mutex m_mutex;
    int m_next = 0;
};

Device* device()
{
    if (g_shutDown.load()) return nullptr;
    static Device d;
    return &d;
}

bool deviceOpen()
{
    const Device* d = device();
    return d && d->open();
}

bool usable(int channel)
{
    return channel >= 0 && deviceOpen();
}

} // namespace

Chunk::Chunk(Chunk&& other) noexcept : m_chunk(other.m_chunk), m_samples(std::move(other.m_samples))
{
    other.m_chunk = nullptr;
}

Chunk& Chunk::operator=(Chunk&& other) noexcept
{
    if (this != &other) {
        reset();
        m_chunk = other.m_chunk;
        m_samples = std::move(other.m_samples);
        other.m_chunk = nullptr;
    }
    return *this;
}

Chunk::~Chunk()
{
    reset();
}

void Chunk::reset()
{
    if (m_chunk) Mix_FreeChunk(m_chunk);
    m_chunk = nullptr;
    m_samples.reset();
}

Chunk Chunk::fromWave(const QByteArray& bytes)
{
    Chunk c;
    if (!available() || bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return c;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.constData(), int(bytes.size()));
    if (rw) c.m_chunk = Mix_LoadWAV_RW(rw, 1);
    return c;
}

Chunk Chunk::fromSamples(std::shared_ptr<const Samples> samples)
{
    Chunk c;
    if (!available() || !samples || samples->empty()) return c;
    // QuickLoad does not copy: the chunk points into the shared samples,
    // which this object keeps alive for as long as the chunk exists.
    auto* data = reinterpret_cast<Uint8*>(const_cast<int16_t*>(samples->data()));
    c.m_chunk = Mix_QuickLoad_RAW(data, Uint32(samples->size() * sizeof(int16_t)));
    if (c.m_chunk) c.m_samples = std::move(samples);
    return c;
}

double Chunk::seconds() const
{
    if (!m_chunk) return 0.0;
    return double(m_chunk->alen) / (sizeof(int16_t) * kChannels * kRate);
}

bool available()
{
    return deviceOpen();
}

int reserveChannel()
{
    Device* d = device();
    return d ? d->reserve() : -1;
}

void play(int channel, const Chunk& chunk)
{
    if (!usable(channel) || chunk.isNull()) return;
    if (Mix_PlayChannel(channel, chunk.get(), 0) >= 0) g_startedSeq.fetch_add(1, std::memory_order_acq_rel);
}

void halt(int channel)
{
    if (usable(channel)) Mix_HaltChannel(channel);
}

bool playing(int channel)
{
    return usable(channel) && Mix_Playing(channel) != 0;
}

void setVolume(int channel, int volume)
{
    if (usable(channel))
        Mix_Volume(channel, volume < 0 ? 0 : (volume > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : volume));
}

void armFirstSampleProbe()
{
    g_probeHit.store(false, std::memory_order_release);
    g_armedSeq.store(g_startedSeq.load(std::memory_order_acquire), std::memory_order_release);
    g_probeArmed.store(true, std::memory_order_release);
}

std::optional<std::chrono::steady_clock::time_point> firstSampleTime()
{
    if (!g_probeHit.load(std::memory_order_acquire)) return std::nullopt;
    using clock = std::chrono::steady_clock;
    return clock::time_point(clock::duration(g_probeTicks.load(std::memory_order_acquire)));
}

} // namespace q58::audio
