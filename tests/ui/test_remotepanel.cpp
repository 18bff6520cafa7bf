// The remote's target in the emulator: each command carried out by the
// control panel's own handlers, or refused with the panel's message and
// nothing changed; never a message box.
#include "RouteFixture.h"
#include "app/ControlPanel.h"
#include "app/RemotePanel.h"
#include "controls/SegmentDisplay.h"
#include "controls/StopNameDisplay.h"
#include "panel/FarePanel.h"
#include "remote/core/RemoteRefusals.h"
#include "trip/core/FareRules.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QPushButton>
#include <QTest>

using namespace q58;

namespace {

// Fields the verb does not use keep their defaults; on matters only to verbs that switch
// something.
RemoteCommand verb(RemoteVerb v, bool on = false)
{
    RemoteCommand c;
    c.verb = v;
    c.on = on;
    return c;
}

RemoteCommand resetTo(int route, int section)
{
    RemoteCommand c = verb(RemoteVerb::Reset);
    c.route = route;
    c.section = section;
    return c;
}

RemoteCommand backlightTo(RemoteBacklight state)
{
    RemoteCommand c = verb(RemoteVerb::Backlight);
    c.backlight = state;
    return c;
}

// Part of the state a row checks, as text.
QString field(const RemoteState& s, const QString& name)
{
    // The state's slots count from 0, so "slot1" is index 0 and "slot3" is index 2.
    if (name == QLatin1String("row")) return QString::number(s.row);
    if (name == QLatin1String("route")) return s.route;
    if (name == QLatin1String("section")) return QString::number(s.section);
    if (name == QLatin1String("stop")) return s.stopName;
    if (name == QLatin1String("slot1")) return s.slots[0];
    if (name == QLatin1String("slot3")) return s.slots[2];
    if (name == QLatin1String("cleared"))
        return s.displayCleared ? QStringLiteral("yes") : QStringLiteral("no");
    if (name == QLatin1String("late")) return s.lateNight ? QStringLiteral("yes") : QStringLiteral("no");
    if (name == QLatin1String("preview"))
        return s.previewShown ? QStringLiteral("yes") : QStringLiteral("no");
    if (name == QLatin1String("backlight")) return backlightName(s.backlight);
    // No row expects this text, so a misspelt field name fails its row.
    return QStringLiteral("?");
}

} // namespace

// Lets a command travel in a QVariant, which the test table needs for its columns. The macro has
// to stand outside any namespace and before the first use of the type.
Q_DECLARE_METATYPE(q58::RemoteCommand)

class TestRemotePanel : public QObject
{
    Q_OBJECT

    static std::optional<QString> run(RemotePanel& target, const RemoteCommand& command)
    {
        // Sends one command and waits for its answer: nothing when it was carried out, the message
        // when it was refused. The callback writes to these locals by reference, so the answer has
        // to come before run() returns.
        bool done = false;
        std::optional<QString> refusal;
        target.run(command, [&](const std::optional<QString>& r) {
            QVERIFY(!done);
            done = true;
            refusal = r;
        });
        // The answer may come at once or later from the event loop, so the loop keeps handling
        // events in short waits, for at most 10 seconds.
        QDeadlineTimer limit(10000);
        while (!done && !limit.hasExpired())
            QTest::qWait(5);
        // A missing answer becomes a text of its own, since an empty one would pass for a command
        // carried out.
        return done ? refusal : QStringLiteral("never answered");
    }

private Q_SLOTS:
    void initTestCase() { installFontSubstitutes(); }

    void commands_data()
    {
        // Commands that set the scene. Each of them has to be carried out, or the row fails before
        // its own command is tried.
        QTest::addColumn<QList<RemoteCommand>>("before");
        QTest::addColumn<RemoteCommand>("command");
        QTest::addColumn<QString>("refusal"); // empty: carried out
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");

        // The route written for every row is 12 with three stops. This starts it at its first
        // stop.
        const RemoteCommand reset = resetTo(12, 1);
        const RemoteCommand forward = verb(RemoteVerb::Forward);
        const RemoteCommand clear = verb(RemoteVerb::DisplayClear, true);
        using L = QList<RemoteCommand>;
        QTest::newRow("reset") << L{} << reset << QString() << "stop"
                               << "停1";
        // A fare in the test route is 100 times the row plus the slot, so starting at section 2
        // shows 203 in slot 3.
        QTest::newRow("reset shows the fares") << L{} << resetTo(12, 2) << QString() << "slot3"
                                               << "203";
        QTest::newRow("reset keeps the route's digits") << L{} << resetTo(12, 1) << QString() << "route"
                                                        << "12";
        // The trip is first stepped to row 2, so that a refused reset which started it over at row
        // 1 would show.
        QTest::newRow("reset of a route without data")
            << L{reset, forward} << resetTo(7, 1) << kNoRouteDataMessage << "row"
            << "2";
        // With three stops, section 2 is still accepted as a start but the last one, 3, is not.
        QTest::newRow("reset beyond the route")
            << L{reset, forward} << resetTo(12, 3) << kSectionTooLargeMessage << "row"
            << "2";
        QTest::newRow("forward") << L{reset} << forward << QString() << "row"
                                 << "2";
        QTest::newRow("forward before a reset") << L{} << forward << kRemoteNotReset << "row"
                                                << "0";
        // The reset and two steps reach row 3, the last; one more is refused and the row stays.
        QTest::newRow("forward past the last stop")
            << L{reset, forward, forward} << forward << kRemoteLastStop << "row"
            << "3";
        QTest::newRow("back") << L{reset, forward} << verb(RemoteVerb::Back) << QString() << "row"
                              << "1";
        QTest::newRow("back at the first stop")
            << L{reset} << verb(RemoteVerb::Back) << kRemoteFirstStop << "row"
            << "1";
        QTest::newRow("display clear") << L{reset} << clear << QString() << "stop"
                                       << "";
        QTest::newRow("display clear blanks the slots") << L{reset} << clear << QString() << "slot1"
                                                        << "";
        QTest::newRow("display clear before a reset") << L{} << clear << kRemoteNotReset << "cleared"
                                                      << "no";
        QTest::newRow("display clear off shows the stop")
            << L{reset, clear} << verb(RemoteVerb::DisplayClear, false) << QString() << "stop"
            << "停1";
        // Clearing a cleared display is carried out again, not refused.
        QTest::newRow("display clear twice") << L{reset, clear} << clear << QString() << "cleared"
                                             << "yes";
        QTest::newRow("forward while cleared") << L{reset, clear} << forward << kRemoteDisplayCleared << "row"
                                               << "1";
        // Section 2 would give row 2, so the row staying 1 shows that the reset did not happen.
        QTest::newRow("reset while cleared")
            << L{reset, clear} << resetTo(12, 2) << kRemoteDisplayCleared << "row"
            << "1";
        QTest::newRow("late night") << L{reset} << verb(RemoteVerb::LateNight, true) << QString() << "late"
                                    << "yes";
        // At row 2, slot 3 holds 203, and late night makes it 406.
        QTest::newRow("late night doubles the next stop's fares")
            << L{reset, verb(RemoteVerb::LateNight, true)} << forward << QString() << "slot3"
            << "406";
        QTest::newRow("late night while cleared")
            << L{reset, clear} << verb(RemoteVerb::LateNight, true) << kRemoteDisplayCleared << "late"
            << "no";
        QTest::newRow("backlight on2") << L{} << backlightTo(RemoteBacklight::On2) << QString() << "backlight"
                                       << "on2";
        // The backlight is switched on first, so that off is a real change.
        QTest::newRow("backlight off") << L{backlightTo(RemoteBacklight::On1)}
                                       << backlightTo(RemoteBacklight::Off) << QString() << "backlight"
                                       << "off";
        QTest::newRow("tape without announcements")
            << L{reset} << verb(RemoteVerb::TapeNext) << kRemoteTapeUnavailable << "row"
            << "1";
        QTest::newRow("preview") << L{} << verb(RemoteVerb::Preview, true) << QString() << "preview"
                                 << "yes";
    }

    void commands()
    {
        QFETCH(QList<RemoteCommand>, before);
        QFETCH(RemoteCommand, command);
        QFETCH(QString, refusal);
        QFETCH(QString, field);
        QFETCH(QString, value);

        test::Trip trip;
        // The route has to be written before the first reset, which looks for its data.
        QVERIFY(trip.writeRoute(QStringLiteral("12"), 3, test::numberedRows(3)));
        RemotePanel& target = *new RemotePanel(trip.ctl(), trip.panel());
        for (const RemoteCommand& c : before)
            QCOMPARE(run(target, c), std::nullopt);
        // Taken after the setting-up commands and just before the one tested, so that a refusal
        // can be held against the state as a whole and not only the row's field.
        const RemoteState was = target.state();
        const QString keypadRoute = trip.ctl().keypadRouteDisplay->text();

        const std::optional<QString> got = run(target, command);
        if (refusal.isEmpty()) {
            QCOMPARE(got, std::nullopt);
        } else {
            QCOMPARE(got, std::optional<QString>(refusal));
            QCOMPARE(target.state(), was);
            // The keypad is the operator's own entry and is checked apart from the state: a
            // refused reset must not leave its route there.
            QCOMPARE(trip.ctl().keypadRouteDisplay->text(), keypadRoute);
        }
        // The leading :: is needed because QFETCH has made a local variable named field, which
        // hides the function.
        QCOMPARE(::field(target.state(), field), value);
        QCOMPARE(trip.modal.messages.size(), 0);
    }

    // In a run's first moments, before the control panel is made, the remote
    // drives the trip and brings the fare panel, its owner, to the front.
    void commandsBeforeTheControlPanelIsMade()
    {
        test::Trip trip;
        QVERIFY(trip.writeRoute(QStringLiteral("12"), 3, test::numberedRows(3)));
        // The last argument is asked for the control panel and answers that there is none yet. The
        // target is therefore given the session directly in place of the control panel.
        RemotePanel& target =
            *new RemotePanel(trip.ctl().session(), trip.panel(), []() -> QWidget* { return nullptr; });
        // The fare panel is the parent and deletes the target with itself, which is why nothing
        // here does.
        QCOMPARE(target.parent(), static_cast<QObject*>(&trip.panel()));
        QCOMPARE(run(target, resetTo(12, 1)), std::nullopt);
        QCOMPARE(run(target, verb(RemoteVerb::Forward)), std::nullopt);
        QCOMPARE(target.state().row, 2);
        target.raiseWindows();
        QVERIFY(trip.panel().isVisible());
        QCOMPARE(trip.modal.messages.size(), 0);
    }

    // The operator's reset and steps are seen frame by frame as the panel
    // shows them: the route being selected, the lamp test, then each stop
    // with its own fares, never a stop with the fares of another, even when
    // a command yields long enough for the watch to come round in its middle.
    void operatorFramesAreWhole()
    {
        test::Trip trip;
        QVERIFY(trip.writeRoute(QStringLiteral("12"), 3, test::numberedRows(3)));
        RemotePanel& target = *new RemotePanel(trip.ctl(), trip.panel());
        QList<RemoteState> frames;
        // The state is read inside the signal, so each entry is what a remote would have been sent
        // at that moment.
        connect(&target, &RemoteTarget::frameChanged, this, [&] { frames.append(target.state()); });
        // Every wait inside a command now runs the event loop for 150 ms, giving the watch the
        // chance to look at a half-finished command.
        trip.waits.onSleep = [](int) { QTest::qWait(150); };
        // The event loop runs between the operator's presses.
        trip.resetTo(QStringLiteral("12"), QStringLiteral("1"));
        QTest::qWait(50);
        trip.ctl().stepClicked(1);
        QTest::qWait(50);
        trip.ctl().stepClicked(1);
        // Frames arrive through the event loop, so this retries until the last stop is seen. The
        // list may still be empty at first, when back() must not be called.
        QTRY_COMPARE(frames.isEmpty() ? 0 : frames.back().row, 3);

        QStringList seen;
        for (const RemoteState& frame : frames) {
            QString shown = frame.stopName;
            // Slots 1 and 40 both showing 888 mark the lamp test, whatever name is shown with it.
            if (frame.slots[0] == QStringLiteral("888") && frame.slots[39] == QStringLiteral("888"))
                shown = QStringLiteral("lamp test");
            else if (frame.stopName.startsWith(u'停')) {
                QCOMPARE(frame.stopName, QStringLiteral("停%1").arg(frame.row));
                // Name, row and fares have to belong together: a frame at row 2 must show 停2 and
                // 203. A mixture of two stops fails here.
                QCOMPARE(frame.slots[2], QString::number(100 * frame.row + 3)); // row r, slot 3
            }
            // Frames showing the same thing in a row count once, so the list below depends on the
            // order of the pictures and not on how often the watch looked.
            if (seen.isEmpty() || seen.back() != shown) seen.append(shown);
        }
        QCOMPARE(seen, (QStringList{"系統選別中", "lamp test", "停1", "停2", "停3"}));
    }

    // While the operator is in the options or a slot's style dialog, the
    // remote is refused; once it closes, the remote steps again.
    void refusedWhileTheOperatorsDialogIsOpen_data()
    {
        QTest::addColumn<bool>("slotStyle");
        QTest::newRow("options") << false;
        QTest::newRow("slot style") << true;
    }
    void refusedWhileTheOperatorsDialogIsOpen()
    {
        QFETCH(bool, slotStyle);
        test::Trip trip;
        QVERIFY(trip.writeRoute(QStringLiteral("12"), 3, test::numberedRows(3)));
        RemotePanel& target = *new RemotePanel(trip.ctl(), trip.panel());
        QCOMPARE(run(target, resetTo(12, 1)), std::nullopt);
        // If the dialog were never opened, this text would remain and fail the comparison below.
        std::optional<QString> meanwhile = QStringLiteral("never asked");
        const auto askRemote = [&] { meanwhile = run(target, verb(RemoteVerb::Forward)); };
        if (slotStyle) {
            // The answer runs while the dialog counts as open, so the remote's command arrives in
            // the middle of the operator's editing. Returning 0 then dismisses the dialog.
            trip.modal.digitAnswers.push_back([&](DigitDialogValues&) {
                askRemote();
                return 0;
            });
            trip.panel().editSlotStyle(1);
        } else {
            trip.modal.execAnswers.push_back([&](QDialog&) {
                askRemote();
                return 0;
            });
            trip.ctl().optionsButton->click();
        }
        QCOMPARE(meanwhile, std::optional<QString>(kRemoteDialogOpen));
        QCOMPARE(target.state().row, 1);
        // The same command that was refused a moment ago is now carried out, from row 1 to row 2.
        QCOMPARE(run(target, verb(RemoteVerb::Forward)), std::nullopt);
        QCOMPARE(target.state().row, 2);
    }

    // A remote step that comes while the operator's reset holds the window
    // thread is carried out after it, not dropped as a press would be.
    void waitsForTheOperatorsCommand()
    {
        test::Trip trip;
        QVERIFY(trip.writeRoute(QStringLiteral("12"), 3, test::numberedRows(3)));
        RemotePanel& target = *new RemotePanel(trip.ctl(), trip.panel());
        bool done = false;
        // Starts as a text because an empty value means success.
        std::optional<QString> refusal = QStringLiteral("never answered");
        bool sent = false;
        trip.waits.onSleep = [&](int) {
            // The reset may wait several times. Only the first wait sends the step, or a second
            // one would take the trip on to row 3.
            if (std::exchange(sent, true)) return;
            target.run(verb(RemoteVerb::Forward), [&](const std::optional<QString>& r) {
                done = true;
                refusal = r;
            });
            // The command must not be answered while the reset is still under way; the answer is
            // due only after it.
            QVERIFY(!done);
        };
        trip.resetTo(QStringLiteral("12"), QStringLiteral("1"));
        QTRY_VERIFY(done);
        QCOMPARE(refusal, std::nullopt);
        // The reset gives row 1 and the step, run after it, row 2. Run before the reset, the step
        // would have been refused, as there was no trip yet.
        QCOMPARE(target.state().row, 2);
    }

    // A remote reset leaves its route and section in the operator's entry:
    // the keypad and the digit lists show what the trip runs, and the
    // operator's reset from either frame (by hotkey too) runs it again.
    void remoteResetIsTheOperatorsEntry()
    {
        test::Trip trip;
        QVERIFY(trip.writeRoute(QStringLiteral("12"), 8, test::numberedRows(8)));
        RemotePanel& target = *new RemotePanel(trip.ctl(), trip.panel());
        // The operator's own entry is section 1, so an entry not replaced by the remote's 5 would
        // show in the checks below.
        trip.resetTo(QStringLiteral("12"), QStringLiteral("1"));
        QCOMPARE(run(target, resetTo(12, 5)), std::nullopt);
        ControlPanel& ctl = trip.ctl();
        QCOMPARE(ctl.keypadRouteDisplay->text(), QStringLiteral("12"));
        QCOMPARE(ctl.keypadSectionDisplay->text(), QStringLiteral("5"));
        QCOMPARE(trip.session().operatorState().entry,
                 (RouteEntry{QStringLiteral("12"), QStringLiteral("5")}));
        for (const int frame : {0, 1}) {
            // The trip is stepped to row 6 first, so that the return to row 5 proves the reset ran
            // and took the section from the entry.
            trip.ctl().stepClicked(1);
            QCOMPARE(trip.state().row, int16_t(6));
            ctl.resetClicked(frame);
            QCOMPARE(trip.modal.messages.size(), 0);
            QCOMPARE(trip.state().startSection, int16_t(5));
            QCOMPARE(trip.state().row, int16_t(5));
            // Compared as a number, so the way the route's digits are written does not matter.
            QCOMPARE(target.state().route.toInt(), 12);
        }
        trip.ctl().stepClicked(1);
        // The way the hotkey takes, without naming a frame.
        ctl.resetFromFrontEntry();
        QCOMPARE(trip.state().row, int16_t(5));
    }

    // What the remote reports is what the panel shows, through display clear
    // and the options dialog's OK, which sets the name again on the cleared
    // panel.
    void reportsWhatThePanelShows()
    {
        test::Trip trip;
        QVERIFY(trip.writeRoute(QStringLiteral("12"), 3, test::numberedRows(3)));
        RemotePanel& target = *new RemotePanel(trip.ctl(), trip.panel());
        const StopNameDisplay& name = trip.panel().panelImage().stopName();
        const auto agree = [&] {
            const RemoteState state = target.state();
            // The name is compared as a picture: the reported text, drawn as the display would
            // draw it, must equal what the display holds.
            QCOMPARE(name.canvasImage(), test::nameAsShown(name, state.stopName, 0));
            // Slots are only compared as blank or not, spaces counting as blank. Slot s of the
            // panel is index s - 1 of the report.
            for (int s = 1; s <= kRemoteSlots; ++s)
                QCOMPARE(state.slots[std::size_t(s - 1)].isEmpty(),
                         trip.panel().panelImage().slot(s).value().toString().trimmed().isEmpty());
        };
        trip.resetTo(QStringLiteral("12"), QStringLiteral("1"));
        agree();
        QCOMPARE(run(target, verb(RemoteVerb::DisplayClear, true)), std::nullopt);
        QCOMPARE(target.state().stopName, QString());
        agree();
        // The options dialog is closed with OK as soon as it opens, without changing anything.
        trip.modal.execAnswers.push_back([](QDialog&) { return int(QDialog::Accepted); });
        trip.ctl().optionsButton->click();
        // No command has switched display clear off, yet the name is on the panel again, so the
        // remote must report it and not an empty one.
        QCOMPARE(target.state().stopName, QStringLiteral("停1"));
        agree();
    }
};

QTEST_MAIN(TestRemotePanel)
#include "test_remotepanel.moc"
