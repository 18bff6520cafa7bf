// A trip's stop positions and times for following: times left out between
// timepoints spread evenly, and the reasons a trip has no geo file.
#include "gtfs/core/GtfsGeo.h"

#include <QTest>

using namespace q58;
using namespace q58::gtfs;

namespace {

// Runs routeGeoOf on small made-up trips and checks both alternatives of the variant it returns.
// Each data row lists calls, tripOf turns them into a Trip, and the result is either a
// follow::RouteGeo, compared stop by stop in times(), or a QString, compared word for word in
// refusals(). The two data functions fill the table that the test of the same name fetches.
struct Call
{
    bool placed = true;
    // -1 means no time is given, so an empty {} in a data row is a stop with a position but
    // without times.
    int arrival = -1;
    int departure = -1;
};

Trip tripOf(const QVector<Call>& calls)
{
    Trip trip;
    for (int i = 0; i < calls.size(); ++i) {
        TripStop s;
        s.id = "S" + QByteArray::number(i + 1);
        // An unplaced call leaves lat and lon as TripStop sets them up, which is what the "no
        // position" row relies on.
        if (calls[i].placed) {
            // The latitude grows with the index, so the third stop lies at 43.002 and a swapped or
            // dropped stop shows up in times().
            s.lat = 43.0 + i * 0.001;
            s.lon = 141.0;
        }
        s.arrival = calls[i].arrival;
        s.departure = calls[i].departure;
        trip.stops.push_back(s);
    }
    return trip;
}

using Times = QVector<QPair<int, int>>;

} // namespace

class TestGtfsGeo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void times_data();
    void times();
    void refusals_data();
    void refusals();
};

void TestGtfsGeo::times_data()
{
    QTest::addColumn<QVector<Call>>("calls");
    QTest::addColumn<Times>("times");
    QTest::newRow("every time given") << QVector<Call>{{true, 100, 100}, {true, 200, 230}, {true, 300, 300}}
                                      << Times{{100, 100}, {200, 230}, {300, 300}};
    // From the departure at 130 to the arrival at 430 are 300 in three legs, so the stops between
    // get 230 and 330, each as both arrival and departure.
    QTest::newRow("two left out, spread evenly") << QVector<Call>{{true, 100, 130}, {}, {}, {true, 430, 430}}
                                                 << Times{{100, 130}, {230, 230}, {330, 330}, {430, 430}};
    QTest::newRow("one of the two times")
        << QVector<Call>{{true, -1, 100}, {true, 200, -1}} << Times{{100, 100}, {200, 200}};
    QTest::newRow("past midnight") << QVector<Call>{{true, 86340, 86340}, {true, 86460, 86460}}
                                   << Times{{86340, 86340}, {86460, 86460}};
}

void TestGtfsGeo::times()
{
    QFETCH(QVector<Call>, calls);
    QFETCH(Times, times);
    const auto geo = routeGeoOf(tripOf(calls));
    if (const auto* why = std::get_if<QString>(&geo)) QFAIL(qPrintable(*why));
    const auto& stops = std::get<follow::RouteGeo>(geo).stops;
    QCOMPARE(stops.size(), times.size());
    for (int i = 0; i < stops.size(); ++i) {
        QCOMPARE(stops[i].row, i + 1);
        QCOMPARE(stops[i].stopId, QStringLiteral("S%1").arg(i + 1));
        QCOMPARE((QPair<int, int>{stops[i].arrival, stops[i].departure}), times[i]);
        QCOMPARE(stops[i].lat, 43.0 + i * 0.001);
    }
}

void TestGtfsGeo::refusals_data()
{
    QTest::addColumn<QVector<Call>>("calls");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no stops") << QVector<Call>{} << "the trip has no stops";
    // Stop 2 has valid times, so only its missing position can be the reason.
    QTest::newRow("no position") << QVector<Call>{{true, 1, 1}, {false, 2, 2}}
                                 << "stop 2 (\"S2\") has no position";
    QTest::newRow("first without time") << QVector<Call>{{}, {true, 2, 2}} << "stop 1 (\"S1\") has no time";
    QTest::newRow("last without time") << QVector<Call>{{true, 1, 1}, {}} << "stop 2 (\"S2\") has no time";
    QTest::newRow("departs first") << QVector<Call>{{true, 5, 4}, {true, 9, 9}}
                                   << "stop 1 (\"S1\") departs before it arrives";
    // Stop 1 is left at 5 and stop 2 reached at 4; each stop is sound by itself, so only the
    // comparison between neighbours finds it.
    QTest::newRow("time runs back") << QVector<Call>{{true, 5, 5}, {true, 4, 4}}
                                    << "stop 2 (\"S2\") is reached before the stop before is left";
}

void TestGtfsGeo::refusals()
{
    QFETCH(QVector<Call>, calls);
    QFETCH(QString, reason);
    const auto geo = routeGeoOf(tripOf(calls));
    QVERIFY(std::holds_alternative<QString>(geo));
    QCOMPARE(std::get<QString>(geo), reason);
}

QTEST_GUILESS_MAIN(TestGtfsGeo)
#include "test_gtfsgeo.moc"
