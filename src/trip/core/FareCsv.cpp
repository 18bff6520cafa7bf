/*
 * Converts fare records to CSV text and back, with the same column order both ways: row, stop
 * name, ticket number, cells. For a file, fareCsvText first turns the bytes into text, which
 * fareRecordsFromCsv then reads line by line. The row column is written for the reader's eye and
 * ignored on the way in, where the order of the lines numbers the records. One bad field refuses
 * the whole text with a message that says where it is.
 */
#include "trip/core/FareCsv.h"

#include "platform/core/ShiftJis.h"
#include "trip/core/Csv.h"

#include <QStringDecoder>
#include <limits>

namespace q58 {
namespace {

// With 150 cells this is 153. It is also the reader's field limit, which keeps the cell index in
// fareRecordsFromCsv within the array.
constexpr int kFieldCount = 3 + kFareCellCount;

QString columnName(int field)
{
    switch (field) {
    case 1:
        return QStringLiteral("row");
    case 2:
        return QStringLiteral("stop_name");
    case 3:
        return QStringLiteral("ticket_number");
    default:
        return QStringLiteral("cell%1").arg(field - 3);
    }
}

QString where(int line, int record, int field)
{
    return QStringLiteral("line %1 (record %2), column %3 (%4)")
        .arg(line)
        .arg(record)
        .arg(field)
        .arg(columnName(field));
}

// A decimal integer, spaces around it allowed; an empty field is 0, as
// spreadsheets leave blank cells empty.
std::variant<int16_t, QString> number(const QString& field)
{
    const QString t = field.trimmed();
    if (t.isEmpty()) return int16_t(0);
    const qsizetype start = (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) ? 1 : 0;
    // A sign with nothing after it is no number. Digits are checked before converting so that the
    // two messages stay apart: "1.5" is not a whole number, while 40000, or a number too long even
    // for 64 bits, is out of range.
    bool digits = start < t.size();
    for (qsizetype i = start; i < t.size(); ++i)
        digits = digits && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9');
    if (!digits) return QStringLiteral("\"%1\" is not a whole number").arg(field);
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok, 10);
    if (!ok || n < std::numeric_limits<int16_t>::min() || n > std::numeric_limits<int16_t>::max())
        return QStringLiteral("%1 is outside -32768..32767").arg(t);
    return int16_t(n);
}

bool isBlank(const CsvLine& line)
{
    // A line of bare commas, as spreadsheets write for an empty row, counts as blank; a field
    // holding a single space does not.
    for (const QString& f : line.fields) {
        if (!f.isEmpty()) return false;
    }
    return true;
}

bool isHeader(const CsvLine& line)
{
    return line.fields.value(0).trimmed().compare(QStringLiteral("row"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString fareCsvHeader()
{
    QString h = QStringLiteral("row,stop_name,ticket_number");
    for (int k = 1; k <= kFareCellCount; ++k)
        h += QStringLiteral(",cell%1").arg(k);
    return h;
}

QString fareRecordsToCsv(const std::vector<FareRecord>& records)
{
    QString out = fareCsvHeader() + QLatin1Char('\n');
    int k = 0;
    for (const FareRecord& r : records) {
        out += QString::number(++k) + QLatin1Char(',') + csvField(r.stopName) + QLatin1Char(',') +
               QString::number(r.ticketNumber);
        // The cells are written even when 0, so each line has as many fields as the header.
        for (const int16_t c : r.cells)
            out += QLatin1Char(',') + QString::number(c);
        out += QLatin1Char('\n');
    }
    return out;
}

std::variant<std::vector<FareRecord>, QString> fareRecordsFromCsv(const QString& text)
{
    CsvReader reader(text, kFieldCount);
    std::vector<FareRecord> records;
    CsvLine line;
    bool first = true;
    while (reader.next(line)) {
        // Just the first line can be the header, and a blank first line uses up that chance. A
        // later line starting with "row" is read as a record.
        const bool header = first && isHeader(line);
        first = false;
        if (header || isBlank(line)) continue;
        const int fields = int(line.fields.size());
        // Row and name are required. Columns missing after them keep the defaults of FareRecord.
        if (fields < 2) return QStringLiteral("line %1: no stop_name column").arg(line.lineNumber);
        // Tested before the line is parsed, so record 32767 is accepted and the next one refused.
        if (records.size() == size_t(std::numeric_limits<int16_t>::max()))
            return QStringLiteral("line %1: more than the %2 records a fare data file holds")
                .arg(line.lineNumber)
                .arg(std::numeric_limits<int16_t>::max());

        FareRecord r;
        r.stopName = line.fields[1];
        // The encoded bytes are thrown away; this only tests that the name can be written to a
        // fare data file later.
        if (!sjis::encode(r.stopName))
            return where(line.lineNumber, int(records.size()) + 1, 2) +
                   QStringLiteral(": the name has a character with no Shift-JIS form");
        // Fields count from 1 as in the messages: field 3 is the ticket number, field 4 is
        // cells[0] and field 153 is cells[149].
        for (int f = 3; f <= fields; ++f) {
            const auto n = number(line.fields[f - 1]);
            if (const auto* e = std::get_if<QString>(&n))
                return where(line.lineNumber, int(records.size()) + 1, f) + QStringLiteral(": ") + *e;
            if (f == 3)
                r.ticketNumber = std::get<int16_t>(n);
            else
                r.cells[size_t(f - 4)] = std::get<int16_t>(n);
        }
        records.push_back(std::move(r));
    }
    // next returns false both at the end and on a malformed line, so the error has to be asked for
    // before the records are accepted.
    if (const auto& e = reader.error())
        return QStringLiteral("line %1, column %2: %3").arg(e->lineNumber).arg(e->field).arg(e->message);
    if (records.empty()) return QStringLiteral("no stop line: a fare data file needs at least one record");
    return records;
}

std::optional<QString> fareCsvText(QByteArray bytes)
{
    // A leading UTF-8 byte order mark would otherwise become part of the first field and hide the
    // "row" heading.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    // Stateless makes a character cut off at the end an error, where a stateful decoder would wait
    // for more bytes. The decoding happens on conversion to QString, so hasError is asked after
    // it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

} // namespace q58
