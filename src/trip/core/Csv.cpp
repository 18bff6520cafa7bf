/*
 * Reads CSV in one forward pass over the text, with a position and a line number as its only
 * progress. next gathers fields until readField stops at a line end or the end of the text, and
 * the first error is kept and ends the reading for good. parseCsv gives all lines or just that
 * error, and csvField quotes a value so that the reader returns it unchanged.
 */
#include "trip/core/Csv.h"

namespace q58 {

// The text is held by reference and must outlive the reader.
CsvReader::CsvReader(const QString& text, int maxFields) : m_text(text), m_maxFields(maxFields) {}

bool CsvReader::next(CsvLine& line)
{
    // A line break at the very end starts no further line: "a" plus LF is one line. An empty line
    // in the middle comes back as one empty field.
    if (m_error || atEnd()) return false;
    line.lineNumber = m_line;
    line.fields.clear();
    for (;;) {
        const int field = int(line.fields.size()) + 1;
        if (field > m_maxFields) return fail(field, QStringLiteral("more than %1 fields").arg(m_maxFields));
        QString value;
        if (!readField(value, field)) return false;
        line.fields.append(value);
        if (atEnd() || atLineEnd()) {
            skipLineEnd();
            return true;
        }
        // The loop always reads a field after a comma, so "a," gives two fields, the second empty.
        ++m_pos; // the comma
    }
}

bool CsvReader::atLineEnd() const
{
    // A carriage return alone does not end a line. peek gives a null character past the end, so
    // looking ahead needs no check.
    return peek() == QLatin1Char('\n') || (peek() == QLatin1Char('\r') && peek(1) == QLatin1Char('\n'));
}

void CsvReader::skipLineEnd()
{
    if (peek() == QLatin1Char('\r')) ++m_pos;
    if (peek() == QLatin1Char('\n')) {
        ++m_pos;
        ++m_line;
    }
}

bool CsvReader::fail(int field, const QString& message)
{
    m_error = CsvError{m_line, field, message};
    return false;
}

bool CsvReader::readField(QString& out, int field)
{
    if (peek() != QLatin1Char('"')) {
        while (!atEnd() && peek() != QLatin1Char(',') && !atLineEnd()) {
            const QChar c = peek();
            if (c == QLatin1Char('"')) return fail(field, QStringLiteral("a quote inside an unquoted field"));
            if (c == QLatin1Char('\r'))
                return fail(field, QStringLiteral("a carriage return outside quotes"));
            out.append(c);
            ++m_pos;
        }
        return true;
    }
    const int startLine = m_line;
    ++m_pos;
    for (;;) {
        if (atEnd()) {
            // Put back to the opening quote's line; otherwise the error would point at the end of
            // the text.
            m_line = startLine;
            return fail(field, QStringLiteral("a quoted field that never ends"));
        }
        const QChar c = peek();
        ++m_pos;
        if (c == QLatin1Char('"')) {
            // A doubled quote stands for one, and the field goes on: "a""b" reads as a"b.
            if (peek() == QLatin1Char('"')) {
                out.append(c);
                ++m_pos;
                continue;
            }
            if (atEnd() || peek() == QLatin1Char(',') || atLineEnd()) return true;
            return fail(field, QStringLiteral("text after a closing quote"));
        }
        // Breaks inside quotes stay in the value but still count, so later line numbers match the
        // text.
        if (c == QLatin1Char('\n')) ++m_line;
        out.append(c);
    }
}

std::variant<std::vector<CsvLine>, CsvError> parseCsv(const QString& text)
{
    CsvReader reader(text);
    std::vector<CsvLine> lines;
    CsvLine line;
    while (reader.next(line))
        lines.push_back(line);
    if (reader.error()) return *reader.error();
    return lines;
}

QString csvField(const QString& value)
{
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) &&
        !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace q58
