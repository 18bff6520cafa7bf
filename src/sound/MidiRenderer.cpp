/*
 * Turns a MIDI file into interleaved 16-bit stereo samples by running FluidSynth offline, and
 * keeps recent results in memory. renderMidi() first looks for a kept rendering whose file time
 * and size still match, and otherwise reads the file and passes its bytes to the one shared Synth.
 * That synth and the cache are both reached under g_mutex, which is held for the whole rendering,
 * so a second caller waits until the first has finished.
 */
#include "sound/MidiRenderer.h"

#include <fluidsynth.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <mutex>

namespace q58 {
namespace {

constexpr int kBlockFrames = 1024;
// After the last event, notes ring on for their release; render up to this
// much more and cut at the first silent block.
constexpr int kMaxTailFrames = audio::kRate * 2;
// Counts renderings, not bytes, so the memory held depends on how long the kept pieces are.
constexpr qsizetype kMaxCached = 16;

// Counts values, not frames. The margin of 8 out of 32767 lets a faint reverb residue pass for
// silence instead of prolonging the tail.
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
        // Each early return leaves m_ok false, which makes render() return null; the destructor
        // frees whatever had been made by then.
        if (!QFileInfo(kSoundFontPath).isFile()) return;
        m_settings = new_fluid_settings();
        if (!m_settings) return;
        fluid_settings_setnum(m_settings, "synth.sample-rate", audio::kRate);
        // The player's clock then advances with the samples rendered, not with real time, so a
        // piece renders as fast as the processor allows.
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
        // The synth goes first because it was built on these settings.
        if (m_synth) delete_fluid_synth(m_synth);
        if (m_settings) delete_fluid_settings(m_settings);
    }
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;

    bool ok() const { return m_ok; }

    std::shared_ptr<const audio::Samples> render(const QByteArray& midi)
    {
        if (!m_ok) return {};
        // The synth is reused, so held notes, programs and controllers of the previous piece must
        // not leak into this one.
        fluid_synth_system_reset(m_synth);
        fluid_player_t* player = new_fluid_player(m_synth);
        if (!player) return {};
        auto out = std::make_shared<audio::Samples>();
        if (fluid_player_add_mem(player, midi.constData(), size_t(midi.size())) == FLUID_OK &&
            fluid_player_play(player) == FLUID_OK) {
            int16_t block[kBlockFrames * audio::kChannels];
            // The player stays "playing" through the release tail, so the end
            // of the events is found from the ticks.
            for (;;) {
                // Both sides share one buffer: left fills 0, 2, 4 and so on, right fills 1, 3, 5,
                // which gives the interleaved order of Samples.
                if (fluid_synth_write_s16(m_synth, kBlockFrames, block, 0, 2, block, 1, 2) != FLUID_OK) break;
                out->insert(out->end(), block, block + std::size(block));
                const int total = fluid_player_get_total_ticks(player);
                // A total of 0 is not taken as the end: the current tick 0 would already reach it
                // and the piece would stop after one block.
                if (fluid_player_get_status(player) != FLUID_PLAYER_PLAYING ||
                    (total > 0 && fluid_player_get_current_tick(player) >= total))
                    break;
            }
            fluid_player_stop(player);
            // 88200 frames in steps of 1024 make at most 87 blocks. The silent block that ends the
            // tail is not kept.
            for (int tail = 0; tail < kMaxTailFrames; tail += kBlockFrames) {
                if (fluid_synth_write_s16(m_synth, kBlockFrames, block, 0, 2, block, 1, 2) != FLUID_OK) break;
                if (silent(block, int(std::size(block)))) break;
                out->insert(out->end(), block, block + std::size(block));
            }
        }
        delete_fluid_player(player);
        fluid_synth_system_reset(m_synth);
        if (out->empty()) return {};
        return out;
    }

private:
    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
    bool m_ok = false;
};

struct Cached
{
    QDateTime modified;
    qint64 size = 0;
    std::shared_ptr<const audio::Samples> samples;
};

std::mutex g_mutex;

// Built on the first call, which loads the SoundFont. A failed load is kept too, so a SoundFont
// installed later is not noticed until the program restarts.
Synth& synth()
{
    static Synth s;
    return s;
}

QHash<QString, Cached>& cache()
{
    static QHash<QString, Cached> c;
    return c;
}

} // namespace

bool midiAvailable()
{
    const std::lock_guard lock(g_mutex);
    return synth().ok();
}

std::shared_ptr<const audio::Samples> renderMidi(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile()) return {};
    const QString key = info.absoluteFilePath();
    const std::lock_guard lock(g_mutex);
    auto& c = cache();
    const auto it = c.constFind(key);
    // A stale entry falls through and is overwritten by the insert below.
    if (it != c.constEnd() && it->modified == info.lastModified() && it->size == info.size())
        return it->samples;

    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    if (!bytes.startsWith("MThd")) return {};
    auto samples = synth().render(bytes);
    // Failures are not cached, so the next call tries the file again.
    if (!samples) return {};
    // QHash has no order, so the entry dropped is an arbitrary one, not the oldest. Callers still
    // holding its samples keep them alive through the shared pointer.
    if (c.size() >= kMaxCached && !c.contains(key)) c.erase(c.begin());
    c.insert(key, Cached{info.lastModified(), info.size(), samples});
    return samples;
}

} // namespace q58
