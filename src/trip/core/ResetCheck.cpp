/*
 * Runs a reset's checks in order (read failure, count, section, records, table size) and returns
 * the first refusal as its message, or the starting row's name when none applies.
 */
#include "trip/core/ResetCheck.h"

namespace q58 {
namespace {

ResetVerdict refused(const QString& message)
{
    return ResetVerdict{false, message, 0, QString()};
}

} // namespace

ResetVerdict checkReset(const std::variant<QByteArray, FareFailure>& bytes, int section)
{
    if (const auto* f = std::get_if<FareFailure>(&bytes)) return refused(fareFailureMessage(*f));
    const QByteArray& data = std::get<QByteArray>(bytes);
    const auto count = fareCountOf(data);
    if (const auto* f = std::get_if<FareFailure>(&count)) return refused(fareFailureMessage(*f));
    const int n = std::get<int16_t>(count);
    if (const auto refusal = refuseFareCount(n, section)) return refused(fareFailureMessage(*refusal));
    const auto records = fareRecordsOf(data, n);
    if (const auto* f = std::get_if<FareFailure>(&records)) return refused(fareFailureMessage(*f));
    // Rows past the table are where the reading stops.
    if (n > kFareTableRows) return refused(describeSubscriptFailure(kFareTableRows + 1, 1));
    // refuseFareCount has ensured section <= n - 1, so the index is in range as long as the caller
    // passes at least 1; section 0 would wrap around.
    const FareRecord& row = std::get<std::vector<FareRecord>>(records)[size_t(section - 1)];
    return ResetVerdict{true, QString(), n, row.stopName};
}

} // namespace q58
