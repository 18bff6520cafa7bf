/*
 * Groups a feed's trips by route, direction and sequence of stops, and names one trip for each
 * group. The steps share a Reading and must run in order: readTrips fills the trip index that
 * readCalls looks trips up in, and readCalls collects the stops that readStopNames then names.
 * finish turns one trip's calls into a pattern and frees them, so a stop_times.txt grouped by trip
 * needs the calls of one trip at a time. For a file not so grouped, readPatterns starts again and
 * holds the calls of all trips.
 */
#include "gtfs/core/GtfsPatterns.h"

#include "gtfs/core/FeedTable.h"
#include "trip/core/FareRules.h"

#include <QHash>
#include <algorithm>
#include <climits>

namespace q58::gtfs {
namespace {

// What a list may hold, far above any operator's network: a feed past one
// of these is refused as it is read, so its size never sets the memory.
constexpr int kMostRoutes = 100'000;
constexpr int kMostTrips = 500'000;
constexpr int kMostStops = 300'000;
constexpr int kMostPatterns = 20'000;
// Stop times held at once when stop_times.txt is not grouped by trip.
constexpr qsizetype kMostHeldCalls = 5'000'000;
// Calls kept of one trip: one past what a route holds tells a trip too long.
constexpr size_t kMostCallsKept = size_t(kFareTableRows) + 1;

// One stop time: its place in the trip, and the stop as an index into Reading::stops.
struct Call
{
    long long sequence = 0;
    int stop = 0;
};

struct TripRow
{
    QByteArray id;
    int route = 0; // index into the route ids
    QString direction;
    std::vector<Call> calls;
    int callCount = 0; // all of them, also those past kMostCallsKept
    bool done = false; // its calls are made into a pattern and let go
};

struct StopRef
{
    QByteArray id;
    QString name;
    // Set at the stop's first use, so that readStopNames can point back there after stop_times.txt
    // has been read.
    int firstLine = 0; // of stop_times.txt, for a stop stops.txt lacks
    int column = 0;
    bool found = false;
};

// The trip and the stops are indexes into the vectors of Reading, so those vectors must not be
// reordered while patterns refer to them.
struct Pattern
{
    int firstTrip = 0; // the first of its trips in trips.txt
    int stopCount = 0;
    int firstStop = 0;
    int lastStop = 0;
    bool loop = false;
};

// Each hash gives an id's position in the vector beside it, so an entry is added to both together
// and positions stay fixed while reading.
struct Reading
{
    std::vector<QByteArray> routeIds;
    QHash<QByteArray, int> routeIndex;
    std::vector<TripRow> trips;
    QHash<QByteArray, int> tripIndex;
    std::vector<StopRef> stops;
    QHash<QByteArray, int> stopIndex;
    QHash<QByteArray, int> patternIndex;
    std::vector<Pattern> patterns;
    // The sum of the sizes of all the calls vectors: raised with each call stored, lowered by
    // finish.
    qsizetype heldCalls = 0;
};

FeedError tooMany(const CsvTable& table, int column, const QString& what, qsizetype most)
{
    return table.faultAt(
        column, QStringLiteral("more than %1 %2, far more than any network has: refused rather than held")
                    .arg(QString::number(most), what));
}

std::variant<QHash<QByteArray, QString>, FeedError> readRouteNames(FeedSource& feed)
{
    FeedTable file(feed, QStringLiteral("routes.txt"), {"route_id"});
    if (file.fault()) return *file.fault();
    CsvTable& table = file.table();
    const int cId = table.column("route_id");
    const int cShort = table.column("route_short_name");
    const int cLong = table.column("route_long_name");
    QHash<QByteArray, QString> names;
    while (table.next()) {
        if (names.size() == kMostRoutes) return tooMany(table, cId, QStringLiteral("routes"), kMostRoutes);
        FeedError error;
        const auto shortName = table.text(cShort, error);
        if (!shortName) return error;
        const auto longName = table.text(cLong, error);
        if (!longName) return error;
        // "5" and "Central" become "5 Central"; with only one of them there is no stray space. A
        // missing column counts as an empty name.
        QStringList parts;
        if (!shortName->isEmpty()) parts.append(*shortName);
        if (!longName->isEmpty()) parts.append(*longName);
        // A route_id given twice keeps the names of its last row.
        names.insert(bytesOf(table.field(cId)), parts.join(QLatin1Char(' ')));
    }
    if (table.error()) return *table.error();
    return names;
}

std::optional<FeedError> readTrips(FeedSource& feed, Reading& r)
{
    FeedTable file(feed, QStringLiteral("trips.txt"), {"route_id", "trip_id"});
    if (file.fault()) return *file.fault();
    CsvTable& table = file.table();
    const int cTrip = table.column("trip_id");
    const int cRoute = table.column("route_id");
    const int cDirection = table.column("direction_id");
    while (table.next()) {
        // A trip_id given twice keeps its first row. Repeats are passed over before the limit is
        // tested, so they do not count towards it.
        if (r.tripIndex.contains(viewKey(table.field(cTrip)))) continue;
        if (r.trips.size() == size_t(kMostTrips))
            return tooMany(table, cTrip, QStringLiteral("trips"), kMostTrips);
        FeedError error;
        const auto direction = table.text(cDirection, error);
        if (!direction) return error;
        // Routes are numbered as trips name them, not from routes.txt. A route missing there is no
        // fault and ends up with an empty name.
        auto route = r.routeIndex.constFind(viewKey(table.field(cRoute)));
        if (route == r.routeIndex.constEnd()) {
            route = r.routeIndex.insert(bytesOf(table.field(cRoute)), int(r.routeIds.size()));
            r.routeIds.push_back(route.key());
        }
        const QByteArray id = bytesOf(table.field(cTrip));
        // The index is the size before the row is added, so this must come before the push_back.
        r.tripIndex.insert(id, int(r.trips.size()));
        r.trips.push_back(TripRow{id, *route, *direction, {}, 0, false});
    }
    return table.error();
}

QByteArray patternKey(const TripRow& trip)
{
    // Route and direction come first, then the raw bytes of each stop index. Sequence numbers are
    // left out, so trips numbered 1, 2, 3 and 10, 20, 30 over the same stops share a pattern. The
    // key lives only in memory, so byte order does not matter.
    QByteArray key = QByteArray::number(trip.route) + ':' + trip.direction.toUtf8() + '\0';
    // A trip too long for a route is a pattern of its own.
    if (trip.callCount > int(kFareTableRows)) return key + trip.id;
    for (const Call& call : trip.calls)
        key.append(reinterpret_cast<const char*>(&call.stop), sizeof call.stop);
    return key;
}

bool callsAStopTwice(const TripRow& trip)
{
    std::vector<int> stops;
    for (const Call& call : trip.calls)
        stops.push_back(call.stop);
    // Sorting brings equal stops together, so comparing neighbours is enough; it works on a copy
    // because the order of the calls is still needed.
    std::sort(stops.begin(), stops.end());
    return std::adjacent_find(stops.begin(), stops.end()) != stops.end();
}

// The trip's calls made into its pattern (a new one, or one more trip of
// one found before), then let go.
std::optional<FeedError> finish(Reading& r, int tripIndex, const CsvTable& table)
{
    TripRow& t = r.trips[size_t(tripIndex)];
    // Makes a second call harmless, which lets readCalls end by running over every trip. Trips
    // without calls make no pattern.
    if (t.done || t.calls.empty()) return std::nullopt;
    // Rows may come in any order within a trip. Calls with the same sequence number keep the order
    // of the file.
    std::stable_sort(t.calls.begin(), t.calls.end(),
                     [](const Call& a, const Call& b) { return a.sequence < b.sequence; });
    const QByteArray key = patternKey(t);
    const auto found = r.patternIndex.constFind(key);
    if (found != r.patternIndex.constEnd()) {
        Pattern& p = r.patterns[size_t(*found)];
        // Trips may end in another order than trips.txt has them: if trip 7 made the pattern and
        // trip 2 runs it too, it becomes 2.
        p.firstTrip = std::min(p.firstTrip, tripIndex);
    } else {
        if (r.patterns.size() == size_t(kMostPatterns))
            return tooMany(table, -1, QStringLiteral("stop patterns"), kMostPatterns);
        r.patternIndex.insert(key, int(r.patterns.size()));
        r.patterns.push_back(
            Pattern{tripIndex, t.callCount, t.calls.front().stop, t.calls.back().stop, callsAStopTwice(t)});
    }
    // Must come before the swap, which leaves the size at 0. Swapping with an empty vector frees
    // the memory, where clear() would keep it.
    r.heldCalls -= qsizetype(t.calls.size());
    std::vector<Call>().swap(t.calls);
    t.done = true;
    return std::nullopt;
}

enum class Order { Grouped, NotGrouped };

// Reads stop_times.txt. When `grouped`, each trip's calls are let go as the
// next trip's begin; a trip coming back later ends that with NotGrouped, and
// the file is read again holding every call until the end.
std::variant<Order, FeedError> readCalls(FeedSource& feed, Reading& r, bool grouped)
{
    FeedTable file(feed, QStringLiteral("stop_times.txt"), {"trip_id", "stop_id", "stop_sequence"});
    if (file.fault()) return *file.fault();
    CsvTable& table = file.table();
    const int cTrip = table.column("trip_id");
    const int cStop = table.column("stop_id");
    const int cSeq = table.column("stop_sequence");
    // The trip whose rows are being read in a grouped pass; -1 until the first one.
    int current = -1;
    while (table.next()) {
        const auto trip = r.tripIndex.constFind(viewKey(table.field(cTrip)));
        // Calls of a trip trips.txt does not have belong to no pattern.
        if (trip == r.tripIndex.constEnd()) continue;
        TripRow& t = r.trips[size_t(*trip)];
        if (grouped && *trip != current) {
            // With rows of trips A, A, B, A, the row of B finishes A, and the last row finds A
            // done. Its calls are already gone, so the pass cannot go on.
            if (t.done) return Order::NotGrouped;
            if (current >= 0) {
                if (auto e = finish(r, current, table)) return *e;
            }
            current = *trip;
        }
        // Further rows need neither a valid stop_sequence nor a known stop. The count stops at
        // INT_MAX, as going past it would overflow.
        if (t.calls.size() == kMostCallsKept) {
            // Only counted: a trip this long is listed but never imported.
            if (t.callCount < INT_MAX) ++t.callCount;
            continue;
        }
        const auto seq = stopSequence(table, cSeq);
        if (const auto* e = std::get_if<FeedError>(&seq)) return *e;
        auto stop = r.stopIndex.constFind(viewKey(table.field(cStop)));
        if (stop == r.stopIndex.constEnd()) {
            if (r.stops.size() == size_t(kMostStops))
                return tooMany(table, cStop, QStringLiteral("stops"), kMostStops);
            const QByteArray id = bytesOf(table.field(cStop));
            stop = r.stopIndex.insert(id, int(r.stops.size()));
            r.stops.push_back(StopRef{id, QString(), table.line(), cStop + 1, false});
        }
        // Counted before the limit on held calls is tested; a trip at the limit ends the whole
        // reading, so the two cannot drift apart in a result.
        ++t.callCount;
        if (r.heldCalls == kMostHeldCalls)
            return table.faultAt(cTrip, QStringLiteral("more than %1 stop times of trips not yet ended; a "
                                                       "file grouped by trip_id is read in any size")
                                            .arg(kMostHeldCalls));
        ++r.heldCalls;
        t.calls.push_back(Call{std::get<long long>(seq), *stop});
    }
    if (table.error()) return *table.error();
    // After a grouped pass only the last trip begun still has calls. Otherwise this is where all
    // the patterns are made, in the order of trips.txt.
    for (size_t i = 0; i < r.trips.size(); ++i) {
        if (auto e = finish(r, int(i), table)) return *e;
    }
    // Also the answer of a pass that holds every call: it says that the file was read to its end.
    return Order::Grouped;
}

std::optional<FeedError> readStopNames(FeedSource& feed, Reading& r)
{
    FeedTable file(feed, QStringLiteral("stops.txt"), {"stop_id", "stop_name"});
    if (file.fault()) return *file.fault();
    CsvTable& table = file.table();
    const int cId = table.column("stop_id");
    const int cName = table.column("stop_name");
    while (table.next()) {
        const auto it = r.stopIndex.constFind(viewKey(table.field(cId)));
        // Stops that no trip read calls at are passed over, so their names are neither checked nor
        // held.
        if (it == r.stopIndex.constEnd()) continue;
        FeedError error;
        const auto name = table.text(cName, error);
        if (!name) return error;
        r.stops[size_t(*it)].name = *name;
        r.stops[size_t(*it)].found = true;
    }
    if (table.error()) return table.error();
    // Only now is it certain that a stop is missing, as stops.txt may list it on its last line.
    for (const StopRef& s : r.stops) {
        if (!s.found)
            return FeedError{QStringLiteral("stop_times.txt"), s.firstLine, s.column,
                             QStringLiteral("stop_id"),
                             QStringLiteral("no stop \"%1\" in stops.txt").arg(QString::fromUtf8(s.id))};
    }
    return std::nullopt;
}

std::optional<FeedError> readPatterns(FeedSource& feed, Reading& r)
{
    auto order = readCalls(feed, r, true);
    if (auto* e = std::get_if<FeedError>(&order)) return *e;
    if (std::get<Order>(order) == Order::Grouped) return std::nullopt;
    // Undoes what the first pass left, including trips already done, which would otherwise be
    // skipped. The stops stay: their indexes remain valid, and the second pass finds them by id.
    for (TripRow& t : r.trips) {
        std::vector<Call>().swap(t.calls);
        t.callCount = 0;
        t.done = false;
    }
    r.patterns.clear();
    r.patternIndex.clear();
    r.heldCalls = 0;
    order = readCalls(feed, r, false);
    if (auto* e = std::get_if<FeedError>(&order)) return *e;
    return std::nullopt;
}

} // namespace

std::variant<std::vector<StopPattern>, FeedError> listStopPatterns(FeedSource& feed)
{
    auto routeNames = readRouteNames(feed);
    if (auto* e = std::get_if<FeedError>(&routeNames)) return *e;
    Reading r;
    if (auto e = readTrips(feed, r)) return *e;
    if (auto e = readPatterns(feed, r)) return *e;
    if (auto e = readStopNames(feed, r)) return *e;

    const auto& names = std::get<QHash<QByteArray, QString>>(routeNames);
    // Positions in patternIndex no longer match after this, so no pattern may be looked up by key
    // from here on.
    std::sort(r.patterns.begin(), r.patterns.end(),
              [](const Pattern& a, const Pattern& b) { return a.firstTrip < b.firstTrip; });
    std::vector<StopPattern> out;
    for (const Pattern& p : r.patterns) {
        const TripRow& t = r.trips[size_t(p.firstTrip)];
        const QByteArray& route = r.routeIds[size_t(t.route)];
        // value() gives an empty name for a route that routes.txt does not have.
        out.push_back(StopPattern{QString::fromUtf8(route), names.value(route), t.direction,
                                  QString::fromUtf8(t.id), p.stopCount, p.loop,
                                  r.stops[size_t(p.firstStop)].name, r.stops[size_t(p.lastStop)].name});
    }
    return out;
}

} // namespace q58::gtfs
