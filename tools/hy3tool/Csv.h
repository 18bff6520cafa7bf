#pragma once
// Comma-separated text: fields in double quotes may hold commas, quotes
// (doubled) and line breaks. Lines end in LF or CR LF.
#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

namespace q58::hy3 {

struct CsvLine
{
    int lineNumber = 0; // where the line starts, 1-based
    QStringList fields;
};

struct CsvError
{
    int lineNumber = 0;
    int field = 0; // 1-based
    QString message;
};

std::variant<std::vector<CsvLine>, CsvError> parseCsv(const QString& text);

// The field as written in a line: quoted when it holds a comma, a quote or a
// line break.
QString csvField(const QString& value);

} // namespace q58::hy3
