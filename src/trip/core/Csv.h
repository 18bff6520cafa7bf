#pragma once
// Comma-separated text: fields in double quotes may hold commas, quotes
// (doubled) and line breaks. Lines end in LF or CR LF.
#include <QString>
#include <QStringList>
#include <limits>
#include <optional>
#include <variant>
#include <vector>

namespace q58 {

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

// Reads a text one line at a time, so only the line in hand is held.
class CsvReader
{
public:
    // A line of more than maxFields fields is refused as soon as the field
    // past the limit starts.
    explicit CsvReader(const QString& text, int maxFields = std::numeric_limits<int>::max());

    // The next line, reusing line's storage; false at the end of the text or
    // on a malformed line (then error() says what).
    bool next(CsvLine& line);
    const std::optional<CsvError>& error() const { return m_error; }

private:
    bool readField(QString& out, int field);
    bool fail(int field, const QString& message);
    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek(qsizetype ahead = 0) const
    {
        return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : QChar();
    }
    bool atLineEnd() const;
    void skipLineEnd();

    const QString& m_text;
    const int m_maxFields;
    qsizetype m_pos = 0;
    int m_line = 1;
    std::optional<CsvError> m_error;
};

// Every line at once.
std::variant<std::vector<CsvLine>, CsvError> parseCsv(const QString& text);

// The field as written in a line: quoted when it holds a comma, a quote or a
// line break.
QString csvField(const QString& value);

} // namespace q58
