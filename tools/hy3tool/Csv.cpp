/*
 * Splits comma-separated text into numbered lines of fields, and quotes single values for writing.
 * The parser walks the text once with a position and a line counter that its methods share. The
 * first fault stores an error with line and field and ends the parse, so a caller gets either all
 * lines or one error.
 */
#include "Csv.h"

namespace q58::hy3 {
namespace {

// Keeps a reference to the text, so the text must outlive the parser; parseCsv makes one for a
// single call.
class Parser
{
public:
    explicit Parser(const QString& text) : m_text(text) {}

    // A line end at the very end of the text starts no further line, and empty text gives no
    // lines. A blank line gives one empty field, and "a," gives two fields, the second empty.
    std::variant<std::vector<CsvLine>, CsvError> run()
    {
        std::vector<CsvLine> lines;
        while (m_pos < m_text.size()) {
            CsvLine line;
            // Taken before the fields are read, since a quoted field with line breaks moves m_line
            // on.
            line.lineNumber = m_line;
            for (;;) {
                QString field;
                if (!readField(field, int(line.fields.size()) + 1)) return m_error;
                line.fields.append(field);
                if (atEnd() || atLineEnd()) {
                    skipLineEnd();
                    break;
                }
                ++m_pos; // the comma
            }
            lines.push_back(std::move(line));
        }
        return lines;
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    // Past the end this gives a null character, so callers can look ahead without a range check.
    // The end itself is judged by position.
    QChar peek(qsizetype ahead = 0) const
    {
        return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : QChar();
    }
    bool atLineEnd() const
    {
        return peek() == QLatin1Char('\n') || (peek() == QLatin1Char('\r') && peek(1) == QLatin1Char('\n'));
    }
    void skipLineEnd()
    {
        if (peek() == QLatin1Char('\r')) ++m_pos;
        if (peek() == QLatin1Char('\n')) {
            ++m_pos;
            ++m_line;
        }
    }
    bool fail(int field, const QString& message)
    {
        m_error = CsvError{m_line, field, message};
        return false;
    }

    // On success the position rests on a comma, a line end or the end of the text, which is what
    // run relies on when it steps over the comma.
    bool readField(QString& out, int field)
    {
        if (peek() != QLatin1Char('"')) {
            while (!atEnd() && peek() != QLatin1Char(',') && !atLineEnd()) {
                const QChar c = peek();
                if (c == QLatin1Char('"'))
                    return fail(field, QStringLiteral("a quote inside an unquoted field"));
                if (c == QLatin1Char('\r'))
                    return fail(field, QStringLiteral("a carriage return outside quotes"));
                out.append(c);
                ++m_pos;
            }
            return true;
        }
        // An unclosed quote swallows the rest of the text, so the error is set back to the line
        // where the field began.
        const int startLine = m_line;
        ++m_pos;
        for (;;) {
            if (atEnd()) {
                m_line = startLine;
                return fail(field, QStringLiteral("a quoted field that never ends"));
            }
            const QChar c = peek();
            ++m_pos;
            if (c == QLatin1Char('"')) {
                // Two quotes in a row stand for one: "a""b" is read as a"b. A single one closes
                // the field.
                if (peek() == QLatin1Char('"')) {
                    out.append(c);
                    ++m_pos;
                    continue;
                }
                if (atEnd() || peek() == QLatin1Char(',') || atLineEnd()) return true;
                return fail(field, QStringLiteral("text after a closing quote"));
            }
            if (c == QLatin1Char('\n')) ++m_line;
            out.append(c);
        }
    }

    const QString& m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
    CsvError m_error;
};

} // namespace

std::variant<std::vector<CsvLine>, CsvError> parseCsv(const QString& text)
{
    return Parser(text).run();
}

// The reverse of reading a field: a"b,c becomes "a""b,c", which parseCsv turns back into the same
// value.
QString csvField(const QString& value)
{
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) &&
        !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace q58::hy3
