// Positions from a real gpsd: gpsfake replays a log made here, and the
// source hands each fix over in order; without a daemon it says so and
// keeps trying; deleted, it has ended its worker thread; addresses on the
// command line.
#include "follow/GpsdSource.h"
#include "follow/core/FollowLaunch.h"
#include "follow/core/Nmea.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace q58::follow;

namespace {

// A TCP port nothing listens on at the moment.
QString freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The braces leave sin_port at 0, which asks the kernel to pick an unused port at bind;
    // getsockname then reads back the one chosen.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // getsockname reads this as the size of the buffer and writes the used size back, so it has to
    // be set before the call.
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    // sin_port is in network byte order: the bytes 0x0B 0x83 have to read as 2947 on any machine.
    const int port = ntohs(address.sin_port);
    ::close(fd);
    return QString::number(port);
}

// The process's threads, as the kernel counts them.
int threads()
{
    // Linux keeps one folder per thread here. The "." and ".." entries are filtered out, as they
    // would add two to the count.
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// gpsfake replaying a log of `fixes` fixes a second apart, on port.
bool startGpsfake(QProcess& fake, const QTemporaryDir& dir, const QString& port, int fixes, const char* pace)
{
    const QString gpsfake = QStandardPaths::findExecutable(QStringLiteral("gpsfake"));
    const QString log = dir.filePath(QStringLiteral("track.nmea"));
    QFile f(log);
    // False also covers a missing gpsfake, so a caller can skip its test instead of failing it.
    if (gpsfake.isEmpty() || !f.open(QIODevice::WriteOnly)) return false;
    // Fix i carries time 28800 + i and latitude 43 + i * 0.0001 at a fixed longitude: fix 3 is
    // 28803 at 43.0003. fixesFromGpsfake relies on this step to recognise the log's positions.
    for (int i = 0; i < fixes; ++i)
        f.write(nmeaFix(8 * 3600 + i, {43.0 + i * 0.0001, 141.0}));
    // Closing flushes the buffered lines, so gpsfake finds the whole log when it opens it.
    f.close();
    fake.setProcessChannelMode(QProcess::MergedChannels);
    fake.start(gpsfake, {QStringLiteral("-q"), QStringLiteral("-1"), QStringLiteral("-c"),
                         QLatin1String(pace), QStringLiteral("-P"), port, log});
    // True means the gpsfake process runs, not that its daemon already listens, so the tests wait
    // for the source's signals after this.
    return fake.waitForStarted();
}

} // namespace

class TestGpsdSource : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fixesFromGpsfake();
    void noDaemon();
    void deletingJoinsTheWorker_data();
    void deletingJoinsTheWorker();
    void addresses_data();
    void addresses();
};

void TestGpsdSource::fixesFromGpsfake()
{
    if (QStandardPaths::findExecutable(QStringLiteral("gpsfake")).isEmpty())
        QSKIP("gpsfake is not installed (package gpsd-clients)");
    QTemporaryDir dir;
    const QString port = freePort();
    QProcess fake;
    QVERIFY(startGpsfake(fake, dir, port, 40, "0.05"));

    GpsdSource source(QStringLiteral("127.0.0.1"), port);
    QVector<double> lats;
    // With this as context the lambda runs on the test's thread, from its event loop, so lats
    // needs no lock. A failing QCOMPARE leaves just the lambda, but is still recorded against the
    // test.
    connect(&source, &GpsdSource::fixed, this, [&](double lat, double lon) {
        lats << lat;
        QCOMPARE(lon, 141.0);
    });
    source.start();
    // The wait runs the event loop that delivers the fixes. Ten of the forty are enough, so the
    // end of the replay plays no part.
    QTRY_VERIFY_WITH_TIMEOUT(lats.size() >= 10, 60'000);
    // In order, each one of the log's fixes.
    for (int i = 1; i < lats.size(); ++i)
        QVERIFY(lats[i] >= lats[i - 1]);
    for (double lat : lats) {
        // Undoes the log's formula: 43.0007 gives 7. The tolerance of 0.01 step absorbs
        // floating-point error but rejects a position between two fixes.
        const double step = (lat - 43.0) / 0.0001;
        QVERIFY(std::abs(step - std::round(step)) < 0.01);
    }
    fake.terminate();
    fake.waitForFinished(10'000);
}

void TestGpsdSource::noDaemon()
{
    GpsdSource source(QStringLiteral("127.0.0.1"), freePort());
    QSignalSpy changed(&source, &GpsdSource::connectionChanged);
    source.start();
    // The first report has to be the failure itself, with false and a non-empty reason.
    QTRY_VERIFY_WITH_TIMEOUT(!changed.isEmpty(), 10'000);
    QCOMPARE(changed.first().at(0).toBool(), false);
    QVERIFY(!changed.first().at(1).toString().isEmpty());
    // It tries again.
    QTRY_VERIFY_WITH_TIMEOUT(changed.size() >= 2, 10'000);
}

void TestGpsdSource::deletingJoinsTheWorker_data()
{
    QTest::addColumn<bool>("daemon");
    QTest::newRow("between tries, no daemon") << false;
    QTest::newRow("connected, waiting for reports") << true;
}

// A switch of following deletes its source on the window thread: the worker
// has ended by the time the destructor returns, not been let go.
void TestGpsdSource::deletingJoinsTheWorker()
{
    QFETCH(bool, daemon);
    QTemporaryDir dir;
    const QString port = freePort();
    QProcess fake;
    // The log is long and slow so that the daemon is still replaying when the source is deleted.
    // Without a daemon the && never starts gpsfake.
    if (daemon && !startGpsfake(fake, dir, port, 600, "1"))
        QSKIP("gpsfake is not installed (package gpsd-clients)");
    // Counted once gpsfake is up and before the source exists, so the worker is the one thread
    // that can make the difference.
    const int before = threads();
    auto source = std::make_unique<GpsdSource>(QStringLiteral("127.0.0.1"), port);
    QSignalSpy changed(source.get(), &GpsdSource::connectionChanged);
    source->start();
    // The last report counts, not the first: a source started before the daemon listens may report
    // failures before it connects.
    QTRY_VERIFY_WITH_TIMEOUT(!changed.isEmpty() && changed.last().at(0).toBool() == daemon, 30'000);
    QCOMPARE(threads(), before + 1);
    source.reset();
    // Compared at once, with no retry: a worker still on its way out after the destructor would
    // show as one thread too many.
    QCOMPARE(threads(), before);
    if (daemon) {
        fake.terminate();
        fake.waitForFinished(10'000);
    }
}

void TestGpsdSource::addresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::newRow("default") << "gpsd" << true << "127.0.0.1"
                             << "2947";
    QTest::newRow("host") << "gpsd://bus.local" << true << "bus.local"
                          << "2947";
    QTest::newRow("host and port") << "gpsd://10.1.2.3:3000" << true << "10.1.2.3"
                                   << "3000";
    // The brackets keep the address's own colons apart from the port's, and are not part of the
    // host handed back.
    QTest::newRow("IPv6") << "gpsd://[::1]:2948" << true << "::1"
                          << "2948";
    QTest::newRow("port 0") << "gpsd://h:0" << false << ""
                            << "";
    // Ports end at 65535, so five digits alone do not make one valid.
    QTest::newRow("port too big") << "gpsd://h:70000" << false << ""
                                  << "";
    QTest::newRow("other scheme") << "http://h" << false << ""
                                  << "";
    QTest::newRow("options smuggled") << "gpsd://h;rm" << false << ""
                                      << "";
}

void TestGpsdSource::addresses()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, host);
    QFETCH(QString, port);
    QString gotHost, gotPort;
    QCOMPARE(parseGpsdAddress(text, gotHost, gotPort), ok);
    // A refused address promises nothing about the two outputs, so they are compared for accepted
    // ones only.
    if (!ok) return;
    QCOMPARE(gotHost, host);
    QCOMPARE(gotPort, port);
}

QTEST_GUILESS_MAIN(TestGpsdSource)
#include "test_gpsdsource.moc"
