// The announcement tape against a fake control panel, a fake speech engine
// and the recording player: loading, the index rules at both ends, the sound
// chosen before each announcement and the data steps.
#include "FakeModal.h"
#include "FakeWaits.h"
#include "RecordingPlayer.h"
#include "platform/AppPaths.h"
#include "platform/core/ShiftJis.h"
#include "sound/AnnouncementTape.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace q58;

namespace {

// Keeps enable calls and data steps in one log, so a test can compare their order as well as their
// number. The caption only sets a field and never shows up in the log.
class FakeHost final : public TapeHost
{
public:
    void setTapeGroupEnabled(bool enabled) override
    {
        groupEnabled = enabled;
        log << (enabled ? QStringLiteral("group on") : QStringLiteral("group off"));
    }
    void setTapeGroupCaption(const QString& caption) override { this->caption = caption; }
    void setTapeButtonsEnabled(bool enabled) override
    {
        buttonsEnabled = enabled;
        log << (enabled ? QStringLiteral("buttons on") : QStringLiteral("buttons off"));
    }
    // An index with no entry gives a null string, so a test fills in only the sounds it needs.
    QString soundFile(int index) override { return sounds.value(index); }
    bool alwaysPreAnnouncementSound() override { return always; }
    bool syncPreAnnouncementSound() override { return sync; }
    QString announcementFolder() override { return folder; }
    void stepDataBack() override { log << QStringLiteral("data back"); }
    void stepDataForward() override { log << QStringLiteral("data forward"); }
    QWidget* ownerWindow() override { return nullptr; }

    bool groupEnabled = false;
    bool buttonsEnabled = false;
    QString caption;
    // As preAnnouncementSound uses it, key 3 is the sound for "always" and keys 4 to 6 belong to
    // sound flags 1 to 3.
    QMap<int, QString> sounds;
    bool always = false;
    bool sync = false;
    QString folder;
    QStringList log;
};

// Writes each request to a list the test owns, so the record stays readable after the engine is
// replaced or released. The list must outlive the engine.
class FakeSpeech final : public SpeechEngine
{
public:
    explicit FakeSpeech(QStringList* log) : m_log(log) {}
    void speak(const QString& text) override { *m_log << QStringLiteral("speak ") + text; }
    void stop() override { *m_log << QStringLiteral("stop"); }
    // Logs even the query, so tests can check that the status is read after speaking. Setting
    // failing makes the caller take its failure path.
    int32_t status() const override
    {
        *m_log << QStringLiteral("status");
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

// The tests share one host, one speech log and one temporary directory. start() resets the first
// two, but files stay on disk, so each test uses route numbers of its own.
class TestTape : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Registered by address in initTestCase; start() assigns over it instead of making a new one,
    // so that pointer stays valid.
    FakeHost m_host;
    QStringList m_speech; // what the engine was asked
    bool m_engineAvailable = true;
    // Borrowed from the engine the factory last handed out, so use it only after a start() with
    // the engine available.
    FakeSpeech* m_engine = nullptr;

    // Truncates, so writing the same name again replaces the tape. A failed open marks the test as
    // failed but returns only from this helper.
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
        // For example tapeOf(3, {1, 3}) gives the lines e1,1,1 then e2,0,2 then e3,1,3; entry 5
        // would get sound flag 0.
        QByteArray out;
        for (int i = 1; i <= count; ++i)
            out += QByteArray("e") + QByteArray::number(i) + "," + (stepping.contains(i) ? "1" : "0") + "," +
                   QByteArray::number(i % 5) + "\r\n";
        return out;
    }
    // InitSpeech comes last, because the caption and group state it sets on the host would be
    // wiped by the reset.
    void start()
    {
        m_host = FakeHost();
        m_host.folder = m_dir.path();
        m_speech.clear();
        InitSpeech();
    }
    QStringList spokenTexts() const { return m_speech.filter(QStringLiteral("speak ")); }

private Q_SLOTS:
    void initTestCase()
    {
        setExeOverride(QString(), QStringLiteral("Q58"));
        setTapeHost(&m_host);
        // The flag is read when the factory is called, so a test must set it before start(). The
        // raw pointer is taken before ownership passes to the caller.
        setSpeechEngineFactory([this]() -> std::unique_ptr<SpeechEngine> {
            if (!m_engineAvailable) return nullptr;
            auto e = std::make_unique<FakeSpeech>(&m_speech);
            m_engine = e.get();
            return e;
        });
    }
    // The engine goes first, while its log and host still exist. The factory holds this object's
    // address, so it must not stay registered afterwards.
    void cleanupTestCase()
    {
        ReleaseSpeech();
        setSpeechEngineFactory({});
        setTapeHost(nullptr);
    }
    // Runs before every test function and data row, so a test that turned the engine off cannot
    // affect the next.
    void init() { m_engineAvailable = true; }

    void initSpeechCaptionsTheGroup()
    {
        start();
        QVERIFY(SpeechAvailable());
        QCOMPARE(m_host.caption, QStringLiteral("音合使用可"));
        QVERIFY(m_host.groupEnabled);
        // Speech alone enables the group; the buttons wait until a tape has loaded.
        QVERIFY(!m_host.buttonsEnabled);

        m_engineAvailable = false;
        start();
        QVERIFY(!SpeechAvailable());
        QCOMPARE(m_host.caption, QStringLiteral("音合使用不可"));
        QVERIFY(!m_host.groupEnabled);
        // Files are still read without speech, but the buttons stay off.
        writeTape(QStringLiteral("5tp.csv"), tapeOf(2));
        LoadAnnouncements(m_dir.path(), QStringLiteral("5"));
        QCOMPARE(AnnouncementCount(), 2);
        QVERIFY(!m_host.buttonsEnabled);
        QVERIFY(!m_host.groupEnabled);
    }

    void loadFindsTheFileAndPreparesTheFirstEntry()
    {
        start();
        // The mixed-case name must still be found for route 12. The first text is quoted in the
        // file and has to come back without its quotes.
        writeTape(QStringLiteral("12Tp.CSV"),
                  sjis::encode(QStringLiteral("\"次は、本町です。\",1,1\r\n終点です。,0,0\r\n")).value());
        LoadRouteAnnouncements(QStringLiteral("12"));
        QCOMPARE(AnnouncementCount(), 2);
        QCOMPARE(AnnouncementIndex(), 0);
        QCOMPARE(AnnouncementEntryAt(1).Text, QStringLiteral("次は、本町です。"));
        QCOMPARE(GetStepFlag(1), int16_t(1));
        QCOMPARE(GetSoundFlag(1), int16_t(1));
        // Entries count from 1, so 0 and 3 both lie outside this two-entry tape and must read as
        // flag 0.
        QCOMPARE(GetStepFlag(0), int16_t(0));
        QCOMPARE(GetSoundFlag(3), int16_t(0));
        QVERIFY(m_host.groupEnabled);
        QVERIFY(m_host.buttonsEnabled);
        // Comparing the whole log also shows that loading prepares entry 1 without speaking it.
        QCOMPARE(m_speech, QStringList{QStringLiteral("prepare 次は、本町です。")});
    }

    void failedLoadDisablesTheGroupSilently_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        // The count of 10 is left over from the good tape loaded just before: a missing file does
        // not reset it.
        QTest::newRow("missing") << QByteArray() << false << 10 << 0;
        QTest::newRow("empty") << QByteArray() << true << 0 << 0;
        // All four lines are counted, but the index stops at 2, the last entry read before the bad
        // flag.
        QTest::newRow("malformed flag on line 3")
            << QByteArray("a,0,0\r\nb,0,0\r\nc,x,0\r\nd,0,0\r\n") << true << 4 << 2;
        QTest::newRow("unclosed quote") << QByteArray("\"a,0,0\r\n") << true << 1 << 0;
        // Nothing of a file past the cap is kept, not even empty entries.
        QTest::newRow("too many lines") << QByteArray(kMaxAnnouncementLines + 1, '\n') << true << 0 << 0;
    }
    void failedLoadDisablesTheGroupSilently()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        QFETCH(int, count);
        QFETCH(int, index);
        start();
        // Must be alive during the loads, so that any message box would be caught in its list.
        test::FakeModal modal;
        // A good tape first turns the group on, so the failed load has something to switch off.
        writeTape(QStringLiteral("7tp.csv"), tapeOf(10));
        LoadAnnouncements(m_dir.path(), QStringLiteral("7"));
        QVERIFY(m_host.groupEnabled);
        // A row that failed early may have left its file behind, which would spoil the "missing"
        // row.
        QFile::remove(m_dir.filePath(QStringLiteral("8tp.csv")));
        if (exists) writeTape(QStringLiteral("8tp.csv"), bytes);
        LoadAnnouncements(m_dir.path(), QStringLiteral("8"));
        QVERIFY(!m_host.groupEnabled);
        QCOMPARE(AnnouncementCount(), count);
        QCOMPARE(AnnouncementIndex(), index);
        QVERIFY(modal.messages.isEmpty());
        // The file is not held open.
        if (exists) QVERIFY(QFile::remove(m_dir.filePath(QStringLiteral("8tp.csv"))));
    }

    // The tape has three entries with step flags 1, 0 and 1, so only entries 1 and 3 move the
    // data.
    void steppingAtBothEnds_data()
    {
        QTest::addColumn<QString>("presses"); // N = cmdTapeNext, B = cmdTapeBack
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("spoken");
        QTest::addColumn<QStringList>("steps");

        QTest::newRow("next speaks the first")
            << "N" << 1 << QStringList{"speak e1"} << QStringList{"data forward"};
        // Back from index 0 lands on entry 1 and steps the data without speaking; entry 2 then
        // speaks but has no step flag.
        QTest::newRow("back before the first stays at 1, then next speaks 2")
            << "BN" << 2 << QStringList{"speak e2"} << QStringList{"data back"};
        // Four presses give three steps: entry 1, entry 3, and entry 3 again on the fourth press,
        // which speaks nothing.
        QTest::newRow("past the end keeps the last and steps again")
            << "NNNN" << 3 << QStringList{"speak e1", "speak e2", "speak e3"}
            << QStringList{"data forward", "data forward", "data forward"};
        QTest::newRow("back to the first, then again")
            << "NNBB" << 1 << QStringList{"speak e1", "speak e2", "speak e1"}
            << QStringList{"data forward", "data back", "data back"};
    }
    void steppingAtBothEnds()
    {
        QFETCH(QString, presses);
        QFETCH(int, index);
        QFETCH(QStringList, spoken);
        QFETCH(QStringList, steps);
        start();
        test::RecordingPlayer player;
        test::FakeWaits waits(false);
        // A ten-line file first: the three-line one must replace its count.
        writeTape(QStringLiteral("9tp.csv"), tapeOf(10));
        LoadAnnouncements(m_dir.path(), QStringLiteral("9"));
        writeTape(QStringLiteral("9tp.csv"), tapeOf(3, {1, 3}));
        LoadAnnouncements(m_dir.path(), QStringLiteral("9"));
        QCOMPARE(AnnouncementCount(), 3);
        // Loading has already logged group and button changes, and the comparison below covers the
        // whole log.
        m_host.log.clear();
        m_speech.clear();
        for (const QChar c : presses) {
            if (c == QLatin1Char('N'))
                TapeNextCommand();
            else
                TapeBackCommand();
        }
        QCOMPARE(AnnouncementIndex(), index);
        QCOMPARE(spokenTexts(), spoken);
        QCOMPARE(m_host.log, steps);
    }

    void speakStopsFirstAndRetriesStopOnFailure()
    {
        start();
        writeTape(QStringLiteral("3tp.csv"), tapeOf(3));
        LoadAnnouncements(m_dir.path(), QStringLiteral("3"));
        m_speech.clear();
        SpeakAnnouncement(2);
        QCOMPARE(m_speech, (QStringList{"stop", "speak e2", "status", "prepare e3"}));
        m_speech.clear();
        m_engine->failing = true;
        SpeakAnnouncement(3);
        // The second stop answers the failed status. Entry 3 is the last, so there is nothing to
        // prepare in any case.
        QCOMPARE(m_speech, (QStringList{"stop", "speak e3", "status", "stop"}));
        m_speech.clear();
        // Numbers past either end must not even stop the speech in progress.
        SpeakAnnouncement(4);
        SpeakAnnouncement(0);
        QVERIFY(m_speech.isEmpty());
        StopSpeech();
        ShowVoiceSettings();
        QCOMPARE(m_speech, (QStringList{"stop", "settings 音声の調節"}));
    }

    void preAnnouncementSound_data()
    {
        QTest::addColumn<bool>("always");
        QTest::addColumn<bool>("sync");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("entry"); // the entry stepped to; its sound flag is entry % 5
        QTest::addColumn<QStringList>("played");

        // Entry 4 has flag 4, which plays nothing by itself, so this sound can only come from the
        // "always" setting.
        QTest::newRow("next, always")
            << true << false << "N" << 4
            << QStringList{"open Q58S3 wave always.wav", "stop Q58S3", "play Q58S3"};
        // With sync on, the play waits for the sound to end and no stop comes before it.
        QTest::newRow("next, always, sync")
            << true << true << "N" << 4 << QStringList{"open Q58S3 wave always.wav", "play Q58S3 wait"};
        QTest::newRow("next, flag 1") << false << false << "N" << 1
                                      << QStringList{"open Q58S3 wave one.wav", "stop Q58S3", "play Q58S3"};
        QTest::newRow("next, flag 2 midi")
            << false << true << "N" << 2 << QStringList{"open Q58S3 sequencer two.mid", "play Q58S3 wait"};
        QTest::newRow("next, flag 3, empty setting") << false << false << "N" << 3 << QStringList{};
        QTest::newRow("next, flag 4") << false << false << "N" << 4 << QStringList{};
        QTest::newRow("next, flag 0") << false << false << "N" << 5 << QStringList{};
        // Back uses the entry's own flag even with "always" on, and plays under a different alias
        // from next.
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
        start();
        const QString folder = m_dir.path() + QLatin1Char('/');
        for (const char* name : {"always.wav", "one.wav", "two.mid"})
            writeTape(QString::fromLatin1(name), "x");
        m_host.sounds = {
            {3, folder + "always.wav"}, {4, folder + "one.wav"}, {5, folder + "two.mid"}, {6, QString()}};
        m_host.always = always;
        m_host.sync = sync;
        // Six entries leave room for the back rows, which start one past the entry tested: entry 4
        // is reached from 5.
        writeTape(QStringLiteral("4tp.csv"), tapeOf(6));
        LoadAnnouncements(m_dir.path(), QStringLiteral("4"));
        // Walk to the entry before (for next) or after (for back) the one tested.
        {
            // These fakes must end before the next pair is made, because the end of a FakeWaits
            // clears the installed waits, whoever set them.
            test::RecordingPlayer walk;
            test::FakeWaits quiet(false);
            // Next to entry 4 walks 3 steps first; back to entry 1 walks 2.
            const int start = press == QLatin1String("N") ? entry - 1 : entry + 1;
            for (int i = 0; i < start; ++i)
                AnnouncementNext();
        }
        test::RecordingPlayer player;
        test::FakeWaits waits(false);
        m_speech.clear();
        if (press == QLatin1String("N"))
            AnnouncementNext();
        else
            AnnouncementBack();
        QCOMPARE(AnnouncementIndex(), entry);
        // Keeps only the calls the rows list, then strips the temporary folder, whose name differs
        // from run to run.
        QStringList log = player.log.filter(QRegularExpression("^(open|play|stop)"));
        for (QString& l : log)
            l.replace(folder, QString());
        QCOMPARE(log, played);
        QCOMPARE(spokenTexts(), QStringList{QStringLiteral("speak e%1").arg(entry)});
    }
};

// Runs without a GUI application, so no widget can be made; the fake host returns a null owner
// window.
QTEST_GUILESS_MAIN(TestTape)
#include "test_tape.moc"
