#include "sound/MidiRenderer.h"
#include "sound/backend/Backend.h"

#include <fluidsynth.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <deque>
#include <mutex>

namespace q58::backend {
namespace {

constexpr int kBlockFrames = 1024;
// After the last event, notes ring on for their release; render up to this
// much more and cut at the first silent block.
constexpr int kMaxTailFrames = audio::kRate * 2;
constexpr size_t kMaxCached = 16;
constexpr qint64 kMaxFrames = qint64(audio::kMaxSoundSeconds) * audio::kRate;

bool silent(const int16_t* s, int count)
{
    for (int i = 0; i < count; ++i) {
        if (s[i] > 8 || s[i] < -8) return false;
    }
    return true;
}

class Synth
{
public:
    Synth()
    {
        // The synthesiser reports missing files and odd events on stderr;
        // a sound that fails simply is not played.
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
        fluid_set_log_function(FLUID_ERR, nullptr, nullptr);
        if (!QFileInfo(kSoundFontPath).isFile()) return;
        m_settings = new_fluid_settings();
        if (!m_settings) return;
        fluid_settings_setnum(m_settings, "synth.sample-rate", audio::kRate);
        fluid_settings_setstr(m_settings, "player.timing-source", "sample");
        fluid_settings_setint(m_settings, "synth.lock-memory", 0);
        // The default gain leaves a single note barely audible beside WAV sounds.
        fluid_settings_setnum(m_settings, "synth.gain", 0.6);
        m_synth = new_fluid_synth(m_settings);
        if (!m_synth) return;
        const QByteArray sf = QFile::encodeName(kSoundFontPath);
        if (fluid_synth_sfload(m_synth, sf.constData(), 1) == FLUID_FAILED) return;
        m_ok = true;
    }
    ~Synth()
    {
        if (m_synth) delete_fluid_synth(m_synth);
        if (m_settings) delete_fluid_settings(m_settings);
    }
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;

    bool ok() const { return m_ok; }

    std::shared_ptr<const audio::Samples> render(const QByteArray& midi,
                                                 const std::function<bool()>& cancelled)
    {
        if (!m_ok) return {};
        fluid_synth_system_reset(m_synth);
        fluid_player_t* player = new_fluid_player(m_synth);
        if (!player) return {};
        auto out = std::make_shared<audio::Samples>();
        bool stopped = false;
        if (fluid_player_add_mem(player, midi.constData(), size_t(midi.size())) == FLUID_OK &&
            fluid_player_play(player) == FLUID_OK) {
            QElapsedTimer work;
            work.start();
            int16_t block[kBlockFrames * audio::kChannels];
            // A note may last for days and a file may hold more events than
            // can be rendered in time: the sound is cut at kMaxFrames frames
            // or kMaxRenderMs of work, whichever comes first.
            const auto full = [&] {
                return qint64(out->size()) / audio::kChannels + kBlockFrames > kMaxFrames ||
                       work.elapsed() > kMaxRenderMs;
            };
            const auto write = [&] {
                if (cancelled && cancelled()) {
                    stopped = true;
                    return false;
                }
                return !full() &&
                       fluid_synth_write_s16(m_synth, kBlockFrames, block, 0, 2, block, 1, 2) == FLUID_OK;
            };
            // The player stays "playing" through the release tail, so the end
            // of the events is found from the ticks.
            while (write()) {
                out->insert(out->end(), block, block + std::size(block));
                const int total = fluid_player_get_total_ticks(player);
                if (fluid_player_get_status(player) != FLUID_PLAYER_PLAYING ||
                    (total > 0 && fluid_player_get_current_tick(player) >= total))
                    break;
            }
            fluid_player_stop(player);
            for (int tail = 0; tail < kMaxTailFrames && write(); tail += kBlockFrames) {
                if (silent(block, int(std::size(block)))) break;
                out->insert(out->end(), block, block + std::size(block));
            }
        }
        delete_fluid_player(player);
        fluid_synth_system_reset(m_synth);
        if (stopped || out->empty()) return {};
        return out;
    }

private:
    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
    bool m_ok = false;
};

struct Cached
{
    QString key;
    QDateTime modified;
    qint64 size = 0;
    std::shared_ptr<const audio::Samples> samples;

    qint64 bytes() const { return qint64(samples->size() * sizeof(int16_t)); }
};

// One rendering at a time: the synthesiser is a single instance.
std::mutex g_renderMutex;
std::mutex g_cacheMutex;

Synth& synth()
{
    static Synth s;
    return s;
}

// Most recently used first.
std::deque<Cached>& cache()
{
    static std::deque<Cached> c;
    return c;
}

std::shared_ptr<const audio::Samples> findLocked(const QString& key, const QFileInfo& info)
{
    auto& c = cache();
    for (auto it = c.begin(); it != c.end(); ++it) {
        if (it->key != key) continue;
        if (it->modified != info.lastModified() || it->size != info.size()) {
            c.erase(it);
            return {};
        }
        std::rotate(c.begin(), it, it + 1);
        return c.front().samples;
    }
    return {};
}

void keepLocked(Cached entry)
{
    auto& c = cache();
    qint64 total = entry.bytes();
    for (const Cached& e : c)
        total += e.bytes();
    while (!c.empty() && (c.size() >= kMaxCached || total > kMaxCachedBytes)) {
        total -= c.back().bytes();
        c.pop_back();
    }
    if (total <= kMaxCachedBytes) c.push_front(std::move(entry));
}

} // namespace

bool midiAvailable()
{
    // Set once when the synthesiser is made; no need to wait for a rendering.
    return synth().ok();
}

std::shared_ptr<const audio::Samples> cachedMidi(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile()) return {};
    const std::lock_guard lock(g_cacheMutex);
    return findLocked(info.absoluteFilePath(), info);
}

qint64 cachedMidiBytes()
{
    const std::lock_guard lock(g_cacheMutex);
    qint64 total = 0;
    for (const Cached& e : cache())
        total += e.bytes();
    return total;
}

std::shared_ptr<const audio::Samples> renderMidi(const QString& path, const std::function<bool()>& cancelled)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxMidiBytes) return {};
    const QString key = info.absoluteFilePath();
    {
        const std::lock_guard lock(g_cacheMutex);
        if (auto kept = findLocked(key, info)) return kept;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.read(kMaxMidiBytes);
    if (!bytes.startsWith("MThd")) return {};
    std::shared_ptr<const audio::Samples> samples;
    {
        const std::lock_guard lock(g_renderMutex);
        samples = synth().render(bytes, cancelled);
    }
    if (!samples) return {};
    const std::lock_guard lock(g_cacheMutex);
    keepLocked(Cached{key, info.lastModified(), info.size(), samples});
    return samples;
}

} // namespace q58::backend
