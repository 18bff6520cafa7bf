/*
 * Parses comma-separated text record by record from a byte stream, through one sliding buffer.
 * next() skips blank lines and calls readRecord, which notes where each field lies; when the bytes
 * run out inside a record, fill() brings more and the record is read again from its start. field()
 * gives a view of the current record, which holds only until the following next(). A fault is kept
 * in m_error and stops later calls of next(), whose false means either the end or a fault.
 * wholeNumber and stopSequence turn fields into numbers.
 */
#include "gtfs/core/GtfsCsv.h"

#include "platform/core/ShiftJis.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <limits>

namespace q58::gtfs {
namespace {

// Narrows the view without copying, so the result still points into the caller's bytes.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

constexpr qsizetype kFirstBuffer = qsizetype(1) << 20;

// Feeds saved by Japanese office software are often Shift-JIS: say so, and
// how to convert them, when the bytes read back the same as Shift-JIS.
QString notUtf8(const QByteArray& bytes)
{
    const QString asShiftJis = sjis::decode(bytes);
    const auto again = sjis::encode(asShiftJis);
    if (!again || *again != bytes) return QStringLiteral("not UTF-8 text");
    return QStringLiteral("not UTF-8 text; it reads as Shift-JIS (\"%1\"): convert the feed's files to "
                          "UTF-8 first (iconv -f CP932 -t UTF-8)")
        .arg(asShiftJis.left(20));
}

} // namespace

CsvTable::CsvTable(QString fileName, std::unique_ptr<ByteStream> stream)
    : m_file(std::move(fileName)), m_stream(std::move(stream))
{
}

CsvTable::CsvTable(QString fileName, const QByteArray& bytes)
    : CsvTable(std::move(fileName), std::make_unique<BytesStream>(bytes))
{
}

std::optional<FeedError> CsvTable::readHeader(std::initializer_list<std::string_view> required)
{
    // The header is simply the first record, so blank lines before it are skipped as they are
    // anywhere else.
    if (!next()) {
        if (m_error) return m_error;
        return FeedError{m_file, 0, 0, QString(), QStringLiteral("the file is empty (no header line)")};
    }
    m_header.clear();
    for (int c = 0; c < int(m_spans.size()); ++c) {
        const std::string_view name = trimmed(field(c));
        // Copied, because reading the next record replaces the spans and may overwrite the buffer.
        m_header.emplace_back(name.data(), qsizetype(name.size()));
    }
    return require(required);
}

// The first of two columns with the same name wins. An absent column gives -1, which field()
// accepts and answers with an empty view.
int CsvTable::column(std::string_view name) const
{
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

// Byte order marks before the header, however many an editor left.
bool CsvTable::startOfFile()
{
    m_started = true;
    for (;;) {
        // A stream may deliver fewer than three bytes at a time, so this keeps filling until a
        // mark can be compared or the file ends.
        while (m_end - m_pos < 3 && fill()) {
        }
        if (m_error) return false;
        if (m_end - m_pos < 3 || std::memcmp(m_buffer.constData() + m_pos, "\xEF\xBB\xBF", 3) != 0)
            return true;
        m_pos += 3;
        m_recordStart = m_pos;
    }
}

// More bytes after those of the buffer, keeping the record being read
// (from m_recordStart) and moving it to the front. False at the end or on
// a fault.
bool CsvTable::fill()
{
    if (m_eof || m_error) return false;
    if (m_recordStart > 0) {
        // With the record starting at 900, m_pos at 950 and m_end at 1000, 100 bytes move to the
        // front, m_pos becomes 50 and m_end 100.
        const qsizetype keep = m_end - m_recordStart;
        std::memmove(m_buffer.data(), m_buffer.constData() + m_recordStart, size_t(keep));
        m_pos -= m_recordStart;
        m_end = keep;
        m_recordStart = 0;
    }
    // After the move above, a full buffer means that the bytes being kept fill it on their own.
    // Only then does it grow, doubling up to kLongestRecord.
    if (m_end == m_buffer.size()) {
        if (m_buffer.size() >= kLongestRecord) {
            m_error = FeedError{m_file, m_lineNo, 0, QString(),
                                QStringLiteral("a record longer than %1 bytes").arg(kLongestRecord)};
            return false;
        }
        m_buffer.resize(std::min(kLongestRecord, std::max(kFirstBuffer, m_buffer.size() * 2)));
    }
    const qint64 n = m_stream->read(m_buffer.data() + m_end, m_buffer.size() - m_end);
    if (n < 0) {
        m_error = m_stream->fault();
        if (m_error->file.isEmpty()) m_error->file = m_file;
        return false;
    }
    if (n == 0) {
        m_eof = true;
        return false;
    }
    m_end += qsizetype(n);
    return true;
}

bool CsvTable::next()
{
    if (m_error) return false;
    if (!m_started && !startOfFile()) return false;
    for (;;) {
        if (m_pos >= m_end) {
            // Nothing before this point is needed any more, so fill() may reuse the whole buffer.
            m_recordStart = m_pos;
            if (!fill()) return false;
            continue;
        }
        if (atLineEnd(m_pos)) {
            // A CR at the end of the buffer may have its LF in the next bytes.
            if (m_buffer.constData()[m_pos] == '\r' && m_pos + 1 >= m_end && !m_eof) {
                m_recordStart = m_pos;
                // A false without an error is the end of the file: m_eof is now set, and the next
                // pass takes the CR as a complete line end.
                if (!fill() && m_error) return false;
                continue;
            }
            m_pos = skipLineEnd(m_pos);
            continue;
        }
        m_recordStart = m_pos;
        // A quoted field may count line breaks before its bytes run out. Without going back to
        // this number, the second reading would count them twice.
        const int line = m_lineNo;
        for (;;) {
            const Step step = readRecord();
            if (step == Step::Done) return true;
            if (step == Step::Fault) return false;
            // The record runs past the buffer: read it again with more bytes.
            m_pos = m_recordStart;
            m_lineNo = line;
            // At the end of the file the record is read once more, this time with m_eof set, which
            // lets it end without a line break.
            if (!fill() && m_error) return false;
        }
    }
}

std::string_view CsvTable::field(int column) const
{
    // A record shorter than the header reads as empty in its missing columns.
    if (column < 0 || column >= int(m_spans.size())) return {};
    const Span& s = m_spans[size_t(column)];
    // Fields that held doubled quotes were rebuilt in m_scratch; the others are viewed in place.
    if (s.scratch >= 0) {
        const QByteArray& b = m_scratch[size_t(s.scratch)];
        return {b.constData(), size_t(b.size())};
    }
    return {m_buffer.constData() + m_recordStart + s.start, size_t(s.size)};
}

std::optional<QString> CsvTable::text(int column, FeedError& error) const
{
    const std::string_view f = field(column);
    // Stateless makes a character cut off at the end of the field an error, rather than the start
    // of input still to come.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString out = decoder.decode(QByteArrayView(f.data(), qsizetype(f.size())));
    if (decoder.hasError()) {
        error = faultAt(column, notUtf8(QByteArray(f.data(), qsizetype(f.size()))));
        return std::nullopt;
    }
    return out;
}

FeedError CsvTable::faultAt(int column, const QString& message) const
{
    // Passing -1 gives column 0, which marks a fault that is not about a column.
    FeedError e{m_file, m_recordLine, column + 1, QString(), message};
    if (column >= 0 && column < int(m_header.size()))
        e.columnName = QString::fromUtf8(m_header[size_t(column)]);
    return e;
}

bool CsvTable::atLineEnd(qsizetype pos) const
{
    const char c = m_buffer.constData()[pos];
    return c == '\n' || c == '\r';
}

qsizetype CsvTable::skipLineEnd(qsizetype pos)
{
    const char* d = m_buffer.constData();
    // LF, CR LF and a lone CR each count as one line. A CR falls through to the check for an LF
    // after it.
    if (d[pos] == '\r')
        ++pos;
    else if (d[pos] == '\n') {
        ++pos;
        ++m_lineNo;
        return pos;
    }
    if (pos < m_end && d[pos] == '\n') ++pos;
    ++m_lineNo;
    return pos;
}

CsvTable::Step CsvTable::readRecord()
{
    // A record may be read several times as bytes arrive, so each attempt starts by dropping what
    // the last one collected.
    m_recordLine = m_lineNo;
    m_spans.clear();
    m_scratchUsed = 0;
    const char* d = m_buffer.constData();
    const qsizetype n = m_end;
    for (;;) {
        Span s;
        if (m_pos < n && d[m_pos] == '"') {
            const Step quoted = readQuoted(s, int(m_spans.size()));
            if (quoted != Step::Done) return quoted;
        } else {
            // Kept relative to m_recordStart, since fill() moves the record within the buffer and
            // may reallocate it.
            s.start = m_pos - m_recordStart;
            while (m_pos < n) {
                const char c = d[m_pos];
                if (c == ',' || c == '\n' || c == '\r') break;
                ++m_pos;
            }
            s.size = m_pos - m_recordStart - s.start;
        }
        // The field might go on in the next bytes, so it is complete only at the end of the file.
        // There "a,b" without a line break gives two fields, and "a," gives a second, empty one.
        if (m_pos >= n) {
            if (!m_eof) return Step::More;
            m_spans.push_back(s);
            return Step::Done;
        }
        m_spans.push_back(s);
        if (d[m_pos] != ',') {
            // Ending the record here would leave a following LF to be counted as a line of its
            // own, and later line numbers would be one too high.
            if (d[m_pos] == '\r' && m_pos + 1 >= n && !m_eof) return Step::More;
            m_pos = skipLineEnd(m_pos);
            return Step::Done;
        }
        ++m_pos;
    }
}

// Reads one quoted field, from the opening quote to just past the closing one. Without doubled
// quotes it stays a span of the buffer. For "a""b" the first inner quote is found doubled, so a
// and one quote go to m_scratch, and b follows at the closing quote: a"b.
CsvTable::Step CsvTable::readQuoted(Span& span, int column)
{
    const char* d = m_buffer.constData();
    const qsizetype n = m_end;
    const int startLine = m_lineNo;
    ++m_pos;
    qsizetype start = m_pos;
    QByteArray* unquoted = nullptr;
    for (;;) {
        const void* found = std::memchr(d + m_pos, '"', size_t(n - m_pos));
        if (!found) {
            if (!m_eof) return Step::More;
            // Reported at the line where the quote opened, as the search has run on to the end of
            // the file.
            m_error = FeedError{m_file, startLine, column + 1, QString(),
                                QStringLiteral("a quoted field that never ends")};
            if (column < int(m_header.size()))
                m_error->columnName = QString::fromUtf8(m_header[size_t(column)]);
            return Step::Fault;
        }
        const qsizetype quote = static_cast<const char*>(found) - d;
        // Whether the quote is doubled is in the next byte.
        if (quote + 1 >= n && !m_eof) return Step::More;
        // Line breaks inside the field still count as lines of the file.
        for (qsizetype i = m_pos; i < quote; ++i) {
            // A CR LF pair is counted at its LF. Reading d[i + 1] stays inside the buffer because
            // the quote lies beyond i.
            if (d[i] == '\n' || (d[i] == '\r' && d[i + 1] != '\n')) ++m_lineNo;
        }
        const bool doubled = quote + 1 < n && d[quote + 1] == '"';
        if (doubled || unquoted) {
            if (!unquoted) {
                // Scratch arrays are reused from record to record and added only when one record
                // needs more than any before it.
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
            span.start = start - m_recordStart;
            span.size = quote - start;
        }
        m_pos = quote + 1;
        if (m_pos < n && d[m_pos] != ',' && !atLineEnd(m_pos)) {
            // faultAt reports m_recordLine, so it is moved to the line where the field closed,
            // which can be well below the record's first.
            m_recordLine = m_lineNo;
            m_error = faultAt(column, QStringLiteral("text after the closing quote"));
            return Step::Fault;
        }
        return Step::Done;
    }
}

// Accepts a sign and a fraction made only of zeros: "+5", "5.0" and "5." all give 5, while "5.5",
// ".0" and an empty field give nothing.
std::optional<long long> wholeNumber(std::string_view field)
{
    std::string_view s = trimmed(field);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    const size_t dot = s.find('.');
    std::string_view digits = s.substr(0, dot);
    if (dot != std::string_view::npos) {
        for (const char c : s.substr(dot + 1)) {
            if (c != '0') return std::nullopt;
        }
    }
    if (digits.empty()) return std::nullopt;
    long long v = 0;
    // The value stops growing once it reaches 10^12, so it cannot overflow, but the remaining
    // characters are still checked to be digits.
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        // Past this the exact value no longer matters to any caller.
        if (v < 1'000'000'000'000LL) v = v * 10 + (c - '0');
    }
    return negative ? -v : v;
}

} // namespace q58::gtfs

namespace q58::gtfs {

std::variant<long long, FeedError> stopSequence(const CsvTable& table, int column)
{
    const std::string_view field = table.field(column);
    // The usual form, plain digits, read without a copy: this runs once per
    // stop time of a feed.
    if (!field.empty() && field.size() <= 18 &&
        std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // Eighteen digits give at most 10^18 - 1, which fits a long long, so no overflow check is
        // needed.
        long long v = 0;
        for (const char c : field)
            v = v * 10 + (c - '0');
        return v;
    }
    const QString text = QString::fromUtf8(field.data(), qsizetype(field.size()));
    // Used only to judge the form and the sign; the value itself is read again below.
    const auto rough = wholeNumber(field);
    if (!rough || *rough < 0)
        return table.faultAt(column, QStringLiteral("\"%1\" is not a whole number of 0 or more").arg(text));
    // wholeNumber stops counting at 10^12; a sequence must be exact.
    bool ok = false;
    // The part before the dot is enough, as wholeNumber has already refused a fraction other than
    // zeros: "7.0" becomes "7".
    const qulonglong exact = text.trimmed().section(QLatin1Char('.'), 0, 0).toULongLong(&ok);
    // ok is false for numbers beyond 64 unsigned bits; the comparison catches those that fit there
    // but not in a signed long long.
    if (!ok || exact > qulonglong(std::numeric_limits<long long>::max()))
        return table.faultAt(column, QStringLiteral("\"%1\" is larger than %2")
                                         .arg(text, QString::number(std::numeric_limits<long long>::max())));
    return static_cast<long long>(exact);
}

} // namespace q58::gtfs
