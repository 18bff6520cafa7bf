// The operator sounds: which player operations each call makes, per alias.
#include "FakeWaits.h"
#include "RecordingPlayer.h"
#include "platform/AppPaths.h"
#include "sound/SoundCues.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace q58;

// Checks the exact player operations and sleeps behind each call to playSoundFile() and
// closeAllSounds(). A recording player and fake waits stand in for the real ones, so nothing is
// heard and no time passes. The order of operations is compared as text, with the alias built from
// the executable name and the cue. That name is global state: it is set once for the class, and a
// test that changes it must put it back.
class TestSndApi : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString makeFile(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
        // One byte is enough: the file must exist, or no operation is sent, but the recording
        // player does not need real sound in it.
        f.write("x");
        return path;
    }

private Q_SLOTS:
    void initTestCase() { setExeOverride(QString(), QStringLiteral("Q58")); }
    void cleanupTestCase() { setExeOverride(QString(), QString()); }

    // An asynchronous play is close, open, stop, play; a synchronous one leaves out the stop and
    // plays with wait. Both end with one sleep of the given length, even when it is 0. A file of
    // another kind gets the close alone, with no sleep.
    void commandOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<SoundCue>("cue");
        QTest::addColumn<int>("sync");
        QTest::addColumn<int>("waitAfter");
        QTest::addColumn<QStringList>("commands"); // %1 stands for the file's path
        QTest::addColumn<QList<int>>("sleeps");

        QTest::newRow("wav async") << "a.wav" << SoundCue::RouteEntry << 0 << 0
                                   << QStringList{"close Q58S1", "open Q58S1 wave %1", "stop Q58S1",
                                                  "play Q58S1"}
                                   << QList<int>{0};
        QTest::newRow("WaV sync, wait after")
            << "b.WaV" << SoundCue::PreAnnouncement << 1 << 250
            << QStringList{"close Q58S3", "open Q58S3 wave %1", "play Q58S3 wait"} << QList<int>{250};
        QTest::newRow("mid async") << "c.mid" << SoundCue::Step << 0 << 0
                                   << QStringList{"close Q58S2", "open Q58S2 sequencer %1", "stop Q58S2",
                                                  "play Q58S2"}
                                   << QList<int>{0};
        // Any value other than 0 asks for a synchronous play, so -1 works as 1 does.
        QTest::newRow("MId sync") << "d.MId" << SoundCue::Step << -1 << 0
                                  << QStringList{"close Q58S2", "open Q58S2 sequencer %1", "play Q58S2 wait"}
                                  << QList<int>{0};
        QTest::newRow("mp3 closes only")
            << "e.mp3" << SoundCue::RouteEntry << 0 << 0 << QStringList{"close Q58S1"} << QList<int>{};
        // The 100 ms are not waited either, since nothing was played.
        QTest::newRow("no extension")
            << "chime" << SoundCue::RouteEntry << 1 << 100 << QStringList{"close Q58S1"} << QList<int>{};
        // The last three characters decide, not a dot and what follows it, so a bare wav counts as
        // a wave file.
        QTest::newRow("name that is just wav")
            << "wav" << SoundCue::RouteEntry << 1 << 100
            << QStringList{"close Q58S1", "open Q58S1 wave %1", "play Q58S1 wait"} << QList<int>{100};
        QTest::newRow("dotless name ending in wav")
            << "chimewav" << SoundCue::Spare << 0 << 0
            << QStringList{"close Q58S4", "open Q58S4 wave %1", "stop Q58S4", "play Q58S4"} << QList<int>{0};
        // The path reaches the player as it is, with the quotes neither escaped nor removed.
        QTest::newRow("quotes in the name")
            << "say \"hi\".wav" << SoundCue::PreAnnouncement << 0 << 0
            << QStringList{"close Q58S3", "open Q58S3 wave %1", "stop Q58S3", "play Q58S3"} << QList<int>{0};
        // The name ends in "av ", which matches no known kind, so the alias is only closed.
        QTest::newRow("trailing space is not trimmed away from the name")
            << "f.wav " << SoundCue::RouteEntry << 0 << 0 << QStringList{"close Q58S1"} << QList<int>{};
    }
    void commandOrder()
    {
        QFETCH(QString, name);
        QFETCH(SoundCue, cue);
        QFETCH(int, sync);
        QFETCH(int, waitAfter);
        QFETCH(QStringList, commands);
        QFETCH(QList<int>, sleeps);
        const QString path = makeFile(name);
        // Commands without %1 come back from arg() unchanged, though Qt prints a warning for them.
        for (QString& c : commands)
            c = c.arg(path);
        // The player is not passed to playSoundFile(), so constructing it is what puts it in
        // place; it must exist before the call.
        test::RecordingPlayer player;
        test::FakeWaits waits(false);
        playSoundFile(path, cue, int16_t(sync), int16_t(waitAfter));
        QCOMPARE(player.log, commands);
        QCOMPARE(waits.sleeps, sleeps);
    }

    void emptyOrMissingFileSendsNothing()
    {
        test::RecordingPlayer player;
        test::FakeWaits waits(false);
        // Gives the alias a sound to lose, so that the last check can show it was left alone.
        playSoundFile(makeFile(QStringLiteral("keep.wav")), SoundCue::Step, 0, 0);
        // Forgets the operations of that first play, leaving just those of the three calls that
        // follow.
        player.log.clear();
        playSoundFile(QString(), SoundCue::Step, 0, 0);
        playSoundFile(m_dir.filePath(QStringLiteral("absent.wav")), SoundCue::Step, 1, 0);
        playSoundFile(m_dir.path(), SoundCue::Step, 0, 0); // a folder is not a sound file
        QCOMPARE(player.log, QStringList());
        QVERIFY(player.playing(QStringLiteral("Q58S2")));
    }

    void aliasFollowsExecutableName()
    {
        test::RecordingPlayer player;
        test::FakeWaits waits(false);
        setExeOverride(QString(), QStringLiteral("Dez4"));
        playSoundFile(makeFile(QStringLiteral("g.wav")), SoundCue::RouteEntry, 0, 0);
        closeAllSounds();
        // Put back before the checks, because a failing QCOMPARE returns at once and later tests
        // would run under the wrong name.
        setExeOverride(QString(), QStringLiteral("Q58"));
        QCOMPARE(player.log.first(), QStringLiteral("close Dez4S1"));
        // Closing all sounds closes the four aliases in order, whether or not they were used.
        QCOMPARE(player.log.mid(player.log.size() - 4),
                 (QStringList{"close Dez4S1", "close Dez4S2", "close Dez4S3", "close Dez4S4"}));
    }
};

QTEST_GUILESS_MAIN(TestSndApi)
#include "test_soundcues.moc"
