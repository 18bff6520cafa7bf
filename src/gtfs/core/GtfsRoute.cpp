/*
 * Turns a loaded trip and its zone fares into the records and announcements of a route. buildRoute
 * drives the rest: it refuses unusable text and lengths first, then makes the fare matrix, numbers
 * the stops from it, and fills one record per stop from both. The ticket numbers decide which
 * column of the matrix a record's cell is taken from, so the matrix must be complete before they
 * are worked out. The announcements depend only on the trip and come out one per stop, in step
 * with the records.
 */
#include "gtfs/core/GtfsRoute.h"

#include "platform/core/ShiftJis.h"
#include "trip/core/FareRules.h"

#include <algorithm>

namespace q58::gtfs {
namespace {

// Reports the first fault only, going through the stops in order, name before English name, and
// the headsign last. The places stored while the feed was read let the message point at the field
// itself.
std::optional<FeedError> refuseUnencodable(const Trip& trip)
{
    for (const TripStop& s : trip.stops) {
        // The two-argument arg() replaces both markers in one go, so an id that contains "%2" is
        // not filled in by mistake.
        const QString stop = QStringLiteral("stop \"%1\" (%2)").arg(QString::fromUtf8(s.id), s.name);
        if (!sjis::encode(s.name))
            return faultAt(s.namePlace,
                           stop + QStringLiteral(": the name has a character with no Shift-JIS form"));
        if (!sjis::encode(s.english))
            return faultAt(s.englishPlace,
                           stop +
                               QStringLiteral(": the English name has a character with no Shift-JIS form"));
    }
    if (!sjis::encode(trip.headsign))
        return faultAt(trip.headsignPlace,
                       QStringLiteral("trip \"%1\": the headsign has a character with no Shift-JIS form")
                           .arg(QString::fromUtf8(trip.id)));
    return std::nullopt;
}

// Line breaks would split an announcement into two entries.
QString oneLine(QString text)
{
    // The pair must go first: "a\r\nb" becomes "a b", while replacing the single characters first
    // would leave two spaces.
    return text.replace(QLatin1String("\r\n"), QLatin1String(" "))
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// Announcements say a name by its reading where the feed gives one.
QString spoken(const QString& name, const QString& reading)
{
    return reading.isEmpty() ? name : reading;
}

// Needs at least one stop, because back() is undefined on an empty list; buildRoute calls it after
// its length checks. Stops A, B, C give three entries: the destination, then B, then C.
QList<AnnouncementEntry> announcements(const Trip& trip)
{
    QList<AnnouncementEntry> out;
    const TripStop& last = trip.stops.back();
    // A reading is used only with the text it belongs to: without a headsign both name and reading
    // come from the last stop.
    const QString bound = trip.headsign.isEmpty() ? spoken(last.name, last.reading)
                                                  : spoken(trip.headsign, trip.headsignReading);
    out.append(AnnouncementEntry{oneLine(QStringLiteral("このバスは、%1行きです。").arg(bound)), 0, 0});
    for (size_t k = 1; k < trip.stops.size(); ++k) {
        const TripStop& s = trip.stops[k];
        QString text = QStringLiteral("次は、%1です。").arg(spoken(s.name, s.reading));
        if (!s.english.isEmpty()) text += QStringLiteral(" Next, %1.").arg(s.english);
        out.append(AnnouncementEntry{oneLine(text), 1, 1});
    }
    return out;
}

} // namespace

// Row i has i cells, so m[i][j] exists only for j < i. The counter is added to, not reset, so the
// caller sets its start.
FareMatrix fareMatrix(const Trip& trip, const ZoneFares& fares, int* multiPricePairs)
{
    const size_t n = trip.stops.size();
    FareMatrix m(n);
    for (size_t i = 0; i < n; ++i)
        m[i].resize(i);
    for (size_t j = 0; j < n; ++j) {
        std::optional<int16_t> before; // the fare from stop j at the nearest stop before with one
        for (size_t i = j + 1; i < n; ++i) {
            const std::vector<int16_t> prices = fares.prices(trip.stops[j].zone, trip.stops[i].zone);
            // The cell stays empty and before keeps the last fare found, so a gap does not restart
            // the comparison.
            if (prices.empty()) continue;
            if (prices.size() > 1 && multiPricePairs) ++*multiPricePairs;
            // The search and the fallback to back() both rely on prices in ascending order. With
            // prices 200 and 500, a fare before of 300 picks 500, one of 200 picks 200, and one of
            // 600 finds nothing and falls back to 500.
            const auto notBelow =
                before ? std::lower_bound(prices.begin(), prices.end(), *before) : prices.begin();
            m[i][j] = notBelow != prices.end() ? *notBelow : prices.back();
            before = m[i][j];
        }
    }
    return m;
}

// Numbers start at 1 and rise by at most 1 per stop, so the last one is also their count.
std::vector<int> ticketNumbers(const FareMatrix& fares, bool group)
{
    const size_t n = fares.size();
    std::vector<int> numbers(n);
    int number = 0;
    for (size_t i = 0; i < n; ++i) {
        bool same = group && i > 0;
        // Only stops after i are compared; the fare between i - 1 and i plays no part, and two
        // missing fares count as equal. The last stop has nothing to compare, so with grouping it
        // takes the number before it.
        for (size_t k = i + 1; same && k < n; ++k)
            same = fares[k][i - 1] == fares[k][i];
        if (!same) ++number;
        numbers[i] = number;
    }
    return numbers;
}

std::variant<RouteFiles, FeedError> buildRoute(const Trip& trip, const ZoneFares& fares, bool group)
{
    if (auto e = refuseUnencodable(trip)) return *e;
    const size_t n = trip.stops.size();
    const QString tripName = QString::fromUtf8(trip.id);
    // A reset starts at section 1 at the earliest and never at the last row.
    if (!sectionFits(int(n), 1))
        return FeedError{QStringLiteral("stop_times.txt"), 0, 0, QString(),
                         QStringLiteral("trip \"%1\" has %2 stop; a route needs at least 2")
                             .arg(tripName, QString::number(n))};
    if (n > size_t(kFareTableRows))
        return FeedError{QStringLiteral("stop_times.txt"), 0, 0, QString(),
                         QStringLiteral("trip \"%1\" has %2 stops; a route holds at most %3")
                             .arg(tripName, QString::number(n), QString::number(kFareTableRows))};
    RouteFiles out;
    const FareMatrix m = fareMatrix(trip, fares, &out.multiPricePairs);
    const std::vector<int> numbers = ticketNumbers(m, group);
    out.ticketCount = numbers.back();
    // Keeps the cell index t - 1 below kFareCellCount in the loop that fills the records.
    if (out.ticketCount > kFareCellCount)
        return FeedError{QStringLiteral("stop_times.txt"), 0, 0, QString(),
                         QStringLiteral("trip \"%1\" needs %2 ticket numbers; the fare data holds %3%4")
                             .arg(tripName, QString::number(out.ticketCount), QString::number(kFareCellCount),
                                  group ? QString() : QStringLiteral(" (try --group)"))};

    // The first stop of each ticket number: its fares stand for the number's.
    std::vector<size_t> firstOf(size_t(out.ticketCount) + 1, 0);
    // Going backwards lets the earliest stop write last. Numbers 1, 1, 2 set slot 2 to stop 2,
    // then slot 1 to stop 1 and finally to stop 0. Slot 0 is not used.
    for (size_t i = n; i-- > 0;)
        firstOf[size_t(numbers[i])] = i;
    for (size_t i = 0; i < n; ++i) {
        FareRecord r;
        r.stopName = trip.stops[i].name;
        r.ticketNumber = int16_t(numbers[i]);
        for (int t = 1; t <= numbers[i]; ++t) {
            const size_t j = firstOf[size_t(t)];
            // A stop that opens its number has no fare to itself, and m[i][i] does not exist. With
            // numbers 1, 1, 2, record 1 takes m[1][0] and record 2 takes m[2][0] but nothing for
            // number 2. A pair without a fare is written as 0.
            if (j < i) r.cells[size_t(t - 1)] = m[i][j].value_or(0);
        }
        // Counts over all earlier stops, not just the first of each number, so grouping does not
        // hide an uncovered pair.
        for (size_t j = 0; j < i; ++j)
            out.missingPairs += m[i][j] ? 0 : 1;
        out.records.push_back(std::move(r));
    }
    out.falls = fallingFares(out.records);
    out.announcements = announcements(trip);
    return out;
}

} // namespace q58::gtfs
