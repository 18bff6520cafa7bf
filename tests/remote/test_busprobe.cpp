// The greeting that tells a bus that answers from one that takes the
// connection and says nothing, within its time limit.
#include "MuteSocket.h"
#include "remote/BusProbe.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

using namespace q58;

class TestBusProbe : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theSessionBusAnswers()
    {
        // Checked first, so that a missing daemon is not mistaken for a wrong answer from the
        // probe.
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session");
        QCOMPARE(probeSessionBus(2000), BusAnswer::Answers);
    }

    void aMuteSocketIsSilentWithinTheLimit()
    {
        // Declared before the socket, so the directory and the socket file in it go after the
        // socket is closed.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mute"));
        const MuteSocket mute(path.toUtf8());
        QVERIFY(mute.listening());
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(probeBus(QStringLiteral("unix:path=") + path, 300), BusAnswer::Silent);
        // A loose bound above the 300 ms limit: it allows for a slow machine but catches a probe
        // that ignores its limit.
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    }

    void nothingThere_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<BusAnswer>("answer");
        QTest::newRow("no such file") << "unix:path=/nonexistent/bus" << BusAnswer::Absent;
        QTest::newRow("no such name") << "unix:abstract=q58-no-such-bus-here" << BusAnswer::Absent;
        // A D-Bus address may list several places, separated by semicolons; a dead first one must
        // not decide the answer.
        QTest::newRow("then a live one")
            << "unix:path=/nonexistent/bus;" + qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS")
            << BusAnswer::Answers;
        // Unknown is kept apart from Absent, the answer for a Unix address where nobody listens.
        QTest::newRow("tcp") << "tcp:host=localhost,port=1" << BusAnswer::Unknown;
        QTest::newRow("no address") << QString() << BusAnswer::Unknown;
    }
    void nothingThere()
    {
        QFETCH(QString, address);
        QFETCH(BusAnswer, answer);
        QCOMPARE(probeBus(address, 2000), answer);
    }
};

QTEST_GUILESS_MAIN(TestBusProbe)
#include "test_busprobe.moc"
