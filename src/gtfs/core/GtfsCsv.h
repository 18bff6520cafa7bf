#pragma once
// The comma-separated tables of a timetable feed: UTF-8 with or without a
// byte order mark (even one written twice), lines ending in CR LF, LF or CR,
// a header line naming the columns in any order, fields in double quotes
// holding commas, line breaks and doubled quotes. The file is read as a
// stream through a buffer of a few records, and records are read one at a
// time as views into it, so a table of any size costs the buffer only.
#include "gtfs/core/FeedError.h"
#include "gtfs/core/FeedSource.h"

#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace q58::gtfs {

class CsvTable
{
public:
    // A record longer than this is refused rather than buffered.
    static constexpr qsizetype kLongestRecord = qsizetype(16) << 20;

    CsvTable(QString fileName, std::unique_ptr<ByteStream> stream);
    CsvTable(QString fileName, const QByteArray& bytes);

    // Reads the header line; a fault when the file holds none or its header
    // lacks one of the required columns.
    std::optional<FeedError> readHeader(std::initializer_list<std::string_view> required = {});
    // The 0-based index of a header column, -1 when the file has none.
    int column(std::string_view name) const;
    // A fault naming the first of the columns the header lacks.
    std::optional<FeedError> require(std::initializer_list<std::string_view> names) const;

    // The next record, skipping blank lines; false at the end or on a fault.
    bool next();
    const std::optional<FeedError>& error() const { return m_error; }

    // Of the current record: its first line, and a field ("" for a column
    // of -1 or past the end of a short record).
    int line() const { return m_recordLine; }
    std::string_view field(int column) const;
    // The field as text, or a fault when it is not UTF-8.
    std::optional<QString> text(int column, FeedError& error) const;
    // A fault at a column of the current record.
    FeedError faultAt(int column, const QString& message) const;

    const QString& fileName() const { return m_file; }

private:
    enum class Step { Done, More, Fault };
    struct Span
    {
        qsizetype start = 0; // from the record's first byte
        qsizetype size = 0;
        int scratch = -1; // index into m_scratch for a field with doubled quotes
    };

    bool startOfFile();
    bool fill();
    Step readRecord();
    Step readQuoted(Span& span, int column);
    bool atLineEnd(qsizetype pos) const;
    qsizetype skipLineEnd(qsizetype pos);

    QString m_file;
    std::unique_ptr<ByteStream> m_stream;
    QByteArray m_buffer;
    qsizetype m_end = 0; // bytes of the buffer holding data
    bool m_eof = false;
    bool m_started = false;
    qsizetype m_recordStart = 0;
    qsizetype m_pos = 0;
    int m_lineNo = 1;
    int m_recordLine = 0;
    std::vector<Span> m_spans;
    std::vector<QByteArray> m_scratch;
    int m_scratchUsed = 0;
    std::vector<QByteArray> m_header;
    std::optional<FeedError> m_error;
};

// A field's bytes as a copy, and as a lookup key over the record's bytes
// (no copy; never to be stored).
inline QByteArray bytesOf(std::string_view s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}
inline QByteArray viewKey(std::string_view s)
{
    return QByteArray::fromRawData(s.data(), qsizetype(s.size()));
}

// Whole decimal numbers: digits with an optional sign and surrounding
// spaces; a fraction of zeros only ("180.0") is allowed.
std::optional<long long> wholeNumber(std::string_view field);

// A stop_sequence of the current record: a whole number of 0 or more,
// exact to the largest 64-bit one; anything else is a fault at the column.
std::variant<long long, FeedError> stopSequence(const CsvTable& table, int column);

} // namespace q58::gtfs
