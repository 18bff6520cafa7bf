// The control panel's 位置連動 and its read-out, and the remote's switch:
// both command the run's one following, and the panel shows what it tells.
#include "../follow/FakeSource.h"
#include "RouteFixture.h"
#include "app/ControlPanel.h"
#include "app/FollowFront.h"
#include "app/RemotePanel.h"
#include "follow/Following.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace q58;

namespace {

// Route 12's geo file for three stops an hour apart; the first departs at
// the reset.
bool writeGeo(const test::Trip& trip)
{
    // The route number and the geo.csv ending make up the name; panelSwitch looks for this same
    // name in the tooltip when the file was left out. The local QFile closes on return, so the
    // rows are on disk before the reset.
    QFile f(trip.dir.filePath(QStringLiteral("12geo.csv")));
    return f.open(QIODevice::WriteOnly) && f.write("row,stop_id,lat,lon,arrival,departure\n"
                                                   "1,S1,43.0,141.0,08:00:00,08:00:00\n"
                                                   "2,S2,43.0,141.01,09:00:00,09:00:00\n"
                                                   "3,S3,43.0,141.02,10:00:00,10:00:00\n") > 0;
}

// The program's following as main() makes it, on a started trip with route
// 12 reset, its positions from fake sources.
struct Rig
{
    explicit Rig(const QStringList& arguments, bool geo = true)
    {
        // The steps depend on each other: the route's files are written first, FollowFront takes
        // the remote by reference, the fake sources are put into the following that FollowFront
        // owns or hands out, and the reset comes last, when all of it is in place.
        QVERIFY(trip.writeRoute(QStringLiteral("12"), 3, test::numberedRows(3)));
        if (geo) QVERIFY(writeGeo(trip));
        remote = new RemotePanel(trip.ctl(), trip.panel());
        // Q58 fills the program-name place at index 0, so the options a test passes start at index
        // 1, as on a real command line.
        front = new FollowFront(QStringList{QStringLiteral("Q58")} + arguments, trip.app->windows(), *remote);
        follow::makeFakeSources(front->following(), sources);
        trip.resetTo(QStringLiteral("12"), QStringLiteral("1"));
    }
    // An empty follow text parses to a null document, whose object has no mode, so the result is
    // then an empty string.
    QString remoteMode() const
    {
        return QJsonDocument::fromJson(remote->state().follow.toUtf8()).object().value("mode").toString();
    }

    test::Trip trip;
    RemotePanel* remote = nullptr;
    FollowFront* front = nullptr;
    follow::FakeSources sources;
};

} // namespace

// Each test call builds its own Rig, so no following state carries over from one row to the next.
class TestFollowPanel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installFontSubstitutes(); }

    void panelSwitch_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("geo");
        // It also says how the switch starts: an empty text means off, any other text means on.
        QTest::addColumn<QString>("atStart"); // the read-out
        QTest::addColumn<QString>("switchedOn");
        QTest::addColumn<QString>("runs"); // what the switch turned on
        QTest::newRow("no mode given: gpsd at its default") << QStringList() << true << ""
                                                            << "GPS 測位なし"
                                                            << "gpsd://127.0.0.1:2947";
        // The option's value stands as a separate argument here and is joined with an equals sign
        // in the next row, so both spellings are covered. The speed does not show in the request
        // text.
        QTest::newRow("the command line's mode")
            << QStringList{"--follow", "timetable", "--speed", "5"} << true << "時刻表 運行中"
            << "時刻表 運行中"
            << "timetable";
        // Without its geo file the mode still counts as switched on; the read-out and its tooltip
        // carry the trouble.
        QTest::newRow("a route without its geo file")
            << QStringList{"--follow=timetable"} << false << "時刻表 使用不可"
            << "時刻表 使用不可"
            << "timetable";
    }

    // Off, then on again: the switch and the read-out follow the state.
    void panelSwitch()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, geo);
        QFETCH(QString, atStart);
        QFETCH(QString, switchedOn);
        QFETCH(QString, runs);
        Rig rig(arguments, geo);
        ControlPanel& ctl = rig.trip.ctl();
        QCOMPARE(ctl.followToggle->objectName(), QStringLiteral("followToggle"));
        QCOMPARE(ctl.followToggle->text(), QStringLiteral("位置連動"));
        QCOMPARE(ctl.followToggle->isChecked(), !atStart.isEmpty());
        QCOMPARE(ctl.followReadout->text(), atStart);
        // Rows that start switched on are first switched off, so the next click turns the
        // following on in every row. For the timetable rows it must bring back the command line's
        // mode, not gpsd.
        if (ctl.followToggle->isChecked()) {
            ctl.followToggle->click();
            QVERIFY(!ctl.followToggle->isChecked());
            QCOMPARE(ctl.followReadout->text(), QString());
            QCOMPARE(rig.remote->state().follow, QString());
        }
        ctl.followToggle->click();
        QVERIFY(ctl.followToggle->isChecked());
        QCOMPARE(ctl.followReadout->text(), switchedOn);
        QCOMPARE(follow::followRequestText(rig.front->following().current()), runs);
        QCOMPARE(rig.remoteMode(), runs.section(u':', 0, 0));
        if (!geo) QVERIFY(ctl.followReadout->toolTip().contains(QStringLiteral("12geo.csv")));
        // Even the row without a geo file must not raise a message box.
        QCOMPARE(rig.trip.modal.messages.size(), 0);
        ctl.followToggle->click();
        QVERIFY(!ctl.followToggle->isChecked());
        for (const auto& source : rig.sources)
            QVERIFY(source.isNull());
    }

    // The remote's switch is the same one: the panel shows what it turned on.
    void remoteSwitch()
    {
        Rig rig({});
        RemoteCommand command;
        command.verb = RemoteVerb::Follow;
        command.follow = QStringLiteral("timetable");
        command.speed = 60;
        // Filled beforehand, so that the empty value checked below can come only from the
        // callback. The check follows directly after run, which therefore has to answer before it
        // returns.
        std::optional<QString> refusal = QStringLiteral("never answered");
        rig.remote->run(command, [&](const std::optional<QString>& r) { refusal = r; });
        QCOMPARE(refusal, std::nullopt);
        QVERIFY(rig.trip.ctl().followToggle->isChecked());
        QCOMPARE(rig.trip.ctl().followReadout->text(), QStringLiteral("時刻表 運行中"));
        QCOMPARE(rig.remoteMode(), QStringLiteral("timetable"));
        QCOMPARE(rig.front->following().current().speed, 60.0);
        command.follow = QStringLiteral("off");
        rig.remote->run(command, [&](const std::optional<QString>& r) { refusal = r; });
        QCOMPARE(refusal, std::nullopt);
        QVERIFY(!rig.trip.ctl().followToggle->isChecked());
        QCOMPARE(rig.remote->state().follow, QString());
    }
};

QTEST_MAIN(TestFollowPanel)
#include "test_follow_panel.moc"
