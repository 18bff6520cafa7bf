/*
 * Turns the bytes of a fare data file into records and back. A Reader walks the bytes by offset:
 * parseFareCount takes the two bytes at the start, parseFareRecords begins just after them, and
 * parseFareFile chains the two, handing on the first error. writeFareFile produces the same layout
 * from records. Errors travel as FareFileError values, which message() turns into text.
 */
#include "trip/core/FareFile.h"

#include "platform/core/ShiftJis.h"

#include <QtEndian>
#include <algorithm>
#include <limits>

namespace q58 {
namespace {

// Reads fields from the front of the bytes, refusing to run past the end.
class Reader
{
public:
    // The bytes are held by reference, so the array must outlive the Reader.
    explicit Reader(const QByteArray& bytes, qsizetype pos) : m_bytes(bytes), m_pos(pos) {}

    // Compares n with what is left instead of adding it to the position, so a large n cannot
    // overflow. A position past the end leaves a negative rest, which refuses an n of 0 or more.
    bool has(qsizetype n) const { return n <= m_bytes.size() - m_pos; }

    // Neither this nor take() checks the bounds: call has() with the same size first.
    uint16_t u16()
    {
        const uint16_t v = qFromLittleEndian<uint16_t>(m_bytes.constData() + m_pos);
        m_pos += 2;
        return v;
    }
    int16_t i16() { return int16_t(u16()); }
    QByteArray take(qsizetype n)
    {
        const QByteArray out = m_bytes.mid(m_pos, n);
        m_pos += n;
        return out;
    }

private:
    const QByteArray& m_bytes;
    qsizetype m_pos;
};

FareFileError truncated(int record, FareFileError::Field field)
{
    FareFileError e;
    e.kind = FareFileError::Kind::Truncated;
    e.record = record;
    e.field = field;
    return e;
}

FareFileError recordError(FareFileError::Kind kind, int record)
{
    FareFileError e;
    e.kind = kind;
    e.record = record;
    return e;
}

void appendI16(QByteArray& out, int16_t v)
{
    char b[2];
    qToLittleEndian<int16_t>(v, b);
    out.append(b, 2);
}

QString fieldName(FareFileError::Field f)
{
    switch (f) {
    case FareFileError::Field::NameLength:
        return QStringLiteral("name length");
    case FareFileError::Field::Name:
        return QStringLiteral("stop name");
    case FareFileError::Field::TicketNumber:
        return QStringLiteral("ticket number");
    case FareFileError::Field::Cells:
        return QStringLiteral("cells");
    }
    return QString();
}

} // namespace

QString FareFileError::message() const
{
    switch (kind) {
    case Kind::MissingCount:
        return QStringLiteral("the file is too short to hold the record count");
    case Kind::NegativeCount:
        return QStringLiteral("the record count is negative (%1)").arg(count);
    case Kind::Truncated:
        return QStringLiteral("truncated at record %1 (in its %2)").arg(record).arg(fieldName(field));
    case Kind::UnencodableName:
        return QStringLiteral("record %1: the stop name has a character with no Shift-JIS (CP932) form")
            .arg(record);
    case Kind::NameTooLong:
        return QStringLiteral("record %1: the stop name is longer than 65535 bytes").arg(record);
    case Kind::TooManyRecords:
        return QStringLiteral("more than 32767 records");
    }
    return QString();
}

std::variant<int16_t, FareFileError> parseFareCount(const QByteArray& bytes)
{
    Reader in(bytes, 0);
    // A default FareFileError already has the kind MissingCount.
    if (!in.has(2)) return FareFileError{};
    const int16_t n = in.i16();
    if (n < 0) {
        FareFileError e;
        e.kind = FareFileError::Kind::NegativeCount;
        e.count = n;
        return e;
    }
    return n;
}

std::variant<std::vector<FareRecord>, FareFileError> parseFareRecords(const QByteArray& bytes, int count)
{
    std::vector<FareRecord> records;
    // A count can promise more than the bytes hold; reserve only what fits.
    records.reserve(size_t(std::min<qsizetype>(bytes.size() / kFareRecordFixedBytes, std::max(count, 0))));
    // Offset 2 skips the count, which the caller passes in. With a count of 1 or more, bytes too
    // short to reach past it fail the first has(2) and are reported as a cut in record 1; a count
    // of 0 or less gives an empty vector.
    Reader in(bytes, 2);
    for (int k = 1; k <= count; ++k) {
        if (!in.has(2)) return truncated(k, FareFileError::Field::NameLength);
        // The length must stay unsigned: read as signed, 40000 would become -25536 and pass has().
        const uint16_t len = in.u16();
        if (!in.has(len)) return truncated(k, FareFileError::Field::Name);
        FareRecord r;
        r.stopName = sjis::decode(in.take(len));
        if (!in.has(2)) return truncated(k, FareFileError::Field::TicketNumber);
        r.ticketNumber = in.i16();
        // Checks all 300 bytes of the cells at once, so the loop below needs no checks.
        if (!in.has(2 * kFareCellCount)) return truncated(k, FareFileError::Field::Cells);
        for (int16_t& c : r.cells)
            c = in.i16();
        records.push_back(std::move(r));
    }
    return records;
}

std::variant<FareFileContents, FareFileError> parseFareFile(const QByteArray& bytes)
{
    const auto count = parseFareCount(bytes);
    if (const auto* e = std::get_if<FareFileError>(&count)) return *e;
    FareFileContents out;
    out.count = std::get<int16_t>(count);
    // Not const, so that the vector can be moved out below.
    auto records = parseFareRecords(bytes, out.count);
    if (const auto* e = std::get_if<FareFileError>(&records)) return *e;
    out.records = std::move(std::get<std::vector<FareRecord>>(records));
    return out;
}

std::variant<QByteArray, FareFileError> writeFareFile(const std::vector<FareRecord>& records)
{
    if (records.size() > size_t(std::numeric_limits<int16_t>::max()))
        return recordError(FareFileError::Kind::TooManyRecords, 0);
    QByteArray out;
    // Allows 32 bytes for each name; longer names just make the array grow.
    out.reserve(2 + qsizetype(records.size()) * (kFareRecordFixedBytes + 32));
    appendI16(out, int16_t(records.size()));
    int k = 0;
    for (const FareRecord& r : records) {
        ++k;
        const auto name = sjis::encode(r.stopName);
        // A failure drops the bytes built so far, so the caller gets a whole file or an error.
        if (!name) return recordError(FareFileError::Kind::UnencodableName, k);
        if (name->size() > std::numeric_limits<uint16_t>::max())
            return recordError(FareFileError::Kind::NameTooLong, k);
        // The casts keep the bit pattern: a length of 40000 passes through as -25536, and its two
        // bytes read back as 40000 in u16().
        appendI16(out, int16_t(uint16_t(name->size())));
        out.append(*name);
        appendI16(out, r.ticketNumber);
        for (const int16_t c : r.cells)
            appendI16(out, c);
    }
    return out;
}

} // namespace q58
