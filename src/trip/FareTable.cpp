/*
 * Holds the rows of the fare table and fills them from a fare data file in two stages. open takes
 * the file's bytes into memory and returns their count; read parses records from those bytes, lets
 * them go and replaces the rows. Between the two the caller can refuse the count and call close,
 * with the rows and the row count untouched.
 */
#include "trip/FareTable.h"

#include "platform/AppPaths.h"

#include <cmath>
#include <limits>

namespace q58 {
namespace {

// Text such as "2.5" fails the integer conversion and goes through double, giving 2, while "3.5"
// gives 4.
std::optional<int16_t> toInt16(const QVariant& value)
{
    bool ok = false;
    qlonglong n = value.toLongLong(&ok);
    if (!ok) {
        // Fractions round half to even, as numeric conversion does elsewhere.
        const double d = value.toDouble(&ok);
        // This bound only keeps the cast to qlonglong within range; the 16-bit limits are checked
        // below.
        if (!ok || !std::isfinite(d) || std::fabs(d) > 1e9) return std::nullopt;
        n = qlonglong(std::nearbyint(d));
    }
    if (n < std::numeric_limits<int16_t>::min() || n > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return int16_t(n);
}

} // namespace

FareTable::FareTable() : m_rows(size_t(kFareTableRows)) {}

void FareTable::clear()
{
    for (FareRecord& row : m_rows)
        row = FareRecord{};
}

std::optional<FareFailure> FareTable::setCell(int row, int column, const QVariant& value)
{
    if (row < 1 || row > kFareTableRows || column < 1 || column > kFareCellCount + 2)
        return FareFailure{FareFailure::Kind::Subscript, kErrSubscript,
                           describeSubscriptFailure(row, column)};
    FareRecord& r = m_rows[size_t(row - 1)];
    if (column == 1) {
        r.stopName = value.toString();
        return std::nullopt;
    }
    const auto n = toInt16(value);
    if (!n)
        return FareFailure{FareFailure::Kind::BadValue, kErrBadValue,
                           QStringLiteral("値を -32768..32767 の整数にできません: %1").arg(value.toString())};
    // The name and the ticket number take the first two columns, so column 3 is cell index 0 and
    // column 152 is index 149.
    if (column == 2)
        r.ticketNumber = *n;
    else
        r.cells[size_t(column - 3)] = *n;
    return std::nullopt;
}

std::variant<int16_t, FareFailure> FareTable::open(const QString& folder, const QString& routeText)
{
    // Dropping the earlier file first means that after a failed open, read reports NotOpen instead
    // of taking stale records.
    close();
    // Files copied from other systems may differ in letter case (12.HY3).
    auto bytes = readFareFileBytes(findNoCase(folder, routeText + QStringLiteral(".hy3")));
    if (const auto* f = std::get_if<FareFailure>(&bytes)) return *f;
    const auto count = fareCountOf(std::get<QByteArray>(bytes));
    if (const auto* f = std::get_if<FareFailure>(&count)) return *f;
    m_openCount = std::get<int16_t>(count);
    m_openFile = std::move(std::get<QByteArray>(bytes));
    return m_openCount;
}

std::optional<FareFailure> FareTable::read(int n)
{
    if (!m_openFile)
        return FareFailure{FareFailure::Kind::NotOpen, kErrNotOpen,
                           QStringLiteral("運賃データのファイルが開かれていません")};
    const int16_t count = m_openCount;
    // Parsing has to come before close, which discards the bytes. Closing before the result is
    // examined means a failed parse leaves no file open either.
    const auto parsed = fareRecordsOf(*m_openFile, n);
    close();
    if (const auto* f = std::get_if<FareFailure>(&parsed)) return *f;
    const auto& records = std::get<std::vector<FareRecord>>(parsed);

    // All or nothing: a read that fails leaves the route in force whole.
    const std::vector<FareRecord> before = m_rows;
    const auto fill = [&]() -> std::optional<FareFailure> {
        clear();
        for (int k = 1; k <= int(records.size()); ++k) {
            if (k > kFareTableRows)
                return FareFailure{FareFailure::Kind::Subscript, kErrSubscript,
                                   describeSubscriptFailure(k, 1)};
            m_rows[size_t(k - 1)] = records[size_t(k - 1)];
        }
        return std::nullopt;
    };
    // fill clears the table and copies rows before it can meet a record past kFareTableRows, so on
    // failure the saved copy has to go back.
    if (auto f = fill()) {
        m_rows = before;
        return f;
    }
    m_rowCount = count;
    return std::nullopt;
}

void FareTable::close()
{
    m_openFile.reset();
}

} // namespace q58
