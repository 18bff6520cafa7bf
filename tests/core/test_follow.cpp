// Following the bus: the steps a track of fixes makes, the timetable's
// clock, and the route's geo file.
#include "follow/core/Nmea.h"
#include "follow/core/PositionFollower.h"
#include "follow/core/RouteGeo.h"
#include "follow/core/TimetableFollower.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <limits>

using namespace q58::follow;

namespace {

constexpr double kMetresPerDegree = 6371000.0 * M_PI / 180.0;
const GeoPoint kOrigin{43.0, 141.0};

// A point x metres east and y north of the origin.
GeoPoint at(double x, double y)
{
    return {kOrigin.lat + y / kMetresPerDegree,
            kOrigin.lon + x / (kMetresPerDegree * std::cos(kOrigin.lat * M_PI / 180.0))};
}

struct Metres
{
    double x = 0;
    double y = 0;
};

// A road of straight pieces through `corners`; a place on it by the
// distance driven from its start.
struct Road
{
    QVector<Metres> corners;

    Metres along(double s) const
    {
        for (int i = 1; i < corners.size(); ++i) {
            const double dx = corners[i].x - corners[i - 1].x;
            const double dy = corners[i].y - corners[i - 1].y;
            const double len = std::hypot(dx, dy);
            if (s <= len || i == corners.size() - 1) {
                const double f = s / len;
                return {corners[i - 1].x + f * dx, corners[i - 1].y + f * dy};
            }
            s -= len;
        }
        return corners.last();
    }
};

// One fix: where along the road the bus is, how far off it sideways (a
// stop across a wide road) and the fix's own error.
struct TrackPoint
{
    qint64 timeMs = 0;
    double s = 0;
};

// A drive along the road, one fix a second unless a gap drops some.
class Track
{
public:
    void drive(double toS, double speed)
    {
        while (s_ < toS) {
            s_ = std::min(toS, s_ + speed);
            add();
        }
    }
    void reverse(double toS, double speed)
    {
        while (s_ > toS) {
            s_ = std::max(toS, s_ - speed);
            add();
        }
    }
    void wait(int seconds)
    {
        for (int i = 0; i < seconds; ++i)
            add();
    }
    // No fixes while driving (a tunnel).
    void dark(double toS, double speed)
    {
        while (s_ < toS) {
            s_ = std::min(toS, s_ + speed);
            t_ += 1000;
        }
    }
    void everyMs(qint64 ms) { stepMs_ = ms; }

    QVector<TrackPoint> points;

private:
    void add()
    {
        t_ += stepMs_;
        points << TrackPoint{t_, s_};
    }
    double s_ = 0;
    qint64 t_ = 0;
    qint64 stepMs_ = 1000;
};

struct Step
{
    int row = 0;
    double atS = 0; // where along the road the bus was
    bool operator==(const Step&) const = default;
};

char* toString(const Step& s)
{
    return QTest::toString(QStringLiteral("row %1 at %2 m").arg(s.row).arg(s.atS));
}

struct Ride
{
    QVector<Step> steps;
    QVector<int> stepsPerFix; // how many steps each fix made
};

// A stop without a place, among the distances along the road.
constexpr double kNoPlace = std::numeric_limits<double>::quiet_NaN();

// Runs the track through a follower of `stops` (distances along the road),
// the fixes off the road by `sideways` metres and jittered by up to
// `jitter` metres in each direction.
Ride ride(const Road& road, const QVector<double>& stops, const Track& track, double jitter = 0,
          double sideways = 0, FollowParams params = {})
{
    QVector<std::optional<GeoPoint>> places;
    for (double s : stops) {
        const Metres m = road.along(s);
        places << (std::isnan(s) ? std::nullopt : std::optional(at(m.x, m.y)));
    }
    PositionFollower follower(places, params);
    QRandomGenerator random(58);
    Ride out;
    for (const TrackPoint& p : track.points) {
        const Metres m = road.along(p.s);
        const double jx = jitter * (2 * random.generateDouble() - 1);
        const double jy = jitter * (2 * random.generateDouble() - 1);
        const QVector<int> rows = follower.onFix({p.timeMs, at(m.x + jx + sideways, m.y + jy)});
        for (int r : rows)
            out.steps << Step{r, p.s};
        out.stepsPerFix << int(rows.size());
    }
    return out;
}

const Road kStraight{{{0, 0}, {5000, 0}}};

QVector<int> rowsOf(const Ride& r)
{
    QVector<int> rows;
    for (const Step& s : r.steps)
        rows << s.row;
    return rows;
}

} // namespace

Q_DECLARE_METATYPE(Road)
Q_DECLARE_METATYPE(Track)
Q_DECLARE_METATYPE(Step)

class TestFollow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tracks_data();
    void tracks();
    void stepsComeAsTheBusLeaves();
    void rowsWithoutAPlace_data();
    void rowsWithoutAPlace();
    void aTunnelStepsOncePerStopOnTheSameFix();
    void goingBackNeverStepsBack();
    void anchorRestartsFromTheOperatorsRow();
    void phases();
    void timetable();
    void timetableAnchor();
    void timetableOfRowsWithoutTimes();
    void geoFileRoundTrips();
    void geoFileErrors_data();
    void geoFileErrors();
    void nmeaSentences();
};

void TestFollow::tracks_data()
{
    QTest::addColumn<Road>("road");
    QTest::addColumn<QVector<double>>("stops");
    QTest::addColumn<Track>("track");
    QTest::addColumn<double>("jitter");
    QTest::addColumn<double>("sideways");
    QTest::addColumn<QVector<int>>("rows");

    const QVector<double> four{0, 300, 600, 900};
    const QVector<int> toFour{2, 3, 4};
    {
        Track t;
        for (double s : four) {
            t.drive(s, 10);
            t.wait(20);
        }
        t.drive(1200, 10);
        QTest::newRow("clean pass") << kStraight << four << t << 0.0 << 0.0 << toFour;
        QTest::newRow("stop-and-go, ±15 m jitter") << kStraight << four << t << 15.0 << 0.0 << toFour;
    }
    {
        // Standing at the circle's edge, before the stop and after it.
        Track t;
        t.wait(30);
        t.drive(270, 10);
        t.wait(60);
        t.drive(330, 10);
        t.wait(60);
        t.drive(1200, 10);
        QTest::newRow("jitter at the circle's edge") << kStraight << four << t << 15.0 << 0.0 << toFour;
    }
    {
        // 80 m between fixes: none falls inside a 30 m circle.
        Track t;
        t.everyMs(4000);
        t.drive(1300, 80);
        QTest::newRow("passing without stopping, sparse fixes")
            << kStraight << QVector<double>{80, 280, 600, 900} << t << 0.0 << 0.0 << toFour;
        QTest::newRow("passing 25 m off the stop")
            << kStraight << QVector<double>{80, 280, 600, 900} << t << 0.0 << 25.0 << toFour;
    }
    {
        Track t;
        for (double s : {0.0, 300.0, 340.0, 640.0}) {
            t.drive(s, 8);
            t.wait(15);
        }
        t.drive(900, 8);
        QTest::newRow("two stops 40 m apart")
            << kStraight << QVector<double>{0, 300, 340, 640} << t << 10.0 << 0.0 << toFour;
    }
    {
        // Two stops 10 m apart passed at 90 km/h: the second is behind the
        // bus by the time it leaves the first.
        Track t;
        t.drive(900, 25);
        QTest::newRow("two stops 10 m apart, passed fast")
            << kStraight << QVector<double>{0, 303, 313, 600} << t << 0.0 << 0.0 << toFour;
    }
    {
        // A square loop of 400 m sides driven twice round: stop 2 and stop 6
        // are the same place, as are 3 and 7.
        const Road loop{{{0, 0}, {400, 0}, {400, 400}, {0, 400}, {0, 0}, {400, 0}, {400, 400}}};
        Track t;
        const QVector<double> stops{0, 200, 600, 1000, 1400, 1800, 2200};
        for (double s : stops) {
            t.drive(s, 10);
            t.wait(10);
        }
        t.drive(2400, 10);
        QTest::newRow("a loop through the same stops twice")
            << loop << stops << t << 10.0 << 0.0 << QVector<int>{2, 3, 4, 5, 6, 7};
    }
    {
        // Out and back along one road, the way back's stops 15 m across from
        // the way out's.
        const Road outAndBack{{{0, 0}, {1000, 0}, {1000, 15}, {0, 15}}};
        Track t;
        const QVector<double> stops{0, 400, 800, 1215, 1615, 2015};
        for (double s : stops) {
            t.drive(s, 10);
            t.wait(10);
        }
        t.drive(2100, 10);
        QTest::newRow("out and back along its own road")
            << outAndBack << stops << t << 5.0 << 0.0 << QVector<int>{2, 3, 4, 5, 6};
    }
    {
        Track t;
        t.drive(400, 10);
        t.dark(1050, 10); // 65 s without a fix
        t.drive(1200, 10);
        QTest::newRow("a 65 s tunnel past two stops") << kStraight << four << t << 0.0 << 0.0 << toFour;
    }
    {
        // Round a corner in the dark: the straight line between the fixes
        // cuts the corner far from the stop on it.
        const Road corner{{{0, 0}, {600, 0}, {600, 600}}};
        Track t;
        t.drive(350, 10);
        t.dark(850, 10);
        t.drive(1150, 10);
        QTest::newRow("a tunnel round a corner") << corner << QVector<double>{0, 300, 600, 900, 1100} << t
                                                 << 0.0 << 0.0 << QVector<int>{2, 3, 4, 5};
    }
    {
        Track t;
        t.drive(2000, 10);
        QTest::newRow("never past the last row") << kStraight << four << t << 0.0 << 0.0 << toFour;
    }
    {
        // A bus that never comes near the stop named does not step.
        Track t;
        t.drive(2000, 10);
        QTest::newRow("the stops 200 m off the road")
            << kStraight << four << t << 0.0 << 200.0 << QVector<int>{};
    }
}

void TestFollow::tracks()
{
    QFETCH(Road, road);
    QFETCH(QVector<double>, stops);
    QFETCH(Track, track);
    QFETCH(double, jitter);
    QFETCH(double, sideways);
    QFETCH(QVector<int>, rows);
    QCOMPARE(rowsOf(ride(road, stops, track, jitter, sideways)), rows);
}

void TestFollow::stepsComeAsTheBusLeaves()
{
    Track t;
    t.drive(1000, 10);
    const Ride r = ride(kStraight, {5, 305, 605, 905}, t);
    // Leaving counts 50 m past the stop (circle and margin), on the first
    // fix past it.
    QCOMPARE(r.steps, (QVector<Step>{{2, 60}, {3, 360}, {4, 660}}));
}

void TestFollow::rowsWithoutAPlace_data()
{
    QTest::addColumn<QVector<double>>("stops");
    QTest::addColumn<Track>("track");
    QTest::addColumn<QVector<Step>>("steps");
    Track clean;
    clean.drive(1200, 10);
    // The row without a place is passed on reaching the next stop with one
    // (inside its 30 m circle), which is then left as any other.
    QTest::newRow("one between two") << QVector<double>{5, kNoPlace, 605, 905} << clean
                                     << QVector<Step>{{2, 60}, {3, 580}, {4, 660}};
    QTest::newRow("two in a row") << QVector<double>{5, kNoPlace, kNoPlace, 905} << clean
                                  << QVector<Step>{{2, 60}, {3, 880}, {4, 880}};
    QTest::newRow("the first row") << QVector<double>{kNoPlace, 305, 605} << clean
                                   << QVector<Step>{{2, 280}, {3, 360}};
    // Nothing tells where the bus passes them: the operator steps on.
    QTest::newRow("the last rows") << QVector<double>{5, 305, kNoPlace, kNoPlace} << clean
                                   << QVector<Step>{{2, 60}, {3, 360}};
    // Stop 4 is touched while the bus is still at stop 2.
    QTest::newRow("stops 40 m apart round one") << QVector<double>{5, 305, kNoPlace, 345, 645} << clean
                                                << QVector<Step>{{2, 60}, {3, 360}, {4, 360}, {5, 400}};
    Track tunnel;
    tunnel.drive(400, 10);
    tunnel.dark(1050, 10);
    tunnel.drive(1100, 10);
    QTest::newRow("in a tunnel") << QVector<double>{5, 305, kNoPlace, 905, 2005} << tunnel
                                 << QVector<Step>{{2, 60}, {3, 360}, {4, 1060}, {5, 1060}};
}

void TestFollow::rowsWithoutAPlace()
{
    QFETCH(QVector<double>, stops);
    QFETCH(Track, track);
    QFETCH(QVector<Step>, steps);
    QCOMPARE(ride(kStraight, stops, track).steps, steps);

    // At a row without a place there is no way to it, and it is no stop to be at.
    PositionFollower follower({std::nullopt, at(300, 0)});
    follower.onFix({1000, at(0, 0)});
    QVERIFY(!follower.distanceToStopM());
    QCOMPARE(follower.phase(1000), FollowPhase::Approaching);
}

void TestFollow::aTunnelStepsOncePerStopOnTheSameFix()
{
    Track t;
    t.drive(400, 10);
    t.dark(1050, 10);
    t.drive(1100, 10);
    const Ride r = ride(kStraight, {0, 300, 600, 900, 2000}, t);
    QCOMPARE(rowsOf(r), (QVector<int>{2, 3, 4, 5}));
    // The first fix out of the tunnel steps past both stops in it.
    QVERIFY(r.stepsPerFix.contains(2));
    QCOMPARE(r.steps[2].atS, r.steps[3].atS);
}

void TestFollow::goingBackNeverStepsBack()
{
    Track t;
    t.drive(400, 10);  // leaves stop 2
    t.reverse(300, 5); // backs into stop 2's circle
    t.drive(700, 10);  // and on past stop 3
    const Ride r = ride(kStraight, {0, 300, 600, 900}, t);
    QCOMPARE(rowsOf(r), (QVector<int>{2, 3, 4}));

    // A fix older than the last is ignored, wherever it puts the bus.
    PositionFollower follower({at(0, 0), at(300, 0), at(600, 0)});
    QVERIFY(follower.onFix({10'000, at(0, 0)}).isEmpty());
    QVERIFY(follower.onFix({5'000, at(2000, 0)}).isEmpty());
    QCOMPARE(follower.row(), 1);
    QCOMPARE(*follower.distanceToStopM(), 0.0);
}

void TestFollow::anchorRestartsFromTheOperatorsRow()
{
    PositionFollower follower({at(0, 0), at(300, 0), at(600, 0), at(900, 0)});
    follower.onFix({1000, at(0, 0)});
    QCOMPARE(follower.onFix({2000, at(60, 0)}), QVector<int>{2});
    // The operator steps on to row 4 by hand: stops 2 and 3 no longer count.
    follower.anchor(4);
    QCOMPARE(follower.row(), 4);
    int t = 2000;
    for (double x = 70; x <= 1000; x += 10)
        QVERIFY(follower.onFix({t += 1000, at(x, 0)}).isEmpty());
    // Back to row 2 with the bus standing at stop 2: leaving it steps again.
    follower.onFix({t += 1000, at(300, 0)});
    follower.anchor(2);
    QCOMPARE(follower.onFix({t += 1000, at(360, 0)}), QVector<int>{3});
    follower.anchor(99);
    QCOMPARE(follower.row(), 4);
}

void TestFollow::phases()
{
    PositionFollower follower({at(0, 0), at(300, 0), at(600, 0)});
    QCOMPARE(follower.phase(0), FollowPhase::NoFix);
    QVERIFY(!follower.distanceToStopM());
    follower.onFix({1000, at(10, 0)});
    QCOMPARE(follower.phase(1000), FollowPhase::AtStop);
    QCOMPARE(follower.phase(11'000), FollowPhase::AtStop);
    QCOMPARE(follower.phase(11'001), FollowPhase::NoFix);
    follower.onFix({12'000, at(100, 0)});
    QCOMPARE(follower.phase(12'000), FollowPhase::Approaching);
    QVERIFY(std::abs(*follower.distanceToStopM() - 200) < 0.01);
    follower.onFix({13'000, at(400, 0)});
    QCOMPARE(follower.phase(13'000), FollowPhase::LastStop);

    PositionFollower none({});
    QVERIFY(none.onFix({1000, at(0, 0)}).isEmpty());
    QVERIFY(!none.distanceToStopM());
}

void TestFollow::timetable()
{
    // Departures 08:00, 08:03, 08:07:30 and a last row; at 60× a minute of
    // timetable is a second.
    TimetableFollower follower({{28800, 28800}, {28980, 28980}, {29220, 29250}, {29400, 29400}}, 60);
    follower.anchor(1, 5000);
    QCOMPARE(follower.due(5000), QVector<int>{2}); // the first row departs at the reset
    QCOMPARE(*follower.nextStepAtMs(), 5000 + 3000);
    QVERIFY(follower.due(7999).isEmpty());
    QCOMPARE(follower.due(8000), QVector<int>{3});
    QCOMPARE(*follower.nextStepAtMs(), 5000 + 7500);
    // A late tick steps every row it missed, in order, and never past the
    // last.
    QCOMPARE(follower.due(60'000), QVector<int>{4});
    QVERIFY(!follower.nextStepAtMs());
    QVERIFY(follower.due(90'000).isEmpty());

    // Past midnight the times go on beyond 24:00:00.
    TimetableFollower late({{86340, 86340}, {86460, 86460}, {86520, 86520}}, 1);
    late.anchor(1, 0);
    late.due(0);
    QCOMPARE(*late.nextStepAtMs(), 120'000);
}

void TestFollow::timetableAnchor()
{
    TimetableFollower follower({{0, 0}, {100, 130}, {200, 200}, {300, 300}}, 10);
    follower.anchor(1, 0);
    follower.due(0);
    // The operator steps to row 2 by hand at 2 s: the bus has arrived there
    // and stands its 30 s (3 s at 10×) before the step to row 3.
    follower.anchor(2, 2000);
    QCOMPARE(*follower.nextStepAtMs(), 5000);
    QCOMPARE(follower.due(5000), QVector<int>{3});
    QCOMPARE(*follower.nextStepAtMs(), 5000 + 7000);

    TimetableFollower badSpeed({{0, 0}, {60, 60}, {90, 90}}, 0);
    badSpeed.anchor(1, 0);
    badSpeed.due(0);
    QCOMPARE(*badSpeed.nextStepAtMs(), 60'000);
}

void TestFollow::timetableOfRowsWithoutTimes()
{
    RouteGeo geo;
    const auto row = [&](int arrival, int departure) {
        StopPlace s{int(geo.stops.size() + 1), QStringLiteral("s"), 43, 141, arrival, departure};
        s.hasTimes = arrival >= 0;
        geo.stops << s;
    };
    row(100, 100);
    row(-1, -1);
    row(-1, -1);
    row(400, 460);
    row(500, 500);
    // Spread evenly between the departure before and the arrival after.
    const auto rows = timetableOf(geo);
    QVERIFY(std::holds_alternative<QVector<TimetableRow>>(rows));
    const QVector<TimetableRow> want{{100, 100}, {200, 200}, {300, 300}, {400, 460}, {500, 500}};
    QCOMPARE(std::get<QVector<TimetableRow>>(rows).size(), want.size());
    for (int i = 0; i < want.size(); ++i) {
        QCOMPARE(std::get<QVector<TimetableRow>>(rows)[i].arrival, want[i].arrival);
        QCOMPARE(std::get<QVector<TimetableRow>>(rows)[i].departure, want[i].departure);
    }
    // Without the first or the last time there is nothing to spread from.
    for (const int missing : {0, 4}) {
        RouteGeo cut = geo;
        cut.stops[missing].hasTimes = false;
        const auto refused = timetableOf(cut);
        QVERIFY(std::holds_alternative<QString>(refused));
        QCOMPARE(std::get<QString>(refused),
                 QStringLiteral("row %1 of the geo file has no times").arg(missing + 1));
    }
    QVERIFY(std::holds_alternative<QString>(timetableOf(RouteGeo())));
}

void TestFollow::geoFileRoundTrips()
{
    RouteGeo geo;
    geo.stops << StopPlace{1, QStringLiteral("0211_C"), 42.3187654, 140.9871234, 25200, 25200}
              << StopPlace{2, QStringLiteral("a,\"b\" %1"), -33.5, -70.25, 25260, 25290}
              << StopPlace{3, QStringLiteral("終点"), 42.32, 140.99, 90000, 90000};
    const QByteArray bytes = writeRouteGeo(geo);
    QVERIFY(bytes.startsWith("row,stop_id,lat,lon,arrival,departure\n1,0211_C,42.3187654,140.9871234,"
                             "07:00:00,07:00:00\n2,\"a,\"\"b\"\" %1\","));
    QVERIFY(bytes.contains(",25:00:00,25:00:00\n"));
    const auto back = readRouteGeo(bytes);
    QVERIFY(std::holds_alternative<RouteGeo>(back));
    QCOMPARE(std::get<RouteGeo>(back), geo);

    // A row the editor added has neither place nor times: both fields of
    // each are empty.
    RouteGeo added = geo;
    added.stops[1] = StopPlace{2, QString(), 0, 0, 0, 0, false, false};
    const QByteArray addedBytes = writeRouteGeo(added);
    QVERIFY(addedBytes.contains("\n2,,,,,\n"));
    QCOMPARE(std::get<RouteGeo>(readRouteGeo(addedBytes)), added);

    QByteArray windows = "\xEF\xBB\xBF" + bytes;
    windows.replace("\n", "\r\n");
    QCOMPARE(std::get<RouteGeo>(readRouteGeo(windows)), geo);
}

void TestFollow::geoFileErrors_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");

    const QByteArray head = "row,stop_id,lat,lon,arrival,departure\n";
    const QByteArray one = "1,a,43,141,08:00:00,08:00:00\n";
    QTest::newRow("empty") << QByteArray() << 0 << "empty";
    QTest::newRow("other header") << QByteArray("row,stop,lat,lon\n") << 1
                                  << "the header is not \"row,stop_id,lat,lon,arrival,departure\"";
    QTest::newRow("too few fields") << head + "1,a,43,141,08:00:00\n" << 2 << "not 6 fields";
    QTest::newRow("open quote") << head + "1,\"a,43,141,08:00:00,08:00:00\n" << 2 << "not 6 fields";
    QTest::newRow("row gap") << head + one + "3,b,43,141,08:01:00,08:01:00\n" << 3 << "row 2 expected";
    QTest::newRow("row not a number") << head + "x,a,43,141,08:00:00,08:00:00\n" << 2 << "row 1 expected";
    QTest::newRow("latitude out of range") << head + "1,a,91,141,08:00:00,08:00:00\n" << 2 << "no position";
    QTest::newRow("longitude nan") << head + "1,a,43,nan,08:00:00,08:00:00\n" << 2 << "no position";
    QTest::newRow("bad time") << head + "1,a,43,141,8:0:00,08:00:00\n" << 2 << "a time is not HH:MM:SS";
    QTest::newRow("minutes 60") << head + "1,a,43,141,08:60:00,08:60:00\n" << 2 << "a time is not HH:MM:SS";
    QTest::newRow("departs first") << head + "1,a,43,141,08:01:00,08:00:00\n"
                                   << 2 << "departs before it arrives";
    QTest::newRow("time runs back") << head + one + "2,b,43,141,07:59:00,08:00:00\n"
                                    << 3 << "arrives before the row before departs";
    QTest::newRow("half a place") << head + "1,a,43,,08:00:00,08:00:00\n" << 2 << "no position";
    QTest::newRow("half the times") << head + "1,a,43,141,,08:00:00\n" << 2 << "a time is not HH:MM:SS";
    QTest::newRow("time runs back over a row without")
        << head + one + "2,b,,,,\n3,c,43,141,07:59:00,08:00:00\n"
        << 4 << "arrives before the row before departs";
    QTest::newRow("not UTF-8") << head + "1,\x93\x8c,43,141,08:00:00,08:00:00\n" << 0 << "not UTF-8";
    QByteArray many = head;
    for (int r = 1; r <= 302; ++r)
        many += QByteArray::number(r) + ",s,43,141,08:00:00,08:00:00\n";
    QTest::newRow("more rows than a route") << many << 0 << "more than 301 rows";
    QTest::newRow("huge") << QByteArray(300 * 1024, 'x') << 0 << "larger than 262144 bytes";
}

void TestFollow::geoFileErrors()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QString, message);
    const auto result = readRouteGeo(bytes);
    QVERIFY(std::holds_alternative<RouteGeoError>(result));
    QCOMPARE(std::get<RouteGeoError>(result).line, line);
    QCOMPARE(std::get<RouteGeoError>(result).message, message);
}

void TestFollow::nmeaSentences()
{
    // The textbook sentence's own checksum.
    QCOMPARE(nmeaChecksum("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), QByteArray("47"));
    const QByteArray fix = nmeaFix(25 * 3600 + 61, {-33.8688, 151.2093});
    const QList<QByteArray> lines = fix.split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].startsWith("$GPRMC,010101.00,A,3352.1280,S,15112.5580,E,"));
    QVERIFY(lines[1].startsWith("$GPGGA,010101.00,3352.1280,S,15112.5580,E,1,"));
    for (const QByteArray& line : {lines[0], lines[1]}) {
        const QByteArray body = line.mid(1, line.indexOf('*') - 1);
        QCOMPARE(line.mid(line.indexOf('*') + 1, 2), nmeaChecksum(body));
        QVERIFY(line.endsWith('\r'));
    }
    // A drive through three stops with a dark stretch between the second
    // and the third: a fix a second, none in the dark.
    DriveOptions drive;
    drive.speedMps = 20;
    drive.dwellSeconds = 3;
    drive.darkFromStop = 2;
    drive.darkToStop = 3;
    const QByteArray log = nmeaDrive({at(0, 0), at(100, 0), at(300, 0)}, drive);
    QCOMPARE(log.count("$GPRMC"), 3 + 5 + 3 + 0 + 3);
    QVERIFY(log.startsWith("$GPRMC,080001.00,"));
    QVERIFY(log.contains("$GPRMC,080011.00,") && !log.contains("$GPRMC,080012.00,"));
    QVERIFY(log.contains("$GPRMC,080022.00,"));
    // Minutes that round up to 60 carry into the degree.
    QVERIFY(nmeaFix(0, {42.99999999, -0.5}).contains(",4300.0000,N,00030.0000,W,"));
}

QTEST_GUILESS_MAIN(TestFollow)
#include "test_follow.moc"
