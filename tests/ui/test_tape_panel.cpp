// The announcement tape on the real control panel: the group's state with
// and without speech, the options it reads from the options dialog at the
// moment of use, and the four buttons calling through.
#include "AppFixture.h"
#include "FakeWaits.h"
#include "QuietProgram.h"
#include "RouteFixture.h"
#include "app/ControlPanel.h"
#include "app/FrameBox.h"
#include "app/SpeechSettingsStore.h"
#include "sound/AnnouncementTape.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

using namespace q58;

namespace {

const VoiceSettings kDefaultVoice{QStringLiteral("mei_normal"), 100, 0, 100};

QString describe(const VoiceSettings& v)
{
    return QStringLiteral("%1 speed %2 pitch %3 volume %4")
        .arg(v.voice)
        .arg(v.speed)
        .arg(v.pitch)
        .arg(v.volume);
}

// Speech whose settings dialog "chooses" what the test asks for (nothing:
// the dialog is cancelled). Its voice lives in the test, so that it outlives
// the engine as a stored voice outlives a run.
struct FakeVoice
{
    VoiceSettings current = kDefaultVoice;
    std::optional<VoiceSettings> choice;
};

class FakeSpeech final : public SpeechEngine
{
public:
    FakeSpeech(QStringList* log, QWidget** owner, FakeVoice* voice)
        : m_log(log), m_owner(owner), m_voice(voice)
    {
    }
    void speak(const QString& text) override { *m_log << QStringLiteral("speak ") + text; }
    void stop() override { *m_log << QStringLiteral("stop"); }
    int32_t status() const override { return kSpeaking; }
    int showSettings(QWidget* owner, const QString& title) override
    {
        *m_owner = owner;
        *m_log << QStringLiteral("settings ") + title;
        if (!m_voice->choice) return 0;
        m_voice->current = *m_voice->choice;
        return 1;
    }
    void presynthesise(const QString&) override {}
    std::optional<VoiceSettings> voiceSettings() const override { return m_voice->current; }
    void setVoiceSettings(const VoiceSettings& settings) override { m_voice->current = settings; }

private:
    QStringList* m_log;
    QWidget** m_owner;
    FakeVoice* m_voice;
};

} // namespace

class TestTapePanel : public QObject
{
    Q_OBJECT
    test::QuietProgram m_program;
    std::optional<test::AppFixture> m_app;
    bool m_speechAvailable = true;
    QStringList m_speech;
    QWidget* m_settingsOwner = nullptr;
    FakeVoice m_voice;

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_program.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
        f.write(bytes);
        return path;
    }

    // Three announcements with sound flags 1, 2 and 3, none stepping the data.
    void loadTape()
    {
        writeFile(QStringLiteral("12tp.csv"), "e1,0,1\r\ne2,0,2\r\ne3,0,3\r\n");
        m_app->editOptions([this](Options& o) { o.folders.announcements = m_program.exeDir(); });
        m_app->trip().tape().load(m_program.exeDir(), QStringLiteral("12"));
    }

    void installSpeech()
    {
        setSpeechEngineFactory([this]() -> std::unique_ptr<SpeechEngine> {
            if (!m_speechAvailable) return nullptr;
            return std::make_unique<FakeSpeech>(&m_speech, &m_settingsOwner, &m_voice);
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_program.start());
        for (const char* name : {"always.wav", "f1.wav", "f2.wav", "f3.wav"})
            QVERIFY(!writeFile(QString::fromLatin1(name), "RIFF").isEmpty());
    }
    void init()
    {
        m_speechAvailable = true;
        m_speech.clear();
        m_settingsOwner = nullptr;
        m_voice = FakeVoice{};
        QFile::remove(m_program.filePath(QStringLiteral("Q58.ini")));
        m_program.pointExeHere();
        installSpeech();
        m_app.emplace();
    }
    void cleanup() { m_app.reset(); }
    void cleanupTestCase() { setSpeechEngineFactory({}); }

    void groupFollowsSpeechAndLoad_data()
    {
        QTest::addColumn<bool>("speech");
        QTest::newRow("speech available") << true;
        QTest::newRow("speech unavailable") << false;
    }
    void groupFollowsSpeechAndLoad()
    {
        QFETCH(bool, speech);
        m_speechAvailable = speech;
        const test::FakeWaits waits;
        // The windows made again, with the speech engine as it is now.
        m_app.emplace();
        ControlPanel& ctl = m_app->controlPanel();
        QCOMPARE(ctl.tapeGroup->title(),
                 speech ? QStringLiteral("音合使用可") : QStringLiteral("音合使用不可"));
        QCOMPARE(ctl.tapeGroup->isEnabled(), speech);
        const QList<QPushButton*> buttons{ctl.tapeBackButton, ctl.tapeNextButton, ctl.tapeStopButton,
                                          ctl.tapeVoiceButton};
        // Nothing to step through until a route's announcements are read.
        for (QPushButton* b : buttons)
            QVERIFY(!b->isEnabled());

        // The folder comes from the options dialog when the reset reads it.
        loadTape();
        QCOMPARE(m_app->trip().tape().state().count, 3);
        QCOMPARE(ctl.tapeGroup->isEnabled(), speech);
        for (QPushButton* b : buttons)
            QCOMPARE(b->isEnabled(), speech);

        // A route without announcements shuts the group again.
        m_app->trip().tape().load(m_program.exeDir(), QStringLiteral("99"));
        QVERIFY(!ctl.tapeGroup->isEnabled());
    }

    // Which pre-announcement sound the buttons play, read from the sound page
    // as it stands at the press.
    void preAnnouncementSound_data()
    {
        QTest::addColumn<bool>("always");
        QTest::addColumn<bool>("sync");
        QTest::addColumn<bool>("back");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("play");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("next by flag, to the end first") << false << true << false << "f2.wav"
                                                        << "play Q58S3 wait"
                                                        << "speak e2";
        QTest::newRow("next by flag, along") << false << false << false << "f2.wav"
                                             << "play Q58S3"
                                             << "speak e2";
        QTest::newRow("next always") << true << true << false << "always.wav"
                                     << "play Q58S3 wait"
                                     << "speak e2";
        // Back never plays the one sound for all.
        QTest::newRow("back by flag although always") << true << false << true << "f1.wav"
                                                      << "play Q58S2"
                                                      << "speak e1";
    }
    void preAnnouncementSound()
    {
        QFETCH(bool, always);
        QFETCH(bool, sync);
        QFETCH(bool, back);
        QFETCH(QString, file);
        QFETCH(QString, play);
        QFETCH(QString, spoken);
        const test::FakeWaits waits;
        ControlPanel& ctl = m_app->controlPanel();
        loadTape();
        // Entry 1 reached (and for back entry 2) before any sound is chosen.
        for (int i = back ? 2 : 1; i > 0; --i)
            ctl.tapeNextButton->click();

        m_app->editOptions([this, always, sync](Options& o) {
            o.sounds.preAnnouncement = m_program.filePath(QStringLiteral("always.wav"));
            for (int i = 1; i <= 3; ++i)
                o.sounds.preByFlag[std::size_t(i - 1)] = m_program.filePath(QStringLiteral("f%1.wav").arg(i));
            o.sounds.preChoice = {optionValue(always), optionValue(!always)};
            o.sounds.prePlay = {optionValue(sync), optionValue(!sync)};
        });
        const test::RecordingPlayer player;
        m_speech.clear();
        (back ? ctl.tapeBackButton : ctl.tapeNextButton)->click();

        const QString alias = back ? QStringLiteral("Q58S2") : QStringLiteral("Q58S3");
        QVERIFY2(player.log.contains(QStringLiteral("open %1 wave %2").arg(alias, m_program.filePath(file))),
                 qPrintable(player.log.join(u'|')));
        QCOMPARE(player.log.filter(QStringLiteral("play ")), QStringList{play});
        QCOMPARE(m_speech.filter(QStringLiteral("speak ")), QStringList{spoken});
    }

    void stopAndSettingsButtons()
    {
        const test::FakeWaits waits;
        ControlPanel& ctl = m_app->controlPanel();
        loadTape();
        ctl.tapeStopButton->click();
        QCOMPARE(m_speech, QStringList{QStringLiteral("stop")});
        ctl.tapeVoiceButton->click();
        QCOMPARE(m_speech.last(), QStringLiteral("settings 音声の調節"));
        QCOMPARE(m_settingsOwner, &ctl);
    }

    // The voice chosen with "調整" is written beside the keys at once and is
    // the voice of the next run; a cancelled dialog writes nothing.
    void voiceIsKeptBetweenRuns()
    {
        const test::FakeWaits waits;
        const QString ini = m_program.filePath(QStringLiteral("Q58.ini"));
        writeFile(QStringLiteral("Q58.ini"), "[Hotkeys]\ndataForward=F6\n");
        m_app->controlPanel();
        loadTape();
        m_voice.choice = VoiceSettings{QStringLiteral("mei_happy"), 150, -3, 40};
        m_app->controlPanel().tapeVoiceButton->click();

        m_app.reset();
        m_voice.current = kDefaultVoice;
        m_app.emplace();
        m_app->controlPanel();
        QCOMPARE(describe(m_voice.current), describe(*m_voice.choice));
        QCOMPARE(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("Hotkeys/dataForward")).toString(),
                 QStringLiteral("F6"));

        QVERIFY(QFile::remove(ini));
        m_voice.choice.reset();
        loadTape();
        m_app->controlPanel().tapeVoiceButton->click();
        QVERIFY(!QFile::exists(ini));
    }

    void voiceFromFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("voice");
        QTest::newRow("no file") << QByteArray() << describe(kDefaultVoice);
        QTest::newRow("keys only") << QByteArray("[Hotkeys]\ndataForward=F6\n") << describe(kDefaultVoice);
        QTest::newRow("all four") << QByteArray("[Speech]\nVoice=mei_sad\nSpeed=80\nPitch=-5\nVolume=70\n")
                                  << describe({QStringLiteral("mei_sad"), 80, -5, 70});
        QTest::newRow("what is not a number keeps the default")
            << QByteArray("[Speech]\nSpeed=fast\nPitch=\nVolume=1.5\n") << describe(kDefaultVoice);
        QTest::newRow("a voice name with a comma") << QByteArray("[Speech]\nVoice=a,b\nSpeed= 120 \n")
                                                   << describe({QStringLiteral("a,b"), 120, 0, 100});
    }
    void voiceFromFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, voice);
        const QString path = m_program.filePath(QStringLiteral("voice.ini"));
        QFile::remove(path);
        if (!file.isEmpty()) writeFile(QStringLiteral("voice.ini"), file);
        QCOMPARE(describe(loadSpeechSettings(kDefaultVoice, path)), voice);
    }

    // An announcement that steps the data moves the fare display with it,
    // forward with the next button and back with the back button.
    void announcementsStepTheData()
    {
        test::Trip trip;
        installSpeech();
        trip.session().tape().startSpeech();
        QVERIFY(trip.writeRoute(QStringLiteral("12"), 5, test::numberedRows(5)));
        QFile tape(trip.dir.filePath(QStringLiteral("12tp.csv")));
        QVERIFY(tape.open(QIODevice::WriteOnly));
        tape.write("a,1,0\r\nb,0,0\r\nc,1,0\r\n");
        tape.close();
        trip.resetTo(QStringLiteral("12"), QStringLiteral("2"));
        QCOMPARE(trip.state().row, int16_t(2));
        ControlPanel& ctl = trip.ctl();
        QVERIFY(ctl.tapeNextButton->isEnabled());

        const QList<std::pair<QPushButton*, int>> presses{
            {ctl.tapeNextButton, 3}, // a steps
            {ctl.tapeNextButton, 3}, // b does not
            {ctl.tapeNextButton, 4}, // c steps
            {ctl.tapeNextButton, 5}, // still c at the end: steps again
            {ctl.tapeBackButton, 5}, // b
            {ctl.tapeBackButton, 4}, // a steps back
        };
        for (const auto& [button, row] : presses) {
            button->click();
            QCOMPARE(trip.state().row, int16_t(row));
            QCOMPARE(trip.slot(5).toInt(), 100 * row + 5);
        }
    }
};

QTEST_MAIN(TestTapePanel)
#include "test_tape_panel.moc"
