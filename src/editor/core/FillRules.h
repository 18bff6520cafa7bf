#pragma once
// Filling a selection of cells: with one value, or with fares that grow by
// a step per stop travelled.
#include "editor/core/RouteEdit.h"

#include <variant>
#include <vector>

namespace q58::editor {

struct CellRef
{
    int row = 0;  // 0-based
    int cell = 1; // 1-based
    bool operator==(const CellRef&) const = default;
};

SetCells fillWithValue(const std::vector<CellRef>& cells, int16_t value);

// The stop (0-based row) where ticket number t is drawn: the first row with
// that number; for a number no row has, row t - 1, as on a route whose
// stops are numbered one by one.
int boardingRow(const Rows& rows, int ticket);

// Cell t of row r gets base + step × (stops from t's boarding stop to r,
// less one): base for the next stop, one step more for each stop after it.
// Cells of a ticket drawn at or after row r are left as they are. Refuses
// a selection where a fare would fall outside -32768..32767.
std::variant<SetCells, QString> fillByStops(const Rows& rows, const std::vector<CellRef>& cells, int base,
                                            int step);

} // namespace q58::editor
