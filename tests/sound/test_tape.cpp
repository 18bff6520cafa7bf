// The announcement tape against a fake speech engine and the recording
// player: loading, the state it announces, the index rules at both ends,
// the entry each step reaches and the sound chosen before each announcement.
#include "FakeModal.h"
#include "FakeWaits.h"
#include "RecordingPlayer.h"
#include "platform/AppPaths.h"
#include "platform/core/ShiftJis.h"
#include "sound/AnnouncementTape.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace q58;

namespace {

// Turns each call into one line of a log the fixture owns, so a test can compare what was asked of
// the engine and in what order.
class FakeSpeech final : public SpeechEngine
{
public:
    explicit FakeSpeech(QStringList* log) : m_log(log) {}
    void speak(const QString& text) override { *m_log << QStringLiteral("speak ") + text; }
    void stop() override { *m_log << QStringLiteral("stop"); }
    int32_t status() const override
    {
        *m_log << QStringLiteral("status");
        // With failing set, status() reports kFailed, which is what makes speak() ask for a second
        // stop.
        return failing ? kFailed : kSpeaking;
    }
    int showSettings(QWidget*, const QString& title) override
    {
        *m_log << QStringLiteral("settings ") + title;
        return 1;
    }
    void presynthesise(const QString& text) override { *m_log << QStringLiteral("prepare ") + text; }
    bool failing = false;

private:
    QStringList* m_log;
};

} // namespace

class TestTape : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::optional<AnnouncementTape> m_tape;
    Options::Sounds m_sounds;
    // Declared after m_tape, so it would be destroyed first; cleanupTestCase() therefore ends the
    // tape by hand while the log still exists.
    QStringList m_speech; // what the engine was asked
    bool m_engineAvailable = true;
    // Not owning: the factory gives the engine away and keeps this pointer so a test can set
    // failing. Use it only after a start() with m_engineAvailable true.
    FakeSpeech* m_engine = nullptr;

    // Also writes the sound files. The file is closed when f leaves scope, so the bytes are on
    // disk before the test goes on to load them. A failed QVERIFY returns from this helper only,
    // not from the calling test.
    void writeTape(const QString& name, const QByteArray& bytes)
    {
        QFile f(m_dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Ten entries "e1".."e10" with the given step flags (others 0) and
    // sound flag i % 5.
    QByteArray tapeOf(int count, const QList<int>& stepping = {})
    {
        QByteArray out;
        // The number of entries is count, numbered from 1. tapeOf(3, {1, 3}) gives "e1,1,1",
        // "e2,0,2" and "e3,1,3", each ended by CR LF; entry 5 gets sound flag 0 again.
        for (int i = 1; i <= count; ++i)
            out += QByteArray("e") + QByteArray::number(i) + "," + (stepping.contains(i) ? "1" : "0") + "," +
                   QByteArray::number(i % 5) + "\r\n";
        return out;
    }
    // Replaces the tape of the previous call, so each test begins with nothing loaded, default
    // sounds and an empty log. The reference is to the fixture's one tape and must not be used for
    // the old tape after another start().
    AnnouncementTape& start()
    {
        m_sounds = {};
        m_speech.clear();
        m_tape.emplace();
        m_tape->startSpeech();
        return *m_tape;
    }
    // Drops the stop, status and prepare lines, leaving what was really spoken, in order.
    QStringList spokenTexts() const { return m_speech.filter(QStringLiteral("speak ")); }

private Q_SLOTS:
    void initTestCase()
    {
        setExeOverride(QString(), QStringLiteral("Q58"));
        setSpeechEngineFactory([this]() -> std::unique_ptr<SpeechEngine> {
            // Read when the factory is called, not when it is installed, so a test can clear the
            // flag just before its start().
            if (!m_engineAvailable) return nullptr;
            auto e = std::make_unique<FakeSpeech>(&m_speech);
            m_engine = e.get();
            return e;
        });
    }
    void cleanupTestCase()
    {
        // The engine writes to m_speech through a pointer, so the tape goes while that list is
        // still alive.
        m_tape.reset();
        // The installed factory captured this object and must not outlive it.
        setSpeechEngineFactory({});
    }
    // Runs before every test function and every data row, so the false set by
    // stateFollowsSpeechAndLoad() cannot leak into later tests, even if that one stops halfway.
    void init() { m_engineAvailable = true; }

    void stateFollowsSpeechAndLoad()
    {
        AnnouncementTape& tape = start();
        QVERIFY(tape.state().speechAvailable);
        QVERIFY(!tape.state().loaded);

        m_engineAvailable = false;
        AnnouncementTape& mute = start();
        QVERIFY(!mute.state().speechAvailable);
        // Files are still read without speech.
        const QSignalSpy changes(&mute, &AnnouncementTape::stateChanged);
        writeTape(QStringLiteral("5tp.csv"), tapeOf(2));
        mute.load(m_dir.path(), QStringLiteral("5"));
        // No speech, loaded, no failed load, index 0 because no entry has been reached yet, and
        // two entries.
        QCOMPARE(mute.state(), (TapeState{false, true, false, 0, 2}));
        QCOMPARE(changes.count(), 1);
        // The same file again changes nothing that is announced.
        mute.load(m_dir.path(), QStringLiteral("5"));
        // The second load ends in an equal state, so the count stays at the one signal of the
        // first.
        QCOMPARE(changes.count(), 1);
    }

    void loadFindsTheFileAndPreparesTheFirstEntry()
    {
        AnnouncementTape& tape = start();
        // The odd capitals are deliberate: load() is given only "12" and must match the name
        // without regard to case. The text is Shift-JIS, and the first entry is quoted to show
        // that the quotes are removed.
        writeTape(QStringLiteral("12Tp.CSV"),
                  sjis::encode(QStringLiteral("\"次は、本町です。\",1,1\r\n終点です。,0,0\r\n")).value());
        tape.load(m_dir.path(), QStringLiteral("12"));
        QCOMPARE(tape.state(), (TapeState{true, true, false, 0, 2}));
        QCOMPARE(tape.entryAt(1), (AnnouncementEntry{QStringLiteral("次は、本町です。"), 1, 1}));
        // Entries count from 1, so 0 and 3 both lie outside a two-entry tape and give a default
        // entry.
        QCOMPARE(tape.entryAt(0), AnnouncementEntry{});
        QCOMPARE(tape.entryAt(3), AnnouncementEntry{});
        // Loading prepares entry 1 alone and speaks nothing.
        QCOMPARE(m_speech, QStringList{QStringLiteral("prepare 次は、本町です。")});
    }

    void failedLoadLeavesTheTapeUnloadedSilently_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("exists");
        // The count and index columns are what the state holds after the failure, not what a good
        // load would give.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        // With no file to read, the count of 10 from the tape loaded before stays.
        QTest::newRow("missing") << QByteArray() << false << 10 << 0;
        QTest::newRow("empty") << QByteArray() << true << 0 << 0;
        // All four lines are counted, while the index tells how many entries were read before the
        // bad one: a and b, so 2.
        QTest::newRow("malformed flag on line 3")
            << QByteArray("a,0,0\r\nb,0,0\r\nc,x,0\r\nd,0,0\r\n") << true << 4 << 2;
        // The one line is counted but no entry could be read from it, hence 1 and 0.
        QTest::newRow("unclosed quote") << QByteArray("\"a,0,0\r\n") << true << 1 << 0;
        // Nothing of a file past the cap is kept, not even empty entries.
        QTest::newRow("too many lines") << QByteArray(kMaxAnnouncementLines + 1, '\n') << true << 0 << 0;
    }
    void failedLoadLeavesTheTapeUnloadedSilently()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        QFETCH(int, count);
        QFETCH(int, index);
        AnnouncementTape& tape = start();
        // Has to be in force before the loads, so that a message box would be recorded and fail
        // the check below.
        test::FakeModal modal;
        // A good tape comes first, so the failure has a loaded state to clear and the missing row
        // has a count to keep.
        writeTape(QStringLiteral("7tp.csv"), tapeOf(10));
        tape.load(m_dir.path(), QStringLiteral("7"));
        QVERIFY(tape.state().loaded);
        // Only the row's own exists flag decides whether the file is there, whatever an earlier
        // row left behind.
        QFile::remove(m_dir.filePath(QStringLiteral("8tp.csv")));
        if (exists) writeTape(QStringLiteral("8tp.csv"), bytes);
        tape.load(m_dir.path(), QStringLiteral("8"));
        QCOMPARE(tape.state(), (TapeState{true, false, true, index, count}));
        QVERIFY(modal.messages.isEmpty());
        // The file is not held open.
        if (exists) QVERIFY(QFile::remove(m_dir.filePath(QStringLiteral("8tp.csv"))));
    }

    void steppingAtBothEnds_data()
    {
        QTest::addColumn<QString>("presses"); // N = cmdTapeNext, B = cmdTapeBack
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("spoken");
        // The entry each press reaches: the one a data step is read from.
        QTest::addColumn<QList<int>>("reached");

        QTest::newRow("next speaks the first") << "N" << 1 << QStringList{"speak e1"} << QList<int>{1};
        QTest::newRow("back before the first stands on 1 unspoken, then next speaks 2")
            << "BN" << 2 << QStringList{"speak e2"} << QList<int>{1, 2};
        // The fourth press still returns 3 but speaks nothing, so e3 appears once.
        QTest::newRow("past the end keeps the last")
            << "NNNN" << 3 << QStringList{"speak e1", "speak e2", "speak e3"} << QList<int>{1, 2, 3, 3};
        // The third press moves from 2 to 1 and speaks e1; the fourth is already at 1, so it
        // returns 1 in silence.
        QTest::newRow("back to the first, then again")
            << "NNBB" << 1 << QStringList{"speak e1", "speak e2", "speak e1"} << QList<int>{1, 2, 1, 1};
    }
    void steppingAtBothEnds()
    {
        QFETCH(QString, presses);
        QFETCH(int, index);
        QFETCH(QStringList, spoken);
        QFETCH(QList<int>, reached);
        AnnouncementTape& tape = start();
        test::RecordingPlayer player;
        // False keeps yields from running pending events in the middle of a step.
        test::FakeWaits waits(false);
        // A ten-line file first: the three-line one must replace its count.
        writeTape(QStringLiteral("9tp.csv"), tapeOf(10));
        tape.load(m_dir.path(), QStringLiteral("9"));
        // Entry 2 has step flag 0, yet the rows expect it among the entries reached: the returned
        // number does not depend on the flag.
        writeTape(QStringLiteral("9tp.csv"), tapeOf(3, {1, 3}));
        tape.load(m_dir.path(), QStringLiteral("9"));
        QCOMPARE(tape.state().count, 3);
        m_speech.clear();
        QList<int> at;
        for (const QChar c : presses)
            at << (c == QLatin1Char('N') ? tape.next(m_sounds) : tape.back(m_sounds));
        QCOMPARE(tape.state().index, index);
        QCOMPARE(spokenTexts(), spoken);
        QCOMPARE(at, reached);
    }

    void speakStopsFirstAndRetriesStopOnFailure()
    {
        AnnouncementTape& tape = start();
        writeTape(QStringLiteral("3tp.csv"), tapeOf(3));
        tape.load(m_dir.path(), QStringLiteral("3"));
        m_speech.clear();
        tape.speak(2);
        // The old announcement is stopped before the new one starts, and the following entry is
        // prepared only after the status was asked.
        QCOMPARE(m_speech, (QStringList{"stop", "speak e2", "status", "prepare e3"}));
        m_speech.clear();
        m_engine->failing = true;
        tape.speak(3);
        // A failed status brings a second stop. Entry 3 is the last, so there is no next one to
        // prepare.
        QCOMPARE(m_speech, (QStringList{"stop", "speak e3", "status", "stop"}));
        m_speech.clear();
        // Both numbers lie outside 1 to 3 and must not even stop what is being spoken.
        tape.speak(4);
        tape.speak(0);
        QVERIFY(m_speech.isEmpty());
        tape.stop();
        // The 1 is the fake's own return value, passed through by the tape.
        QCOMPARE(tape.showVoiceSettings(nullptr), 1);
        QCOMPARE(m_speech, (QStringList{"stop", "settings 音声の調節"}));
    }

    void preAnnouncementSound_data()
    {
        QTest::addColumn<bool>("always");
        QTest::addColumn<bool>("sync");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("entry"); // the entry stepped to; its sound flag is entry % 5
        QTest::addColumn<QStringList>("played");

        // Entry 4 has sound flag 4, which has no sound of its own, so the file played can only
        // come from the always setting.
        QTest::newRow("next, always")
            << true << false << "N" << 4
            << QStringList{"open Q58S3 wave always.wav", "stop Q58S3", "play Q58S3"};
        // A synchronous play waits for its end and is not preceded by a stop.
        QTest::newRow("next, always, sync")
            << true << true << "N" << 4 << QStringList{"open Q58S3 wave always.wav", "play Q58S3 wait"};
        QTest::newRow("next, flag 1") << false << false << "N" << 1
                                      << QStringList{"open Q58S3 wave one.wav", "stop Q58S3", "play Q58S3"};
        QTest::newRow("next, flag 2 midi")
            << false << true << "N" << 2 << QStringList{"open Q58S3 sequencer two.mid", "play Q58S3 wait"};
        QTest::newRow("next, flag 3, empty setting") << false << false << "N" << 3 << QStringList{};
        QTest::newRow("next, flag 4") << false << false << "N" << 4 << QStringList{};
        QTest::newRow("next, flag 0") << false << false << "N" << 5 << QStringList{};
        // Back goes by the entry's flag even when always is set, and plays under Q58S2 instead of
        // Q58S3.
        QTest::newRow("back ignores always")
            << true << false << "B" << 1
            << QStringList{"open Q58S2 wave one.wav", "stop Q58S2", "play Q58S2"};
        QTest::newRow("back, flag 4") << true << false << "B" << 4 << QStringList{};
    }
    void preAnnouncementSound()
    {
        QFETCH(bool, always);
        QFETCH(bool, sync);
        QFETCH(QString, press);
        QFETCH(int, entry);
        QFETCH(QStringList, played);
        AnnouncementTape& tape = start();
        const QString folder = m_dir.path() + QLatin1Char('/');
        for (const char* name : {"always.wav", "one.wav", "two.mid"})
            writeTape(QString::fromLatin1(name), "x");
        m_sounds.preAnnouncement = folder + "always.wav";
        // Flag 1 takes the first element, flag 2 the second and flag 3 the third, which is left
        // empty; flags 0 and 4 have none.
        m_sounds.preByFlag = {folder + "one.wav", folder + "two.mid", QString()};
        // Exactly one of the pair is set: the first means the always sound, the second the sound
        // by flag.
        m_sounds.preChoice = {optionValue(always), optionValue(!always)};
        m_sounds.prePlay = {optionValue(sync), optionValue(!sync)};
        // Six entries leave room to start from 5 when the row steps back to 4.
        writeTape(QStringLiteral("4tp.csv"), tapeOf(6));
        tape.load(m_dir.path(), QStringLiteral("4"));
        // Walk to the entry before (for next) or after (for back) the one tested.
        {
            test::RecordingPlayer walk;
            test::FakeWaits quiet(false);
            // For next to 4 the walk takes three steps; for back to 4 it takes five and the tested
            // press returns by one.
            const int start = press == QLatin1String("N") ? entry - 1 : entry + 1;
            for (int i = 0; i < start; ++i)
                tape.next(m_sounds);
        }
        test::RecordingPlayer player;
        // Made only after the walk's block has closed, since the destructor of FakeWaits clears
        // the waits in force and would take these away too.
        test::FakeWaits waits(false);
        m_speech.clear();
        if (press == QLatin1String("N"))
            tape.next(m_sounds);
        else
            tape.back(m_sounds);
        QCOMPARE(tape.state().index, entry);
        QStringList log = player.log.filter(QRegularExpression("^(open|play|stop)"));
        // The temporary folder differs from run to run, so it is cut out and only the file names
        // are compared.
        for (QString& l : log)
            l.replace(folder, QString());
        QCOMPARE(log, played);
        // The entry is spoken whether or not a sound was played before it.
        QCOMPARE(spokenTexts(), QStringList{QStringLiteral("speak e%1").arg(entry)});
    }
};

// No window is ever made, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestTape)
#include "test_tape.moc"
