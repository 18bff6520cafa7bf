/*
 * Builds SetCells edits for a selection, either with one value throughout or with fares that grow
 * by the stop. The rows are only read, to find where a ticket is drawn, and the caller applies the
 * edit.
 */
#include "editor/core/FillRules.h"

namespace q58::editor {

SetCells fillWithValue(const std::vector<CellRef>& cells, int16_t value)
{
    SetCells out;
    out.changes.reserve(cells.size());
    for (const CellRef& c : cells)
        out.changes.push_back(CellChange{c.row, c.cell, value});
    return out;
}

int boardingRow(const Rows& rows, int ticket)
{
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].ticketNumber == ticket) return int(r);
    }
    return ticket - 1;
}

std::variant<SetCells, QString> fillByStops(const Rows& rows, const std::vector<CellRef>& cells, int base,
                                            int step)
{
    SetCells out;
    for (const CellRef& c : cells) {
        // With ticket 1 drawn at row 0, base 160 and step 20, row 3 is 3 stops on and gets 160 +
        // 20 × 2 = 200.
        const int stops = c.row - boardingRow(rows, c.cell);
        if (stops < 1) continue;
        // 64 bits, so that a large base or step reaches the range check without overflowing.
        const qint64 fare = qint64(base) + qint64(step) * (stops - 1);
        if (fare < -32768 || fare > 32767)
            return QStringLiteral("%1 行目の整理券 %2 の運賃が %3 になり、-32768～32767 を超えます")
                .arg(c.row + 1)
                .arg(c.cell)
                .arg(fare);
        out.changes.push_back(CellChange{c.row, c.cell, int16_t(fare)});
    }
    return out;
}

} // namespace q58::editor
