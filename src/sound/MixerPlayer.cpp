#include "sound/MixerPlayer.h"

#include "platform/Waits.h"
#include "sound/AudioDevice.h"
#include "sound/MidiRenderer.h"

#include <QFile>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace q58 {
namespace {

constexpr int kPollMs = 2;

struct Alias
{
    int channel = -1;
    // Changes at each open and close, so that a load finished for an older
    // file is dropped.
    quint64 generation = 0;
    std::shared_ptr<audio::Chunk> chunk;
    bool loading = false;
    bool playWhenLoaded = false;
};

struct Job
{
    QString alias;
    quint64 generation = 0;
    QString file;
    SoundKind kind = SoundKind::WaveAudio;
};

// A first look at the file, cheap enough for the window thread: a file that
// is plainly not of its kind is refused at once.
bool looksLike(const QString& file, SoundKind kind)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(12);
    if (kind == SoundKind::Sequencer) return head.startsWith("MThd");
    return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}

// Decoding and rendering happen on a worker thread, so that neither a big
// file nor a long rendering holds up the window thread; a play asked for
// while its sound is loading starts when it is ready.
class MixerPlayer final : public SoundPlayer
{
public:
    MixerPlayer()
    {
        // Opening the device first makes it outlive this player at exit.
        audio::available();
        m_worker = std::thread([this] { run(); });
    }
    ~MixerPlayer() override
    {
        {
            const std::lock_guard lock(m_mutex);
            m_quit = true;
            m_cancel = true;
        }
        m_wake.notify_all();
        m_worker.join();
        for (auto& [name, a] : m_aliases)
            audio::halt(a.channel);
    }
    MixerPlayer(const MixerPlayer&) = delete;
    MixerPlayer& operator=(const MixerPlayer&) = delete;

    void open(const QString& alias, const QString& file, SoundKind kind) override
    {
        const bool plausible = looksLike(file, kind);
        {
            const std::lock_guard lock(m_mutex);
            Alias& a = slotLocked(alias);
            forgetLocked(alias, a);
            if (!plausible) return;
            a.loading = true;
            m_jobs.push_back(Job{alias, a.generation, file, kind});
        }
        m_wake.notify_all();
    }

    void play(const QString& alias, bool wait) override
    {
        std::unique_lock lock(m_mutex);
        const auto it = m_aliases.find(alias);
        if (it == m_aliases.end()) return;
        Alias& a = it->second; // map nodes stay put while the lock is let go
        if (a.loading && !wait) {
            a.playWhenLoaded = true;
            return;
        }
        const quint64 generation = a.generation;
        while (a.loading && a.generation == generation) {
            lock.unlock();
            blockingSleepMs(kPollMs);
            lock.lock();
        }
        if (a.generation != generation || !a.chunk) return;
        audio::play(a.channel, *a.chunk);
        if (!wait) return;
        const int channel = a.channel;
        lock.unlock();
        // Blocks without handling events, like a sound played to its end.
        while (audio::playing(channel))
            blockingSleepMs(kPollMs);
    }

    void stop(const QString& alias) override
    {
        const std::lock_guard lock(m_mutex);
        const auto it = m_aliases.find(alias);
        if (it == m_aliases.end()) return;
        it->second.playWhenLoaded = false;
        audio::halt(it->second.channel);
    }

    void close(const QString& alias) override
    {
        const std::lock_guard lock(m_mutex);
        const auto it = m_aliases.find(alias);
        if (it != m_aliases.end()) forgetLocked(alias, it->second);
    }

    bool playing(const QString& alias) const override
    {
        const std::lock_guard lock(m_mutex);
        const auto it = m_aliases.find(alias);
        if (it == m_aliases.end()) return false;
        const Alias& a = it->second;
        return (a.loading && a.playWhenLoaded) || audio::playing(a.channel);
    }

private:
    Alias& slotLocked(const QString& alias)
    {
        const auto [it, added] = m_aliases.try_emplace(alias);
        if (added) it->second.channel = audio::reserveChannel();
        return it->second;
    }

    // Stops and unloads the alias, and drops or cancels its pending load.
    void forgetLocked(const QString& alias, Alias& a)
    {
        audio::halt(a.channel);
        ++a.generation;
        a.chunk.reset();
        a.loading = false;
        a.playWhenLoaded = false;
        std::erase_if(m_jobs, [&alias](const Job& j) { return j.alias == alias; });
        if (m_runningAlias == alias) m_cancel = true;
    }

    std::shared_ptr<audio::Chunk> load(const Job& job)
    {
        try {
            audio::Chunk chunk;
            if (job.kind == SoundKind::Sequencer)
                chunk = audio::Chunk::fromSamples(renderMidi(job.file, [this] { return m_cancel.load(); }));
            else
                chunk = audio::Chunk::fromWaveFile(job.file);
            if (chunk.isNull()) return {};
            return std::make_shared<audio::Chunk>(std::move(chunk));
        } catch (...) {
            // Whatever a file does to the decoder, it only goes unheard.
            return {};
        }
    }

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
            if (m_quit) return;
            const Job job = m_jobs.front();
            m_jobs.pop_front();
            m_runningAlias = job.alias;
            m_cancel = false;
            lock.unlock();
            std::shared_ptr<audio::Chunk> chunk = load(job);
            lock.lock();
            m_runningAlias.clear();
            const auto it = m_aliases.find(job.alias);
            if (it == m_aliases.end() || it->second.generation != job.generation) continue;
            Alias& a = it->second;
            a.loading = false;
            a.chunk = std::move(chunk);
            if (a.playWhenLoaded && a.chunk) audio::play(a.channel, *a.chunk);
            a.playWhenLoaded = false;
        }
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::map<QString, Alias> m_aliases;
    std::deque<Job> m_jobs;
    QString m_runningAlias;
    std::atomic<bool> m_cancel{false};
    bool m_quit = false;
    std::thread m_worker;
};

} // namespace

SoundPlayer& mixerPlayer()
{
    static MixerPlayer p;
    return p;
}

} // namespace q58
