#pragma once
// Fare data records as CSV: a header line, then per record its 1-based
// number, stop name, ticket number and 150 cells.
#include "trip/core/FareFile.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace q58 {

QString fareCsvHeader();

// Header and one line per record, each ending in LF.
QString fareRecordsToCsv(const std::vector<FareRecord>& records);

// Records in line order, read one line at a time. The number column is not
// used; missing trailing cells are 0; blank lines are skipped. Refuses,
// naming the line and column, a malformed line, a value outside signed 16
// bits and a name with no CP932 form; refuses a text without a single
// record and one with more than a file holds.
std::variant<std::vector<FareRecord>, QString> fareRecordsFromCsv(const QString& text);

// The text of a CSV file as spreadsheets export it: UTF-8, a BOM at the
// start dropped. Nothing when the bytes are not UTF-8.
std::optional<QString> fareCsvText(QByteArray bytes);

} // namespace q58
