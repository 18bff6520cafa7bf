#pragma once
// The fare table of the current route and the reading of its fare data file.
// The table is held here for the whole run; the rest of the program reads it
// and changes it only through the procedures below, which the reset calls in
// this order: OpenFareFile, the reset's checks of the count (refuseFareCount;
// CloseFareFile on refusal), ReadFareRecords. Every failure comes back as a
// FareFailure; fareFailureMessage gives the text of its message box.
#include "app/core/FareFile.h"
#include "app/core/FareRules.h"
#include "trip/core/TripRules.h"

#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <optional>
#include <variant>

namespace q58 {

namespace DataIo {

// Row r, 1..kFareTableRows.
const FareRow& FareTable(int r);
inline const FareRow& fareRow(int r)
{
    return FareTable(r);
}
// The record count of the last fare data file read into the table; 0 at start.
int16_t RowCount();

// Every row back to an empty name, ticket number 0 and zero cells. RowCount
// is left alone.
void ClearFareTable();

// Column 1 is the stop name, 2 the ticket number, 3..152 cells 1..150.
std::optional<FareFailure> SetFareCell(int row, int column, const QVariant& value);

// Opens folder + route number text + ".hy3" (the exact name first, else
// one that differs only in letter case), gives its count and keeps the file
// open for ReadFareRecords. RowCount is left as it was.
std::variant<int16_t, FareFailure> OpenFareFile(const QString& folder, const QString& routeText);

// Reads n records of the open file, closes it and copies them into rows
// 1..n, clearing the rest; RowCount becomes the file's count. Any failure (a
// file ending inside a record, more than kFareTableRows records) leaves the
// table and RowCount as they were.
std::optional<FareFailure> ReadFareRecords(int n);

// Closes the open file, if any.
void CloseFareFile();

} // namespace DataIo
} // namespace q58
