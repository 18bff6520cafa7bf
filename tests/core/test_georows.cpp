// The route editor keeps the route's geo file in step with its rows: the
// same moves, additions and deletions made to its lines, a stale file when
// the stops are replaced, and what a save does with it.
#include "RouteRows.h"
#include "editor/core/GeoRows.h"

#include <QTest>

using namespace q58;
using namespace q58::editor;
using q58::test::fourStops;
using q58::test::stop;

// QFETCH and addColumn need these types known to Qt's metatype system. The macro has to stand
// outside any namespace, hence the full names.
Q_DECLARE_METATYPE(std::vector<q58::editor::Edit>)
Q_DECLARE_METATYPE(q58::editor::GeoRows::State)

namespace {

// Stops A..D at S-A..S-D, four minutes apart from 08:00.
QByteArray fourStopsGeo()
{
    return "row,stop_id,lat,lon,arrival,departure\n"
           "1,S-A,43.0000000,141.0000000,08:00:00,08:00:00\n"
           "2,S-B,43.0010000,141.0000000,08:04:00,08:04:00\n"
           "3,S-C,43.0020000,141.0000000,08:08:00,08:08:30\n"
           "4,S-D,43.0030000,141.0000000,08:12:00,08:12:00\n";
}

// The starting point of the edit tests: the file goes through the reader first and is then matched
// with the rows, one line per stop.
GeoRows opened()
{
    return geoRowsOf(QStringLiteral("12geo.csv"), follow::readRouteGeo(fourStopsGeo()), fourStops());
}

// Each line as "ID@ HH:MM": "@" for a place, the arrival for times; a line
// with neither (a row added) is "".
QStringList linesOf(const GeoRows& geo)
{
    // left(5) cuts HH:MM:SS to HH:MM. Departures do not appear in the result, so a change to them
    // alone would go unnoticed here.
    QStringList out;
    for (const follow::StopPlace& p : geo.places)
        out << p.stopId + (p.hasPlace ? QStringLiteral("@") : QString()) +
                   (p.hasTimes ? u' ' + follow::timetableTimeText(p.arrival).left(5) : QString());
    return out;
}

} // namespace

// The tests hold two things side by side, the route's rows and the GeoRows made from its file, and
// pass each edit to both. The rest check what the user is told about the file, what a save does
// with it and how it is named.
class TestGeoRows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void editsKeepTheLinesInStep_data()
    {
        QTest::addColumn<std::vector<Edit>>("edits");
        QTest::addColumn<GeoRows::State>("state");
        QTest::addColumn<QStringList>("lines");
        using S = GeoRows::State;
        const QStringList all{"S-A@ 08:00", "S-B@ 08:04", "S-C@ 08:08", "S-D@ 08:12"};
        QTest::newRow("names, tickets and fares change no line")
            << std::vector<Edit>{SetName{1, QStringLiteral("本町")}, SetTicket{2, 9}, SetCells{{{3, 1, 500}}}}
            << S::InStep << all;
        // B now comes after C: its 08:04 would run back after C's 08:08:30.
        QTest::newRow("a row moved down carries its place, not times out of order")
            << std::vector<Edit>{MoveRow{1, 2}} << S::InStep
            << QStringList{"S-A@ 08:00", "S-C@ 08:08", "S-B@", "S-D@ 08:12"};
        // At the end A's 08:00 would come after D's 08:12, so A loses its times and keeps its
        // place.
        QTest::newRow("the first row moved last")
            << std::vector<Edit>{MoveRow{0, 3}} << S::InStep
            << QStringList{"S-B@ 08:04", "S-C@ 08:08", "S-D@ 08:12", "S-A@"};
        // The first move puts D's 08:12 before C's 08:08, which costs D its times. Moving it back
        // does not restore them, so only the place is left.
        QTest::newRow("a row moved back and forth keeps its times")
            << std::vector<Edit>{MoveRow{3, 2}, MoveRow{2, 3}} << S::InStep
            << QStringList{"S-A@ 08:00", "S-B@ 08:04", "S-C@ 08:08", "S-D@"};
        // Indexes count the rows as the edits before left them: after X goes in at 2 there are
        // five rows, so 5 is the end.
        QTest::newRow("an added row knows neither place nor times")
            << std::vector<Edit>{InsertRows{2, {stop("X", 3)}}, InsertRows{5, {stop("Y", 5)}}} << S::InStep
            << QStringList{"S-A@ 08:00", "S-B@ 08:04", "", "S-C@ 08:08", "S-D@ 08:12", ""};
        QTest::newRow("an added row moved") << std::vector<Edit>{InsertRows{0, {stop("X", 1)}}, MoveRow{0, 4}}
                                            << S::InStep << (all + QStringList{""});
        // The pair is the first row and how many: from index 1, two rows, which are B and C.
        QTest::newRow("rows deleted")
            << std::vector<Edit>{RemoveRows{1, 2}} << S::InStep << QStringList{"S-A@ 08:00", "S-D@ 08:12"};
        // Only one cell of the last row differs, so the replacement counts as the same stops and
        // the lines stay.
        Rows cheaper = fourStops();
        cheaper[3].cells[0] = 90;
        QTest::newRow("the same stops read back from a CSV")
            << std::vector<Edit>{ReplaceRows{cheaper}} << S::InStep << all;
        // Once stale, the lines are gone and stay gone: the insertion that follows adds none.
        QTest::newRow("other stops in their place")
            << std::vector<Edit>{ReplaceRows{{stop("X", 1), stop("Y", 2)}}, InsertRows{0, {stop("Z", 1)}}}
            << S::Stale << QStringList{};
    }
    void editsKeepTheLinesInStep()
    {
        QFETCH(std::vector<Edit>, edits);
        QFETCH(GeoRows::State, state);
        QFETCH(QStringList, lines);
        GeoRows geo = opened();
        Rows rows = fourStops();
        for (const Edit& e : edits) {
            QVERIFY(!refusal(rows, e));
            // keepInStep() is given the rows as they stand before the edit, so it has to run ahead
            // of applyEdit(). Swapped, its indexes would be read against rows already changed.
            keepInStep(geo, rows, e);
            applyEdit(rows, e);
        }
        QCOMPARE(geo.state, state);
        QCOMPARE(linesOf(geo), lines);
        // A stale file has no lines left, so there is nothing to write and read back.
        if (state != GeoRows::State::InStep) return;
        // Written with its rows numbered anew, it reads back as the emulator
        // reads it, one line per row.
        QCOMPARE(geo.places.size(), rows.size());
        // The reader refuses a gap in the row numbers and an arrival earlier than the departure
        // before it. Reading back therefore proves both the new numbering and that moved lines
        // gave up times out of order.
        const auto back = follow::readRouteGeo(geoFileBytes(geo));
        QVERIFY(std::holds_alternative<follow::RouteGeo>(back));
        const auto& stops = std::get<follow::RouteGeo>(back).stops;
        QCOMPARE(size_t(stops.size()), rows.size());
        for (int i = 0; i < stops.size(); ++i) {
            QCOMPARE(stops[i].row, i + 1);
            QCOMPARE(stops[i].stopId, geo.places[size_t(i)].stopId);
            QCOMPARE(stops[i].hasPlace, geo.places[size_t(i)].hasPlace);
        }
    }

    void filesThatCannotBeKeptInStep_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        QTest::newRow("malformed") << QByteArray("row,stop_id,lat,lon,arrival,departure\n1,S-A,x,1,,\n")
                                   << QStringLiteral("2 行目: no position");
        // The three lines left are well formed in themselves. The fault shows only against the
        // four stops of the route.
        QTest::newRow("one row short") << fourStopsGeo().left(fourStopsGeo().lastIndexOf("4,S-D"))
                                       << QStringLiteral("3 行あり、運賃データの 4 停留所と合いません");
    }
    void filesThatCannotBeKeptInStep()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        GeoRows geo = geoRowsOf(QStringLiteral("12geo.csv"), follow::readRouteGeo(bytes), fourStops());
        QCOMPARE(geo.state, GeoRows::State::Unreadable);
        QCOMPARE(geo.problem, problem);
        // Deleting one of the four rows would make the count match the short file's three lines.
        // The file must stay unreadable all the same.
        keepInStep(geo, fourStops(), RemoveRows{0, 1});
        QCOMPARE(geo.state, GeoRows::State::Unreadable);
        // One finding speaks for the whole file, with none for each row lacking a place.
        const auto found = geoFindings(geo, fourStops());
        QCOMPARE(found.size(), size_t(1));
        QCOMPARE(found[0].kind, Finding::Kind::GeoFile);
        QCOMPARE(found[0].text,
                 QStringLiteral("12geo.csv を使えません (%1)。保存しても変えません").arg(problem));
    }

    void findingsNameTheRowsFollowingCannotSee()
    {
        GeoRows geo = opened();
        Rows rows = fourStops();
        // The insertion at 1 pushes the later rows down, so index 3 in the second edit is C, not
        // D.
        for (const Edit& e :
             {Edit(InsertRows{1, {stop("新", 2)}}), Edit(SetName{3, QStringLiteral("C 駅前")})}) {
            keepInStep(geo, rows, e);
            applyEdit(rows, e);
        }
        const auto found = geoFindings(geo, rows);
        QCOMPARE(found.size(), size_t(2));
        QCOMPARE(found[0].kind, Finding::Kind::NoPlace);
        // The finding's row counts from 0, while its text counts from 1 ("2 番目").
        QCOMPARE(found[0].row, 1);
        QCOMPARE(found[0].text,
                 QStringLiteral(
                     "2 番目 新: 12geo.csv に位置がありません (位置連動では次の位置のある停留所で送ります)"));
        QCOMPARE(found[1].kind, Finding::Kind::GeoRenamed);
        QCOMPARE(
            found[1].text,
            QStringLiteral("4 番目 C 駅前: 名前が変わりましたが、12geo.csv の位置は停留所 S-C のままです"));

        keepInStep(geo, rows, ReplaceRows{{stop("X", 1)}});
        QCOMPARE(geoFindings(geo, rows)[0].text,
                 QStringLiteral("12geo.csv は古くなりました (停留所が別の停留所に置き換えられました)。"
                                "保存すると 12geo.stale.csv に移し、位置連動はできなくなります"));
    }

    void whatASaveDoes_data()
    {
        QTest::addColumn<GeoRows::State>("state");
        QTest::addColumn<bool>("samePath");
        QTest::addColumn<bool>("geoThere");
        QTest::addColumn<GeoSave>("save");
        using S = GeoRows::State;
        QTest::newRow("in step") << S::InStep << true << true << GeoSave::Write;
        QTest::newRow("in step, saved as another route") << S::InStep << false << false << GeoSave::Write;
        QTest::newRow("stale") << S::Stale << true << true << GeoSave::MoveAside;
        QTest::newRow("stale, nothing there") << S::Stale << true << false << GeoSave::Leave;
        // A file that could not be read is left as it is, as the finding promises the user.
        QTest::newRow("unreadable") << S::Unreadable << true << true << GeoSave::Leave;
        // The route saved over is another: its geo file is no longer its own.
        QTest::newRow("unreadable, saved over another route")
            << S::Unreadable << false << true << GeoSave::MoveAside;
        // The route has no geo file of its own, but the one beside the target belongs to the route
        // being overwritten. The name comes from the route file's name, so left there it would
        // pass for this route's.
        QTest::newRow("none, saved over another route") << S::None << false << true << GeoSave::MoveAside;
        QTest::newRow("none") << S::None << true << false << GeoSave::Leave;
    }
    void whatASaveDoes()
    {
        QFETCH(GeoRows::State, state);
        QFETCH(bool, samePath);
        QFETCH(bool, geoThere);
        QFETCH(GeoSave, save);
        GeoRows geo;
        // Only the state is set, with no places and no files on disk: the decision rests on the
        // state and the two flags.
        geo.state = state;
        QCOMPARE(geoSaveOf(geo, samePath, geoThere), save);
    }

    void namesBesideTheRouteFile()
    {
        // Leading zeros of a number are dropped, so 00012 gives 12, yet a lone 0 stays. A name
        // that is not a number is kept whole.
        QCOMPARE(geoFileName(QStringLiteral("/r/00012.hy3")), QStringLiteral("12geo.csv"));
        QCOMPARE(geoFileName(QStringLiteral("/r/0.hy3")), QStringLiteral("0geo.csv"));
        QCOMPARE(geoFileName(QStringLiteral("/r/test.hy3")), QStringLiteral("testgeo.csv"));
        QCOMPARE(staleGeoPath(QStringLiteral("/r/12geo.csv")), QStringLiteral("/r/12geo.stale.csv"));
    }
};

QTEST_GUILESS_MAIN(TestGeoRows)
#include "test_georows.moc"
