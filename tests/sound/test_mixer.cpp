// The real mixer behind the aliases, on SDL's dummy driver (which plays in
// real time): aliases are independent, a new sound replaces its alias's
// sound, a synchronous play lasts as long as the sound.
#include "FakeWaits.h"
#include "platform/AppPaths.h"
#include "sound/AudioDevice.h"
#include "sound/MidiRenderer.h"
#include "sound/MixerPlayer.h"
#include "sound/SpeechSynth.h"
#include "sound/mdlSndAPI.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cmath>
#include <vector>

using namespace q58;

namespace {

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QByteArray tone(double seconds, double freq = 440.0)
{
    constexpr int rate = 22050;
    std::vector<short> s(size_t(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = short(8000 * std::sin(2 * M_PI * freq * double(i) / rate));
    return monoWave(s.data(), qsizetype(s.size()), rate);
}

// One track: a program change and notes of one beat each at 120 bpm.
QByteArray midi(int notes)
{
    QByteArray track;
    track += QByteArray::fromHex("00c000");
    for (int i = 0; i < notes; ++i) {
        track += char(0x00);
        track += QByteArray::fromHex("903c64");
        track += QByteArray::fromHex("8360"); // 480 ticks
        track += QByteArray::fromHex("803c00");
    }
    track += QByteArray::fromHex("00ff2f00");
    QByteArray out = QByteArray::fromHex("4d54686400000006000000010"
                                         "1e0");
    out += "MTrk";
    const quint32 n = quint32(track.size());
    out += char(n >> 24);
    out += char(n >> 16);
    out += char(n >> 8);
    out += char(n);
    return out + track;
}

int peak(const audio::Samples& s)
{
    int p = 0;
    for (const int16_t v : s)
        p = std::max(p, std::abs(int(v)));
    return p;
}

} // namespace

class TestMixer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    const QString S1 = QStringLiteral("MixS1");
    const QString S2 = QStringLiteral("MixS2");

    static void sleep(int ms) { QThread::msleep(ulong(ms)); }

private Q_SLOTS:
    void initTestCase()
    {
        setExeOverride(QString(), QStringLiteral("Mix"));
        if (!audio::available()) QSKIP("no audio device, not even the dummy driver");
    }
    void cleanup() { CloseAllSounds(); }

    void syncPlayLastsAsLongAsTheSound()
    {
        const QString wav = writeFile(m_dir.filePath(QStringLiteral("half.wav")), tone(0.5));
        QElapsedTimer t;
        t.start();
        PlaySoundFile(wav, QStringLiteral("S1"), 1, 0);
        QVERIFY2(t.elapsed() >= 450, qPrintable(QString::number(t.elapsed())));
        QVERIFY(!mixerPlayer().playing(S1));
    }

    void aliasesPlayTogetherAndReplaceTheirOwn()
    {
        const QString longWav = writeFile(m_dir.filePath(QStringLiteral("long.wav")), tone(2.0));
        const QString shortWav = writeFile(m_dir.filePath(QStringLiteral("short.WAV")), tone(0.2, 660));
        PlaySoundFile(longWav, QStringLiteral("S1"), 0, 0);
        PlaySoundFile(longWav, QStringLiteral("S2"), 0, 0);
        QVERIFY(mixerPlayer().playing(S1));
        QVERIFY(mixerPlayer().playing(S2));
        // The short sound replaces S1's long one; S2 plays on.
        PlaySoundFile(shortWav, QStringLiteral("S1"), 0, 0);
        QVERIFY(mixerPlayer().playing(S1));
        sleep(600);
        QVERIFY(!mixerPlayer().playing(S1));
        QVERIFY(mixerPlayer().playing(S2));
    }

    void otherExtensionStopsTheAlias()
    {
        const QString longWav = writeFile(m_dir.filePath(QStringLiteral("long2.wav")), tone(2.0));
        const QString mp3 = writeFile(m_dir.filePath(QStringLiteral("song.mp3")), tone(2.0));
        PlaySoundFile(longWav, QStringLiteral("S1"), 0, 0);
        PlaySoundFile(QString(), QStringLiteral("S1"), 0, 0);
        QVERIFY(mixerPlayer().playing(S1));
        PlaySoundFile(mp3, QStringLiteral("S1"), 0, 0);
        QVERIFY(!mixerPlayer().playing(S1));
    }

    void wrongContentPlaysNothing()
    {
        // A MIDI file named .wav is not wave audio, and the reverse.
        const QString fake = writeFile(m_dir.filePath(QStringLiteral("fake.wav")), midi(2));
        const QString fakeMid = writeFile(m_dir.filePath(QStringLiteral("fake.mid")), tone(0.5));
        PlaySoundFile(fake, QStringLiteral("S1"), 0, 0);
        PlaySoundFile(fakeMid, QStringLiteral("S2"), 0, 0);
        QVERIFY(!mixerPlayer().playing(S1));
        QVERIFY(!mixerPlayer().playing(S2));
    }

    void midiIsRenderedAndKept()
    {
        if (!midiAvailable()) QSKIP("no General MIDI SoundFont");
        const QString path = writeFile(m_dir.filePath(QStringLiteral("tune.mid")), midi(3));
        const auto first = renderMidi(path);
        QVERIFY(first);
        // Three beats at 120 bpm, plus the release of the last note.
        const double seconds = double(first->size()) / (audio::kRate * audio::kChannels);
        QVERIFY2(seconds >= 1.4 && seconds < 4.0, qPrintable(QString::number(seconds)));
        QVERIFY(peak(*first) > 500);
        QCOMPARE(renderMidi(path).get(), first.get());

        // A changed file is rendered again.
        writeFile(path, midi(6));
        QFile(path).setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
        const auto second = renderMidi(path);
        QVERIFY(second);
        QVERIFY(second.get() != first.get());
        QVERIFY(second->size() > first->size());

        PlaySoundFile(path, QStringLiteral("S2"), 0, 0);
        QVERIFY(mixerPlayer().playing(S2));
        CloseAllSounds();
        QVERIFY(!mixerPlayer().playing(S2));
    }
};

QTEST_GUILESS_MAIN(TestMixer)
#include "test_mixer.moc"
