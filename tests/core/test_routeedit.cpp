// The route editor's document: edits and their inverses, pasted blocks,
// fills, checks and the round trip through the fare data file, on small
// routes made here.
#include "RouteRows.h"
#include "editor/core/BlockText.h"
#include "editor/core/FillRules.h"
#include "editor/core/RouteChecks.h"
#include "editor/core/RouteEdit.h"
#include "editor/core/RouteFiles.h"
#include "trip/core/FareRules.h"

#include <QTest>

using namespace q58;
using namespace q58::editor;
using q58::test::fourStops;
using q58::test::stop;

// The tables below carry these types as columns, and addColumn and QFETCH pass them through Qt's
// meta-type system. The macro has to stand at global scope, so the names are written out in full.
Q_DECLARE_METATYPE(q58::editor::Rows)
Q_DECLARE_METATYPE(q58::editor::Edit)
Q_DECLARE_METATYPE(q58::editor::Block)
Q_DECLARE_METATYPE(std::vector<q58::editor::CellRef>)
Q_DECLARE_METATYPE(std::vector<q58::editor::CellChange>)
Q_DECLARE_METATYPE(std::optional<int16_t>)

namespace {

// Returns a changed copy. Rows count from 0 but cells from 1, so with(fourStops(), 3, 2, 0) clears
// cells[1] of the fourth stop. Neither index is checked.
Rows with(Rows rows, int row, int cell, int16_t value)
{
    rows[size_t(row)].cells[size_t(cell - 1)] = value;
    return rows;
}

// A refusal gives an empty list, just like a fill that changes nothing, so a caller has to compare
// the refusal text as well.
std::vector<CellChange> changesOf(const std::variant<SetCells, QString>& v)
{
    if (const auto* s = std::get_if<SetCells>(&v)) return s->changes;
    return {};
}

} // namespace

// Slots ending in _data fill a table, and the slot of the same name without the ending runs once
// for each of its rows. Many start from fourStops(), the stops A to D with tickets 1 to 4, called
// afresh at each use so that one row's edits do not reach another.
class TestRouteEdit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The expected rows are built with plain vector operations, so they do not lean on applyEdit,
    // which they are there to judge.
    void editsAndTheirInverses_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<Rows>("after");

        Rows renamed = fourStops();
        renamed[1].stopName = QStringLiteral("本町～二丁目");
        QTest::newRow("rename, wave dash kept")
            << Edit(SetName{1, QStringLiteral("本町～二丁目")}) << renamed;
        Rows renumbered = fourStops();
        renumbered[3].ticketNumber = -7;
        QTest::newRow("ticket number") << Edit(SetTicket{3, -7}) << renumbered;
        QTest::newRow("one cell, the last data cell")
            << Edit(SetCells{{{0, kFareCellCount, -32768}}}) << with(fourStops(), 0, kFareCellCount, -32768);
        // The same cell twice: undo must come back to the first value, not the middle one.
        QTest::newRow("same cell twice")
            << Edit(SetCells{{{2, 1, 5}, {2, 1, 6}}}) << with(fourStops(), 2, 1, 6);
        // Insertion goes before the row at the index: at 2 the route becomes A, B, X, Y, C, D.
        Rows inserted = fourStops();
        inserted.insert(inserted.begin() + 2, {stop("X", 9), stop("Y", 9)});
        QTest::newRow("insert two in the middle")
            << Edit(InsertRows{2, {stop("X", 9), stop("Y", 9)}}) << inserted;
        Rows appended = fourStops();
        appended.push_back(stop("E", 5));
        // Index 4 is one past the last of four rows and is still valid: it appends.
        QTest::newRow("insert at the end") << Edit(InsertRows{4, {stop("E", 5)}}) << appended;
        Rows removed = fourStops();
        removed.erase(removed.begin() + 1, removed.begin() + 3);
        // The two numbers are the first row and a count, so {1, 2} takes out B and C and leaves A
        // and D.
        QTest::newRow("remove two") << Edit(RemoveRows{1, 2}) << removed;
        Rows down = fourStops();
        // The target of a move is the index the row has afterwards, not a gap counted before the
        // move: {0, 3} gives B, C, D, A.
        std::rotate(down.begin(), down.begin() + 1, down.begin() + 4);
        QTest::newRow("move first to last") << Edit(MoveRow{0, 3}) << down;
        Rows up = fourStops();
        std::swap(up[1], up[2]);
        QTest::newRow("move up one") << Edit(MoveRow{2, 1}) << up;
        QTest::newRow("replace all") << Edit(ReplaceRows{{stop("Z", 1)}}) << Rows{stop("Z", 1)};
    }
    void editsAndTheirInverses()
    {
        QFETCH(Edit, edit);
        QFETCH(Rows, after);
        Rows rows = fourStops();
        QVERIFY(!refusal(rows, edit));
        // applyEdit changes the rows in place and returns the edit that undoes it. Applying that
        // one returns a redo in turn, so undo and redo run through the same function. refusal is
        // asked first and returns a message when the edit may not be applied.
        const Edit inverse = applyEdit(rows, edit);
        QCOMPARE(rows, after);
        const Edit again = applyEdit(rows, inverse);
        QCOMPARE(rows, fourStops());
        applyEdit(rows, again); // redo after undo
        QCOMPARE(rows, after);
    }

    // Messages count rows from 1 while edits count them from 0, so row 0 is reported as 1 行目. An
    // empty message in the table means the edit is accepted.
    void refusals_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("message");
        QTest::newRow("name with no Shift-JIS form")
            << Edit(SetName{0, QStringLiteral("駅🚌")})
            << QStringLiteral("1 行目の停留所名の 2 文字目「🚌」(U+1F68C) は Shift-JIS で書けません");
        // The position counts characters of the name from 1: 70000 letters, then 本 and 町, then é
        // as number 70003.
        QTest::newRow("the character far into a long name")
            << Edit(SetName{1, QString(70000, QLatin1Char('a')) + QStringLiteral("本町é")})
            << QStringLiteral("2 行目の停留所名の 70003 文字目「é」(U+00E9) は Shift-JIS で書けません");
        // 32768 characters of two bytes make 65536 bytes, one more than the limit. The limit is on
        // encoded bytes, not on characters.
        QTest::newRow("name longer than a file holds")
            << Edit(SetName{2, QString(32768, QChar(0x6771))}) // 東, two bytes each
            << QStringLiteral("3 行目の停留所名は Shift-JIS で 65536 バイトあり、65535 バイトまでです");
        QTest::newRow("the longest name a file holds")
            << Edit(SetName{2, QString(kMostNameBytes, QLatin1Char('a'))}) << QString();
        QTest::newRow("row past the end") << Edit(SetTicket{4, 1}) << QStringLiteral("5 行目はありません");
        QTest::newRow("negative row") << Edit(SetName{-1, QString()}) << QStringLiteral("0 行目はありません");
        // Cells already count from 1 in an edit, so the message shows the number unchanged. Valid
        // cells are 1 to 150; this row and the next try both sides of that range.
        QTest::newRow("cell 0") << Edit(SetCells{{{0, 0, 1}}}) << QStringLiteral("0 列目はありません");
        QTest::newRow("cell 151") << Edit(SetCells{{{0, 151, 1}}}) << QStringLiteral("151 列目はありません");
        // An insert at 4 would append to the four rows, so 5 is the first index refused.
        QTest::newRow("insert past the end")
            << Edit(InsertRows{5, {stop("E", 5)}}) << QStringLiteral("6 行目はありません");
        // The row named is the place the stop would have after the insert: the second new row
        // would stand at index 2, so it is row 3.
        QTest::newRow("inserted name with no Shift-JIS form")
            << Edit(InsertRows{1, {stop(QStringLiteral("A"), 1), stop(QStringLiteral("é̃"), 1)}})
            << QStringLiteral("3 行目の停留所名の 1 文字目「é」(U+00E9) は Shift-JIS で書けません");
        QTest::newRow("remove past the end")
            << Edit(RemoveRows{3, 2}) << QStringLiteral("4 行目はありません");
        QTest::newRow("move past the end") << Edit(MoveRow{0, 4}) << QStringLiteral("5 行目はありません");
        // kMostRows - 3 new rows and the four already there make kMostRows + 1, one too many:
        // 32764 + 4 = 32768. The count after the edit is what matters, not the size of the insert.
        QTest::newRow("more rows than a file holds")
            << Edit(InsertRows{0, Rows(size_t(kMostRows - 3), stop("S", 1))})
            << QStringLiteral("停留所は 32767 までです");
    }
    void refusals()
    {
        QFETCH(Edit, edit);
        QFETCH(QString, message);
        QCOMPARE(refusal(fourStops(), edit).value_or(QString()), message);
    }

    // The new stop gets the number after that of the stop before it: put in at index 2 it follows
    // ticket 2 and gets 3. At index 0 no stop comes before it, and it gets 1.
    void newStopNumbering_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("ticket");
        QTest::newRow("first") << 0 << 1;
        QTest::newRow("after the second") << 2 << 3;
        QTest::newRow("at the end") << 4 << 5;
    }
    void newStopNumbering()
    {
        QFETCH(int, at);
        QFETCH(int, ticket);
        QCOMPARE(int(newStop(fourStops(), at).ticketNumber), ticket);
    }

    // A block is a list of lines, each a list of fields parted by tabs, as spreadsheets put cells
    // on the clipboard.
    void parsesBlocks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Block>("block");
        // No text gives no lines at all, not one line with an empty field.
        QTest::newRow("empty") << QString() << Block{};
        QTest::newRow("one value, no line break") << QStringLiteral("180") << Block{{"180"}};
        QTest::newRow("final line break ends the line")
            << QStringLiteral("1\t2\n3\t4\n") << Block{{"1", "2"}, {"3", "4"}};
        QTest::newRow("CR LF") << QStringLiteral("1\t2\r\n3\t4\r\n") << Block{{"1", "2"}, {"3", "4"}};
        QTest::newRow("empty fields kept") << QStringLiteral("\t\t5\n") << Block{{"", "", "5"}};
        // A blank line stays as a line with one empty field, so the lines after it keep their
        // distance from the first when pasted.
        QTest::newRow("blank line in the middle") << QStringLiteral("1\n\n2\n") << Block{{"1"}, {""}, {"2"}};
        // Inside quotes a tab or line break is text, and a doubled quote stands for one.
        QTest::newRow("quoted tab, line break and quote")
            << QStringLiteral("\"a\tb\"\t\"c\nd\"\t\"e\"\"f\"\n") << Block{{"a\tb", "c\nd", "e\"f"}};
        // A quote opens a quoted field only as the field's first character.
        QTest::newRow("quote inside a field is text") << QStringLiteral("a\"b\t1") << Block{{"a\"b", "1"}};
        // Not an error: everything to the end, the tab included, becomes one field.
        QTest::newRow("unclosed quote keeps the rest") << QStringLiteral("\"abc\t1") << Block{{"abc\t1"}};
        QTest::newRow("quoted line break in a later line")
            << QStringLiteral("x\ty\n\"a\nb\"\tc\n") << Block{{"x", "y"}, {"a\nb", "c"}};
    }
    void parsesBlocks()
    {
        QFETCH(QString, text);
        QFETCH(Block, block);
        QCOMPARE(parseBlock(text), block);
        // What is copied reads back the same.
        QCOMPARE(parseBlock(blockText(block)), block);
        // Within bounds of one line and one field: that much is kept, the
        // rest only counted.
        const BoundedBlock bounded = parseBlock(text, 1, 1);
        // With one line and one field allowed, "1\t2\n3\t4\n" keeps just "1" and counts one line
        // and one field left out. The 4 is not among the fields left out, because its line is
        // already counted.
        QCOMPARE(bounded.block, block.empty() ? Block{} : Block{block[0].mid(0, 1)});
        // The size is unsigned, so the max keeps an empty block from wrapping around: it gives 1 -
        // 1 = 0 lines left out.
        QCOMPARE(bounded.linesLeftOut, qsizetype(std::max<size_t>(block.size(), 1) - 1));
        QCOMPARE(bounded.fieldsLeftOut, block.empty() ? 0 : block[0].size() - 1);
        QCOMPARE(parseBlock(text, 100, 100).block, block);
    }

    // An empty optional means the text is refused. An empty text is not refused: it gives 0.
    void cellValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<int16_t>>("value");
        QTest::newRow("plain") << QStringLiteral("180") << std::optional<int16_t>(180);
        QTest::newRow("spaces and plus") << QStringLiteral("  +20 ") << std::optional<int16_t>(20);
        QTest::newRow("empty is 0") << QStringLiteral("") << std::optional<int16_t>(0);
        QTest::newRow("full-width digits") << QStringLiteral("２３０") << std::optional<int16_t>(230);
        QTest::newRow("lowest") << QStringLiteral("-32768") << std::optional<int16_t>(-32768);
        QTest::newRow("one past the highest") << QStringLiteral("32768") << std::optional<int16_t>();
        // Too large even for 64 bits, so it has to be refused where the digits are read and not
        // wrap into the range.
        QTest::newRow("huge") << QStringLiteral("99999999999999999999") << std::optional<int16_t>();
        QTest::newRow("sign alone") << QStringLiteral("-") << std::optional<int16_t>();
        // The whole text has to be a number: reading up to the point would give 1, and "1,200"
        // below would give 1 as well.
        QTest::newRow("fraction") << QStringLiteral("1.5") << std::optional<int16_t>();
        QTest::newRow("thousands separator") << QStringLiteral("1,200") << std::optional<int16_t>();
        QTest::newRow("yen sign") << QStringLiteral("¥200") << std::optional<int16_t>();
    }
    void cellValues()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<int16_t>, value);
        QCOMPARE(cellValue(text), value);
    }

    // Rows count from 0 and cells from 1. lastCell is the last column the paste may reach: 40 in
    // most rows here, 150 where all the data columns are open.
    void pastesBlocks_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("lastCell");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::vector<CellChange>>("changes");
        QTest::addColumn<int>("clipped");
        QTest::addColumn<QString>("refusal");

        QTest::newRow("2 x 2 at row 2, cell 1")
            << 1 << 1 << 40 << QStringLiteral("150\t0\n160\t150\n")
            << std::vector<CellChange>{{1, 1, 150}, {1, 2, 0}, {2, 1, 160}, {2, 2, 150}} << 0 << QString();
        // The paste starts in the last row at cell 39, so 1 and 2 go into cells 39 and 40. The 3
        // lies past cell 40, and 4, 5 and 6 lie past the last row: four values clipped.
        QTest::newRow("past the last row and the last cell clipped")
            << 3 << 39 << 40 << QStringLiteral("1\t2\t3\n4\t5\t6\n")
            << std::vector<CellChange>{{3, 39, 1}, {3, 40, 2}} << 4 << QString();
        QTest::newRow("data columns run to 150")
            << 0 << 149 << 150 << QStringLiteral("7\t8") << std::vector<CellChange>{{0, 149, 7}, {0, 150, 8}}
            << 0 << QString();
        // The message gives the place within the pasted block, counted from 1, not within the
        // route. The three good values are not pasted either.
        QTest::newRow("a word refuses the whole block, naming its place")
            << 0 << 1 << 40 << QStringLiteral("1\t2\n3\tabc\n") << std::vector<CellChange>{} << 0
            << QStringLiteral("貼り付ける 2 行目 2 列目の「abc」は -32768～32767 の整数ではありません");
    }
    void pastesBlocks()
    {
        QFETCH(int, row);
        QFETCH(int, cell);
        QFETCH(int, lastCell);
        QFETCH(QString, text);
        QFETCH(std::vector<CellChange>, changes);
        QFETCH(int, clipped);
        QFETCH(QString, refusal);
        const auto pasted = pasteCells(fourStops(), row, cell, lastCell, parseBlock(text));
        // A row that expects success has an empty refusal, so an unexpected message fails the
        // comparison before the return. The check after this block catches the opposite, a paste
        // that should have been refused.
        if (const auto* e = std::get_if<QString>(&pasted)) {
            QCOMPARE(*e, refusal);
            return;
        }
        QVERIFY(refusal.isEmpty());
        QCOMPARE(std::get<Paste>(pasted).edit.changes, changes);
        QCOMPARE(std::get<Paste>(pasted).clipped, clipped);
    }

    // The fare is base for the first stop after the one where the ticket is drawn, and step more
    // for each stop beyond that. Cells where no ride has been made yet are left out of the
    // changes.
    void fillsByStops_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<std::vector<CellRef>>("cells");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("step");
        QTest::addColumn<std::vector<CellChange>>("changes");
        QTest::addColumn<QString>("refusal");

        const std::vector<CellRef> column1{{0, 1}, {1, 1}, {2, 1}, {3, 1}};
        // Ticket 1 is drawn at A: B pays 180, C 180 + 20 = 200 and D 220. A itself has no fare.
        QTest::newRow("ticket 1 down the route: the first stop left alone")
            << fourStops() << column1 << 180 << 20
            << std::vector<CellChange>{{1, 1, 180}, {2, 1, 200}, {3, 1, 220}} << QString();
        // At D, ticket 3 was drawn one stop back and pays 200, ticket 2 pays 230 and ticket 1 pays
        // 200 + 2 x 30 = 260. Ticket 4 is D's own, so its cell is left alone.
        QTest::newRow("last row across: farther tickets pay more")
            << fourStops() << std::vector<CellRef>{{3, 1}, {3, 2}, {3, 3}, {3, 4}} << 200 << 30
            << std::vector<CellChange>{{3, 1, 260}, {3, 2, 230}, {3, 3, 200}} << QString();
        // Stages: B and C share ticket 2, drawn first at B.
        const Rows staged{stop("A", 1), stop("B", 2), stop("C", 2), stop("D", 3)};
        // C is one stop after B and pays 100, although C hands out ticket 2 as well; D is two
        // stops after B and pays 110. Ticket 3 starts at D, so cell 3 gets no change there.
        QTest::newRow("a shared ticket counts from its first stop")
            << staged << std::vector<CellRef>{{2, 2}, {3, 2}, {3, 3}} << 100 << 10
            << std::vector<CellChange>{{2, 2, 100}, {3, 2, 110}} << QString();
        // Ticket 9 counts as drawn beyond the fourth stop, so there is no ride to price and the
        // fill changes nothing. That is not a refusal.
        QTest::newRow("a ticket no stop has counts from its number")
            << fourStops() << std::vector<CellRef>{{3, 9}} << 100 << 10 << std::vector<CellChange>{}
            << QString();
        // B would get 32000 and C 32500, which fit, but D would get 32000 + 2 x 500 = 33000, past
        // 32767. No part of the fill is kept.
        QTest::newRow("a fare past 16 bits refuses the fill")
            << fourStops() << column1 << 32000 << 500 << std::vector<CellChange>{}
            << QStringLiteral("4 行目の整理券 1 の運賃が 33000 になり、-32768～32767 を超えます");
    }
    void fillsByStops()
    {
        QFETCH(Rows, rows);
        QFETCH(std::vector<CellRef>, cells);
        QFETCH(int, base);
        QFETCH(int, step);
        QFETCH(std::vector<CellChange>, changes);
        QFETCH(QString, refusal);
        const auto filled = fillByStops(rows, cells, base, step);
        QCOMPARE(std::holds_alternative<QString>(filled) ? std::get<QString>(filled) : QString(), refusal);
        QCOMPARE(changesOf(filled), changes);
    }

    // This fill knows nothing of the route, so it skips no cell and cannot refuse. It also reaches
    // cell 41, past the panel's 40 slots.
    void fillsWithAValue()
    {
        const auto edit = fillWithValue({{0, 1}, {2, 41}}, -1);
        QCOMPARE(edit.changes, (std::vector<CellChange>{{0, 1, -1}, {2, 41, -1}}));
    }

    // The same messages as a reset of the emulator (and hy3tool check).
    void resetVerdicts_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("text");
        QTest::newRow("first section")
            << fourStops() << 1 << QStringLiteral("区間 1 (全 4 停留所): A から始まります");
        // Sections count from 1, and with four stops the last one a reset accepts is 3; the next
        // row shows 4 being refused.
        QTest::newRow("one before the last")
            << fourStops() << 3 << QStringLiteral("区間 3 (全 4 停留所): C から始まります");
        QTest::newRow("the last row is reached only by stepping")
            << fourStops() << 4 << kSectionTooLargeMessage;
        QTest::newRow("no stops") << Rows{} << 1 << kZeroCountMessage;
        // One row over the table gives the subscript message in place of a section text, even for
        // section 1.
        QTest::newRow("more rows than the emulator's table")
            << Rows(size_t(kFareTableRows + 1), stop("S", 1)) << 1
            << describeSubscriptFailure(kFareTableRows + 1, 1);
        // The table holds 301 rows, so 300 is the highest section a full one can start from.
        QTest::newRow("as many rows as the table")
            << Rows(size_t(kFareTableRows), stop("S", 1)) << 300
            << QStringLiteral("区間 300 (全 301 停留所): S から始まります");
    }
    void resetVerdicts()
    {
        QFETCH(Rows, rows);
        QFETCH(int, section);
        QFETCH(QString, text);
        QCOMPARE(resetVerdictText(rows, section), text);
    }

    // An empty list means no findings. A fare is looked for in each row after the first stop of
    // its ticket, and a 0 in such a cell counts as missing.
    void findings_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("a full triangle") << fourStops() << QStringList{};
        QTest::newRow("a missing fare")
            << with(fourStops(), 3, 2, 0)
            << QStringList{QStringLiteral("4 番目 D: 整理券 2 からの運賃がありません")};
        QTest::newRow("a falling fare")
            << with(fourStops(), 3, 1, 105)
            << QStringList{
                   QStringLiteral("4 番目 D: 整理券 1 からの運賃が前の停留所より下がっています (110 → 105)")};
        // The fare falls from the last row that has one, across a missing fare.
        QTest::newRow("a fall across a missing fare")
            << Rows{stop("A", 1), stop("B", 2, {100}), stop("C", 3, {0, 100}), stop("D", 4, {90, 110, 100})}
            << QStringList{
                   QStringLiteral("3 番目 C: 整理券 1 からの運賃がありません"),
                   QStringLiteral("4 番目 D: 整理券 1 からの運賃が前の停留所より下がっています (100 → 90)")};
        // Only the numbering is reported: the 0 in C's second cell belongs to the ticket C itself
        // hands out, and B's ticket 3 has its fare of 100.
        QTest::newRow("ticket numbers going back")
            << Rows{stop("A", 1), stop("B", 3, {100}), stop("C", 2, {100, 0, 100})}
            << QStringList{QStringLiteral("3 番目 C: 整理券番号 2 が前の停留所の 3 より小さくなっています")};
        QTest::newRow("a name that scrolls")
            << Rows{stop(QStringLiteral("中央駅バスターミナル"), 1)}
            << QStringList{QStringLiteral("1 番目 中央駅バスターミナル: パネルに収まらず、スクロールします")};
        // A shared number is one ticket: its fares are looked for from its first stop on.
        QTest::newRow("stages") << Rows{stop("A", 1), stop("B", 1, {100}), stop("C", 2, {110, 0})}
                                << QStringList{};
        // B has no fare for ticket 41, yet no finding comes of it, because the search covers
        // tickets 1 to 40.
        QTest::newRow("numbers past the panel's 40 slots are not fares")
            << Rows{stop("A", 41), stop("B", 42)} << QStringList{};
    }
    void findings()
    {
        QFETCH(Rows, rows);
        QFETCH(QStringList, texts);
        QStringList got;
        for (const Finding& f : editor::findings(rows))
            got.append(f.text);
        QCOMPARE(got, texts);
    }

    void findingsStopAtTheLimit()
    {
        // With one shared ticket and no fares, each of the 299 stops after the first lacks a fare,
        // far more than the 10 asked for.
        Rows rows(300, stop("S", 1));
        rows[0].ticketNumber = 1;
        QCOMPARE(editor::findings(rows, 10).size(), size_t(10));
    }

    // Width counts in half-width units, two for a full-width character. 12 units fit; 14 to 17
    // scroll only when the prefix stands before the name; 18 scroll without it too, be it nine
    // full-width characters or eighteen letters.
    void nameFits_data()
    {
        QTest::addColumn<QString>("name");
        // The enum travels as an int, so it needs no meta-type declaration of its own.
        QTest::addColumn<int>("fit");
        QTest::newRow("empty") << QString() << int(NameFit::Fits);
        QTest::newRow("seven full-width characters")
            << QStringLiteral("桜通り二丁目前") << int(NameFit::ScrollsWithPrefix);
        QTest::newRow("six full-width characters") << QStringLiteral("桜通り二丁目") << int(NameFit::Fits);
        QTest::newRow("eight full-width characters")
            << QStringLiteral("県立美術館入口前") << int(NameFit::ScrollsWithPrefix);
        QTest::newRow("nine, the ninth scrolls")
            << QStringLiteral("県立美術館博物館前") << int(NameFit::Scrolls);
        QTest::newRow("seventeen half-width")
            << QStringLiteral("ABCDEFGHIJKLMNOPQ") << int(NameFit::ScrollsWithPrefix);
        QTest::newRow("eighteen half-width") << QStringLiteral("ABCDEFGHIJKLMNOPQR") << int(NameFit::Scrolls);
        QTest::newRow("emoji") << QStringLiteral("駅🚌") << int(NameFit::NoShiftJis);
    }
    void nameFits()
    {
        QFETCH(QString, name);
        QFETCH(int, fit);
        QCOMPARE(int(nameFit(name)), fit);
    }

    // Files the editor opens and saves unchanged come back byte for byte.
    void roundTripsFareFiles_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::newRow("four stops") << fourStops();
        // The name uses characters found in the Windows form of Shift-JIS but not in the plain
        // standard, and the cells hold both ends of the 16-bit range. The second stop has an empty
        // name.
        Rows odd{stop(QStringLiteral("髙島屋前～①"), -3, {-1, -32768, 32767}), stop(QString(), 0)};
        // Index 149 is cell 150, the last of the record, so a reader or writer that stopped short
        // would lose it.
        odd[1].cells[149] = -2;
        QTest::newRow("extension characters, empty name, extreme cells") << odd;
        QTest::newRow("a whole table")
            << Rows(size_t(kFareTableRows), stop(QStringLiteral("停留所"), 7, {180}));
    }
    void roundTripsFareFiles()
    {
        QFETCH(Rows, rows);
        const auto bytes = fareFileBytes(rows);
        QVERIFY(std::holds_alternative<QByteArray>(bytes));
        const auto back = rowsFromFareFile(std::get<QByteArray>(bytes));
        QVERIFY(std::holds_alternative<Rows>(back));
        QCOMPARE(std::get<Rows>(back), rows);
        // Equal rows alone would not show that the bytes are the same, so the rows read back are
        // written once more and compared with the first file.
        QCOMPARE(fareFileBytes(std::get<Rows>(back)), bytes);
        // And through the CSV the command-line tool reads.
        const auto csv = rowsFromCsv(csvBytes(rows));
        QVERIFY(std::holds_alternative<Rows>(csv));
        QCOMPARE(std::get<Rows>(csv), rows);
    }

    void refusesBadFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("one byte") << QByteArray("\x01", 1)
                                  << QStringLiteral(
                                         "運賃データにデータの数がありません (ファイルが短すぎます)");
        // The bytes give a count of 1, a name length of 2, the name AB and one more 16-bit value,
        // then end. The literal is split because A and B would otherwise be read as further hex
        // digits of the escape, and the length is given because it contains zero bytes.
        QTest::newRow("cut inside the first record")
            << QByteArray("\x01\x00\x02\x00"
                          "AB\x01\x00",
                          8)
            << QStringLiteral("運賃データが 1 件目の運賃の途中で終わっています");
    }
    void refusesBadFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const auto rows = rowsFromFareFile(bytes);
        QCOMPARE(std::holds_alternative<QString>(rows) ? std::get<QString>(rows) : QString(), message);
    }

    // These files can all be opened; the text is a notice of what a save would lose, not a
    // refusal. An empty text means the save would give the same bytes.
    void tellsWhatSavingWouldChange_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("change");
        const QByteArray good = std::get<QByteArray>(fareFileBytes(fourStops()));
        QTest::newRow("the same bytes") << good << QString();
        QTest::newRow("bytes after the last record")
            << good + QByteArray("\0\0\0", 3)
            << QStringLiteral("最後の停留所の後ろの 3 バイトは保存されません");
        // A lead byte with no trail byte: dropped when read, so not written back.
        QByteArray broken = good;
        // The name length stays 1, so the records after this one keep their places and just the
        // name is damaged.
        broken.replace(QByteArray("\x01\x00"
                                  "A",
                                  3),
                       QByteArray("\x01\x00\x82", 3));
        QTest::newRow("a name that does not decode whole")
            << broken << QStringLiteral("停留所名に元のバイト列に戻らない文字があり、保存すると変わります");
    }
    void tellsWhatSavingWouldChange()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, change);
        const auto rows = rowsFromFareFile(bytes);
        QVERIFY(std::holds_alternative<Rows>(rows));
        QCOMPARE(roundTripChange(bytes, std::get<Rows>(rows)).value_or(QString()), change);
    }

    // Slots are indexed by ticket number. At D, ticket 1 shows 120 and ticket 3 shows 100, while
    // slot 40, which has no fare, holds a 0.
    void framesForThePreview()
    {
        const Rows rows = fourStops();
        const FareFrame first = frameForRow(rows, 0, 1);
        QCOMPARE(first.name.text, QStringLiteral("A"));
        QCOMPARE(first.name.prefixMode, qint16(0)); // the first stop shows without "次は"
        const FareFrame last = frameForRow(rows, 3, 1);
        QCOMPARE(last.name.prefixMode, qint16(1));
        QCOMPARE(last.slots[1].toInt(), 120);
        QCOMPARE(last.slots[3].toInt(), 100);
        QCOMPARE(last.slots[40].toInt(), 0);
        // Index 4 is past the last stop. The slot is then an invalid QVariant, which sets "no such
        // row" apart from a fare of 0.
        QVERIFY(!frameForRow(rows, 4, 1).slots[1].isValid());
    }
};

// Runs on a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestRouteEdit)
#include "test_routeedit.moc"
