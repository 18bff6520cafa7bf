#pragma once
// Blocks of cells as spreadsheets put them on the clipboard, and the cell
// values typed or pasted into the route.
#include "editor/core/RouteEdit.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>
#include <vector>

namespace q58::editor {

using Block = std::vector<QStringList>;

// Lines of tab-separated fields. A field in double quotes may hold tabs,
// line breaks and doubled quotes; CR LF ends a line like LF; a line break at
// the very end ends the last line rather than starting an empty one.
Block parseBlock(const QString& text);

// What a paste keeps of a block: at most maxLines lines of at most
// maxFields fields, and how much it left out. What is left out is only
// counted, so a huge clipboard costs no more than the sheet it lands on.
struct BoundedBlock
{
    Block block;
    qsizetype linesLeftOut = 0;  // whole lines past maxLines
    qsizetype fieldsLeftOut = 0; // fields past maxFields in the lines kept
};
BoundedBlock parseBlock(const QString& text, qsizetype maxLines, qsizetype maxFields);

// What a paste left out, said for the maker: the lines below the sheet's
// last row (lastRow, 1-based) and the values right of its last column
// (named as the sheet's header names it). Nothing when nothing was.
std::optional<QString> leftOutText(const BoundedBlock& block, int lastRow, const QString& lastColumn);

// The block as a spreadsheet reads it back: quotes where a field needs them,
// every line ending in LF.
QString blockText(const Block& block);

// A whole number in -32768..32767 as a person types it: spaces around it,
// a sign, full-width digits; an empty text is 0. Nothing for anything else.
std::optional<int16_t> cellValue(const QString& text);

struct Paste
{
    SetCells edit;
    int clipped = 0; // values that fell past the last row or cell and were left out
};

// The block's values into cells from (row, cell) on, right and down, within
// the rows and up to lastCell. Refuses the whole block, naming the field's
// line and column in it, when a value is no number for a cell.
std::variant<Paste, QString> pasteCells(const Rows& rows, int row, int cell, int lastCell,
                                        const Block& block);

} // namespace q58::editor
