// Speech: the pronunciation the espeak-ng path reads, the synthesisers
// (two Japanese, one English) making real sound, the runs of a mixed text
// going to their voices, pre-synthesis, the bounds on what one
// announcement may cost, and the settings dialog.
#include "FakeModal.h"
#include "HostileSound.h"
#include "sound/AudioDevice.h"
#include "sound/SoundBackend.h"
#include "sound/SpeechReading.h"
#include "sound/SpeechSettingsDialog.h"
#include "sound/SpeechSynth.h"
#include "sound/SpeechSynthEngine.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSlider>
#include <QTest>
#include <QThread>
#include <atomic>
#include <mutex>
#include <semaphore>

using namespace q58;

namespace {

// Tests speech from the reading of a text to the sound that comes out. Real synthesisers are
// judged by the length and peak of the wave they return, and are skipped where they are not
// installed. Fake ones, handed to SpeechSynthEngine, show which texts the engine passes on, when
// it prepares them and how it copes with failure and quitting. The engine calls its voices on a
// worker thread, so logs are shared under a lock and results are waited for with the QTRY macros.
// The first two tests must run before any other, as they check that nothing has been loaded or
// opened yet.
struct WaveInfo
{
    double seconds = 0;
    int peak = 0;
};

// Reads a 16-bit PCM RIFF WAVE file's length and peak.
std::optional<WaveInfo> inspect(const QByteArray& w)
{
    // Through uchar, so that a byte from 0x80 up is not extended with its sign and does not spoil
    // the higher bits.
    const auto byte = [&w](qsizetype i) { return quint32(uchar(w.at(i))); };
    const auto u16 = [&](qsizetype i) { return byte(i) | byte(i + 1) << 8; };
    const auto u32 = [&](qsizetype i) { return u16(i) | u16(i + 2) << 16; };
    // 44 bytes are the smallest usual header: 12 for RIFF and WAVE, 24 for the format chunk and 8
    // for the head of the data chunk.
    if (w.size() < 44 || !w.startsWith("RIFF") || w.mid(8, 4) != "WAVE") return std::nullopt;
    qsizetype pos = 12;
    int rate = 0, channels = 0;
    // Walks from chunk to chunk, as others may stand between the format and the data. At least the
    // eight bytes of id and length must be there.
    while (pos + 8 <= w.size()) {
        const QByteArray id = w.mid(pos, 4);
        const auto len = qsizetype(u32(pos + 4));
        const qsizetype body = pos + 8;
        // The channel count stands two bytes into the format chunk and the rate four bytes in, so
        // eight bytes are enough.
        if (id == "fmt " && body + 8 <= w.size()) {
            channels = int(u16(body + 2));
            rate = int(u32(body + 4));
        } else if (id == "data" && rate > 0 && channels > 0) {
            WaveInfo info;
            // The declared length is limited to the bytes present, then halved to count 16-bit
            // samples.
            const qsizetype n = qMin(len, w.size() - body) / 2;
            for (qsizetype i = 0; i < n; ++i)
                info.peak = qMax(info.peak, qAbs(int(qint16(u16(body + 2 * i)))));
            // The samples of all channels are counted together: 2205 of them in mono at 22050 Hz
            // are 0.1 s.
            info.seconds = double(n) / channels / rate;
            return info;
        }
        // Chunks are padded to an even length: one of 5 bytes takes up 6.
        pos = body + len + (len & 1);
    }
    return std::nullopt;
}

const QString kSentence = QStringLiteral("次は、市役所前です。お降りの方はお知らせください。");

// A synthesiser whose behaviour the test chooses; it notes the texts it was
// given and whether it was told to stop.
class FakeSynth final : public Synthesiser
{
public:
    using Behaviour = std::function<QByteArray(const QString&, const std::function<bool()>&)>;
    // Held by shared pointer, so a test can still read it after the engine has destroyed the
    // synthesiser.
    struct Log
    {
        std::mutex mutex;
        QList<qsizetype> lengths;
        // Atomic, as it is set without the lock on the thread that synthesises.
        std::atomic<bool> cancelled{false};
    };
    FakeSynth(Behaviour b, std::shared_ptr<Log> log) : m_behaviour(std::move(b)), m_log(std::move(log)) {}

    QStringList voices() const override { return {QStringLiteral("v")}; }
    QString defaultVoice() const override { return QStringLiteral("v"); }
    QByteArray synthesise(const QString& text, const VoiceSettings&,
                          const std::function<bool()>& cancelled) override
    {
        {
            // Locked only for the note. The behaviour may run for a long time, and a test has to
            // be able to read the lengths meanwhile.
            const std::lock_guard lock(m_log->mutex);
            m_log->lengths << text.size();
        }
        // Wraps the caller's question so that a yes is noted. It is noted only when the behaviour
        // asks, and an empty function counts as not cancelled.
        return m_behaviour(text, [this, &cancelled] {
            const bool c = cancelled && cancelled();
            if (c) m_log->cancelled = true;
            return c;
        });
    }

private:
    Behaviour m_behaviour;
    std::shared_ptr<Log> m_log;
};

// A real synthesiser that holds back one text until the test lets it go, so
// what the engine says between asking and speaking can be seen on any machine.
class HeldSynth final : public Synthesiser
{
public:
    // Takes over the real synthesiser, and answers everything but the held text just as that one
    // would.
    HeldSynth(std::unique_ptr<Synthesiser> real, QString held)
        : m_real(std::move(real)), m_held(std::move(held))
    {
    }

    QStringList voices() const override { return m_real->voices(); }
    QString defaultVoice() const override { return m_real->defaultVoice(); }
    QByteArray synthesise(const QString& text, const VoiceSettings& settings,
                          const std::function<bool()>& cancelled) override
    {
        // Blocks the calling thread until letGo(). The text must match exactly, so the engine must
        // pass it on unchanged.
        if (text == m_held) m_gate.acquire();
        return m_real->synthesise(text, settings, cancelled);
    }
    void letGo() { m_gate.release(); }

private:
    std::unique_ptr<Synthesiser> m_real;
    const QString m_held;
    // Starts at 0, so the first acquire waits. The test may let go twice, once in its course and
    // once from its scope guard, and the bound of 4 leaves room for that.
    std::counting_semaphore<4> m_gate{0};
};

// A voice that writes "tag:text" for each text it is given into a log the
// test shares between voices; one that fails gives no sound.
class TaggedSynth final : public Synthesiser
{
public:
    // One log for both voices keeps their calls in the order in which they were made.
    struct Log
    {
        std::mutex mutex;
        QStringList calls;
    };
    TaggedSynth(QString tag, std::shared_ptr<Log> log, bool works = true)
        : m_tag(std::move(tag)), m_log(std::move(log)), m_works(works)
    {
    }
    QStringList voices() const override { return {m_tag}; }
    QString defaultVoice() const override { return m_tag; }
    // Defined further down, because it needs shortTone().
    QByteArray synthesise(const QString& text, const VoiceSettings&, const std::function<bool()>&) override;

private:
    const QString m_tag;
    std::shared_ptr<Log> m_log;
    const bool m_works;
};

QByteArray shortTone()
{
    // 2205 samples at 22050 Hz: a tenth of a second at one constant level.
    std::vector<short> s(2205, 3000);
    return monoWave(s.data(), qsizetype(s.size()), 22050);
}

QByteArray TaggedSynth::synthesise(const QString& text, const VoiceSettings&, const std::function<bool()>&)
{
    const std::lock_guard lock(m_log->mutex);
    // Noted before the result is chosen, so a voice that fails still leaves its call in the log.
    m_log->calls << m_tag + QLatin1Char(':') + text;
    return m_works ? shortTone() : QByteArray();
}

} // namespace

class TestSpeech : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // First, while nothing in this run has loaded the sound module: espeak-ng
    // made for start-up loads nothing until it synthesises.
    void espeakMadeForStartUpLoadsNothing()
    {
        const auto synth = makeDeferredEspeak();
        if (!synth) QSKIP("the sound module or MeCab's dictionary is not there");
        // The list of voices and the default must be known without the sound module, since the
        // last check finds it still not loaded.
        QCOMPARE(synth->voices(), espeakVoices());
        QCOMPARE(synth->defaultVoice(), QStringLiteral("ja"));
        QVERIFY(!soundBackendLoaded());
    }

    // While nothing in this run has opened the device yet.
    void theDeviceOpensOnTheFirstSpeak()
    {
        // Holds only as long as no earlier test has needed the device, so tests that play sound
        // belong below this one.
        QVERIFY(!audio::needed());
        SpeechSynthEngine engine(std::make_unique<FakeSynth>(
            [](const QString&, const std::function<bool()>&) { return shortTone(); },
            std::make_shared<FakeSynth::Log>()));
        // Making the engine, reading and changing its settings and asking its status must all
        // leave the device closed.
        VoiceSettings quieter = engine.settings();
        quieter.volume = 50;
        engine.setSettings(quieter);
        QCOMPARE(engine.status(), SpeechEngine::kIdle);
        QVERIFY(!audio::needed());
        QVERIFY(!soundBackendLoaded());
        // Both checks follow without a retry, so the device must be opened within this call and
        // not later on the worker.
        engine.speak(kSentence);
        QVERIFY(audio::needed());
        QVERIFY(soundBackendLoaded());
    }

    void mecabGivesPronunciations_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reading");
        // The particle is written ハ but spoken ワ, so the reading must follow the pronunciation and
        // not the spelling.
        QTest::newRow("particle wa") << QStringLiteral("次は") << QStringLiteral("ツギワ");
        QTest::newRow("particle e, long vowels")
            << QStringLiteral("東京へ") << QStringLiteral("トーキョーエ");
        QTest::newRow("punctuation kept")
            << QStringLiteral("次は、市役所前です。") << QStringLiteral("ツギワ、シヤクショマエデス。");
    }
    void mecabGivesPronunciations()
    {
        QFETCH(QString, text);
        QFETCH(QString, reading);
        const auto reader = MecabReader::create();
        if (!reader) QSKIP("MeCab with ipadic-utf8 is not installed");
        QCOMPARE(reader->pronounce(text), reading);
    }

    void synthesisersMakeSound_data()
    {
        QTest::addColumn<int>("which"); // 0 Open JTalk, 1 espeak-ng, 2 espeak-ng started late
        QTest::newRow("Open JTalk") << 0;
        QTest::newRow("MeCab + espeak-ng") << 1;
        QTest::newRow("MeCab + espeak-ng, started late") << 2;
    }
    void synthesisersMakeSound()
    {
        QFETCH(int, which);
        // A null result means that the synthesiser or its data is missing, which skips the row and
        // does not fail it.
        const auto synth = which == 0 ? makeOpenJTalk() : which == 1 ? makeEspeak() : makeDeferredEspeak();
        if (!synth) QSKIP("synthesiser or voice not installed");
        VoiceSettings s;
        s.voice = synth->defaultVoice();
        const std::optional<WaveInfo> info = inspect(synth->synthesise(kSentence, s));
        QVERIFY(info);
        // The limits are wide because the same sentence is judged for different synthesisers and
        // voices.
        QVERIFY2(info->seconds > 1.5 && info->seconds < 15, qPrintable(QString::number(info->seconds)));
        QVERIFY2(info->peak > 2000, qPrintable(QString::number(info->peak)));

        // A faster rate gives shorter speech.
        s.speed = 200;
        const std::optional<WaveInfo> fast = inspect(synth->synthesise(kSentence, s));
        QVERIFY(fast);
        // Twice the speed would halve the length; 0.8 leaves room for pauses that do not shrink as
        // much.
        QVERIFY(fast->seconds < info->seconds * 0.8);
    }

    // The text opens with -ow, the option by which Open JTalk is told its output file, and goes on
    // with quotes and a command substitution. Had any of it been taken as syntax, the wave checked
    // here could be missing or silent.
    void textNeverReachesTheCommandLine()
    {
        const auto synth = makeOpenJTalk();
        if (!synth) QSKIP("Open JTalk or a voice is not installed");
        VoiceSettings s;
        s.voice = synth->defaultVoice();
        // Shell and option syntax in the text is just text to speak.
        const std::optional<WaveInfo> info =
            inspect(synth->synthesise(QStringLiteral("-ow /tmp/x; 'で\"す' $(true)"), s));
        QVERIFY(info);
        QVERIFY(info->peak > 1000);
    }

    // The engine hands each run to its voice in order, after the reading
    // table; without a working English voice the Japanese one reads it all.
    void runsGoToTheirVoicesInOrder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("englishWorks");
        QTest::addColumn<QStringList>("calls");
        const QString mixed = QStringLiteral("次は、本町です。 Next, Hon-cho.");
        // The reading table has replaced 本町 before the voice sees the text, while the English run
        // arrives without the space before it.
        QTest::newRow("Japanese then English")
            << mixed << true << QStringList{"ja:次は、ホンチョウです。", "en:Next, Hon-cho."};
        // With no Japanese run, the Japanese voice is not called at all.
        QTest::newRow("English alone")
            << QStringLiteral("Next, City Hall.") << true << QStringList{"en:Next, City Hall."};
        QTest::newRow("acronyms stay Japanese, as one text")
            << QStringLiteral("次は、JR駅前です。NHK前を通ります。") << true
            << QStringList{"ja:次は、JR駅前です。NHK前を通ります。"};
        // The English voice is tried first and fails, and then the Japanese one gets the same run.
        QTest::newRow("no English voice")
            << mixed << false
            << QStringList{"ja:次は、ホンチョウです。", "en:Next, Hon-cho.", "ja:Next, Hon-cho."};
    }
    void runsGoToTheirVoicesInOrder()
    {
        QFETCH(QString, text);
        QFETCH(bool, englishWorks);
        QFETCH(QStringList, calls);
        auto log = std::make_shared<TaggedSynth::Log>();
        SpeechSynthEngine engine(std::make_unique<TaggedSynth>(QStringLiteral("ja"), log),
                                 std::make_unique<TaggedSynth>(QStringLiteral("en"), log, englishWorks));
        ReadingTable readings;
        // The reading is given in hiragana and reaches the voice in katakana, as the expected
        // calls show.
        readings.add(QStringLiteral("本町"), QStringLiteral("ほんちょう"));
        // Set before the text is prepared, since the log must show the readings already applied.
        engine.setReadingTable(std::move(readings));
        engine.presynthesise(text);
        // Returns a copy made under the lock, as the worker may be adding to the list.
        const auto logged = [&log] {
            const std::lock_guard lock(log->mutex);
            return log->calls;
        };
        QTRY_COMPARE(logged(), calls);
        // The runs are prepared as one sound, which speak() starts at once.
        if (!audio::available()) return;
        // The log is complete as soon as the last voice is called, which is before the joined
        // sound is ready, so this has to be waited for separately.
        QTRY_VERIFY(engine.prepared(text));
        engine.speak(text);
        QCOMPARE(engine.status(), SpeechEngine::kSpeaking);
        // Still the same calls: speaking used the prepared sound and synthesised nothing again.
        QCOMPARE(logged(), calls);
        engine.stop();
    }

    void englishVoiceMakesSound()
    {
        const auto english = makeEnglish();
        if (!english) QSKIP("the sound module or flite is not there");
        // The voice name is fixed here, so another default has to be changed in this check too.
        QCOMPARE(english->defaultVoice(), QStringLiteral("cmu_us_slt"));
        VoiceSettings s;
        const std::optional<WaveInfo> normal =
            inspect(english->synthesise(QStringLiteral("Next, City Hall."), s));
        QVERIFY(normal);
        // Narrower limits than for the Japanese voices, as one known voice speaks one short
        // sentence.
        QVERIFY2(normal->seconds > 0.8 && normal->seconds < 3, qPrintable(QString::number(normal->seconds)));
        QVERIFY(normal->peak > 2000);
        // The operator's speed setting applies to the English voice too.
        s.speed = 200;
        const std::optional<WaveInfo> fast =
            inspect(english->synthesise(QStringLiteral("Next, City Hall."), s));
        QVERIFY(fast);
        QVERIFY2(fast->seconds < normal->seconds * 0.7, qPrintable(QString::number(fast->seconds)));
    }

    void engineIsCreated()
    {
        // Either Japanese synthesiser is enough for the automatic choice to give an engine.
        if (!makeOpenJTalk() && !makeEspeak()) QSKIP("no synthesiser installed");
        QVERIFY(createSpeechEngine(SynthChoice::Auto) != nullptr);
    }

    void presynthesisIsUsedAndStaleOnesDiscarded()
    {
        auto real = makeEspeak();
        if (!real) QSKIP("MeCab or espeak-ng is not installed");
        if (!audio::available()) QSKIP("no audio device");
        const QString unprepared = QStringLiteral("終点です。");
        auto held = std::make_unique<HeldSynth>(std::move(real), unprepared);
        // Taken before the pointer is moved away; it stays valid as long as the engine that then
        // owns the synthesiser.
        HeldSynth* const gate = held.get();
        // Declared before the guard below. Locals are destroyed in reverse order, so the gate
        // opens before the engine is taken down.
        SpeechSynthEngine engine(std::move(held));
        // Never leave the worker waiting when a check fails.
        const auto letGo = qScopeGuard([gate] { gate->letGo(); });
        engine.presynthesise(kSentence);
        // The sentence is not the held text, so it passes the gate and can be prepared.
        QTRY_VERIFY_WITH_TIMEOUT(engine.prepared(kSentence), 5000);
        engine.speak(kSentence);
        QCOMPARE(engine.status(), SpeechEngine::kSpeaking);
        engine.stop();
        QCOMPARE(engine.status(), SpeechEngine::kIdle);

        // Another speed makes the prepared sound stale; the next announcement
        // is prepared again with the new speed.
        VoiceSettings s = engine.settings();
        s.speed = 150;
        engine.setSettings(s);
        // No retry here: the old sound must be given up as soon as the setting changes.
        QVERIFY(!engine.prepared(kSentence));
        // Nobody asks for the sentence again; the engine prepares it anew by itself.
        QTRY_VERIFY_WITH_TIMEOUT(engine.prepared(kSentence), 5000);

        // A volume change needs no new synthesis.
        s.volume = 40;
        engine.setSettings(s);
        // Checked at once, so a volume change that threw the sound away and made it again would be
        // caught.
        QVERIFY(engine.prepared(kSentence));

        // Unprepared text is synthesised first, then spoken.
        engine.speak(unprepared);
        // Certain on a machine of any speed, because the worker cannot get past the gate yet.
        QCOMPARE(engine.status(), SpeechEngine::kPreparing);
        gate->letGo();
        QTRY_COMPARE_WITH_TIMEOUT(engine.status(), SpeechEngine::kSpeaking, 5000);
    }

    void textIsCutAtACharacter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("kept");
        // A text within the bound must come back whole.
        QTest::newRow("short") << kSentence << kSentence.size();
        // A text of exactly the greatest length is not cut either.
        QTest::newRow("just at the bound") << QString(kMaxSpeechChars, QLatin1Char('a')) << kMaxSpeechChars;
        QTest::newRow("1 MB") << test::longAnnouncement(500000) << kMaxSpeechChars;
        // A character outside the basic plane would be cut in half at the bound.
        QTest::newRow("pair across the bound")
            << QString(kMaxSpeechChars - 1, QLatin1Char('a')) + QString::fromUcs4(U"\U00020B9F")
            << kMaxSpeechChars - 1;
    }
    void textIsCutAtACharacter()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, kept);
        const QString cut = speakableText(text);
        // In the row with the pair, the text is one unit too long and the bound falls between the
        // two halves. Both must go, which leaves one unit less than the bound allows.
        QCOMPARE(cut.size(), kept);
        // Only the end may be lost; what is kept must be the beginning, unchanged.
        QVERIFY(text.startsWith(cut));
    }

    void longLinesAreBoundedOnEveryEngine_data()
    {
        QTest::addColumn<bool>("openJTalk");
        QTest::addColumn<int>("speed");
        // Open JTalk takes seconds for the cut text, so at its normal speed;
        // espeak-ng at the slowest, where the cut text is longer than speech may be.
        QTest::newRow("Open JTalk") << true << 100;
        QTest::newRow("MeCab + espeak-ng") << false << 50;
    }
    void longLinesAreBoundedOnEveryEngine()
    {
        QFETCH(bool, openJTalk);
        QFETCH(int, speed);
        const auto synth = openJTalk ? makeOpenJTalk() : makeEspeak();
        if (!synth) QSKIP("synthesiser or voice not installed");
        VoiceSettings s;
        s.voice = synth->defaultVoice();
        s.speed = speed;
        const std::optional<WaveInfo> info = inspect(synth->synthesise(test::longAnnouncement(500000), s));
        QVERIFY(info);
        // Over 30 s shows that a good part of the text was really spoken, and the 0.1 s allows for
        // rounding at the upper limit.
        QVERIFY2(info->seconds > 30 && info->seconds <= kMaxSpeechSeconds + 0.1,
                 qPrintable(QString::number(info->seconds)));
        // A synthesis told to stop gives nothing.
        QVERIFY(synth->synthesise(kSentence, s, [] { return true; }).isEmpty());
    }

    void engineCutsTheTextAndSurvivesFailures()
    {
        if (!audio::available()) QSKIP("no audio device");
        auto log = std::make_shared<FakeSynth::Log>();
        const QString bad = QStringLiteral("足りない");
        SpeechSynthEngine engine(std::make_unique<FakeSynth>(
            [bad](const QString& text, const std::function<bool()>&) -> QByteArray {
                // Thrown from within the synthesis on the engine's worker, where an exception that
                // nobody caught would end the program.
                if (text == bad) throw std::bad_alloc();
                return shortTone();
            },
            log));
        engine.speak(test::longAnnouncement(500000));
        QTRY_COMPARE_WITH_TIMEOUT(engine.status(), SpeechEngine::kSpeaking, 5000);
        {
            const std::lock_guard lock(log->mutex);
            // One entry, of just the greatest length: the engine cuts the text before the voice
            // sees it and does not ask for the rest.
            QCOMPARE(log->lengths, QList<qsizetype>{kMaxSpeechChars});
        }
        // Running out of memory fails that announcement only.
        engine.speak(bad);
        QTRY_COMPARE_WITH_TIMEOUT(engine.status(), SpeechEngine::kFailed, 5000);
        engine.speak(kSentence);
        // The worker must have survived the exception, or this announcement would never start.
        QTRY_COMPARE_WITH_TIMEOUT(engine.status(), SpeechEngine::kSpeaking, 5000);
    }

    void quittingStopsTheSynthesisUnderWay()
    {
        auto log = std::make_shared<FakeSynth::Log>();
        auto engine = std::make_unique<SpeechSynthEngine>(std::make_unique<FakeSynth>(
            [](const QString&, const std::function<bool()>& cancelled) {
                // As long as a synthesis may take, unless told to stop.
                QElapsedTimer t;
                t.start();
                // Asks every 5 ms, so a stop is noticed almost at once; without one the loop still
                // ends by itself.
                while (!cancelled() && t.elapsed() < kMaxSynthesisMs)
                    QThread::msleep(5);
                return QByteArray();
            },
            log));
        engine->speak(test::longAnnouncement(10000));
        // Waits until the synthesis has begun. If the engine went before that, the voice might
        // never be called and there would be no cancellation to note.
        QTRY_VERIFY([&] {
            const std::lock_guard lock(log->mutex);
            return !log->lengths.isEmpty();
        }());
        // Destroys the engine in the middle of the synthesis. The next check has no retry, so the
        // voice must have been told to stop before this returns.
        engine.reset();
        QVERIFY(log->cancelled);
    }

    void settingsDialogEditsTheVoice()
    {
        auto synth = makeEspeak();
        if (!synth) QSKIP("MeCab or espeak-ng is not installed");
        SpeechSynthEngine engine(std::move(synth));
        // In place before showSettings() is called, as nobody is there to answer a real dialog.
        test::FakeModal modal;
        QString title;
        // The answers are used in turn, one for each dialog shown. This one plays the user who
        // changes every setting and accepts.
        modal.execAnswers.push_back([&title](QDialog& d) {
            title = d.windowTitle();
            // Needs at least two voices in the list; the second is compared with the engine's own
            // list afterwards.
            d.findChild<QComboBox*>(QStringLiteral("voice"))->setCurrentIndex(1);
            d.findChild<QSlider*>(QStringLiteral("speed"))->setValue(130);
            d.findChild<QSlider*>(QStringLiteral("pitch"))->setValue(-3);
            d.findChild<QSlider*>(QStringLiteral("volume"))->setValue(70);
            return int(QDialog::Accepted);
        });
        // The second user moves the speed to 50 and then cancels.
        modal.execAnswers.push_back([](QDialog& d) {
            d.findChild<QSlider*>(QStringLiteral("speed"))->setValue(50);
            return int(QDialog::Rejected);
        });
        QCOMPARE(engine.showSettings(nullptr, QStringLiteral("音声の調節")), int(QDialog::Accepted));
        QCOMPARE(title, QStringLiteral("音声の調節"));
        const VoiceSettings s = engine.settings();
        QCOMPARE(s.voice, engine.voices().at(1));
        QCOMPARE(s.speed, 130);
        QCOMPARE(s.pitch, -3);
        QCOMPARE(s.volume, 70);
        // Cancel keeps the settings.
        QCOMPARE(engine.showSettings(nullptr, QStringLiteral("音声の調節")), int(QDialog::Rejected));
        // Still the accepted 130 and not the 50 of the cancelled dialog.
        QCOMPARE(engine.settings().speed, 130);
    }
};

// The settings dialog is made of widgets, so this needs a full QApplication, unlike the other
// sound tests.
QTEST_MAIN(TestSpeech)
#include "test_speech.moc"
