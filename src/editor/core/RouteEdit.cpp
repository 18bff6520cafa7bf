/*
 * Checks and carries out edits on the route's rows. refusal visits an edit with Refuse and returns
 * a message when it does not fit; applyEdit visits it with Apply, changes the rows in place and
 * returns the edit that reverses it. Apply indexes without checks, so refusal must have passed the
 * edit for these same rows first. newStop proposes a record for a row to be inserted.
 */
#include "editor/core/RouteEdit.h"

#include "platform/core/ShiftJis.h"

#include <algorithm>
#include <limits>

namespace q58::editor {
namespace {

bool rowIn(const Rows& rows, int row)
{
    return row >= 0 && row < int(rows.size());
}

QString badRow(int row)
{
    return QStringLiteral("%1 行目はありません").arg(row + 1);
}

// The place of the first character with no Shift-JIS form in a name that
// has one. Prefixes are tried, halving, so a long name costs a few
// conversions rather than one per character.
qsizetype firstUnwritable(const QString& name)
{
    // Needs a name that fails to convert as a whole. With 8 units and the culprit at index 5, mid
    // runs 4 (converts), 6 (fails), 5 (converts); good ends at 5, the length of the longest prefix
    // that converts and so the culprit's index.
    qsizetype good = 0, bad = name.size(); // left(good) converts, left(bad) does not
    while (bad - good > 1) {
        const qsizetype mid = good + (bad - good) / 2;
        (sjis::encode(name.left(mid)) ? good : bad) = mid;
    }
    // A prefix that cuts a pair converts its half to "?"; the pair is the
    // character.
    if (good > 0 && name[good].isLowSurrogate() && name[good - 1].isHighSurrogate()) --good;
    return good;
}

// Characters as a person counts them: a surrogate pair is one.
qsizetype characterCount(QStringView text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only a low surrogate right after a high one is skipped, so a stray half still counts as
        // a character.
        if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())) ++n;
    }
    return n;
}

} // namespace

// The row serves only the message, which counts from 1, so callers may pass a position where the
// row does not exist yet.
std::optional<QString> nameRefusal(const QString& name, int row)
{
    const auto bytes = sjis::encode(name);
    if (!bytes) {
        const qsizetype at = firstUnwritable(name);
        // Both halves must be there before they are joined into one code point; a stray half is
        // reported by its own code. Short codes are padded to four digits, so E9 reads U+00E9.
        const bool pair = name[at].isHighSurrogate() && at + 1 < name.size() && name[at + 1].isLowSurrogate();
        const QString character = name.mid(at, pair ? 2 : 1);
        const char32_t code = pair ? QChar::surrogateToUcs4(name[at], name[at + 1]) : name[at].unicode();
        return QStringLiteral("%1 行目の停留所名の %2 文字目「%3」(U+%4) は Shift-JIS で書けません")
            .arg(row + 1)
            .arg(characterCount(QStringView(name).left(at)) + 1)
            .arg(character)
            .arg(QString::number(uint(code), 16).toUpper().rightJustified(4, QLatin1Char('0')));
    }
    // The limit is on encoded bytes, not characters: a kanji takes two bytes in Shift-JIS. A name
    // of exactly kMostNameBytes passes.
    if (bytes->size() > kMostNameBytes)
        return QStringLiteral("%1 行目の停留所名は Shift-JIS で %2 バイトあり、%3 バイトまでです")
            .arg(row + 1)
            .arg(bytes->size())
            .arg(kMostNameBytes);
    return std::nullopt;
}

namespace {

struct Refuse
{
    const Rows& rows;

    std::optional<QString> operator()(const SetName& e) const
    {
        if (!rowIn(rows, e.row)) return badRow(e.row);
        return nameRefusal(e.name, e.row);
    }
    std::optional<QString> operator()(const SetTicket& e) const
    {
        if (!rowIn(rows, e.row)) return badRow(e.row);
        return std::nullopt;
    }
    std::optional<QString> operator()(const SetCells& e) const
    {
        // One bad change refuses the whole edit, so Apply never stops halfway through a list of
        // cells.
        for (const CellChange& c : e.changes) {
            if (!rowIn(rows, c.row)) return badRow(c.row);
            if (c.cell < 1 || c.cell > kFareCellCount)
                return QStringLiteral("%1 列目はありません").arg(c.cell);
        }
        return std::nullopt;
    }
    std::optional<QString> operator()(const InsertRows& e) const
    {
        // A position equal to the row count is allowed and appends.
        if (e.at < 0 || e.at > int(rows.size())) return badRow(e.at);
        if (rows.size() + e.rows.size() > size_t(kMostRows))
            return QStringLiteral("停留所は %1 までです").arg(kMostRows);
        for (size_t i = 0; i < e.rows.size(); ++i) {
            // The row named is the one the stop would have after insertion: for a bad second name
            // in rows inserted at 5, the message says row 7.
            if (auto refused = nameRefusal(e.rows[i].stopName, e.at + int(i))) return refused;
        }
        return std::nullopt;
    }
    std::optional<QString> operator()(const RemoveRows& e) const
    {
        // Checking the first and last row covers the span between them. The count is tested first,
        // because a count of 0 would make the last row the one before the first.
        if (e.count < 1 || !rowIn(rows, e.at) || !rowIn(rows, e.at + e.count - 1)) return badRow(e.at);
        return std::nullopt;
    }
    std::optional<QString> operator()(const MoveRow& e) const
    {
        if (!rowIn(rows, e.from)) return badRow(e.from);
        if (!rowIn(rows, e.to)) return badRow(e.to);
        return std::nullopt;
    }
    std::optional<QString> operator()(const ReplaceRows& e) const
    {
        // Checked as an insertion into an empty route, so the row limit counts only the new rows
        // and not those about to go. The temporary Rows lives until the end of this full
        // expression, long enough for the reference held by Refuse.
        return Refuse{Rows()}(InsertRows{0, e.rows});
    }
};

struct Apply
{
    Rows& rows;

    Edit operator()(const SetName& e) const
    {
        SetName undo{e.row, rows[size_t(e.row)].stopName};
        rows[size_t(e.row)].stopName = e.name;
        return undo;
    }
    Edit operator()(const SetTicket& e) const
    {
        SetTicket undo{e.row, rows[size_t(e.row)].ticketNumber};
        rows[size_t(e.row)].ticketNumber = e.ticket;
        return undo;
    }
    Edit operator()(const SetCells& e) const
    {
        // Undone in reverse, so a cell changed twice comes back to its first value.
        SetCells undo;
        undo.changes.reserve(e.changes.size());
        for (const CellChange& c : e.changes) {
            int16_t& cell = rows[size_t(c.row)].cells[size_t(c.cell - 1)];
            // The value is read before it is overwritten. A cell going 5, 10, 20 records 5 then
            // 10; reversed, the undo sets 10 and then 5.
            undo.changes.push_back(CellChange{c.row, c.cell, cell});
            cell = c.value;
        }
        std::reverse(undo.changes.begin(), undo.changes.end());
        return undo;
    }
    Edit operator()(const InsertRows& e) const
    {
        rows.insert(rows.begin() + e.at, e.rows.begin(), e.rows.end());
        return RemoveRows{e.at, int(e.rows.size())};
    }
    Edit operator()(const RemoveRows& e) const
    {
        const auto first = rows.begin() + e.at;
        // The rows are copied out before the erase, which would otherwise destroy the only copy
        // the undo can put back.
        InsertRows undo{e.at, Rows(first, first + e.count)};
        rows.erase(first, first + e.count);
        return undo;
    }
    // The target is the index after the row has been taken out, which makes swapping the two
    // indices an exact undo: A B C D with 0 to 2 gives B C A D, and 2 to 0 restores it.
    Edit operator()(const MoveRow& e) const
    {
        FareRecord moved = std::move(rows[size_t(e.from)]);
        rows.erase(rows.begin() + e.from);
        rows.insert(rows.begin() + e.to, std::move(moved));
        return MoveRow{e.to, e.from};
    }
    Edit operator()(const ReplaceRows& e) const
    {
        // The old rows are moved, not copied, into the undo, leaving the vector to be filled again
        // by the assignment that follows.
        ReplaceRows undo{std::move(rows)};
        rows = e.rows;
        return undo;
    }
};

} // namespace

std::optional<QString> refusal(const Rows& rows, const Edit& edit)
{
    return std::visit(Refuse{rows}, edit);
}

Edit applyEdit(Rows& rows, const Edit& edit)
{
    return std::visit(Apply{rows}, edit);
}

FareRecord newStop(const Rows& rows, int at)
{
    FareRecord r;
    if (at > 0 && at <= int(rows.size())) {
        const int16_t before = rows[size_t(at - 1)].ticketNumber;
        // One more than the stop above, so ticket 7 above gives 8. At 32767 the number is
        // repeated, since the sum cast back to int16_t would turn negative. Rows below are not
        // renumbered.
        r.ticketNumber = before < std::numeric_limits<int16_t>::max() ? int16_t(before + 1) : before;
    } else {
        // Reached for the first position and also for one outside the rows, which has no stop
        // above to count from.
        r.ticketNumber = 1;
    }
    return r;
}

} // namespace q58::editor
