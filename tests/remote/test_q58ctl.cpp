// q58ctl against the remote service with a fake target: what each command
// line prints and its exit status, the JSON of status and watch, and no
// emulator to answer.
#include "FakeTarget.h"
#include "MuteSocket.h"
#include "remote/RemoteService.h"
#include "remote/core/RemoteNames.h"

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace q58;

namespace {

// What one run of the program left behind. A default-made one, with exit code -1 and no text,
// stands for a run that had to be killed.
struct Run
{
    // Exit statuses on Unix are 0 to 255, so -1 cannot be mistaken for one; it also marks a crash.
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Runs q58ctl while this thread's event loop serves its calls.
Run q58ctl(const QStringList& arguments,
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(Q58CTL), arguments);
    QDeadlineTimer limit(30000);
    // waitForFinished() here would block the thread the service answers on, and q58ctl would wait
    // for a reply until its own timeout. Turning the event loop lets the same thread play both
    // emulator and caller.
    while (process.state() != QProcess::NotRunning && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
}

QJsonObject jsonLine(const QByteArray& line)
{
    // A line that does not parse gives an empty object, in which looking up a field yields
    // Undefined, the same as for a field left out.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    return error.error == QJsonParseError::NoError ? document.object() : QJsonObject();
}

} // namespace

// Runs the real program as a child process against a service and a FakeTarget living in this
// process, joined by the session bus. init() builds the pair for a test row and cleanup() takes it
// down, so no row sees the trip or the call list of another. start() and command() stand outside
// the slots section, or Qt Test would run them as tests.
class TestQ58ctl : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeTarget> m_target;
    std::unique_ptr<RemoteService> m_service;

    void start()
    {
        // The service is given a bare pointer to the target, so a second start() in one test must
        // come after m_service.reset(): otherwise this line would delete a target still in use.
        m_target = std::make_unique<FakeTarget>();
        m_service = std::make_unique<RemoteService>();
        // A claim that fails, say because a real emulator owns the name on this bus, returns from
        // start() only; called from init(), it still keeps the test from running.
        QCOMPARE(m_service->claim(), RemoteService::Claim::Claimed);
        m_service->setTarget(m_target.get());
    }

    void command(const RemoteCommand& command)
    {
        bool done = false;
        // Goes straight to the target, past the bus and its queue; the service learns of it
        // through frameChanged(). Verbs other than Reset call done before run() returns, Reset
        // only after the lamp test, hence the wait.
        m_target->run(command, [&done](const std::optional<QString>&) { done = true; });
        QTRY_VERIFY(done);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session");
    }
    void init() { start(); }
    void cleanup()
    {
        // Service first, while its target still exists.
        m_service.reset();
        m_target.reset();
    }

    // Rows run before, then arguments, and compare the exit code, a piece of standard error and
    // one field of a later status. Refusals by the emulator and errors in the command line both
    // exit 1; what sets them apart is whether the target received the call.
    void commands_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error"); // what standard error holds
        QTest::addColumn<QString>("field"); // of status afterwards
        QTest::addColumn<QJsonValue>("value");

        const QStringList reset{"reset", "12", "1"};
        QTest::newRow("reset") << QStringList() << reset << 0 << QString() << "stop_name"
                               << QJsonValue("停留所1");
        QTest::newRow("reset refused") << QStringList() << QStringList{"reset", "7", "1"} << 1
                                       << FakeTarget::kNoRoute << "row" << QJsonValue(0);
        QTest::newRow("forward") << reset << QStringList{"forward"} << 0 << QString() << "row"
                                 << QJsonValue(2);
        QTest::newRow("forward refused") << QStringList() << QStringList{"forward"} << 1
                                         << FakeTarget::kNotReset << "row" << QJsonValue(0);
        // The reset leaves row 1 and a step back would give 0, before the first stop, so the fake
        // refuses and row stays 1.
        QTest::newRow("back refused")
            << reset << QStringList{"back"} << 1 << FakeTarget::kAtEnd << "row" << QJsonValue(1);
        QTest::newRow("clear on") << reset << QStringList{"clear", "on"} << 0 << QString()
                                  << "display_cleared" << QJsonValue(true);
        QTest::newRow("backlight on1") << QStringList() << QStringList{"backlight", "on1"} << 0 << QString()
                                       << "backlight" << QJsonValue("on1");
        QTest::newRow("late night on") << QStringList() << QStringList{"late-night", "on"} << 0 << QString()
                                       << "late_night" << QJsonValue(true);
        QTest::newRow("preview on") << QStringList() << QStringList{"preview", "on"} << 0 << QString()
                                    << "preview_shown" << QJsonValue(true);
        QTest::newRow("tape next refused")
            << reset << QStringList{"tape", "next"} << 1 << FakeTarget::kTapeOff << "row" << QJsonValue(1);
        // Read by q58ctl itself: nothing reaches the emulator.
        QTest::newRow("section out of range")
            << QStringList() << QStringList{"reset", "12", "301"} << 1 << "section 301 is outside 1..300"
            << "row" << QJsonValue(0);
        QTest::newRow("route not a number")
            << QStringList() << QStringList{"reset", "1e3", "1"} << 1 << "whole numbers"
            << "row" << QJsonValue(0);
        // The minus sign must not make -1 pass for an option: the complaint wanted is the one
        // about the number.
        QTest::newRow("negative route")
            << QStringList() << QStringList{"reset", "-1", "1"} << 1 << "whole numbers"
            << "row" << QJsonValue(0);
        QTest::newRow("backlight on3")
            << QStringList() << QStringList{"backlight", "on3"} << 1 << "off, on1 or on2"
            << "backlight" << QJsonValue("off");
        QTest::newRow("clear maybe") << QStringList() << QStringList{"clear", "maybe"} << 1 << "on or off"
                                     << "display_cleared" << QJsonValue(false);
        QTest::newRow("forward twice") << QStringList() << QStringList{"forward", "2"} << 1 << "no arguments"
                                       << "row" << QJsonValue(0);
        QTest::newRow("unknown") << QStringList() << QStringList{"jump"} << 1 << "unknown command"
                                 << "row" << QJsonValue(0);
        QTest::newRow("nothing") << QStringList() << QStringList() << 1 << "no command"
                                 << "row" << QJsonValue(0);
        // 100000 letters go in; the message must hold the cut word, ending in three dots and the
        // closing quote, and stay under the size limit checked in commands().
        QTest::newRow("a long unknown command is cut")
            << QStringList() << QStringList{QString(100000, u'j')} << 1 << "jjj...\" (see"
            << "row" << QJsonValue(0);
        QTest::newRow("timeout given")
            << reset << QStringList{"--timeout", "3", "forward"} << 0 << QString() << "row" << QJsonValue(2);
        // Covers the option behind the command, the = form and a fraction of a second in one row.
        QTest::newRow("timeout after the command")
            << reset << QStringList{"forward", "--timeout=2.5"} << 0 << QString() << "row" << QJsonValue(2);
        QTest::newRow("timeout zero") << QStringList() << QStringList{"--timeout", "0", "forward"} << 1
                                      << "--timeout takes SECONDS above 0"
                                      << "row" << QJsonValue(0);
        QTest::newRow("timeout not a number")
            << QStringList() << QStringList{"--timeout=soon", "forward"} << 1 << "not \"soon\""
            << "row" << QJsonValue(0);
        QTest::newRow("timeout without seconds")
            << QStringList() << QStringList{"forward", "--timeout"} << 1 << "--timeout takes SECONDS"
            << "row" << QJsonValue(0);
        const QStringList timetable{"follow", "timetable", "--speed", "60"};
        // status leaves the follow key out when following is off, and looking up an absent key
        // gives Undefined, not Null.
        const QJsonValue none(QJsonValue::Undefined);
        QTest::newRow("follow the timetable")
            << QStringList() << timetable << 0 << QString() << "follow"
            << QJsonValue(QJsonObject{{"mode", "timetable"}, {"speed", 60}, {"state", "unavailable"}});
        // No --speed, so the 1 in the answer is the program's default. Host and port do not show,
        // because the fake keeps only what stands before ://.
        QTest::newRow("follow gpsd at its default pace")
            << QStringList() << QStringList{"follow", "gpsd://10.0.0.2:3000"} << 0 << QString() << "follow"
            << QJsonValue(QJsonObject{{"mode", "gpsd"}, {"speed", 1}, {"state", "unavailable"}});
        QTest::newRow("follow, the speed first")
            << QStringList() << QStringList{"follow", "--speed=2.5", "timetable"} << 0 << QString()
            << "follow"
            << QJsonValue(QJsonObject{{"mode", "timetable"}, {"speed", 2.5}, {"state", "unavailable"}});
        // Starts from following, so the missing key shows that off ended it and not that it never
        // began.
        QTest::newRow("follow off") << timetable << QStringList{"follow", "off"} << 0 << QString() << "follow"
                                    << none;
        QTest::newRow("follow a bad address")
            << QStringList() << QStringList{"follow", "gpsd://bad host"} << 1
            << "following takes gpsd, gpsd://HOST:PORT, timetable or off"
            << "follow" << none;
        QTest::newRow("follow at speed 0")
            << QStringList() << QStringList{"follow", "timetable", "--speed", "0"} << 1
            << "the speed takes a number above 0"
            << "follow" << none;
        QTest::newRow("follow at a speed in words")
            << QStringList() << QStringList{"follow", "timetable", "--speed", "fast"} << 1
            << "--speed takes a number, not \"fast\""
            << "follow" << none;
        QTest::newRow("follow nothing") << QStringList() << QStringList{"follow"} << 1 << "follow takes"
                                        << "follow" << none;
        QTest::newRow("follow two modes")
            << QStringList() << QStringList{"follow", "gpsd", "timetable"} << 1 << "follow takes"
            << "follow" << none;
    }

    void commands()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        QFETCH(QString, field);
        QFETCH(QJsonValue, value);

        if (!before.isEmpty()) QCOMPARE(q58ctl(before).exitCode, 0);
        const qsizetype received = m_target->received.size();
        const Run run = q58ctl(arguments);
        QCOMPARE(run.exitCode, exitCode);
        // For a row with no error the text is empty, which any string contains; the isEmpty()
        // check on standard error does the work then.
        QVERIFY2(run.err.contains(error), qPrintable(run.err.left(300)));
        QVERIFY2(run.err.size() < 300, qPrintable(run.err.left(300)));
        if (exitCode == 0) QVERIFY(run.err.isEmpty());
        // The lower-case test picks out the program's own messages, such as "whole numbers", for
        // which no call may have reached the target. The fake's refusals begin with Japanese
        // characters and are passed over, and so are texts that begin with --timeout, whose first
        // character is a hyphen.
        if (!error.isEmpty() && error.front().isLower()) QCOMPARE(m_target->received.size(), received);

        const Run status = q58ctl({QStringLiteral("status")});
        QCOMPARE(status.exitCode, 0);
        QCOMPARE(jsonLine(status.out).value(field), value);
    }

    // Section 2 puts the fake at row 2 with fares 110 and 120, which gives both filled and blank
    // slots to look at.
    void statusJson()
    {
        QCOMPARE(q58ctl({"reset", "12", "2"}).exitCode, 0);
        const Run run = q58ctl({QStringLiteral("status")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out.count('\n'), 1);
        const QJsonObject state = jsonLine(run.out);
        QCOMPARE(state.value("route"), QJsonValue(12));
        QCOMPARE(state.value("section"), QJsonValue(2));
        QCOMPARE(state.value("row"), QJsonValue(2));
        QCOMPARE(state.value("stop_name"), QJsonValue("停留所2"));
        const QJsonArray fares = state.value("fares").toArray();
        QCOMPARE(fares.size(), 40);
        QCOMPARE(fares[0], QJsonValue(110));
        QCOMPARE(fares[1], QJsonValue(120));
        QCOMPARE(fares[2], QJsonValue(QJsonValue::Null));
        QCOMPARE(fares[39], QJsonValue(QJsonValue::Null));
        QCOMPARE(state.value("backlight"), QJsonValue("off"));
        QCOMPARE(state.value("late_night"), QJsonValue(false));
        QCOMPARE(state.value("display_cleared"), QJsonValue(false));
        const QJsonObject tape = state.value("tape").toObject();
        QCOMPARE(tape.value("available"), QJsonValue(false));
        QCOMPARE(tape.value("index"), QJsonValue(0));
        QCOMPARE(tape.value("count"), QJsonValue(0));
    }

    // One line at the start, then one per frame; while no emulator runs a
    // line saying so, and the state again when one is back.
    void watch()
    {
        QProcess watcher;
        watcher.start(QStringLiteral(Q58CTL), {QStringLiteral("watch")});
        QList<QJsonObject> lines;
        const auto readLines = [&] {
            while (watcher.canReadLine())
                lines.append(jsonLine(watcher.readLine()));
        };
        // QTRY_VERIFY evaluates its expression again on every try and turns the event loop in
        // between, so the comma expression reads new output and the service can answer meanwhile.
        // The first line has to be in before a command runs, as earlier frames would be missing
        // from the counts below.
        QTRY_VERIFY((readLines(), lines.size() == 1));
        QCOMPARE(lines[0].value("row"), QJsonValue(0));

        RemoteCommand reset;
        reset.verb = RemoteVerb::Reset;
        reset.route = 12;
        reset.section = 1;
        command(reset);
        QTRY_VERIFY((readLines(), lines.size() == 3)); // the lamp test and the first stop
        QCOMPARE(lines[1].value("fares").toArray()[39], QJsonValue(888));
        QCOMPARE(lines[2].value("row"), QJsonValue(1));
        RemoteCommand forward;
        forward.verb = RemoteVerb::Forward;
        command(forward);
        command(forward);
        QTRY_VERIFY((readLines(), lines.size() == 5));
        QCOMPARE(lines[3].value("row"), QJsonValue(2));
        QCOMPARE(lines[4].value("row"), QJsonValue(3));
        QCOMPARE(lines[4].value("route"), QJsonValue(12)); // unchanged, still there
        QCOMPARE(lines[4].value("fares").toArray()[2], QJsonValue(130));

        QCOMPARE(lines[4].value("running"), QJsonValue(true));

        // Destroying the service gives up the name, which is how the watcher sees the emulator go;
        // the target is left until start() replaces it.
        m_service.reset();
        QTRY_VERIFY((readLines(), lines.size() == 6));
        QCOMPARE(lines[5], QJsonObject({{"running", false}}));
        start(); // a new emulator, not reset yet
        QTRY_VERIFY((readLines(), lines.size() == 7));
        QCOMPARE(lines[6].value("running"), QJsonValue(true));
        // Row was 3 before; 0 shows the state was read afresh from the new target and not carried
        // over.
        QCOMPARE(lines[6].value("row"), QJsonValue(0));
        RemoteCommand backlight;
        backlight.verb = RemoteVerb::Backlight;
        backlight.backlight = RemoteBacklight::On2;
        command(backlight);
        QTRY_VERIFY((readLines(), lines.size() == 8));
        QCOMPARE(lines[7].value("backlight"), QJsonValue("on2"));
        QCOMPARE(watcher.state(), QProcess::Running);
        watcher.kill();
        watcher.waitForFinished();
    }

    // Started before any emulator, it waits for one.
    void watchBeforeTheEmulator()
    {
        // init() has already started a service; it has to go before the program starts.
        m_service.reset();
        QProcess watcher;
        watcher.start(QStringLiteral(Q58CTL), {QStringLiteral("watch")});
        QList<QJsonObject> lines;
        const auto readLines = [&] {
            while (watcher.canReadLine())
                lines.append(jsonLine(watcher.readLine()));
        };
        QTRY_VERIFY((readLines(), lines.size() == 1));
        QCOMPARE(lines[0], QJsonObject({{"running", false}}));
        start();
        QTRY_VERIFY((readLines(), lines.size() == 2));
        QCOMPARE(lines[1].value("running"), QJsonValue(true));
        watcher.kill();
        watcher.waitForFinished();
    }

    // An emulator that does not answer in time: status 2 and a word why,
    // after the timeout and not much later.
    void frozenEmulator_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("reset through its long lamp test")
            << QStringList{"--timeout", "0.5", "reset", "12", "1"};
        QTest::newRow("forward behind it") << QStringList{"--timeout=0.5", "forward"};
    }
    void frozenEmulator()
    {
        QFETCH(QStringList, arguments);
        // A minute is far beyond the half second the program waits, so the reset cannot end first.
        // cleanup() deletes the target and the pending timer with it.
        m_target->lampTestMs = 60000;
        // A connection of its own makes the reset come from a different client than q58ctl.
        QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "other");
        if (!arguments.contains(QStringLiteral("reset"))) {
            // Another client's reset runs first.
            QDBusMessage reset = QDBusMessage::createMethodCall(kRemoteService, kRemotePath, kRemoteInterface,
                                                                QStringLiteral("Reset"));
            reset.setArguments({12, 1});
            other.asyncCall(reset);
            // Wait until the reset is running; otherwise the forward could arrive first and be
            // refused at row 0 with status 1 in place of timing out.
            QTRY_COMPARE(m_target->received.size(), 1);
        }
        QElapsedTimer clock;
        clock.start();
        const Run run = q58ctl(arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(QStringLiteral("did not answer within 0.5 s")), qPrintable(run.err));
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        // connectToBus() returns the existing connection for a name in use, so the name is freed
        // for the next row.
        QDBusConnection::disconnectFromBus("other");
    }

    void noEmulator_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("bus");
        QTest::newRow("status") << QStringList{"status"} << true;
        QTest::newRow("forward") << QStringList{"forward"} << true;
        QTest::newRow("no bus at all") << QStringList{"status"} << false;
    }

    void noEmulator()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, bus);
        m_service.reset();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Set for the child alone; this process keeps its own bus.
        if (!bus) environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        const Run run = q58ctl(arguments, environment);
        QCOMPARE(run.exitCode, 2);
        // Standard output stays empty, so a script reading JSON gets nothing to parse, and the
        // reason goes to standard error.
        QVERIFY(run.out.isEmpty());
        QVERIFY(!run.err.isEmpty());
    }

    // A bus that takes the connection and never answers: status 2 at once.
    void muteBus()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mute"));
        const MuteSocket mute(path.toUtf8());
        QVERIFY(mute.listening());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", QStringLiteral("unix:path=") + path);
        const Run run = q58ctl({"--timeout", "1", "status"}, environment);
        QCOMPARE(run.exitCode, 2);
        // The text matters as much as the status: 2 is also what a missing or slow emulator gives.
        QVERIFY2(run.err.contains(QStringLiteral("the session bus does not answer")), qPrintable(run.err));
    }

    void help()
    {
        const Run run = q58ctl({QStringLiteral("--help")});
        QCOMPARE(run.exitCode, 0);
        for (const char* word :
             {"reset ROUTE SECTION", "forward", "back", "clear on|off", "backlight off|on1|on2",
              "late-night on|off", "tape next|back|stop", "preview on|off", "status", "watch"})
            QVERIFY2(run.out.contains(word), word);
    }
};

QTEST_GUILESS_MAIN(TestQ58ctl)
#include "test_q58ctl.moc"
