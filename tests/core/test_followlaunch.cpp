// How following is asked for: the command line (its radius beneath the
// stored one), a switch at run time, and what the control panel reads out.
#include "follow/core/FollowLaunch.h"

#include <QTest>

using namespace q58::follow;

// Each _data() slot fills a table, and Qt Test runs the slot of the same name once per row.
// followLaunch() and followRequest() return either a FollowLaunch or a QString with the fault, so
// one "taken" column serves both outcomes: the full text of an accepted request, or a piece of the
// fault's text.
class TestFollowLaunch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void commandLines_data();
    void commandLines();
    void requests_data();
    void requests();
    void readouts_data();
    void readouts();
};

void TestFollowLaunch::commandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("taken"); // followRequestText speed radius, or the fault
    const QStringList q58{"Q58"};
    // 45 is the stored radius that commandLines() passes in, so it shows wherever --follow-radius
    // is not given. Speed falls back to 1.
    QTest::newRow("none") << q58 << "off 1 45";
    // A bare "gpsd" is filled out to the full address, here the local host and port 2947.
    QTest::newRow("gpsd") << q58 + QStringList{"--follow", "gpsd"} << "gpsd://127.0.0.1:2947 1 45";
    // The value may also be joined with "=", and the brackets round an IPv6 host have to survive
    // in the text.
    QTest::newRow("IPv6 gpsd") << q58 + QStringList{"--follow=gpsd://[::1]:3000"} << "gpsd://[::1]:3000 1 45";
    QTest::newRow("timetable at pace")
        << q58 + QStringList{"--follow", "timetable", "--speed", "30"} << "timetable 30 45";
    QTest::newRow("radius over the stored one")
        << q58 + QStringList{"--follow", "gpsd", "--follow-radius", "12.5"} << "gpsd://127.0.0.1:2947 1 12.5";
    QTest::newRow("no value") << q58 + QStringList{"--follow"} << "each take a value";
    QTest::newRow("bad mode") << q58 + QStringList{"--follow", "gps"} << "--follow takes gpsd";
    QTest::newRow("bad speed") << q58 + QStringList{"--speed", "0"} << "--speed takes a number above 0";
    // "nan" is text a number parser can accept, so a failed conversion alone is not enough to
    // refuse it.
    QTest::newRow("bad radius") << q58 + QStringList{"--follow-radius", "nan"}
                                << "--follow-radius takes metres";
}

void TestFollowLaunch::commandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, taken);
    const auto launch = followLaunch(arguments, 45);
    // A fault on a row that expected success fails here and prints the fault. A success on a row
    // that expected a fault falls through and fails in the comparison below.
    if (const auto* fault = std::get_if<QString>(&launch)) {
        QVERIFY2(fault->contains(taken), qPrintable(*fault));
        return;
    }
    const FollowLaunch& l = std::get<FollowLaunch>(launch);
    // arg() writes a double in its shortest form, so 45.0 reads "45" and 12.5 stays "12.5" in the
    // expected text.
    QCOMPARE(QStringLiteral("%1 %2 %3").arg(followRequestText(l)).arg(l.speed).arg(l.radiusM), taken);
}

void TestFollowLaunch::requests_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<double>("speed");
    QTest::addColumn<QString>("taken"); // followRequestText, or the fault
    QTest::newRow("off") << "off" << 1.0 << "off";
    // A host given without a port gets 2947.
    QTest::newRow("gpsd elsewhere") << "gpsd://bus.local" << 1.0 << "gpsd://bus.local:2947";
    QTest::newRow("timetable") << "timetable" << 60.0 << "timetable";
    // Mode names are matched with their case.
    QTest::newRow("upper case") << "Timetable" << 1.0 << "following takes gpsd";
    QTest::newRow("empty") << "" << 1.0 << "following takes gpsd";
    QTest::newRow("speed 0") << "timetable" << 0.0 << "above 0, at most 10000";
    QTest::newRow("speed too high") << "gpsd" << 10001.0 << "above 0, at most 10000";
    // The speed is checked even when the mode is off and would not use it.
    QTest::newRow("speed infinite") << "off" << qInf() << "above 0, at most 10000";
}

void TestFollowLaunch::requests()
{
    QFETCH(QString, how);
    QFETCH(double, speed);
    QFETCH(QString, taken);
    const auto launch = followRequest(how, speed);
    if (const auto* fault = std::get_if<QString>(&launch)) {
        QVERIFY2(fault->contains(taken), qPrintable(*fault));
        return;
    }
    QCOMPARE(followRequestText(std::get<FollowLaunch>(launch)), taken);
    QCOMPARE(std::get<FollowLaunch>(launch).speed, speed);
}

void TestFollowLaunch::readouts_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<double>("distance"); // below 0: none
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    // The mode crosses the table as an int and is cast back to FollowMode in readouts().
    const int gpsd = int(FollowMode::Gpsd);
    const int timetable = int(FollowMode::Timetable);
    QTest::newRow("off") << int(FollowMode::Off) << "off"
                         << "" << -1.0 << ""
                         << "";
    QTest::newRow("approaching") << gpsd << "approaching"
                                 << "" << 120.0 << "GPS 120 m"
                                 << "次の停留所まで 120 m";
    QTest::newRow("at the stop") << gpsd << "at_stop"
                                 << "" << 4.0 << "GPS 4 m"
                                 << "次の停留所まで 4 m";
    // Without a fix the text is a set phrase and the reason goes to the tool tip, which otherwise
    // gives the distance.
    QTest::newRow("no fix") << gpsd << "no_fix"
                            << "connection refused" << -1.0 << "GPS 測位なし"
                            << "connection refused";
    QTest::newRow("last stop") << gpsd << "last_stop"
                               << "" << -1.0 << "GPS 終点"
                               << "";
    QTest::newRow("unavailable") << timetable << "unavailable"
                                 << "12geo.csv: not found" << -1.0 << "時刻表 使用不可"
                                 << "12geo.csv: not found";
    QTest::newRow("running") << timetable << "running"
                             << "" << -1.0 << "時刻表 運行中"
                             << "";
}

void TestFollowLaunch::readouts()
{
    QFETCH(int, mode);
    QFETCH(QString, state);
    QFETCH(QString, reason);
    QFETCH(double, distance);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    FollowStatus s;
    s.mode = FollowMode(mode);
    s.state = state;
    s.reason = reason;
    // 0 m is a real distance, so only a negative value leaves the optional unset.
    if (distance >= 0) s.nextStopDistanceM = distance;
    QCOMPARE(readoutText(s), text);
    QCOMPARE(readoutToolTip(s), toolTip);
}

QTEST_GUILESS_MAIN(TestFollowLaunch)
#include "test_followlaunch.moc"
