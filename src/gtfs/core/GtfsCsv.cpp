/*
 * Splits a table's bytes into records and fields with one forward cursor. next() skips blank lines
 * and passes to readRecord, which notes a span for each field; field() turns a span into a view of
 * the file's bytes, or of a scratch buffer where doubled quotes had to be undone. Spans and
 * scratch buffers are reused by the next record, so a field must be used or copied before next()
 * is called again. A fault inside a record stays in m_error and stops further reading, so callers
 * check error() after their loop.
 */
#include "gtfs/core/GtfsCsv.h"

#include <QStringDecoder>
#include <cstring>

namespace q58::gtfs {
namespace {

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace

CsvTable::CsvTable(QString fileName, const QByteArray& bytes) : m_file(std::move(fileName)), m_bytes(bytes)
{
    // Left in place, the byte order mark would become part of the first column's name and column()
    // would not match it.
    if (m_bytes.startsWith("\xEF\xBB\xBF")) m_pos = 3;
}

std::optional<FeedError> CsvTable::readHeader(std::initializer_list<std::string_view> required)
{
    if (!next()) {
        // next() returns false both for a broken record and for no record at all; m_error tells
        // the two apart.
        if (m_error) return m_error;
        return FeedError{m_file, 0, 0, QString(), QStringLiteral("the file is empty (no header line)")};
    }
    m_header.clear();
    for (int c = 0; c < int(m_spans.size()); ++c) {
        const std::string_view name = trimmed(field(c));
        // The names are copied because the spans and scratch buffers behind them are overwritten
        // by the first data record.
        m_header.emplace_back(name.data(), qsizetype(name.size()));
    }
    return require(required);
}

int CsvTable::column(std::string_view name) const
{
    // When a name occurs twice in the header, the leftmost column wins.
    for (int c = 0; c < int(m_header.size()); ++c) {
        if (std::string_view(m_header[size_t(c)].constData(), size_t(m_header[size_t(c)].size())) == name)
            return c;
    }
    return -1;
}

std::optional<FeedError> CsvTable::require(std::initializer_list<std::string_view> names) const
{
    for (const std::string_view name : names) {
        if (column(name) < 0)
            return FeedError{m_file, 1, 0, QString(),
                             QStringLiteral("no column \"%1\" in the header")
                                 .arg(QString::fromUtf8(name.data(), qsizetype(name.size())))};
    }
    return std::nullopt;
}

bool CsvTable::next()
{
    if (m_error) return false;
    while (m_pos < m_bytes.size()) {
        if (!atLineEnd(m_pos)) return readRecord();
        m_pos = skipLineEnd(m_pos);
    }
    return false;
}

std::string_view CsvTable::field(int column) const
{
    if (column < 0 || column >= int(m_spans.size())) return {};
    const Span& s = m_spans[size_t(column)];
    if (s.scratch >= 0) {
        const QByteArray& b = m_scratch[size_t(s.scratch)];
        return {b.constData(), size_t(b.size())};
    }
    return {m_bytes.constData() + s.start, size_t(s.size)};
}

std::optional<QString> CsvTable::text(int column, FeedError& error) const
{
    const std::string_view f = field(column);
    // Stateless makes a sequence cut off at the end of the field an error, instead of being held
    // back for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString out = decoder.decode(QByteArrayView(f.data(), qsizetype(f.size())));
    if (decoder.hasError()) {
        error = faultAt(column, QStringLiteral("not UTF-8 text"));
        return std::nullopt;
    }
    return out;
}

FeedError CsvTable::faultAt(int column, const QString& message) const
{
    // Turns the 0-based index into the 1-based column of a fault; -1, an absent column, becomes 0,
    // which means no column.
    FeedError e{m_file, m_recordLine, column + 1, QString(), message};
    if (column >= 0 && column < int(m_header.size()))
        e.columnName = QString::fromUtf8(m_header[size_t(column)]);
    return e;
}

bool CsvTable::atLineEnd(qsizetype pos) const
{
    const char c = m_bytes.constData()[pos];
    return c == '\n' || c == '\r';
}

// Needs pos to be on a line end. CR LF moves two bytes but counts as one line; a lone CR or LF
// moves one.
qsizetype CsvTable::skipLineEnd(qsizetype pos)
{
    const char* d = m_bytes.constData();
    if (d[pos] == '\r')
        ++pos;
    else if (d[pos] == '\n') {
        ++pos;
        ++m_lineNo;
        return pos;
    }
    if (pos < m_bytes.size() && d[pos] == '\n') ++pos;
    ++m_lineNo;
    return pos;
}

bool CsvTable::readRecord()
{
    // Noted before the fields are read, since a quoted field with line breaks moves m_lineNo on.
    m_recordLine = m_lineNo;
    m_spans.clear();
    m_scratchUsed = 0;
    const char* d = m_bytes.constData();
    const qsizetype n = m_bytes.size();
    for (;;) {
        Span s;
        if (m_pos < n && d[m_pos] == '"') {
            if (!readQuoted(s, int(m_spans.size()))) return false;
        } else {
            s.start = m_pos;
            while (m_pos < n) {
                const char c = d[m_pos];
                if (c == ',' || c == '\n' || c == '\r') break;
                ++m_pos;
            }
            s.size = m_pos - s.start;
        }
        m_spans.push_back(s);
        // The last record needs no line break. After a comma the loop runs once more even at the
        // end of the file, so "a," gives two fields, the second empty.
        if (m_pos >= n) return true;
        if (d[m_pos] != ',') {
            m_pos = skipLineEnd(m_pos);
            return true;
        }
        ++m_pos;
    }
}

bool CsvTable::readQuoted(Span& span, int column)
{
    const char* d = m_bytes.constData();
    const qsizetype n = m_bytes.size();
    const int startLine = m_lineNo;
    ++m_pos;
    qsizetype start = m_pos;
    QByteArray* unquoted = nullptr;
    for (;;) {
        const void* found = std::memchr(d + m_pos, '"', size_t(n - m_pos));
        if (!found) {
            // Reported at the line where the quote opened, as the search has by now run through
            // the rest of the file.
            m_error = FeedError{m_file, startLine, column + 1, QString(),
                                QStringLiteral("a quoted field that never ends")};
            if (column < int(m_header.size()))
                m_error->columnName = QString::fromUtf8(m_header[size_t(column)]);
            return false;
        }
        const qsizetype quote = static_cast<const char*>(found) - d;
        // Line breaks inside the field still count as lines of the file.
        for (qsizetype i = m_pos; i < quote; ++i) {
            if (d[i] == '\n' || (d[i] == '\r' && (i + 1 >= n || d[i + 1] != '\n'))) ++m_lineNo;
        }
        const bool doubled = quote + 1 < n && d[quote + 1] == '"';
        // The first doubled quote moves the field into a scratch buffer, and each later piece is
        // then appended there. For "a""b" in the file, the first pass appends a and one quote, the
        // second appends b, giving a"b. A field without doubled quotes stays a plain span.
        if (doubled || unquoted) {
            if (!unquoted) {
                if (m_scratchUsed == int(m_scratch.size())) m_scratch.emplace_back();
                span.scratch = m_scratchUsed++;
                unquoted = &m_scratch[size_t(span.scratch)];
                unquoted->clear();
            }
            unquoted->append(d + start, quote - start);
        }
        if (doubled) {
            unquoted->append('"');
            m_pos = quote + 2;
            start = m_pos;
            continue;
        }
        if (!unquoted) {
            span.start = start;
            span.size = quote - start;
        }
        m_pos = quote + 1;
        if (m_pos < n && d[m_pos] != ',' && !atLineEnd(m_pos)) {
            // Moves the record's line to the one holding the closing quote, so that faultAt names
            // the place of the stray text, not the record's start.
            m_recordLine = m_lineNo;
            m_error = faultAt(column, QStringLiteral("text after the closing quote"));
            return false;
        }
        return true;
    }
}

std::optional<long long> wholeNumber(std::string_view field)
{
    std::string_view s = trimmed(field);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // "180.0" is read as 180, and "180." passes too; ".0" is refused further down because no
    // digits stand before the point.
    const size_t dot = s.find('.');
    std::string_view digits = s.substr(0, dot);
    if (dot != std::string_view::npos) {
        for (const char c : s.substr(dot + 1)) {
            if (c != '0') return std::nullopt;
        }
    }
    if (digits.empty()) return std::nullopt;
    long long v = 0;
    // Once v has 13 digits, further ones are checked but not added, so v stays below
    // 10,000,000,000,000 and cannot overflow however long the field is.
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        // Past this the exact value no longer matters to any caller.
        if (v < 1'000'000'000'000LL) v = v * 10 + (c - '0');
    }
    return negative ? -v : v;
}

} // namespace q58::gtfs
