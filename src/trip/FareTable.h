#pragma once
// The fare table of the current route and the reading of its fare data file.
// The reset calls, in this order: open, its checks of the count
// (refuseFareCount; close on refusal), read. Every failure comes back as a
// FareFailure; fareFailureMessage gives the text of its message box.
#include "trip/core/TripRules.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace q58 {

class FareTable
{
public:
    FareTable();

    // Row r, 1..kFareTableRows.
    const FareRecord& row(int r) const { return m_rows[size_t(r - 1)]; }
    // The record count of the last fare data file read into the table; 0 at
    // start.
    int16_t rowCount() const { return m_rowCount; }

    // Every row back to an empty name, ticket number 0 and zero cells. The
    // row count is left alone.
    void clear();

    // Column 1 is the stop name, 2 the ticket number, 3..152 cells 1..150.
    std::optional<FareFailure> setCell(int row, int column, const QVariant& value);

    // Opens folder + route number text + ".hy3" (the exact name first, else
    // one that differs only in letter case), gives its count and keeps the
    // file open for read. The row count is left as it was.
    std::variant<int16_t, FareFailure> open(const QString& folder, const QString& routeText);

    // Reads n records of the open file, closes it and copies them into rows
    // 1..n, clearing the rest; the row count becomes the file's count. Any
    // failure (a file ending inside a record, more than kFareTableRows
    // records) leaves the table and the row count as they were.
    std::optional<FareFailure> read(int n);

    // Closes the open file, if any.
    void close();

private:
    std::vector<FareRecord> m_rows; // kFareTableRows, allocated once, row r at r - 1
    int16_t m_rowCount = 0;
    // The file opened, read whole at once and held until its records are
    // read or the reset refuses it, and the count it gives: the count in
    // force changes only with the rows.
    std::optional<QByteArray> m_openFile;
    int16_t m_openCount = 0;
};

} // namespace q58
