#pragma once
// The route being edited, as rows of stop name, ticket number and 150 data
// cells, and the edits that change it. Applying an edit gives back the edit
// that undoes it, so an undo stack only has to keep pairs of edits.
#include "trip/core/FareFile.h"

#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace q58::editor {

using Rows = std::vector<FareRecord>;

// Rows are 0-based; cells 1-based (1..kFareCellCount), as the file counts them.
struct CellChange
{
    int row = 0;
    int cell = 1;
    int16_t value = 0;
    bool operator==(const CellChange&) const = default;
};

struct SetName
{
    int row = 0;
    QString name;
};
struct SetTicket
{
    int row = 0;
    int16_t ticket = 0;
};
struct SetCells
{
    std::vector<CellChange> changes;
};
struct InsertRows
{
    int at = 0;
    Rows rows;
};
struct RemoveRows
{
    int at = 0;
    int count = 1;
};
struct MoveRow
{
    int from = 0;
    int to = 0;
};
struct ReplaceRows
{
    Rows rows;
};

using Edit = std::variant<SetName, SetTicket, SetCells, InsertRows, RemoveRows, MoveRow, ReplaceRows>;

// The most rows a fare data file holds (its count is 16 bits).
inline constexpr int kMostRows = 32767;

// The longest name a file holds, in Shift-JIS bytes (its length is 16 bits).
inline constexpr int kMostNameBytes = 65535;

// Why name cannot be the stop name of the row (0-based): its first
// character with no Shift-JIS form, with its place and code, or its length
// past what a file holds. Nothing when it can.
std::optional<QString> nameRefusal(const QString& name, int row);

// Why the edit cannot be made to these rows (a row or cell outside them, a
// name with no Shift-JIS form, more rows than a file holds); nothing when
// it can.
std::optional<QString> refusal(const Rows& rows, const Edit& edit);

// Makes an edit that refusal() lets through and returns its inverse.
Edit applyEdit(Rows& rows, const Edit& edit);

// A new stop after `after` (or the first): its ticket number one past the
// row before it, its cells zero.
FareRecord newStop(const Rows& rows, int at);

} // namespace q58::editor
