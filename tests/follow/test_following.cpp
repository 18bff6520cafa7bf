// Following switched at run time: each switch stops what ran (the source
// deleted, no timetable step after it) and starts the asked mode on the
// trip's current row with the route read again, telling one status.
#include "FakeSource.h"
#include "FakeTrip.h"
#include "follow/Following.h"

#include <QSignalSpy>
#include <QTest>

using namespace q58::follow;

namespace {

FollowLaunch asked(const QString& how, double speed = 1)
{
    return std::get<FollowLaunch>(followRequest(how, speed));
}

struct Rig
{
    FakeTrip trip;
    std::optional<Following::RouteRead> route = Following::RouteRead(fourStops());
    int reads = 0;
    Following following{trip, [this] {
                            ++reads;
                            return route;
                        }};
    FakeSources sources;
    Rig() { makeFakeSources(following, sources); }
    int live() const
    {
        return int(std::count_if(sources.begin(), sources.end(), [](const auto& s) { return !s.isNull(); }));
    }
};

} // namespace

class TestFollowing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void switches_data();
    void switches();
    void oneStatusPerSwitch();
    void startsOnTheCurrentRow();
    void offStopsTheTimetable();
    void routes_data();
    void routes();
    void radius_data();
    void radius();
    void preferred();
};

void TestFollowing::switches_data()
{
    QTest::addColumn<QStringList>("modes");
    QTest::addColumn<int>("made");
    QTest::addColumn<QString>("liveAddress"); // host:port of the one live source
    QTest::addColumn<QString>("state");

    QTest::newRow("off to gpsd") << QStringList{"gpsd"} << 1 << "127.0.0.1:2947"
                                 << "no_fix";
    QTest::newRow("gpsd to timetable") << QStringList{"gpsd", "timetable"} << 1 << ""
                                       << "running";
    QTest::newRow("gpsd to another gpsd")
        << QStringList{"gpsd", "gpsd://10.0.0.1:3000"} << 2 << "10.0.0.1:3000"
        << "no_fix";
    QTest::newRow("gpsd again") << QStringList{"gpsd", "gpsd"} << 2 << "127.0.0.1:2947"
                                << "no_fix";
    QTest::newRow("gpsd to off") << QStringList{"gpsd", "off"} << 1 << ""
                                 << "off";
    QTest::newRow("timetable to off") << QStringList{"timetable", "off"} << 0 << ""
                                      << "off";
    QTest::newRow("off to off") << QStringList{"off"} << 0 << ""
                                << "off";
}

void TestFollowing::switches()
{
    QFETCH(QStringList, modes);
    QFETCH(int, made);
    QFETCH(QString, liveAddress);
    QFETCH(QString, state);
    Rig rig;
    for (const QString& mode : modes)
        rig.following.switchTo(asked(mode));
    QCOMPARE(rig.sources.size(), made);
    QCOMPARE(rig.live(), liveAddress.isEmpty() ? 0 : 1);
    if (!liveAddress.isEmpty()) {
        const FakeSource& live = *rig.sources.last();
        QVERIFY(live.started);
        QCOMPARE(live.host + u':' + live.port, liveAddress);
    }
    QCOMPARE(rig.following.status().state, state);
    QCOMPARE(rig.following.current().mode, asked(modes.last()).mode);
}

// A switch between two modes tells the new one only, never an "off" or an
// "unavailable" on the way.
void TestFollowing::oneStatusPerSwitch()
{
    Rig rig;
    rig.trip.moveTo(2);
    QSignalSpy told(&rig.following, &Following::statusChanged);
    QSignalSpy switched(&rig.following, &Following::switched);
    rig.following.switchTo(asked(QStringLiteral("gpsd")));
    rig.following.switchTo(asked(QStringLiteral("timetable"), 10));
    rig.following.stop();
    QCOMPARE(told.size(), 3);
    QCOMPARE(told[0][0].value<FollowStatus>().mode, FollowMode::Gpsd);
    QCOMPARE(told[1][0].value<FollowStatus>().state, QStringLiteral("running"));
    QCOMPARE(told[2][0].value<FollowStatus>().mode, FollowMode::Off);
    QCOMPARE(switched.size(), 3);
    QCOMPARE(switched[1][0].value<FollowLaunch>().speed, 10.0);
}

// Switched on at row 2 with the bus standing at stop 1, gpsd steps from row
// 2 on: leaving stop 1 asks nothing, leaving stop 2 steps to row 3.
void TestFollowing::startsOnTheCurrentRow()
{
    Rig rig;
    rig.following.switchTo(asked(QStringLiteral("gpsd")));
    rig.trip.moveTo(2);
    rig.following.switchTo(asked(QStringLiteral("gpsd://10.0.0.1:3000")));
    FakeSource& source = *rig.sources.last();
    int t = 0;
    for (double x = 0; x <= 450; x += 10)
        source.fixAt(t++, x);
    QCOMPARE(rig.trip.stepsAt, (QVector<int>{2, 3}));
    QCOMPARE(rig.trip.asked, 1);
}

void TestFollowing::offStopsTheTimetable()
{
    Rig rig;
    // Row 2 dwells a minute: 60 ms at this pace.
    rig.trip.moveTo(2);
    rig.following.switchTo(asked(QStringLiteral("timetable"), 1000));
    QTRY_COMPARE(rig.trip.stepsAt, (QVector<int>{2, 3, 4}));
    rig.trip.moveTo(2);
    rig.following.switchTo(asked(QStringLiteral("timetable"), 200));
    rig.following.stop();
    QTest::qWait(900); // row 3 would have stepped after 300 ms
    QCOMPARE(rig.trip.stepsAt, (QVector<int>{2, 3, 4, 2}));
}

void TestFollowing::routes_data()
{
    QTest::addColumn<bool>("reset");
    QTest::addColumn<QString>("reason"); // empty: the four stops
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("shownReason");
    QTest::newRow("before a reset") << false << ""
                                    << "unavailable"
                                    << "no route reset yet";
    QTest::newRow("no geo file") << true << "12geo.csv: not found"
                                 << "unavailable"
                                 << "12geo.csv: not found";
    QTest::newRow("a geo file") << true << ""
                                << "running"
                                << "";
}

// The route is read at each switch on and each reset while on, and what it
// says stands in the status; off reads nothing.
void TestFollowing::routes()
{
    QFETCH(bool, reset);
    QFETCH(QString, reason);
    QFETCH(QString, state);
    QFETCH(QString, shownReason);
    Rig rig;
    rig.route = !reset             ? std::nullopt
                : reason.isEmpty() ? std::optional<Following::RouteRead>(fourStops())
                                   : std::optional<Following::RouteRead>(reason);
    rig.following.routeReset();
    QCOMPARE(rig.reads, 0);
    rig.following.switchTo(asked(QStringLiteral("timetable"), 0.001));
    QCOMPARE(rig.reads, 1);
    QCOMPARE(rig.following.status().state, state);
    QCOMPARE(rig.following.status().reason, shownReason);
    rig.route = Following::RouteRead(QStringLiteral("10geo.csv: line 3: no position"));
    rig.following.routeReset();
    QCOMPARE(rig.reads, 2);
    QCOMPARE(rig.following.status().reason, QStringLiteral("10geo.csv: line 3: no position"));
    rig.following.stop();
    rig.following.routeReset();
    QCOMPARE(rig.reads, 2);
    QCOMPARE(rig.following.status().reason, QString());
}

void TestFollowing::radius_data()
{
    QTest::addColumn<double>("radius");
    QTest::addColumn<int>("stepsAfterMetres"); // leaving stop 1: the circle and 20 m
    QTest::newRow("default") << 0.0 << 50;
    QTest::newRow("80 m") << 80.0 << 100;
}

// The radius set is the one the next switch takes, whatever the launch says.
void TestFollowing::radius()
{
    QFETCH(double, radius);
    QFETCH(int, stepsAfterMetres);
    Rig rig;
    if (radius > 0) rig.following.setRadius(radius);
    FollowLaunch launch = asked(QStringLiteral("gpsd"));
    launch.radiusM = 5;
    rig.following.switchTo(launch);
    int steppedAt = -1;
    for (int x = 0; x <= 200 && steppedAt < 0; x += 10) {
        rig.sources.last()->fixAt(x / 10, x);
        if (rig.trip.asked > 0) steppedAt = x;
    }
    QCOMPARE(steppedAt, stepsAfterMetres);
}

void TestFollowing::preferred()
{
    Rig rig;
    rig.following.start();
    QCOMPARE(followRequestText(rig.following.current()), QStringLiteral("gpsd://127.0.0.1:2947"));
    rig.following.setPreferred(asked(QStringLiteral("off")));
    rig.following.setPreferred(asked(QStringLiteral("timetable"), 30));
    rig.following.stop();
    rig.following.start();
    QCOMPARE(rig.following.current().mode, FollowMode::Timetable);
    QCOMPARE(rig.following.current().speed, 30.0);
}

QTEST_GUILESS_MAIN(TestFollowing)
#include "test_following.moc"
