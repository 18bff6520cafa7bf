// The greeting that tells a bus that answers from one that takes the
// connection and says nothing, within its time limit.
#include "remote/BusProbe.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace q58;

namespace {

// A socket that takes connections (the kernel queues them) and never reads.
class MuteSocket
{
public:
    explicit MuteSocket(const QByteArray& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        m_listening = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                      ::listen(m_fd, 8) == 0;
    }
    ~MuteSocket()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    MuteSocket(const MuteSocket&) = delete;
    MuteSocket& operator=(const MuteSocket&) = delete;
    bool listening() const { return m_listening; }

private:
    const int m_fd;
    bool m_listening = false;
};

} // namespace

class TestBusProbe : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theSessionBusAnswers()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session");
        QCOMPARE(probeSessionBus(2000), BusAnswer::Answers);
    }

    void aMuteSocketIsSilentWithinTheLimit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mute"));
        const MuteSocket mute(path.toUtf8());
        QVERIFY(mute.listening());
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(probeBus(QStringLiteral("unix:path=") + path, 300), BusAnswer::Silent);
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    }

    void nothingThere_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<BusAnswer>("answer");
        QTest::newRow("no such file") << "unix:path=/nonexistent/bus" << BusAnswer::Absent;
        QTest::newRow("no such name") << "unix:abstract=q58-no-such-bus-here" << BusAnswer::Absent;
        QTest::newRow("then a live one")
            << "unix:path=/nonexistent/bus;" + qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS")
            << BusAnswer::Answers;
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
