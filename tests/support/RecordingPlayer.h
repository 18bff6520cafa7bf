#pragma once
// A sound player for tests: records each operation as a line of text
// ("open Q58S3 wave /x/a.wav", "play Q58S3 wait") and plays nothing.
// Installed for its lifetime.
#include "sound/SoundPlayer.h"

#include <QSet>
#include <QStringList>

namespace q58::test {

class RecordingPlayer final : public SoundPlayer
{
public:
    RecordingPlayer() { setSoundPlayer(this); }
    ~RecordingPlayer() override { setSoundPlayer(nullptr); }

    void open(const QString& alias, const QString& file, SoundKind kind) override
    {
        log << QStringLiteral("open %1 %2 %3")
                   .arg(alias,
                        kind == SoundKind::WaveAudio ? QStringLiteral("wave") : QStringLiteral("sequencer"),
                        file);
        m_open.insert(alias);
    }
    void play(const QString& alias, bool wait) override
    {
        log << (wait ? QStringLiteral("play %1 wait").arg(alias) : QStringLiteral("play %1").arg(alias));
        // A waited play has ended when it returns.
        if (!wait && m_open.contains(alias)) m_playing.insert(alias);
    }
    void stop(const QString& alias) override
    {
        log << QStringLiteral("stop %1").arg(alias);
        m_playing.remove(alias);
    }
    void close(const QString& alias) override
    {
        log << QStringLiteral("close %1").arg(alias);
        m_playing.remove(alias);
        m_open.remove(alias);
    }
    bool playing(const QString& alias) const override { return m_playing.contains(alias); }

    QStringList log;

private:
    QSet<QString> m_open;
    QSet<QString> m_playing;
};

} // namespace q58::test
