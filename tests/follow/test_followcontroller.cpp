// Following drives the trip: steps asked one at a time and never lost while
// the trip is busy, the operator's own steps re-anchoring it, the status it
// shows, and the timetable's clock.
#include "FakeTrip.h"
#include "follow/FollowController.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace q58::follow;

namespace {

struct Rig
{
    FakeTrip trip;
    FollowController follow{trip};
    qint64 now = 0;
    Rig()
    {
        follow.setClock([this] { return now; });
    }
    // Drives along the road from `from` to `to` metres, a fix a second.
    void drive(double from, double to, double speed = 10)
    {
        for (double x = from; x <= to; x += speed) {
            now += 1000;
            follow.onFix(east(x).lat, east(x).lon);
        }
    }
};

} // namespace

class TestFollowController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void stepsByPosition();
    void stepsWaitTheirTurn();
    void operatorReanchors();
    void unavailableRoutes_data();
    void unavailableRoutes();
    void noFixAfterTenSeconds();
    void timetableSteps();
};

void TestFollowController::stepsByPosition()
{
    Rig rig;
    rig.follow.setMode(FollowMode::Gpsd);
    rig.follow.setRoute(fourStops());
    QCOMPARE(rig.follow.status().state, QStringLiteral("no_fix"));
    rig.drive(0, 0);
    QCOMPARE(rig.follow.status().state, QStringLiteral("at_stop"));
    rig.drive(10, 150);
    QCOMPARE(rig.trip.stepsAt, QVector<int>{2});
    const FollowStatus s = rig.follow.status();
    QCOMPARE(s.state, QStringLiteral("approaching"));
    QCOMPARE(*s.nextStopDistanceM, 150.0);
    QCOMPARE(s.fixAgeMs, 0);
    rig.drive(160, 1200);
    QCOMPARE(rig.trip.stepsAt, (QVector<int>{2, 3, 4}));
    QCOMPARE(rig.follow.status().state, QStringLiteral("last_stop"));
}

void TestFollowController::stepsWaitTheirTurn()
{
    Rig rig;
    rig.follow.setMode(FollowMode::Gpsd);
    rig.follow.setRoute(fourStops());
    rig.drive(0, 100);
    QCOMPARE(rig.trip.row(), 2);
    // A command runs while the bus passes two stops: both steps wait.
    rig.trip.busy = true;
    rig.drive(110, 750);
    QCOMPARE(rig.trip.asked, 3);
    QCOMPARE(rig.trip.row(), 2);
    rig.trip.free();
    QCOMPARE(rig.trip.stepsAt, (QVector<int>{2, 3, 4}));
    // Its own steps arriving late do not count as the operator's.
    rig.drive(760, 900);
    QCOMPARE(rig.trip.asked, 3);
}

void TestFollowController::operatorReanchors()
{
    Rig rig;
    rig.follow.setMode(FollowMode::Gpsd);
    rig.follow.setRoute(fourStops());
    rig.drive(0, 0);
    // The operator steps to row 3 by hand while the bus stands at stop 1.
    rig.trip.moveTo(3);
    rig.drive(10, 500);
    QCOMPARE(rig.trip.asked, 0);
    rig.drive(510, 700);
    QCOMPARE(rig.trip.asked, 1);
    QCOMPARE(rig.trip.row(), 4);
}

void TestFollowController::unavailableRoutes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("timetable"); // by the timetable, else by position
    QTest::addColumn<QString>("reason");
    QTest::newRow("malformed") << QByteArray(
                                      "row,stop_id,lat,lon,arrival,departure\n1,a,x,141,08:00:00,08:00:00\n")
                               << false << "geo file line 2: no position";
    QTest::newRow("rows not matching")
        << QByteArray("row,stop_id,lat,lon,arrival,departure\n1,a,43,141,08:00:00,08:00:00\n") << false
        << "the geo file has 1 rows, the route 4";
    QTest::newRow("empty") << QByteArray() << false << "geo file: empty";
    // An added last row: its time is not known, and no row after it tells one.
    QTest::newRow("timetable without the last time")
        << QByteArray("row,stop_id,lat,lon,arrival,departure\n1,a,43,141,08:00:00,08:00:00\n"
                      "2,b,43,141,08:01:00,08:01:00\n3,c,43,141,08:02:00,08:02:00\n4,,,,,\n")
        << true << "row 4 of the geo file has no times";
}

void TestFollowController::unavailableRoutes()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, timetable);
    QFETCH(QString, reason);
    Rig rig;
    QCOMPARE(rig.follow.status().state, QStringLiteral("off"));
    rig.follow.setMode(timetable ? FollowMode::Timetable : FollowMode::Gpsd);
    QCOMPARE(rig.follow.status().reason, QStringLiteral("no route reset yet"));
    rig.follow.setRoute(readRouteGeo(file));
    QCOMPARE(rig.follow.status().state, QStringLiteral("unavailable"));
    QCOMPARE(rig.follow.status().reason, reason);
    rig.drive(0, 1000);
    QTest::qWait(10); // a timetable's first step would come at once
    QCOMPARE(rig.trip.asked, 0);
    rig.follow.setRouteUnavailable(QStringLiteral("12geo.csv: missing"));
    QCOMPARE(rig.follow.status().reason, QStringLiteral("12geo.csv: missing"));
}

void TestFollowController::noFixAfterTenSeconds()
{
    Rig rig;
    rig.follow.setMode(FollowMode::Gpsd);
    rig.follow.setRoute(fourStops());
    QSignalSpy changed(&rig.follow, &FollowController::statusChanged);
    rig.drive(0, 50);
    rig.now += 10'001;
    const FollowStatus s = rig.follow.status();
    QCOMPARE(s.state, QStringLiteral("no_fix"));
    QCOMPARE(s.fixAgeMs, 10'001);
    QVERIFY(!s.nextStopDistanceM);
    rig.follow.onSourceState(false, QStringLiteral("connection refused"));
    QCOMPARE(rig.follow.status().reason, QStringLiteral("connection refused"));
    QVERIFY(!changed.isEmpty());
    // Following resumes on the next good fix.
    rig.drive(60, 60);
    QCOMPARE(rig.follow.status().state, QStringLiteral("approaching"));
    QCOMPARE(rig.trip.stepsAt, QVector<int>{2});
}

void TestFollowController::timetableSteps()
{
    // Real time at 240×: rows depart 0, 0.75 s (after a 0.25 s stand), 1.0 s.
    FakeTrip trip;
    FollowController follow(trip);
    QElapsedTimer clock;
    clock.start();
    QVector<qint64> at;
    connect(&trip, &FakeTrip::rowChanged, this, [&] { at << clock.elapsed(); });
    follow.setRoute(fourStops());
    follow.setMode(FollowMode::Timetable, 240);
    QCOMPARE(follow.status().state, QStringLiteral("running"));
    QTRY_COMPARE_WITH_TIMEOUT(trip.stepsAt.size(), 3, 10'000);
    QCOMPARE(trip.stepsAt, (QVector<int>{2, 3, 4}));
    const QVector<qint64> due{0, 750, 1000};
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(at[i] >= due[i] - 1 && at[i] < due[i] + 500,
                 qPrintable(QStringLiteral("step %1 at %2 ms, due at %3").arg(i).arg(at[i]).arg(due[i])));
    }
    QCOMPARE(follow.status().state, QStringLiteral("last_stop"));
}

QTEST_GUILESS_MAIN(TestFollowController)
#include "test_followcontroller.moc"
