#include "sound/MixerPlayer.h"

#include "sound/AudioDevice.h"
#include "sound/MidiRenderer.h"

#include <QFile>
#include <chrono>
#include <map>
#include <thread>

namespace q58 {
namespace {

struct Alias
{
    int channel = -1;
    audio::Chunk chunk;
};

audio::Chunk load(const QString& file, SoundKind kind)
{
    if (kind == SoundKind::Sequencer) return audio::Chunk::fromSamples(renderMidi(file));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return audio::Chunk::fromWave(f.readAll());
}

class MixerPlayer final : public SoundPlayer
{
public:
    MixerPlayer()
    {
        // Opening the device first makes it outlive this player at exit.
        audio::available();
    }
    ~MixerPlayer() override
    {
        for (auto& [name, a] : m_aliases)
            audio::halt(a.channel);
    }

    void open(const QString& alias, const QString& file, SoundKind kind) override
    {
        Alias& a = slot(alias);
        audio::halt(a.channel);
        a.chunk = load(file, kind);
    }

    void play(const QString& alias, bool wait) override
    {
        const auto it = m_aliases.find(alias);
        if (it == m_aliases.end() || it->second.chunk.isNull()) return;
        audio::play(it->second.channel, it->second.chunk);
        if (!wait) return;
        // Blocks without handling events, like a sound played to its end.
        while (audio::playing(it->second.channel))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    void stop(const QString& alias) override
    {
        const auto it = m_aliases.find(alias);
        if (it != m_aliases.end()) audio::halt(it->second.channel);
    }

    void close(const QString& alias) override
    {
        const auto it = m_aliases.find(alias);
        if (it == m_aliases.end()) return;
        audio::halt(it->second.channel);
        it->second.chunk = audio::Chunk();
    }

    bool playing(const QString& alias) const override
    {
        const auto it = m_aliases.find(alias);
        return it != m_aliases.end() && audio::playing(it->second.channel);
    }

private:
    Alias& slot(const QString& alias)
    {
        const auto [it, added] = m_aliases.try_emplace(alias);
        if (added) it->second.channel = audio::reserveChannel();
        return it->second;
    }

    std::map<QString, Alias> m_aliases;
};

} // namespace

SoundPlayer& mixerPlayer()
{
    static MixerPlayer p;
    return p;
}

} // namespace q58
