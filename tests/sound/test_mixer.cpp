// The real mixer behind the aliases, on SDL's dummy driver (which plays in
// real time): aliases are independent, a new sound replaces its alias's
// sound, a synchronous play lasts as long as the sound, loading happens
// aside and within bounds, and the device's own format is taken.
#include "FakeWaits.h"
#include "HostileSound.h"
#include "platform/AppPaths.h"
#include "sound/AudioDevice.h"
#include "sound/MidiRenderer.h"
#include "sound/MixerPlayer.h"
#include "sound/SoundCues.h"
#include "sound/SpeechSynth.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cmath>
#include <vector>

using namespace q58;

namespace {

// Plays generated wave and MIDI files through the real mixer and checks what shows from outside:
// which aliases are playing, how long a synchronous call takes and how much sound a file yields.
// Small builders make the input in memory, and the tests write it to one temporary folder. The
// mixer, its device and the kept MIDI renderings outlive a single test, so sounds are closed after
// each test, files get names of their own where a kept rendering could mislead, and the device
// test puts the usual format back. Tests that need MIDI rendered skip themselves when no SoundFont
// is found.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A short write counts as a failure too. qFatal ends the run, because a helper that returns a
    // string cannot use QVERIFY, which returns nothing.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QByteArray tone(double seconds, double freq = 440.0)
{
    constexpr int rate = 22050;
    // The cast drops any fraction of a sample: 0.5 s gives 11025 samples.
    std::vector<short> s(size_t(seconds * rate));
    // The sine stays within 8000 either way, well inside the range of a short, so the cast cannot
    // overflow.
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = short(8000 * std::sin(2 * M_PI * freq * double(i) / rate));
    return monoWave(s.data(), qsizetype(s.size()), rate);
}

// One track: a program change and notes of one beat each at 120 bpm.
QByteArray midi(int notes)
{
    QByteArray track;
    // Each event starts with its delta time; here 0, then program 0 on channel 0.
    track += QByteArray::fromHex("00c000");
    for (int i = 0; i < notes; ++i) {
        track += char(0x00);
        track += QByteArray::fromHex("903c64");
        // Delta times hold seven bits a byte, and the high bit says another byte follows: 0x83
        // 0x60 is 3 * 128 + 96 = 480.
        track += QByteArray::fromHex("8360"); // 480 ticks
        track += QByteArray::fromHex("803c00");
    }
    track += QByteArray::fromHex("00ff2f00");
    // The header gives its length 6, format 0, one track and 0x01e0 = 480 ticks a beat. The track
    // sets no tempo, so MIDI's default of 120 bpm holds and a beat lasts half a second.
    QByteArray out = QByteArray::fromHex("4d54686400000006000000010"
                                         "1e0");
    out += "MTrk";
    // The length covers the events with the end-of-track mark, but not the eight bytes of the
    // chunk's own header. It goes out high byte first: midi(1) has 3 + 9 + 4 = 16 bytes, written
    // 0, 0, 0, 16.
    const quint32 n = quint32(track.size());
    out += char(n >> 24);
    out += char(n >> 16);
    out += char(n >> 8);
    out += char(n);
    return out + track;
}

// Formats as SDL numbers them (little-endian machine).
constexpr uint16_t kS16 = 0x8010;
constexpr uint16_t kF32 = 0x8120;
constexpr uint16_t kU8 = 0x0008;
// The format the device is put back to after the tests that change it.
const audio::Format kDefaultDevice{audio::kRate, kS16, audio::kChannels};

int peak(const audio::Samples& s)
{
    int p = 0;
    // Widened to int first, since -32768 has no positive counterpart in 16 bits.
    for (const int16_t v : s)
        p = std::max(p, std::abs(int(v)));
    return p;
}

} // namespace

class TestMixer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The alias is the executable name set in initTestCase() followed by the cue's suffix:
    // RouteEntry plays on S1 and Step on S2.
    const QString S1 = QStringLiteral("MixS1");
    const QString S2 = QStringLiteral("MixS2");

    static void sleep(int ms) { QThread::msleep(ulong(ms)); }

private Q_SLOTS:
    // The name must be overridden before the first sound, or the aliases would not match S1 and
    // S2. A skip here skips the whole class.
    void initTestCase()
    {
        setExeOverride(QString(), QStringLiteral("Mix"));
        if (!audio::available()) QSKIP("no audio device, not even the dummy driver");
    }
    void cleanup() { closeAllSounds(); }
    // A failed check in mixerTakesWhatTheDeviceGrants() returns before that test restores the
    // format, so it is restored here as well.
    void cleanupTestCase() { audio::reopenGranting(kDefaultDevice); }

    // Stands among the slots, but Qt Test runs only slots without parameters, so this is not taken
    // for a test.
    QString write(const QString& name, const QByteArray& bytes)
    {
        return writeFile(m_dir.filePath(name), bytes);
    }

    void syncPlayLastsAsLongAsTheSound()
    {
        const QString wav = writeFile(m_dir.filePath(QStringLiteral("half.wav")), tone(0.5));
        QElapsedTimer t;
        t.start();
        // The third argument asks for a synchronous play and the fourth is the wait afterwards in
        // milliseconds, here none.
        playSoundFile(wav, SoundCue::RouteEntry, 1, 0);
        // The 50 ms below the half second allow for timing that is not exact to the sample.
        QVERIFY2(t.elapsed() >= 450, qPrintable(QString::number(t.elapsed())));
        QVERIFY(!mixerPlayer().playing(S1));
    }

    void aliasesPlayTogetherAndReplaceTheirOwn()
    {
        const QString longWav = writeFile(m_dir.filePath(QStringLiteral("long.wav")), tone(2.0));
        // The upper-case extension also checks that case does not matter when the kind of file is
        // chosen.
        const QString shortWav = writeFile(m_dir.filePath(QStringLiteral("short.WAV")), tone(0.2, 660));
        playSoundFile(longWav, SoundCue::RouteEntry, 0, 0);
        playSoundFile(longWav, SoundCue::Step, 0, 0);
        QVERIFY(mixerPlayer().playing(S1));
        QVERIFY(mixerPlayer().playing(S2));
        // The short sound replaces S1's long one; S2 plays on.
        playSoundFile(shortWav, SoundCue::RouteEntry, 0, 0);
        QVERIFY(mixerPlayer().playing(S1));
        // Long enough for the 0.2 s tone to end with 400 ms to spare, and far short of the 2 s
        // that S2 has to play.
        sleep(600);
        QVERIFY(!mixerPlayer().playing(S1));
        QVERIFY(mixerPlayer().playing(S2));
    }

    void otherExtensionStopsTheAlias()
    {
        const QString longWav = writeFile(m_dir.filePath(QStringLiteral("long2.wav")), tone(2.0));
        const QString mp3 = writeFile(m_dir.filePath(QStringLiteral("song.mp3")), tone(2.0));
        playSoundFile(longWav, SoundCue::RouteEntry, 0, 0);
        // An empty path returns before the alias is closed, so the long sound goes on. The mp3
        // below does get as far as the close, and then nothing is opened.
        playSoundFile(QString(), SoundCue::RouteEntry, 0, 0);
        QVERIFY(mixerPlayer().playing(S1));
        // The bytes are a valid wave, so it is the name alone that keeps this file from being
        // played.
        playSoundFile(mp3, SoundCue::RouteEntry, 0, 0);
        QVERIFY(!mixerPlayer().playing(S1));
    }

    void wrongContentPlaysNothing()
    {
        // A MIDI file named .wav is not wave audio, and the reverse.
        const QString fake = writeFile(m_dir.filePath(QStringLiteral("fake.wav")), midi(2));
        const QString fakeMid = writeFile(m_dir.filePath(QStringLiteral("fake.mid")), tone(0.5));
        playSoundFile(fake, SoundCue::RouteEntry, 0, 0);
        playSoundFile(fakeMid, SoundCue::Step, 0, 0);
        QVERIFY(!mixerPlayer().playing(S1));
        QVERIFY(!mixerPlayer().playing(S2));
    }

    void midiIsRenderedAndKept()
    {
        if (!midiAvailable()) QSKIP("no General MIDI SoundFont");
        const QString path = writeFile(m_dir.filePath(QStringLiteral("tune.mid")), midi(3));
        // Holding this result keeps its memory in use, so the address comparisons below cannot be
        // fooled by a later rendering placed at the same address.
        const auto first = renderMidi(path);
        QVERIFY(first);
        // Three beats at 120 bpm, plus the release of the last note.
        const double seconds = double(first->size()) / (audio::kRate * audio::kChannels);
        // Three beats of half a second make 1.5 s; the upper limit leaves room for the release.
        QVERIFY2(seconds >= 1.4 && seconds < 4.0, qPrintable(QString::number(seconds)));
        QVERIFY(peak(*first) > 500);
        // The same address means that the kept rendering was handed out, not an equal copy.
        QCOMPARE(renderMidi(path).get(), first.get());

        // A changed file is rendered again.
        writeFile(path, midi(6));
        // Both writes may fall within one step of the file system's clock, so the time is moved on
        // to make the change certain to show.
        QFile(path).setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
        const auto second = renderMidi(path);
        QVERIFY(second);
        QVERIFY(second.get() != first.get());
        QVERIFY(second->size() > first->size());

        playSoundFile(path, SoundCue::Step, 0, 0);
        QVERIFY(mixerPlayer().playing(S2));
        closeAllSounds();
        QVERIFY(!mixerPlayer().playing(S2));
    }

    void hostileWavesAreBounded_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<double>("seconds"); // 0: not played
        // One byte a frame at 1 Hz would claim 2900 seconds of sound from under 3 KB.
        QTest::newRow("2.9 KB declaring 1 Hz, 8-bit mono") << test::waveFile(1, 1, 8, 2900) << 0.0;
        // Four bytes a frame make 750 frames, so 750 seconds at the declared rate.
        QTest::newRow("3 KB declaring 1 Hz, 16-bit stereo") << test::waveFile(1, 2, 16, 3000) << 0.0;
        // The declared size is not believed: the 3000 bytes that are there, at 8000 a second, give
        // 0.375 s.
        QTest::newRow("3 KB declaring 4 GB of data")
            << test::waveFile(8000, 1, 8, 3000, 0xFFFFFFF0u) << 0.375;
        // 20971520 bytes at 8000 a second would last about 2621 s, so the length is cut to the
        // limit and the file is still played.
        QTest::newRow("20 MB at 8 kHz, cut")
            << test::waveFile(8000, 1, 8, 20 << 20) << double(audio::kMaxSoundSeconds);
    }
    void hostileWavesAreBounded()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(double, seconds);
        const QString path = write(QStringLiteral("hostile.wav"), bytes);
        const audio::Chunk c = audio::Chunk::fromWaveFile(path);
        // The chunk must be null exactly when the row expects no sound.
        QCOMPARE(!c.isNull(), seconds > 0);
        if (seconds > 0)
            QVERIFY2(qAbs(c.seconds() - seconds) < 0.01, qPrintable(QString::number(c.seconds())));
    }

    void longMidiIsRenderedAsideAndCut_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("one note of 5,000,000 ticks") << test::midiLongNote(5000000);
        // 0x0FFFFFFF is the largest delta time that MIDI's four-byte form can hold.
        QTest::newRow("one note of 0x0FFFFFFF ticks, slowest tempo") << test::midiLongNote(0x0FFFFFFF, true);
    }
    void longMidiIsRenderedAsideAndCut()
    {
        if (!midiAvailable()) QSKIP("no General MIDI SoundFont");
        QFETCH(QByteArray, bytes);
        // The row's name goes into the file name, so the rendering kept for the first row cannot
        // answer for the second.
        const QString path = write(QStringLiteral("%1.mid").arg(QTest::currentDataTag()), bytes);
        playSoundFile(path, SoundCue::RouteEntry, 0, 0);
        // The call returned before the rendering was done; the sound starts
        // when it is, cut at the longest a sound may be.
        QVERIFY(!cachedMidi(path));
        // An alias counts as playing while its sound is still being rendered.
        QVERIFY(mixerPlayer().playing(S1));
        QTRY_VERIFY_WITH_TIMEOUT(cachedMidi(path) != nullptr, 30000);
        const qint64 frames = qint64(cachedMidi(path)->size()) / audio::kChannels;
        // The length must fall within the last second before the limit: a longer one was not cut,
        // and a much shorter one was cut too early.
        QVERIFY2(frames <= qint64(audio::kMaxSoundSeconds) * audio::kRate &&
                     frames > qint64(audio::kMaxSoundSeconds - 1) * audio::kRate,
                 qPrintable(QString::number(frames)));
        QVERIFY(mixerPlayer().playing(S1));
    }

    void closingCancelsTheRendering()
    {
        if (!midiAvailable()) QSKIP("no General MIDI SoundFont");
        const QString path = write(QStringLiteral("cancelled.mid"), test::midiLongNote(4000000));
        const QString next = write(QStringLiteral("next.mid"), midi(1));
        playSoundFile(path, SoundCue::RouteEntry, 0, 0);
        closeAllSounds();
        // Loads run in order: once the next sound has been played to its
        // end, the cancelled rendering is over, and it was not kept.
        playSoundFile(next, SoundCue::Step, 1, 0);
        // Finding this one kept shows that renderings are stored at all, so the missing one below
        // was dropped because it was cancelled.
        QVERIFY(cachedMidi(next));
        QVERIFY(!cachedMidi(path));
    }

    void keptRenderingsAreBounded()
    {
        if (!midiAvailable()) QSKIP("no General MIDI SoundFont");
        QStringList paths;
        for (int i = 0; i < 3; ++i) {
            // The tick counts differ by one, so the three files have different contents as well as
            // names.
            paths << write(QStringLiteral("kept%1.mid").arg(i), test::midiLongNote(quint32(4000000 + i)));
            QVERIFY(renderMidi(paths.last()));
            // Checked after each rendering, since the bound must hold all along and not just at
            // the end.
            QVERIFY(cachedMidiBytes() <= kMaxCachedBytes);
        }
        // The newest rendering stays and the oldest makes room for it.
        QVERIFY(cachedMidi(paths.last()));
        QVERIFY(!cachedMidi(paths.first()));

        // A file too big to be a sound is not rendered at all.
        const QString big = write(QStringLiteral("big.mid"), test::midiDenseEvents(kMaxMidiBytes));
        QVERIFY(!renderMidi(big));
    }

    void syncPlayWaitsThroughTheWaitSeam_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("wav") << "seam.wav" << tone(0.3);
        QTest::newRow("mid") << "seam.mid" << midi(1);
    }
    void syncPlayWaitsThroughTheWaitSeam()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        if (name.endsWith(QLatin1String("mid")) && !midiAvailable()) QSKIP("no General MIDI SoundFont");
        const QString path = write(name, bytes);
        // Takes the place of the real waits while it lives and notes the length of each sleep
        // asked for.
        test::FakeWaits waits(false);
        playSoundFile(path, SoundCue::RouteEntry, 1, 40);
        QVERIFY(!mixerPlayer().playing(S1));
        // More than one sleep means that the wait for the sound went through the seam as well, not
        // just the 40 ms afterwards.
        QVERIFY(waits.sleeps.size() > 1);
        QCOMPARE(waits.sleeps.last(), 40);
    }

    void mixerTakesWhatTheDeviceGrants_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("channels");
        QTest::newRow("48 kHz only") << 48000 << int(kS16) << 2;
        QTest::newRow("mono") << 44100 << int(kS16) << 1;
        QTest::newRow("float, six channels, 48 kHz") << 48000 << int(kF32) << 6;
        QTest::newRow("8-bit mono, 22 kHz") << 22050 << int(kU8) << 1;
    }
    void mixerTakesWhatTheDeviceGrants()
    {
        QFETCH(int, rate);
        QFETCH(int, format);
        QFETCH(int, channels);
        // The column holds an int, and braces do not allow narrowing, so the format needs the
        // cast.
        const audio::Format granted{rate, uint16_t(format), channels};
        QVERIFY(audio::reopenGranting(granted));
        QCOMPARE(audio::deviceFormat(), std::optional(granted));

        // The tone is at 22050 Hz, so most rows have to convert it; its length in seconds must
        // survive the conversion.
        const audio::Chunk wav = audio::Chunk::fromWave(tone(1.0));
        QVERIFY(!wav.isNull());
        QVERIFY2(qAbs(wav.seconds() - 1.0) < 0.01, qPrintable(QString::number(wav.seconds())));
        // Half a second at the mixer's own rate: kRate / 2 frames, times the number of channels.
        auto rendered =
            std::make_shared<audio::Samples>(size_t(audio::kRate / 2 * audio::kChannels), int16_t(1000));
        const audio::Chunk samples = audio::Chunk::fromSamples(rendered);
        QVERIFY(!samples.isNull());
        QVERIFY2(qAbs(samples.seconds() - 0.5) < 0.01, qPrintable(QString::number(samples.seconds())));

        const QString path = write(QStringLiteral("granted.wav"), tone(0.3));
        QElapsedTimer t;
        t.start();
        playSoundFile(path, SoundCue::RouteEntry, 1, 0);
        QVERIFY2(t.elapsed() >= 250, qPrintable(QString::number(t.elapsed())));
        playSoundFile(path, SoundCue::Step, 0, 0);
        // The asynchronous sound may show on the device's channel or on its alias first, so either
        // will do, and the check is repeated until one does.
        QTRY_VERIFY(audio::playing(0) || mixerPlayer().playing(S2));
        closeAllSounds();
        QVERIFY(audio::reopenGranting(kDefaultDevice));
    }
};

// No widgets are used, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestMixer)
#include "test_mixer.moc"
