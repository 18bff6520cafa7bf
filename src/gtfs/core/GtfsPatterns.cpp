#include "gtfs/core/GtfsPatterns.h"

#include "gtfs/core/FeedTable.h"

#include <QHash>
#include <algorithm>

namespace q58::gtfs {
namespace {

struct TripRow
{
    QByteArray id;
    QByteArray routeId;
    QString direction;
    std::vector<std::pair<long long, int>> calls; // stop_sequence, stop index
};

struct StopRef
{
    QByteArray id;
    QString name;
    int firstLine = 0; // of stop_times.txt, for a stop stops.txt lacks
    int column = 0;
    bool found = false;
};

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
        FeedError error;
        const auto shortName = table.text(cShort, error);
        if (!shortName) return error;
        const auto longName = table.text(cLong, error);
        if (!longName) return error;
        QStringList parts;
        if (!shortName->isEmpty()) parts.append(*shortName);
        if (!longName->isEmpty()) parts.append(*longName);
        names.insert(bytesOf(table.field(cId)), parts.join(QLatin1Char(' ')));
    }
    if (table.error()) return *table.error();
    return names;
}

std::optional<FeedError> readTrips(FeedSource& feed, std::vector<TripRow>& trips,
                                   QHash<QByteArray, int>& index)
{
    FeedTable file(feed, QStringLiteral("trips.txt"), {"route_id", "trip_id"});
    if (file.fault()) return *file.fault();
    CsvTable& table = file.table();
    const int cTrip = table.column("trip_id");
    const int cRoute = table.column("route_id");
    const int cDirection = table.column("direction_id");
    while (table.next()) {
        const QByteArray id = bytesOf(table.field(cTrip));
        if (index.contains(id)) continue;
        FeedError error;
        const auto direction = table.text(cDirection, error);
        if (!direction) return error;
        index.insert(id, int(trips.size()));
        trips.push_back(TripRow{id, bytesOf(table.field(cRoute)), *direction, {}});
    }
    return table.error();
}

std::optional<FeedError> readCalls(FeedSource& feed, std::vector<TripRow>& trips,
                                   const QHash<QByteArray, int>& index, std::vector<StopRef>& stops,
                                   QHash<QByteArray, int>& stopIndex)
{
    FeedTable file(feed, QStringLiteral("stop_times.txt"), {"trip_id", "stop_id", "stop_sequence"});
    if (file.fault()) return *file.fault();
    CsvTable& table = file.table();
    const int cTrip = table.column("trip_id");
    const int cStop = table.column("stop_id");
    const int cSeq = table.column("stop_sequence");
    while (table.next()) {
        const auto trip = index.constFind(viewKey(table.field(cTrip)));
        // Calls of a trip trips.txt does not have belong to no pattern.
        if (trip == index.constEnd()) continue;
        const auto seq = wholeNumber(table.field(cSeq));
        if (!seq || *seq < 0)
            return table.faultAt(cSeq, QStringLiteral("\"%1\" is not a whole number of 0 or more")
                                           .arg(QString::fromUtf8(bytesOf(table.field(cSeq)))));
        auto stop = stopIndex.constFind(viewKey(table.field(cStop)));
        if (stop == stopIndex.constEnd()) {
            const QByteArray id = bytesOf(table.field(cStop));
            stop = stopIndex.insert(id, int(stops.size()));
            stops.push_back(StopRef{id, QString(), table.line(), cStop + 1, false});
        }
        trips[size_t(*trip)].calls.emplace_back(*seq, *stop);
    }
    return table.error();
}

std::optional<FeedError> readStopNames(FeedSource& feed, std::vector<StopRef>& stops,
                                       const QHash<QByteArray, int>& stopIndex)
{
    FeedTable file(feed, QStringLiteral("stops.txt"), {"stop_id", "stop_name"});
    if (file.fault()) return *file.fault();
    CsvTable& table = file.table();
    const int cId = table.column("stop_id");
    const int cName = table.column("stop_name");
    while (table.next()) {
        const auto it = stopIndex.constFind(viewKey(table.field(cId)));
        if (it == stopIndex.constEnd()) continue;
        FeedError error;
        const auto name = table.text(cName, error);
        if (!name) return error;
        stops[size_t(*it)].name = *name;
        stops[size_t(*it)].found = true;
    }
    if (table.error()) return table.error();
    for (const StopRef& s : stops) {
        if (!s.found)
            return FeedError{QStringLiteral("stop_times.txt"), s.firstLine, s.column,
                             QStringLiteral("stop_id"),
                             QStringLiteral("no stop \"%1\" in stops.txt").arg(QString::fromUtf8(s.id))};
    }
    return std::nullopt;
}

bool callsAStopTwice(const TripRow& trip)
{
    std::vector<int> stops;
    for (const auto& call : trip.calls)
        stops.push_back(call.second);
    std::sort(stops.begin(), stops.end());
    return std::adjacent_find(stops.begin(), stops.end()) != stops.end();
}

QByteArray patternKey(const TripRow& trip)
{
    QByteArray key =
        QByteArray::number(trip.routeId.size()) + ':' + trip.routeId + trip.direction.toUtf8() + '\0';
    for (const auto& call : trip.calls)
        key.append(reinterpret_cast<const char*>(&call.second), sizeof call.second);
    return key;
}

} // namespace

std::variant<std::vector<StopPattern>, FeedError> listStopPatterns(FeedSource& feed)
{
    auto routeNames = readRouteNames(feed);
    if (auto* e = std::get_if<FeedError>(&routeNames)) return *e;
    std::vector<TripRow> trips;
    QHash<QByteArray, int> tripIndex;
    if (auto e = readTrips(feed, trips, tripIndex)) return *e;
    std::vector<StopRef> stops;
    QHash<QByteArray, int> stopIndex;
    if (auto e = readCalls(feed, trips, tripIndex, stops, stopIndex)) return *e;
    if (auto e = readStopNames(feed, stops, stopIndex)) return *e;

    const auto& names = std::get<QHash<QByteArray, QString>>(routeNames);
    std::vector<StopPattern> out;
    QHash<QByteArray, bool> seen;
    for (TripRow& t : trips) {
        if (t.calls.empty()) continue;
        std::stable_sort(t.calls.begin(), t.calls.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        const QByteArray key = patternKey(t);
        if (seen.contains(key)) continue;
        seen.insert(key, true);
        out.push_back(StopPattern{QString::fromUtf8(t.routeId), names.value(t.routeId), t.direction,
                                  QString::fromUtf8(t.id), int(t.calls.size()), callsAStopTwice(t),
                                  stops[size_t(t.calls.front().second)].name,
                                  stops[size_t(t.calls.back().second)].name});
    }
    return out;
}

} // namespace q58::gtfs
