// The trip's rules without widgets: stepping bounds, the frame a row makes,
// the step sound, the ticket's date and the preview values.
#include "trip/core/TripRules.h"

#include <QTest>

using namespace q58;

// Runs the trip's rule functions on hand-made values and compares what they return. Small builders
// make a numbered fare row, a frame full of old text and a trip state; frameFor and its companions
// turn these into a new frame, and the other tests feed plain numbers, option structs and texts
// straight to the rule they check. Most tests come in pairs: the _data slot fills a table, and the
// slot of the same name runs once per row of it. The metatype declarations let the option structs
// and the optional row travel as columns of those tables. The tests share no state, so they can
// run in any order.
Q_DECLARE_METATYPE(std::optional<int16_t>)
Q_DECLARE_METATYPE(q58::Options::InfoDigits)
Q_DECLARE_METATYPE(q58::Options::Sounds)
Q_DECLARE_METATYPE(q58::Options::TicketDate)

namespace {

// A row whose cell k holds 10 * k, so a slot shows which cell it took.
FareRecord numberedRow(const QString& name = QStringLiteral("市役所前"), int16_t ticket = 7)
{
    // Cells are counted from 1 in the tests but stored from 0, so cell 150 is cells[149] and holds
    // 1500. The value is narrowed to int16_t, so the numbering stays distinct only while 10 * k is
    // at most 32767.
    FareRecord row;
    row.stopName = name;
    row.ticketNumber = ticket;
    for (int k = 1; k <= kFareCellCount; ++k)
        row.cells[size_t(k - 1)] = int16_t(10 * k);
    return row;
}

// Every slot marked with a text no rule writes.
FareFrame markedFrame()
{
    // Used as the frame on show before a rule runs: a slot that still reads "old" afterwards was
    // left alone. Slots are indexed by their own number from 1, so entry 0 stays unmarked. The
    // name starts with prefix mode 2 and generation 5, and the tests count generations up from
    // that 5.
    FareFrame frame;
    for (int s = 1; s <= kFrameSlots; ++s)
        frame.slots[size_t(s)] = QStringLiteral("old");
    frame.name = {QStringLiteral("前"), 2, 5};
    return frame;
}

// The route digits keep their leading zeros so that a test can tell the text "00012" from the
// number 12. With 10 rows loaded, rows 1 to 10 are the ones that exist.
TripState stateAt(int16_t row, int16_t section = 1)
{
    TripState state;
    state.routeDigits = QStringLiteral("00012");
    state.startSection = section;
    state.row = row;
    state.loadedRows = 10;
    return state;
}

// The option stores its slot from 0, so shownAt(3) gives {1, 2} and the digit lands in slots[3].
// The leading 1 switches the digit on.
Options::InfoDigit shownAt(int slot)
{
    return {1, qint16(slot - 1)};
}

} // namespace

class TestTripRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void stepsWithinTheLoadedRows_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("loaded");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<std::optional<int16_t>>("arrived");
        // An empty optional means that no step is made, which differs from arriving at some row.
        const std::optional<int16_t> none;
        QTest::newRow("forward in the middle") << 3 << 10 << true << std::optional<int16_t>(4);
        QTest::newRow("forward at the last row") << 10 << 10 << true << none;
        QTest::newRow("back in the middle") << 3 << 10 << false << std::optional<int16_t>(2);
        QTest::newRow("back at the first row") << 1 << 10 << false << none;
        QTest::newRow("nothing loaded, forward") << 1 << 0 << true << none;
        // Row 4 would be a valid number, but with no rows loaded there is nothing to land on, so
        // the step is refused in both directions.
        QTest::newRow("nothing loaded, back") << 5 << 0 << false << none;
        // The step back goes to row 10, not to 39: a position past the loaded rows is brought to
        // the last of them. Forward from the same place is refused, as the next row of the table
        // shows.
        QTest::newRow("beyond the rows steps back onto the last")
            << 40 << 10 << false << std::optional<int16_t>(10);
        QTest::newRow("beyond the rows goes no further") << 40 << 10 << true << none;
        // The loaded count alone cannot allow a step past kFareTableRows: with 32000 rows claimed,
        // the table's own size is still the bound.
        QTest::newRow("a count over the table stops at its end")
            << int(kFareTableRows) << 32000 << true << none;
        // Row 0 lies outside the rows, yet a step forward is allowed because it arrives at row 1,
        // which is loaded.
        QTest::newRow("below the first row forward") << 0 << 10 << true << std::optional<int16_t>(1);
    }
    void stepsWithinTheLoadedRows()
    {
        QFETCH(int, current);
        QFETCH(int, loaded);
        QFETCH(bool, forward);
        QFETCH(std::optional<int16_t>, arrived);
        QCOMPARE(steppedRow(current, loaded, forward), arrived);
    }

    void faresFromTheStartSection_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<bool>("lateNight");
        QTest::addColumn<int>("cell");      // the value of the cells of the checked slots
        QTest::addColumn<int>("firstFare"); // the first slot written
        // A QVariant, because a slot may hold a number or a text, and the comparison should tell
        // 180 from "old".
        QTest::addColumn<QVariant>("shown");
        QTest::newRow("section 0 writes from slot 1") << 0 << false << 180 << 1 << QVariant(180);
        QTest::newRow("section 1") << 1 << false << 180 << 1 << QVariant(180);
        QTest::newRow("section 5 keeps slots 1..4") << 5 << false << 180 << 5 << QVariant(180);
        QTest::newRow("section 40 writes the last slot only") << 40 << false << 180 << 40 << QVariant(180);
        // With 40 slots, section 41 leaves nothing to write. A first fare of 41 makes the check
        // expect "old" in all of them, so the shown value is never looked at and can stay empty.
        QTest::newRow("section past the slots writes none") << 41 << false << 180 << 41 << QVariant();
        QTest::newRow("late night doubles") << 1 << true << 180 << 1 << QVariant(360);
        // -1 means no fare, so doubling must skip it or the mark would turn into -2. Just that
        // value is exempt: the next row has -2 become -4.
        QTest::newRow("late night keeps the no-fare mark") << 1 << true << -1 << 1 << QVariant(-1);
        QTest::newRow("late night doubles other negatives") << 1 << true << -2 << 1 << QVariant(-4);
        // 2 * 32767 is 65534, which does not fit an int16_t. The slot must therefore receive the
        // product as a wider integer, not one narrowed back to the cell's type.
        QTest::newRow("a doubled cell does not wrap") << 1 << true << 32767 << 1 << QVariant(65534);
    }
    void faresFromTheStartSection()
    {
        QFETCH(int, section);
        QFETCH(bool, lateNight);
        QFETCH(int, cell);
        QFETCH(int, firstFare);
        QFETCH(QVariant, shown);
        FareRecord row = numberedRow();
        // The same value in all cells keeps this test to the question of which slots are written.
        // Which cell a slot takes is checked with the numbered row in the other tests.
        row.cells.fill(int16_t(cell));
        const TripState state = stateAt(3, int16_t(section));

        const FareFrame frame = frameFor(markedFrame(), state, lateNight, row, Options{});
        for (int s = 1; s <= kFrameSlots; ++s) {
            // Slots before the start section must keep the text of the frame passed in, so
            // frameFor has to build on that frame and not start from an empty one.
            const QVariant expected = s < firstFare ? QVariant(QStringLiteral("old")) : shown;
            // The loop covers all slots under one data row, so the message names the slot;
            // otherwise a failure would not say where it happened.
            QVERIFY2(frame.slots[size_t(s)] == expected, qPrintable(QStringLiteral("slot %1").arg(s)));
        }
        QVERIFY(!frame.cleared);
    }

    // The cases build on one another to show the precedence within one slot: fare, then stop
    // position, then ticket number, then route digits, then data column, each covering the ones
    // before it. The state is row 4 with start section 3, so an untouched slot 3 shows cell 3,
    // which is 30.
    void infoDigitsOverTheFares_data()
    {
        QTest::addColumn<Options::InfoDigits>("digits");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QVariant>("shown");
        Options::InfoDigits none;
        QTest::newRow("none shown: the fare") << none << 3 << QVariant(30);
        Options::InfoDigits position;
        position.stopPosition = shownAt(3);
        QTest::newRow("stop position") << position << 3 << QVariant(4);
        // The position shown is the row number, 4 here; counting from zero makes it 3.
        position.countFromZero = 1;
        QTest::newRow("stop position from zero") << position << 3 << QVariant(3);
        Options::InfoDigits hidden;
        // The slot is valid, index 2 for slot 3, but the leading 0 keeps the digit off, so the
        // fare stays.
        hidden.stopPosition = {0, 2};
        QTest::newRow("a hidden digit leaves the fare") << hidden << 3 << QVariant(30);
        Options::InfoDigits noSlot;
        // The digit is switched on but has no slot to go to, so it must be ignored, not written at
        // an index made from kNoSelection.
        noSlot.stopPosition = {1, kNoSelection};
        QTest::newRow("a digit without a slot leaves the fare") << noSlot << 3 << QVariant(30);
        Options::InfoDigits ticket;
        ticket.stopPosition = shownAt(3);
        ticket.ticketNumber = shownAt(3);
        QTest::newRow("ticket number over stop position") << ticket << 3 << QVariant(7);
        Options::InfoDigits route = ticket;
        route.routeNumber = shownAt(3);
        // The route is written as the entered text, so the expected value is a string; a
        // conversion to a number would give 12 and lose the zeros.
        QTest::newRow("route digits over ticket number, zeros kept")
            << route << 3 << QVariant(QStringLiteral("00012"));
        Options::InfoDigits column = route;
        column.dataColumn = shownAt(3);
        // The column is stored from 0, so 149 means cell 150, and the numbered row holds 1500
        // there.
        column.column = 149;
        QTest::newRow("data column over all, cell 150") << column << 3 << QVariant(1500);
        Options::InfoDigits noColumn = route;
        noColumn.dataColumn = shownAt(3);
        // Without a column there is no cell to read, so this digit drops out and the route digits
        // beneath it stay visible.
        noColumn.column = kNoSelection;
        QTest::newRow("data column without a column: the one before")
            << noColumn << 3 << QVariant(QStringLiteral("00012"));
        Options::InfoDigits before;
        before.ticketNumber = shownAt(2);
        // Slot 2 lies before start section 3, so no fare is written there and it would still read
        // "old". The info digits do not follow that limit, and the ticket number 7 appears.
        QTest::newRow("a digit before the start section is written") << before << 2 << QVariant(7);
        Options::InfoDigits last;
        last.routeNumber = shownAt(40);
        QTest::newRow("slot 40") << last << 40 << QVariant(QStringLiteral("00012"));
    }
    void infoDigitsOverTheFares()
    {
        QFETCH(Options::InfoDigits, digits);
        QFETCH(int, slot);
        QFETCH(QVariant, shown);
        Options options;
        options.infoDigits = digits;
        const FareFrame frame = frameFor(markedFrame(), stateAt(4, 3), false, numberedRow(), options);
        QCOMPARE(frame.slots[size_t(slot)], shown);
    }

    // Row 1 turns the chosen prefix mode into 0; later rows pass it on unchanged, and so does
    // kNoSelection on row 2.
    void theFirstRowsNameHasNoPrefix_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("shownMode");
        QTest::newRow("row 1 in mode 1") << 1 << 1 << 0;
        QTest::newRow("row 2 in mode 1") << 2 << 1 << 1;
        QTest::newRow("row 9 in mode 2") << 9 << 2 << 2;
        QTest::newRow("no mode chosen") << 2 << int(kNoSelection) << int(kNoSelection);
    }
    void theFirstRowsNameHasNoPrefix()
    {
        QFETCH(int, row);
        QFETCH(int, mode);
        QFETCH(int, shownMode);
        Options options;
        options.stopName.prefixMode = qint16(mode);
        const FareFrame shown = markedFrame();
        const FareFrame frame =
            frameFor(shown, stateAt(int16_t(row)), false, numberedRow(QStringLiteral("駅前")), options);
        QCOMPARE(frame.name.text, QStringLiteral("駅前"));
        QCOMPARE(int(frame.name.prefixMode), shownMode);
        // Set again, so the scroll restarts even on the same name.
        QCOMPARE(frame.name.generation, shown.name.generation + 1);
        // Feeding the result back in with the same row and name must still count up: the marked
        // frame has 5, the first call gives 6, the second 7.
        QCOMPARE(frameFor(frame, stateAt(int16_t(row)), false, numberedRow(QStringLiteral("駅前")), options)
                     .name.generation,
                 shown.name.generation + 2);
    }

    void displayClearAndBack()
    {
        // Slots 1 and 2 still read "old" in this frame because the start section is 3. That makes
        // the zeros after the display comes back distinguishable from a plain restore.
        const FareFrame shown = frameFor(markedFrame(), stateAt(4, 3), false, numberedRow(), Options{});
        const FareFrame cleared = clearedFrame(shown);
        QVERIFY(cleared.cleared);
        QCOMPARE(cleared.name.text, QString());
        QCOMPARE(cleared.name.generation, shown.name.generation + 1);

        // Back: the slots before the section are 0 again, the row as before.
        const FareFrame back = unclearedFrame(cleared, stateAt(4, 3), false, numberedRow(), Options{});
        QVERIFY(!back.cleared);
        // Coming back does not recover what slots 1 and 2 held before the clear; they become the
        // number 0. Slots from 3 on are filled from the row again, so slot 40 takes cell 40, which
        // is 400.
        QCOMPARE(back.slots[1], QVariant(0));
        QCOMPARE(back.slots[2], QVariant(0));
        QCOMPARE(back.slots[3], QVariant(30));
        QCOMPARE(back.slots[40], QVariant(400));
        QCOMPARE(back.name.text, QStringLiteral("市役所前"));
        QCOMPARE(back.name.generation, cleared.name.generation + 1);
    }

    void theLampTestEndsWithZeros()
    {
        // withName raises the generation from 5 to 6. The lamp test then sets the slots to 0 but
        // hands the whole name on, generation included, so the name is not set anew.
        const FareFrame selecting = withName(markedFrame(), kSelectingRoute, 0);
        QCOMPARE(selecting.name, (StopNameShow{kSelectingRoute, 0, 6}));
        const FareFrame after = afterLampTest(selecting);
        for (int s = 1; s <= kFrameSlots; ++s)
            QCOMPARE(after.slots[size_t(s)], QVariant(0));
        QCOMPARE(after.name, selecting.name);
    }

    void stepSound_data()
    {
        QTest::addColumn<Options::Sounds>("sounds");
        QTest::addColumn<int>("cellValue"); // cell 5 of the row
        QTest::addColumn<QString>("file");
        Options::Sounds one;
        one.step = QStringLiteral("step.wav");
        one.stepByColumnValue = {QStringLiteral("a.wav"), QStringLiteral("b.wav"), QStringLiteral("c.wav")};
        // Stored from 0, so 4 selects cell 5, the one the test fills in.
        one.stepColumn = 4;
        // Cell 5 holds 2 here, which would pick b.wav by column. Getting step.wav shows that the
        // default choice ignores the cell.
        QTest::newRow("the one step sound") << one << 2 << QStringLiteral("step.wav");
        Options::Sounds byColumn = one;
        byColumn.stepChoice = {kOptionCleared, kOptionSelected};
        QTest::newRow("column value 1") << byColumn << 1 << QStringLiteral("a.wav");
        QTest::newRow("column value 3") << byColumn << 3 << QStringLiteral("c.wav");
        // Only 1 to 3 pick one of the three files, as value minus 1. The values 0, 4 and -1 must
        // give an empty name, since they would index outside the list.
        QTest::newRow("column value 0: none") << byColumn << 0 << QString();
        QTest::newRow("column value 4: none") << byColumn << 4 << QString();
        QTest::newRow("column value -1: none") << byColumn << -1 << QString();
        Options::Sounds noColumn = byColumn;
        noColumn.stepColumn = kNoSelection;
        QTest::newRow("no column chosen: none") << noColumn << 1 << QString();
        Options::Sounds neither = one;
        neither.stepChoice = {kOptionCleared, kOptionCleared};
        // Only the first flag leads to the single step sound. With both cleared the rule goes by
        // column, and cell value 2 gives b.wav.
        QTest::newRow("neither choice: by column") << neither << 2 << QStringLiteral("b.wav");
    }
    void stepSound()
    {
        QFETCH(Options::Sounds, sounds);
        QFETCH(int, cellValue);
        QFETCH(QString, file);
        FareRecord row;
        row.cells[4] = int16_t(cellValue);
        QCOMPARE(stepSoundFor(sounds, row), file);
    }

    void ticketDates_data()
    {
        QTest::addColumn<Options::TicketDate>("choice");
        QTest::addColumn<QString>("atReset");
        QTest::addColumn<QString>("onTicket");
        // The three flags stand for each drawing, at route set and fixed, in that order, and -1
        // marks the chosen one. Each row gives the text taken when the route is set and the text
        // on a ticket drawn a day later.
        QTest::newRow("each drawing") << Options::TicketDate{-1, 0, 0} << "12-20-2026"
                                      << "12-21-2026";
        QTest::newRow("at route set") << Options::TicketDate{0, -1, 0} << "12-20-2026"
                                      << "12-20-2026";
        QTest::newRow("fixed") << Options::TicketDate{0, 0, -1} << "2020/01/02"
                               << "2020/01/02";
        // With no flag set the rule falls back to the fixed text, which is passed on as written
        // and not put into the month-day-year form of the other two.
        QTest::newRow("none chosen: fixed") << Options::TicketDate{0, 0, 0} << "2020/01/02"
                                            << "2020/01/02";
    }
    void ticketDates()
    {
        QFETCH(Options::TicketDate, choice);
        QFETCH(QString, atReset);
        QFETCH(QString, onTicket);
        Options::TicketPreview preview;
        preview.date = choice;
        preview.fixedDate = QStringLiteral("2020/01/02");
        // The text taken here is handed to ticketDateText below, as the trip would keep it. The
        // two calls use dates one day apart; with the same day, a date kept from the route set
        // could not be told from a fresh one.
        const QString taken = routeSetDateText(preview, QDate(2026, 12, 20));
        QCOMPARE(taken, atReset);
        // Drawn the next day.
        QCOMPARE(ticketDateText(preview, taken, QDate(2026, 12, 21)), onTicket);
    }

    void resetRequest_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("routeText");
        QTest::addColumn<int>("start");
        QTest::newRow("leading zeros") << "00012"
                                       << "005"
                                       << "12" << 5;
        // Empty input is not refused: the route reads as "0" and the section as 1, so a reset can
        // go ahead with nothing entered.
        QTest::newRow("nothing entered") << ""
                                         << ""
                                         << "0" << 1;
        QTest::newRow("section 0 is 1") << "7"
                                        << "000"
                                        << "7" << 1;
        // The section is held between 1 and 300: 999 becomes 300, and 000 in the row above becomes
        // 1.
        QTest::newRow("section over 300") << "7"
                                          << "999"
                                          << "7" << 300;
    }
    void resetRequest()
    {
        QFETCH(QString, route);
        QFETCH(QString, section);
        QFETCH(QString, routeText);
        QFETCH(int, start);
        const ResetRequest request = resetRequestOf(route, section);
        // Both forms are kept: the digits exactly as entered, for showing, and the text without
        // leading zeros, so "00012" goes along with "12".
        QCOMPARE(request.routeDigits, route);
        QCOMPARE(request.routeText, routeText);
        QCOMPARE(int(request.section), start);

        // The state before differs from the expected one in row, section and loaded count, so each
        // value checked below must come from the reset.
        TripState before = stateAt(9);
        before.cleared = true;
        before.routeSetDate = QStringLiteral("01-01-2000");
        const TripState after = afterReset(before, request, 20);
        QCOMPARE(after.routeDigits, route);
        QCOMPARE(int(after.startSection), start);
        // The trip starts on the row of its start section. The loaded count does not limit it: the
        // case with section 300 gives row 300 although 20 rows are loaded.
        QCOMPARE(int(after.row), start);
        QCOMPARE(int(after.loadedRows), 20);
        // What the reset does not decide stays.
        QVERIFY(after.cleared);
        QCOMPARE(after.routeSetDate, before.routeSetDate);
    }

    void ticketPreview()
    {
        Options options;
        TripState state = stateAt(4);
        state.routeSetDate = QStringLiteral("12-20-2026");
        const FareRecord row = numberedRow(QStringLiteral("駅前"), 33);
        // With the preview at its default settings, the result must be entirely empty even though
        // state and row hold usable data.
        QCOMPARE(ticketPreviewFor(state, row, options, QDate(2026, 12, 21), QTime(9, 5, 7)),
                 TicketPreviewValues{});

        options.preview.enabled = 1;
        options.preview.plugin = QStringLiteral("/p/ticket.dll");
        // Chooses the date taken at route set. The state holds 12-20 while the drawing day is
        // 12-21, so the result shows which of the two was used.
        options.preview.date = {0, -1, 0};
        const TicketPreviewValues values =
            ticketPreviewFor(state, row, options, QDate(2026, 12, 21), QTime(9, 5, 7));
        // The last three numbers are the route, the ticket number and the row. The route is a
        // number here, so "00012" becomes 12. The time is padded to two digits, 9:5:7 giving
        // 09:05:07.
        const TicketPreviewValues expected{true,
                                           QStringLiteral("/p/ticket.dll"),
                                           QStringLiteral("駅前"),
                                           QStringLiteral("12-20-2026"),
                                           QStringLiteral("09:05:07"),
                                           12,
                                           33,
                                           4};
        QCOMPARE(values, expected);
    }
};

// Runs without any application object, which the rules must not come to need.
QTEST_APPLESS_MAIN(TestTripRules)
#include "test_triprules.moc"
