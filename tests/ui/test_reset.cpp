// Route entry and the reset: the keypad and digit lists, the section limits,
// the refusals and failures, the lamp test, the panel switch and the stored
// control panel values.
#include "QuietProgram.h"
#include "RouteFixture.h"
#include "app/FrameBox.h"
#include "app/HScrollBar.h"
#include "platform/StoredPlace.h"
#include "settings/SettingsFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

using namespace q58;
using test::Trip;

namespace {

// Which entry frame shows at a point of the shared place.
int frontFrame(ControlPanel& ctl)
{
    // childAt gives the innermost visible child at the point, often a control inside a frame, so
    // the loop climbs the parents until it meets one of the two frames. The point has to lie
    // inside both frames, since it is the stacking order that decides which one answers.
    QWidget* w = ctl.childAt(QPoint(70, 150));
    for (; w; w = w->parentWidget()) {
        if (w == ctl.listEntryFrame) return 0;
        if (w == ctl.keypadEntryFrame) return 1;
    }
    // Reached when nothing lies at the point or neither frame is among the parents. It equals
    // neither 0 nor 1, so a comparison with either fails.
    return -1;
}

} // namespace

// Each test function builds its own Trip, so routes, options, sounds and messages do not carry
// over between tests or data rows. Most expected fares follow from test::numberedRows, where slot
// s of row r holds 100 * r + s: slot 3 of row 3 is 303. A test that needs a route has to write its
// file before the reset that names it.
class TestReset : public QObject
{
    Q_OBJECT
    test::QuietProgram m_program;

private Q_SLOTS:
    // Runs once, before the first test. If the start fails, Qt Test runs none of the other tests.
    void initTestCase() { QVERIFY(m_program.start()); }

    // Keys 0 to 9 are digits, 10 turns the input to the route and 11 to the section. Either of
    // these two also empties the display it turns to.
    void keypad_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("section");
        QTest::newRow("route 12") << QList<int>{10, 1, 2} << "12"
                                  << "";
        // Six digits follow the route key; the sixth, 6, is dropped and the first five stay. The
        // display does not shift to make room.
        QTest::newRow("route holds five digits") << QList<int>{10, 1, 2, 3, 4, 5, 6} << "12345"
                                                 << "";
        QTest::newRow("at start digits go to the section") << QList<int>{1, 2} << ""
                                                           << "12";
        QTest::newRow("section holds three digits") << QList<int>{11, 9, 9, 9, 9} << ""
                                                    << "999";
        // The second 10 wipes "12" before the 3 arrives, so the route is "3" and not "123".
        QTest::newRow("route key empties the route") << QList<int>{10, 1, 2, 10, 3} << "3"
                                                     << "";
        // Without a leading 10 or 11 the 4 and 5 land in the section; the 11 then empties it,
        // which leaves only the 6.
        QTest::newRow("section key empties the section") << QList<int>{4, 5, 11, 6} << ""
                                                         << "6";
        // Turning to the section leaves the route's text alone, and leading zeros count as typed
        // digits.
        QTest::newRow("both") << QList<int>{10, 0, 0, 1, 2, 11, 5} << "0012"
                              << "5";
    }
    void keypad()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, route);
        QFETCH(QString, section);
        Trip trip;
        // The keys go in one at a time and in order, because what a digit does depends on the last
        // 10 or 11 before it.
        for (const int k : keys)
            trip.ctl().keypadKeyClicked(k);
        QCOMPARE(trip.ctl().keypadRouteDisplay->text(), route);
        QCOMPARE(trip.ctl().keypadSectionDisplay->text(), section);
        // Every key, ignored or not, plays the reset sound.
        QCOMPARE(trip.played(QStringLiteral("S1")),
                 QStringList(QList<QString>(keys.size(), trip.soundFile(1))));
        // A digit beyond the limit is dropped without a message box.
        QCOMPARE(trip.modal.messages.size(), 0);
    }

    // The keypad's displays go to a real reset, and keep their text after it.
    void keypadReset()
    {
        Trip trip;
        // The file is named for route "12" while the keys below type 00012. The reset has to drop
        // the leading zeros to find the file, yet the trip keeps the digits as typed.
        QVERIFY(trip.writeRoute(QStringLiteral("12"), 10, test::numberedRows(10)));
        trip.keys({10, 0, 0, 0, 1, 2, 11, 3});
        // Argument 1 resets from the keypad's displays; digitLists passes 0 to reset from the
        // lists.
        trip.ctl().resetClicked(1);
        QCOMPARE(trip.modal.messages.size(), 0);
        QCOMPARE(trip.state().routeDigits, QStringLiteral("00012"));
        QCOMPARE(trip.state().startSection, int16_t(3));
        QCOMPARE(trip.state().row, int16_t(3));
        QCOMPARE(trip.slot(3).toInt(), 303);
        QCOMPARE(trip.ctl().keypadRouteDisplay->text(), QStringLiteral("00012"));
        QCOMPARE(trip.ctl().keypadSectionDisplay->text(), QStringLiteral("3"));
    }

    void digitLists_data()
    {
        // Row 0 is a real choice, the digit 0, so "no choice" needs the separate value -1.
        QTest::addColumn<QList<int>>("routeRows"); // -1: left untouched
        QTest::addColumn<QList<int>>("sectionRows");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("section");
        // With no digit chosen the route's text stays empty, but the file looked for is that of
        // route 0. An empty section counts as 1.
        QTest::newRow("untouched lists: route 0, section 1")
            << QList<int>{-1, -1, -1, -1, -1} << QList<int>{-1, -1, -1} << "0"
            << "" << 1;
        QTest::newRow("leading zeros kept") << QList<int>{0, 0, 0, 1, 2} << QList<int>{0, 0, 4} << "12"
                                            << "00012" << 4;
        // The chosen digits are joined with the gaps left out, not filled with zeros: 1 and 2 give
        // "12", and a 5 in the middle section list gives 5, not 50.
        QTest::newRow("unselected lists contribute nothing")
            << QList<int>{-1, 1, -1, 2, -1} << QList<int>{-1, 5, -1} << "12"
            << "12" << 5;
    }
    void digitLists()
    {
        QFETCH(QList<int>, routeRows);
        QFETCH(QList<int>, sectionRows);
        QFETCH(QString, file);
        QFETCH(QString, route);
        QFETCH(int, section);
        Trip trip;
        QVERIFY(trip.writeRoute(file, 10, test::numberedRows(10)));
        ControlPanel& ctl = trip.ctl();
        // Selecting a row is what plays the sound, so a list marked -1 must not be touched at all.
        // The route lists come first because the expected sounds below are in that order.
        for (int i = 0; i < 5; ++i)
            if (routeRows[i] >= 0) ctl.routeDigitLists[size_t(i)]->setCurrentRow(routeRows[i]);
        for (int i = 0; i < 3; ++i)
            if (sectionRows[i] >= 0) ctl.sectionDigitLists[size_t(i)]->setCurrentRow(sectionRows[i]);
        // A route digit plays the reset sound, a section digit the route-setting sound.
        const auto picked = [](const QList<int>& rows) { return int(rows.size() - rows.count(-1)); };
        // One sound for each list that was set: the row "leading zeros kept" gives five reset
        // sounds, then three route-setting sounds.
        QStringList expected = QStringList(QList<QString>(picked(routeRows), trip.soundFile(1)));
        expected += QStringList(QList<QString>(picked(sectionRows), trip.soundFile(0)));
        // Compared before the reset, which plays a sound of its own under S1 and would lengthen
        // the list.
        QCOMPARE(trip.played(QStringLiteral("S1")), expected);

        ctl.resetClicked(0);
        QCOMPARE(trip.modal.messages.size(), 0);
        QCOMPARE(trip.state().routeDigits, route);
        QCOMPARE(trip.state().startSection, int16_t(section));
        // The trip starts at the row with the section's number, and the slot read has that number
        // too: section 4 gives 404, section 5 gives 505.
        QCOMPARE(trip.slot(section).toInt(), 100 * section + section);
    }

    void sectionLimits_data()
    {
        // An empty or zero section becomes 1, and one above 300 becomes 300, in both cases without
        // a message.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("section");
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("000") << "000" << 1;
        QTest::newRow("7") << "7" << 7;
        QTest::newRow("300") << "300" << 300;
        QTest::newRow("999") << "999" << 300;
    }
    void sectionLimits()
    {
        QFETCH(QString, typed);
        QFETCH(int, section);
        Trip trip;
        // A start section has to be below the number of rows, so section 300 needs 301 rows. With
        // 300 the last two data rows would be refused instead of accepted.
        QVERIFY(trip.writeRoute(QStringLiteral("12"), 301, test::numberedRows(301)));
        trip.resetTo(QStringLiteral("12"), typed);
        QCOMPARE(trip.modal.messages.size(), 0);
        QCOMPARE(trip.state().startSection, int16_t(section));
        QCOMPARE(trip.state().row, int16_t(section));
        // The display is compared as a picture, drawn from the expected name without "次は", so a
        // right name that was never painted would fail as well.
        QCOMPARE(
            trip.panel().panelImage().stopName().canvasImage(),
            test::nameAsShown(trip.panel().panelImage().stopName(), QStringLiteral("停%1").arg(section), 0));
    }

    // A reset of route 99 after route 12 (10 rows) was set to section 2. A
    // refused or failed one changes nothing of the trip in force: the next
    // step writes every slot from section 2 with route 12's next row, and the
    // tape keeps route 12's announcements.
    void refusals_data()
    {
        // count is the number the file states, records the number of rows it really holds. They
        // differ only in the last data row.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("message"); // empty: accepted
        const QString tooLarge = QStringLiteral(
            "指定した区間はデータの数よりも多いです...\r\n  解決法：正しい区間を入力して下さい.");
        // The last section that can be chosen is one below the count: 9 of 10 is accepted, and 10
        // of 10 in the next row is refused.
        QTest::newRow("10 records, section 9") << 10 << 10 << "9"
                                               << "";
        QTest::newRow("10 records, section 10") << 10 << 10 << "10" << tooLarge;
        QTest::newRow("10 records, section 11") << 10 << 10 << "11" << tooLarge;
        QTest::newRow("4 records, section 9") << 4 << 4 << "9" << tooLarge;
        QTest::newRow("44 records, section 45") << 44 << 44 << "45" << tooLarge;
        // A single record leaves no valid section, since 1 is not below 1. The empty section in
        // the next row turns into 1 and ends the same way.
        QTest::newRow("1 record, section 1") << 1 << 1 << "1" << tooLarge;
        QTest::newRow("1 record, no section") << 1 << 1 << "" << tooLarge;
        // Section 1 is not below 0 either, so this row also fixes which message wins: the one
        // about empty data, not the one about the section.
        QTest::newRow("0 records") << 0 << 0 << "1"
                                   << QStringLiteral(
                                          "指定した系統はデータの数が0(未登録)の可能性があります...");
        // An empty message column skips the text comparison. The row still counts as refused
        // because 302 is above the limit of 301 in the test's accepted condition.
        QTest::newRow("302 records") << 302 << 302 << "3" << QString(); // the system's description
        // The file states 20 rows and holds 12, so the load fails part of the way through. Nothing
        // read up to then may reach the trip.
        QTest::newRow("file ends early") << 20 << 12 << "3" << QString();
    }
    void refusals()
    {
        QFETCH(int, count);
        QFETCH(int, records);
        QFETCH(QString, section);
        QFETCH(QString, message);
        Trip trip;
        QVERIFY(trip.writeRoute(QStringLiteral("12"), 10, test::numberedRows(10)));
        QVERIFY(trip.writeRoute(QStringLiteral("99"), count, test::numberedRows(records)));
        // Writes a route's announcement file with the given number of lines. Routes 12 and 99 get
        // 3 and 5, so the tape's count alone tells whose announcements are loaded. The file is
        // closed when the lambda returns, before a reset reads it.
        const auto announcements = [&](const QString& route, int lines) {
            QFile f(trip.dir.filePath(route + QStringLiteral("tp.csv")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            for (int i = 0; i < lines; ++i)
                f.write("text,0,0\r\n");
        };
        announcements(QStringLiteral("12"), 3);
        announcements(QStringLiteral("99"), 5);
        trip.resetTo(QStringLiteral("12"), QStringLiteral("2"));
        QCOMPARE(trip.modal.messages.size(), 0);
        // Slot 1 blank as after a settings load: no step rewrites it while
        // its fare stays the same.
        trip.panel().panelImage().blankSlots();

        trip.resetTo(QStringLiteral("99"), section);
        ControlPanel& ctl = trip.ctl();
        // Works out the outcome from the data row. The rows for 302 records and for the file that
        // ends early have an empty message like the accepted one, so the tests on count and
        // records are what tell them apart.
        const bool accepted = count > 1 && count <= 301 && records >= count && message.isEmpty();
        // The lamp test sleeps 3000 ms once in a reset. Route 12 accounts for one sleep; a refused
        // reset must add none, which shows that the refusal comes before the panel is lit.
        QCOMPARE(trip.waits.sleeps.count(3000), accepted ? 2 : 1);
        if (accepted) {
            QCOMPARE(trip.modal.messages.size(), 0);
            QCOMPARE(trip.state().routeDigits, QStringLiteral("99"));
            QCOMPARE(trip.session().fares().rowCount(), int16_t(count));
            QCOMPARE(trip.session().tape().state().count, 5);
            return;
        }
        QCOMPARE(trip.modal.messages.size(), 1);
        const MessageRequest& shown = trip.modal.messages.front();
        if (!message.isEmpty()) QCOMPARE(shown.text, message);
        QCOMPARE(shown.buttons, MsgButtons::Ok);
        QCOMPARE(shown.icon, MsgIcon::None);
        QCOMPARE(shown.title, QStringLiteral("カルノアDez4"));
        // The entry stays on the keypad for correcting; the trip is route 12's.
        QCOMPARE(ctl.keypadRouteDisplay->text(), QStringLiteral("99"));
        QCOMPARE(trip.state().routeDigits, QStringLiteral("12"));
        QCOMPARE(trip.state().startSection, int16_t(2));
        QCOMPARE(trip.state().row, int16_t(2));
        QCOMPARE(trip.session().fares().rowCount(), int16_t(10));
        QCOMPARE(trip.session().tape().state().count, 3);
        // Still blank from blankSlots, so the refused reset has not repainted the panel.
        QCOMPARE(trip.slot(1).toString(), QStringLiteral(" "));
        QVERIFY(ctl.dataForwardButton->isEnabled());

        // The second number is a list index counted from 0, so 39 means slot 40. Set after the
        // refusal, it makes the next step write the route number in force, which has to be 12 and
        // not 99.
        trip.editOptions([](Options& o) {
            o.infoDigits.routeNumber = {1, 39};
        }); // the route number in slot 40
        ctl.stepClicked(1);
        QCOMPARE(trip.state().row, int16_t(3));
        QCOMPARE(trip.slot(1).toString(), QStringLiteral(" "));
        // Stops at 39 because slot 40 now holds the route number in place of its fare. Row 3 gives
        // 302 for slot 2 and 339 for slot 39.
        for (int s = 2; s < 40; ++s)
            QCOMPARE(trip.slot(s).toInt(), 300 + s);
        QCOMPARE(trip.slot(40).toString(), QStringLiteral("12"));
        QCOMPARE(trip.panel().panelImage().stopName().canvasImage(),
                 test::nameAsShown(trip.panel().panelImage().stopName(), QStringLiteral("停3"), 0));
        // Twenty steps are more than the seven left from row 3 to row 10, and the surplus ones do
        // nothing. A row count taken over from a route 99 with 4 or 44 rows would end at another
        // row.
        for (int i = 0; i < 20; ++i)
            ctl.stepClicked(1);
        QCOMPARE(trip.state().row, int16_t(10));
    }

    // A route without a file, after one that worked: only the message, and
    // the panel, the row, the route and the buttons stay as the first route
    // left them.
    void missingFile()
    {
        Trip trip;
        QVERIFY(trip.writeRoute(QStringLiteral("12"), 10, test::numberedRows(10)));
        trip.resetTo(QStringLiteral("12"), QStringLiteral("4"));
        QCOMPARE(trip.modal.messages.size(), 0);
        // The name's picture and the number of long sleeps are noted before the second reset, so
        // that the checks below can show that neither changed.
        const QImage shownName = trip.panel().panelImage().stopName().canvasImage();
        const int sleeps = int(trip.waits.sleeps.count(3000));

        trip.resetTo(QStringLiteral("13"), QStringLiteral("2"));
        QCOMPARE(trip.modal.messages.size(), 1);
        QCOMPARE(trip.modal.messages.front().text, QStringLiteral("指定した系統のデータがありません..."));
        // The message text is general; the file name and the folder are in the details. The folder
        // is compared with native separators, as it is shown to the user.
        const QString details = trip.modal.messages.front().details;
        QVERIFY2(details.contains(QStringLiteral("13.hy3")), qPrintable(details));
        QVERIFY2(details.contains(QDir::toNativeSeparators(trip.dir.path())), qPrintable(details));
        QCOMPARE(trip.modal.messages.front().buttons, MsgButtons::Ok);
        QCOMPARE(trip.modal.messages.front().icon, MsgIcon::None);
        QCOMPARE(int(trip.waits.sleeps.count(3000)), sleeps);
        QVERIFY(trip.ctl().dataForwardButton->isEnabled());
        QCOMPARE(trip.state().row, int16_t(4));
        QCOMPARE(trip.slot(4).toInt(), 404);
        QCOMPARE(trip.panel().panelImage().stopName().canvasImage(), shownName);
        QCOMPARE(trip.state().routeDigits, QStringLiteral("12"));
        QCOMPARE(trip.state().startSection, int16_t(4));
    }

    // A fare data folder that does not exist reports the system's side.
    void missingFolder()
    {
        // The temporary folder exists but "nowhere" inside it is never made, so the failure lies
        // in the folder and not in a single route's file.
        Trip trip;
        trip.editOptions(
            [&trip](Options& o) { o.folders.fares = trip.dir.filePath(QStringLiteral("nowhere")); });
        trip.resetTo(QStringLiteral("12"), QStringLiteral("1"));
        QCOMPARE(trip.modal.messages.size(), 1);
        QVERIFY(trip.modal.messages.front().text.contains(QStringLiteral("nowhere")));
        // No reset has worked in this trip yet, so the step button is still disabled. In
        // missingFile it stays enabled because route 12 was loaded first.
        QVERIFY(!trip.ctl().dataForwardButton->isEnabled());
    }

    // While the lamp test sleeps every segment of all 40 slots is lit and the
    // display says "系統選別中" without "次は"; then the row is shown.
    void lampTest()
    {
        Trip trip;
        std::vector<test::Hy3Row> rows = test::numberedRows(10);
        QVERIFY(trip.writeRoute(QStringLiteral("12"), 10, rows));
        FarePanel& panel = trip.panel();
        // The display keeps mode 2 until the options' 1 is applied.
        trip.editOptions([](Options& o) { o.stopName.prefixMode = 2; });
        // Puts mode 2 on the display. The edit that follows is not applied here, so options and
        // display differ until the reset takes the options over, and the test can tell when that
        // happens.
        trip.app->options().apply();
        trip.editOptions([](Options& o) {
            o.stopName.prefixMode = 1;
            o.preview.date = {kOptionCleared, kOptionCleared, kOptionSelected};
            o.preview.fixedDate = QStringLiteral("2024/05/06");
        });

        int checked = 0;
        // The checks run inside the sleep, the only moment at which the lit panel can be seen;
        // after resetTo returns, the row has replaced it. Sleeps of other lengths are passed over.
        trip.waits.onSleep = [&](int ms) {
            if (ms != 3000) return;
            ++checked;
            // A yield has to come before the sleep, or the lit panel would have had no chance to
            // be painted.
            QVERIFY(trip.waits.yields >= 1);
            for (int s = 1; s <= 40; ++s) {
                QCOMPARE(trip.slot(s).toString(), QStringLiteral("888"));
                QCOMPARE(panel.panelImage().slot(s).image(), test::litSlot(panel.panelImage().slot(s)));
            }
            // The expected picture is drawn with mode 0 although the display is in mode 2: the
            // notice is shown without "次は" while the mode itself is left alone.
            QCOMPARE(panel.panelImage().stopName().canvasImage(),
                     test::nameAsShown(panel.panelImage().stopName(), QStringLiteral("系統選別中"), 0));
            QCOMPARE(panel.panelImage().stopName().prefixMode(), int16_t(2));
            QVERIFY(!trip.ctl().dataBackButton->isEnabled());
        };
        trip.resetTo(QStringLiteral("12"), QStringLiteral("2"));
        // Shows that the checks in the callback ran exactly once. Without it the test would pass
        // even if the reset never slept.
        QCOMPARE(checked, 1);
        QCOMPARE(trip.waits.sleeps.count(3000), 1);
        QCOMPARE(trip.modal.messages.size(), 0);
        // The reset sound first, under S1.
        QCOMPARE(trip.played(QStringLiteral("S1")), QStringList{trip.soundFile(0)});

        // Slot 1 lies before the start section 2, so it holds 0 and not row 2's fare of 201.
        QCOMPARE(trip.slot(1).toInt(), 0);
        for (int s = 2; s <= 40; ++s)
            QCOMPARE(trip.slot(s).toInt(), 200 + s);
        QVERIFY(trip.ctl().dataBackButton->isEnabled());
        QVERIFY(trip.ctl().dataForwardButton->isEnabled());
        QVERIFY(trip.ctl().displayClearButton->isEnabled());
        // The third date option is selected, so the fixed date is stored as it was entered and not
        // in the format used for today's date.
        QCOMPARE(trip.state().routeSetDate, QStringLiteral("2024/05/06"));
        // Row 2 takes the chosen "次は" mode.
        QCOMPARE(panel.panelImage().stopName().prefixMode(), int16_t(1));
        // rows counts from 0, so rows[1] is the trip's row 2.
        QCOMPARE(panel.panelImage().stopName().canvasImage(),
                 test::nameAsShown(panel.panelImage().stopName(), rows[1].name, 1));
    }

    void routeSetDate_data()
    {
        QTest::addColumn<int>("option");
        QTest::newRow("today at each ticket") << 0;
        QTest::newRow("today kept from the reset") << 1;
    }
    void routeSetDate()
    {
        QFETCH(int, option);
        Trip trip;
        QVERIFY(trip.writeRoute(QStringLiteral("12"), 3, test::numberedRows(3)));
        trip.editOptions([option](Options& o) {
            // Exactly one of the three is selected: option 0 gives the first, option 1 the second.
            // Both have to store the day of the reset.
            o.preview.date = {optionValue(option == 0), optionValue(option == 1), kOptionCleared};
        });
        // The date is taken on both sides of the reset, so a run that passes midnight in between
        // still matches one of the two.
        const QString before = QDate::currentDate().toString(QStringLiteral("MM-dd-yyyy"));
        trip.resetTo(QStringLiteral("12"), QStringLiteral("1"));
        const QString after = QDate::currentDate().toString(QStringLiteral("MM-dd-yyyy"));
        QVERIFY(trip.state().routeSetDate == before || trip.state().routeSetDate == after);
        QCOMPARE(trip.state().routeSetDate.size(), 10);
    }

    // Double-clicking the background of the front frame brings the other one;
    // a double-click on one of its controls does not.
    void panelSwitch()
    {
        Trip trip;
        ControlPanel& ctl = trip.ctl();
        QCOMPARE(frontFrame(ctl), 0);
        // The title is a control on the frame, so this double-click must leave the lists in front.
        // The points used below have to miss the controls for the opposite reason.
        QTest::mouseDClick(ctl.entryTitle, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(frontFrame(ctl), 0);
        QTest::mouseDClick(ctl.listEntryFrame, Qt::LeftButton, {}, QPoint(60, 140));
        QCOMPARE(frontFrame(ctl), 1);
        // entryPanel and frontFrame number the frames the other way round: entryPanel 0 has the
        // keypad in front, where frontFrame returns 1.
        QCOMPARE(trip.ctl().entryPanel(), int16_t(0));
        QTest::mouseDClick(ctl.keypadEntryFrame, Qt::LeftButton, {}, QPoint(5, 100));
        QCOMPARE(frontFrame(ctl), 0);
        QCOMPARE(trip.ctl().entryPanel(), int16_t(1));
        // Only 0 and 1 name a frame; 2 is ignored, and both the order and the stored number stay
        // as they were.
        ctl.bringEntryToFront(2);
        QCOMPARE(trip.ctl().entryPanel(), int16_t(1));
        QCOMPARE(frontFrame(ctl), 0);
    }

    // The stored controls go into the trip's operator state, which the
    // panel shows, and come back out of it with the panel's place.
    void storedControls_data()
    {
        QTest::addColumn<int>("entryPanel");
        QTest::addColumn<int>("front");
        QTest::newRow("keypad in front") << 0 << 1;
        QTest::newRow("digit lists in front") << 1 << 0;
    }
    void storedControls()
    {
        QFETCH(int, entryPanel);
        QFETCH(int, front);
        Trip trip;
        ControlPanel& ctl = trip.ctl();
        StoredControls stored;
        stored.entryPanel = qint16(entryPanel);
        stored.scrollSpeedAndPause = {500, 1200};
        stored.lateNight = 1;
        stored.previewShown = 0;
        // Places are stored in 1/1440 inch, 15 to a pixel: 1500 is pixel 100, and 3007 is 200.47,
        // which rounds to 200.
        stored.left = 1500;
        stored.top = 3007; // not on a whole pixel: the nearest one
        // The operator state carries the switches, the scroll values and the entry number. The
        // window's place is not part of it, so it is handed to the panel separately, and
        // arrangeEntry puts the frames in order.
        trip.session().setOperatorState(withStoredControls(trip.session().operatorState(), stored));
        ctl.restorePlace(stored.left, stored.top);
        ctl.arrangeEntry(stored.entryPanel);
        QCOMPARE(ctl.scrollBars[0]->value(), 500);
        QCOMPARE(ctl.scrollBars[1]->value(), 1200);
        QVERIFY(ctl.lateNightBox->isChecked());
        QVERIFY(!ctl.previewToggle->isChecked());
        QCOMPARE(trip.ctl().entryPanel(), int16_t(entryPanel));
        QCOMPARE(frontFrame(ctl), front);
        QCOMPARE(ctl.pos(), QPoint(100, 200));

        const StoredPlace place = ctl.storedPlace();
        // The namespace has to be written out, because inside this class the plain name finds the
        // test function storedControls instead.
        stored = q58::storedControls(trip.session().operatorState(), place.left, place.top);
        QCOMPARE(stored.entryPanel, qint16(entryPanel));
        QCOMPARE(stored.scrollSpeedAndPause[0], 500);
        QCOMPARE(stored.scrollSpeedAndPause[1], 1200);
        QCOMPARE(stored.lateNight, qint16(1));
        QCOMPARE(stored.previewShown, qint16(0));
        QCOMPARE(stored.left, 1500);
        // The place comes back from the whole pixel, 200 * 15 = 3000, so the odd 7 units of 3007
        // are gone after one round.
        QCOMPARE(stored.top, 3000);
    }
};

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// here, after the class.
QTEST_MAIN(TestReset)
#include "test_reset.moc"
