/*
 * Plays sounds through a single SDL_mixer device and builds chunks in the format that device works
 * in. device() opens it on first use and yields null once it has been destroyed, which the
 * playback and query functions treat as no device. fromWave and fromSamples convert where needed
 * and end in fromBytes, which pairs a chunk with the memory it points into. Separately, a probe
 * built on atomics links play, which counts started sounds, with the mixer callback, which records
 * the time of the first block mixed after a new start.
 */
#include "sound/backend/Backend.h"
#include "sound/core/WaveLayout.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <QBuffer>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <mutex>

namespace q58::backend {
namespace {

using audio::Format;
using audio::kChannels;
using audio::kMaxSoundBytes;
using audio::kMaxSoundSeconds;
using audio::kRate;

// Short buffers keep the start of a sound close to its request.
constexpr int kBufferFrames = 512;
constexpr int kMaxChannels = 16;

// g_startedSeq counts successful starts and g_armedSeq holds that count as it was at arming. Armed
// at 5, the probe ignores blocks until the count reaches 6, so sounds already playing do not
// trigger it.
std::atomic<uint64_t> g_armedSeq{0};
std::atomic<uint64_t> g_startedSeq{0};
std::atomic<bool> g_probeArmed{false};
std::atomic<int64_t> g_probeTicks{0};
std::atomic<bool> g_probeHit{false};
// Set when the device has been closed at exit; later calls (from objects
// destroyed after it) then do nothing instead of reopening it.
std::atomic<bool> g_shutDown{false};

// Runs on the audio thread for each mixed block, so it works with atomics and takes no mutex.
void postMix(void*, Uint8*, int)
{
    if (!g_probeArmed.load(std::memory_order_acquire)) return;
    if (g_startedSeq.load(std::memory_order_acquire) <= g_armedSeq.load(std::memory_order_acquire)) return;
    g_probeTicks.store(std::chrono::steady_clock::now().time_since_epoch().count(),
                       std::memory_order_release);
    // Set after the ticks: a reader that sees the hit with acquire ordering also sees the time
    // belonging to it.
    g_probeHit.store(true, std::memory_order_release);
    // Disarming keeps later blocks from overwriting the recorded time.
    g_probeArmed.store(false, std::memory_order_release);
}

// A device may offer only other rates, formats or channel counts than the
// ones asked for; the mixer then works in what it grants.
constexpr int kAllowedChanges =
    SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_FORMAT_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE;
// Also the layout of audio::Samples, so fromSamples compares the device with it to decide whether
// a conversion is needed.
const Format kRequest{kRate, AUDIO_S16SYS, kChannels};

class Device
{
public:
    Device()
    {
        // Termination signals belong to the program, not to the audio layer.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // A failure leaves m_open false; the object still exists, and a later reopen can try
        // again.
        open(kRequest, kAllowedChanges);
    }
    ~Device()
    {
        // Set before closing, so that device() stops handing out this object while it is being
        // torn down.
        g_shutDown.store(true);
        close();
    }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    bool isOpen() const { return m_open.load(); }
    std::optional<Format> format() const
    {
        const std::lock_guard lock(m_mutex);
        if (!m_open) return std::nullopt;
        return m_format;
    }
    // Hands out channels 0 to 15 once each, then -1. Channels are not given back, and reopening
    // keeps m_next, so numbers already reserved still belong to their holders.
    int reserve()
    {
        const std::lock_guard lock(m_mutex);
        if (!m_open || m_next >= kMaxChannels) return -1;
        return m_next++;
    }
    bool reopen(const Format& exact)
    {
        close();
        // With no changes allowed, SDL converts behind the mixer if the hardware differs, so the
        // mixer works in exactly this format. If opening fails, the device stays closed.
        return open(exact, 0);
    }

private:
    bool open(const Format& request, int allowed)
    {
        // SDL counts subsystem starts, so each failure path below, and close(), must undo this one
        // exactly once.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudioDevice(request.rate, request.sdlFormat, request.channels, kBufferFrames, nullptr,
                                allowed) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        int rate = 0, channels = 0;
        Uint16 format = 0;
        if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
            Mix_CloseAudio();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(kMaxChannels);
        Mix_SetPostMix(postMix, nullptr);
        // The state is published last, when the channels and the callback are in place; the lock
        // keeps format() from reading a half-written m_format.
        const std::lock_guard lock(m_mutex);
        m_format = Format{rate, format, channels};
        m_open = true;
        return true;
    }
    void close()
    {
        {
            // Clearing m_open first turns new callers away before the mixer goes, and makes a
            // second close() do nothing instead of quitting the subsystem twice.
            const std::lock_guard lock(m_mutex);
            if (!m_open) return;
            m_open = false;
        }
        Mix_HaltChannel(-1);
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Atomic so that isOpen() can read it without the mutex, which guards m_format and m_next.
    std::atomic<bool> m_open{false};
    mutable std::mutex m_mutex;
    Format m_format;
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
    return d && d->isOpen();
}

// The sound of `bytes` bytes in `from` converted to `to`, at most
// kMaxSoundSeconds and kMaxSoundBytes of it, piece by piece so that only the
// result is held whole.
std::shared_ptr<std::vector<uint8_t>> convert(const uint8_t* data, qint64 bytes, const Format& from,
                                              const Format& to)
{
    SDL_AudioStream* stream = SDL_NewAudioStream(from.sdlFormat, Uint8(from.channels), from.rate,
                                                 to.sdlFormat, Uint8(to.channels), to.rate);
    if (!stream) return {};
    const qint64 inFrame = from.frameBytes();
    const qint64 outFrame = to.frameBytes();
    // The stricter of the time and byte limits, in output frames.
    const qint64 maxFrames = std::min(qint64(kMaxSoundSeconds) * to.rate, kMaxSoundBytes / outFrame);
    // The extra frame makes up for the division rounding down, so a long input still fills
    // maxFrames.
    const qint64 inFrames = std::min(bytes / inFrame, maxFrames * from.rate / to.rate + 1);
    // Within the limits, 22050 frames at 22050 Hz become 44100 frames at 44100 Hz, or 176400 bytes
    // in 16-bit stereo.
    const qint64 outBytes = std::min(maxFrames, inFrames * to.rate / from.rate) * outFrame;
    auto out = std::make_shared<std::vector<uint8_t>>();
    out->reserve(size_t(outBytes));
    const auto drain = [&] {
        // Capped at outBytes, so the padding silence cannot lengthen the sound beyond its computed
        // size.
        const qint64 take =
            std::min<qint64>(SDL_AudioStreamAvailable(stream), outBytes - qint64(out->size()));
        if (take <= 0) return;
        const size_t at = out->size();
        out->resize(at + size_t(take));
        // Shrinks to what was really delivered; an error, returned as a negative count, adds
        // nothing.
        out->resize(at + size_t(std::max(0, SDL_AudioStreamGet(stream, out->data() + at, int(take)))));
    };
    constexpr qint64 kPiece = qint64(1) << 16;
    // Rounded down to whole frames, because the stream refuses partial ones: with 6-byte frames,
    // 65536 becomes 65532.
    const qint64 piece = kPiece / inFrame * inFrame;
    bool ok = true;
    for (qint64 done = 0; ok && done < inFrames * inFrame; done += piece) {
        ok = SDL_AudioStreamPut(stream, data + done, int(std::min(piece, inFrames * inFrame - done))) == 0;
        drain();
    }
    // The resampler keeps back the last few hundred frames; a short silence
    // after the sound pushes them out.
    const std::vector<uint8_t> silence(size_t(inFrame) * (1024 + size_t(from.rate) / 20),
                                       uint8_t(SDL_AUDIO_ISSIGNED(from.sdlFormat) ? 0 : 0x80));
    // At 22050 Hz the padding is 1024 + 1102 = 2126 frames.
    if (ok) ok = SDL_AudioStreamPut(stream, silence.data(), int(silence.size())) == 0;
    if (ok) ok = SDL_AudioStreamFlush(stream) == 0;
    if (ok) drain();
    SDL_FreeAudioStream(stream);
    if (!ok || out->empty()) return {};
    return out;
}

// Rejecting negative channels matters beyond a failed reservation: to SDL_mixer, -1 means all
// channels when halting and any free one when playing.
bool usable(int channel)
{
    return channel >= 0 && deviceOpen();
}

SoundBackend::Sound fromBytes(std::shared_ptr<const void> owner, const void* data, qint64 bytes)
{
    if (!owner || bytes <= 0 || bytes > kMaxSoundBytes) return {};
    // QuickLoad does not copy: the chunk points into the owner's memory,
    // which the sound keeps alive for as long as the chunk exists.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(static_cast<Uint8*>(const_cast<void*>(data)), Uint32(bytes));
    if (!chunk) return {};
    return {chunk, std::move(owner)};
}

} // namespace

SoundBackend::Sound fromWave(QIODevice& in)
{
    const std::optional<Format> device = deviceFormat();
    if (!device) return {};
    const WaveRead read = readWaveLayout(in);
    if (!read.layout) return {};
    const WaveLayout& w = *read.layout;
    // Judge the length by what it becomes for the device, and by what the
    // decoder makes of it first (at most 4 bytes a sample).
    const qint64 frames = std::min({qint64(kMaxSoundSeconds) * w.rate,
                                    kMaxSoundBytes / device->frameBytes() * w.rate / device->rate,
                                    kMaxSoundBytes / (4 * w.channels)});
    // A 22050 Hz wave for a 44100 Hz device may have only half the frames the byte limit allows
    // the device, since conversion doubles them.
    const qint64 dataBytes = w.bytesForFrames(frames);
    if (dataBytes <= 0 || !in.seek(w.dataOffset)) return {};
    QByteArray file = waveHeader(w, dataBytes);
    const qsizetype head = file.size();
    file.resize(head + qsizetype(dataBytes));
    if (in.read(file.data() + head, dataBytes) != dataBytes) return {};

    SDL_AudioSpec decodedAs{};
    Uint8* decoded = nullptr;
    Uint32 decodedBytes = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(file.constData(), int(file.size()));
    // The argument 1 makes SDL close rw itself, on failure too.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &decodedAs, &decoded, &decodedBytes)) return {};
    // Drops the file copy before converting, so that it is not held beside the decoded and
    // converted sound.
    file = QByteArray();
    const Format from{decodedAs.freq, decodedAs.format, decodedAs.channels};
    std::shared_ptr<std::vector<uint8_t>> samples;
    if (from.frameBytes() > 0) samples = convert(decoded, decodedBytes, from, *device);
    SDL_FreeWAV(decoded);
    if (!samples) return {};
    // Taken before the move, as samples may already be empty when the call's other arguments are
    // evaluated. Moving the pointer leaves the vector's buffer where it is.
    const void* data = samples->data();
    const auto size = qint64(samples->size());
    return fromBytes(std::move(samples), data, size);
}

SoundBackend::Sound fromSamples(std::shared_ptr<const audio::Samples> samples)
{
    const std::optional<Format> device = deviceFormat();
    if (!device || !samples || samples->empty()) return {};
    const auto size = qint64(samples->size() * sizeof(int16_t));
    // In the matching format the chunk uses the samples' own memory, with no copy.
    if (*device == kRequest) {
        const void* data = samples->data();
        return fromBytes(std::move(samples), data, size);
    }
    auto converted = convert(reinterpret_cast<const uint8_t*>(samples->data()), size, kRequest, *device);
    if (!converted) return {};
    const void* data = converted->data();
    const auto convertedSize = qint64(converted->size());
    return fromBytes(std::move(converted), data, convertedSize);
}

// The owner from the same Sound must outlive this call, because a channel may still be reading its
// memory until Mix_FreeChunk stops it.
void free(Mix_Chunk* chunk)
{
    if (chunk) Mix_FreeChunk(chunk);
}

qint64 bytes(const Mix_Chunk* chunk)
{
    return chunk ? qint64(chunk->alen) : 0;
}

bool available()
{
    return deviceOpen();
}

std::optional<Format> deviceFormat()
{
    const Device* d = device();
    return d ? d->format() : std::nullopt;
}

bool reopenGranting(const Format& format)
{
    Device* d = device();
    return d && d->reopen(format);
}

int reserveChannel()
{
    Device* d = device();
    return d ? d->reserve() : -1;
}

void play(int channel, Mix_Chunk* chunk)
{
    if (!usable(channel) || !chunk) return;
    // Counted only when a channel really started, so a failed start cannot trigger the probe.
    if (Mix_PlayChannel(channel, chunk, 0) >= 0) g_startedSeq.fetch_add(1, std::memory_order_acq_rel);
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
    // The clamp at 0 is needed because Mix_Volume takes a negative volume as a query and would
    // change nothing.
    if (usable(channel))
        Mix_Volume(channel, volume < 0 ? 0 : (volume > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : volume));
}

int channelsPlaying()
{
    return deviceOpen() ? Mix_Playing(-1) : 0;
}

int channelsAllocated()
{
    // An argument of -1 reports the number of channels without changing it.
    return deviceOpen() ? Mix_AllocateChannels(-1) : 0;
}

// The order matters: the old hit is cleared, the baseline taken, and the probe armed last, so a
// callback that sees it armed also sees the new baseline.
void armFirstSampleProbe()
{
    g_probeHit.store(false, std::memory_order_release);
    g_armedSeq.store(g_startedSeq.load(std::memory_order_acquire), std::memory_order_release);
    g_probeArmed.store(true, std::memory_order_release);
}

// Empty until a sound started after arming has been mixed; then the same time is returned until
// the probe is armed again.
std::optional<std::chrono::steady_clock::time_point> firstSampleTime()
{
    if (!g_probeHit.load(std::memory_order_acquire)) return std::nullopt;
    using clock = std::chrono::steady_clock;
    return clock::time_point(clock::duration(g_probeTicks.load(std::memory_order_acquire)));
}

} // namespace q58::backend
