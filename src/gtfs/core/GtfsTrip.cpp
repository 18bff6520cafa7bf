/*
 * Builds a Trip by joining the feed's tables in passes. The trip's own row comes first, then its
 * calls, which are sorted and checked, then the stops, which are filled in by the position of each
 * call. Translations are joined last, since English names are matched by the stop ids and names
 * set before. The first error ends the load, so a half-filled trip is not returned. Places in the
 * files are kept beside the values, so that a later check can still name the field a value came
 * from.
 */
#include "gtfs/core/GtfsTrip.h"

#include "follow/core/RouteGeo.h"
#include "gtfs/core/FeedTable.h"
#include "gtfs/core/GtfsReadings.h"
#include "trip/core/FareRules.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace q58::gtfs {
namespace {

// Makes a fault with an empty message just to take the position from it. Call it while the row is
// still the current one, before the next table.next().
FeedPlace placeOf(const CsvTable& table, int column)
{
    const FeedError e = table.faultAt(column, QString());
    return FeedPlace{e.file, e.line, e.column, e.columnName};
}

// One row of stop_times.txt for the wanted trip, held until the rows can be sorted and joined with
// stops.txt. stopPlace is kept because a repeated sequence or an unknown stop shows only after the
// row has been passed.
struct TripCall
{
    long long sequence = 0;
    QByteArray stopId;
    FeedPlace stopPlace;
    int arrival = -1;
    int departure = -1;
};

// A time of stop_times.txt, "H:MM:SS" with hours past 23 allowed; -1 when
// empty or not a time (times are optional between timepoints).
int callTime(std::string_view field)
{
    return follow::parseTimetableTime(QString::fromLatin1(field.data(), qsizetype(field.size())));
}

// A coordinate of stops.txt, nothing when empty or out of range.
std::optional<double> coordinate(std::string_view field, double limit)
{
    bool ok = false;
    const double v = QByteArray(field.data(), qsizetype(field.size())).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > limit) return std::nullopt;
    return v;
}

// Takes the first row with the id and stops there, so later rows are not read and a fault in them
// goes unreported. The headsign column is not among the required ones.
std::optional<FeedError> readTripRow(FeedSource& feed, const QByteArray& tripId, Trip& trip)
{
    FeedTable file(feed, QStringLiteral("trips.txt"), {"route_id", "trip_id"});
    if (file.fault()) return *file.fault();
    CsvTable& table = file.table();
    const int cTrip = table.column("trip_id");
    const int cRoute = table.column("route_id");
    const int cHeadsign = table.column("trip_headsign");
    const std::string_view wanted(tripId.constData(), size_t(tripId.size()));
    while (table.next()) {
        // Ids are compared byte for byte, so "T1" and "t1" are different trips.
        if (table.field(cTrip) != wanted) continue;
        trip.id = tripId;
        trip.routeId = bytesOf(table.field(cRoute));
        FeedError error;
        const auto headsign = table.text(cHeadsign, error);
        if (!headsign) return error;
        trip.headsign = *headsign;
        trip.headsignPlace = placeOf(table, cHeadsign);
        return std::nullopt;
    }
    // The loop ends both at the end of the file and on a fault in it. The fault must be returned
    // first, or a broken file would be reported as a missing trip.
    if (table.error()) return table.error();
    return FeedError{QStringLiteral("trips.txt"), 0, 0, QString(),
                     QStringLiteral("no trip \"%1\"").arg(QString::fromUtf8(tripId))};
}

// Reads the whole file, because the rows of a trip need be neither together nor in order. On
// success the result is not empty, holds at most kFareTableRows calls, and its sequences rise
// strictly.
std::variant<std::vector<TripCall>, FeedError> readCalls(FeedSource& feed, const QByteArray& tripId)
{
    FeedTable file(feed, QStringLiteral("stop_times.txt"), {"trip_id", "stop_id", "stop_sequence"});
    if (file.fault()) return *file.fault();
    CsvTable& table = file.table();
    const int cTrip = table.column("trip_id");
    const int cStop = table.column("stop_id");
    const int cSeq = table.column("stop_sequence");
    const int cArrival = table.column("arrival_time");
    const int cDeparture = table.column("departure_time");
    const std::string_view wanted(tripId.constData(), size_t(tripId.size()));
    std::vector<TripCall> calls;
    while (table.next()) {
        if (table.field(cTrip) != wanted) continue;
        const auto seq = stopSequence(table, cSeq);
        if (const auto* e = std::get_if<FeedError>(&seq)) return *e;
        // Refused at the first stop too many, however many more the file holds.
        if (calls.size() == size_t(kFareTableRows))
            return table.faultAt(cTrip, QStringLiteral("trip \"%1\" has more than %2 stops; a route holds at "
                                                       "most %2")
                                            .arg(QString::fromUtf8(tripId), QString::number(kFareTableRows)));
        calls.push_back(TripCall{std::get<long long>(seq), bytesOf(table.field(cStop)), placeOf(table, cStop),
                                 callTime(table.field(cArrival)), callTime(table.field(cDeparture))});
    }
    if (table.error()) return *table.error();
    if (calls.empty())
        return FeedError{QStringLiteral("stop_times.txt"), 0, 0, QString(),
                         QStringLiteral("trip \"%1\" has no stops").arg(QString::fromUtf8(tripId))};
    std::stable_sort(calls.begin(), calls.end(),
                     [](const TripCall& a, const TripCall& b) { return a.sequence < b.sequence; });
    // After the sort equal sequences are neighbours, so comparing each call with the one before
    // finds them.
    for (size_t i = 1; i < calls.size(); ++i) {
        if (calls[i].sequence == calls[i - 1].sequence)
            return faultAt(calls[i].stopPlace,
                           QStringLiteral("stop_sequence %1 of trip \"%2\" is also on line %3")
                               .arg(QString::number(calls[i].sequence), QString::fromUtf8(tripId),
                                    QString::number(calls[i - 1].stopPlace.line)));
    }
    return calls;
}

// Expects the calls in their final order: trip.stops[i] is made from calls[i], and the rows of
// stops.txt, in whatever order, are matched to those positions by id.
std::optional<FeedError> readStops(FeedSource& feed, const std::vector<TripCall>& calls, Trip& trip)
{
    FeedTable file(feed, QStringLiteral("stops.txt"), {"stop_id", "stop_name"});
    if (file.fault()) return *file.fault();
    CsvTable& table = file.table();
    const int cId = table.column("stop_id");
    const int cName = table.column("stop_name");
    const int cZone = table.column("zone_id");
    const int cLat = table.column("stop_lat");
    const int cLon = table.column("stop_lon");

    // Only the trip's stops are kept; a stop may be called at twice.
    QHash<QByteArray, std::vector<size_t>> wanted;
    trip.stops.resize(calls.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        // Calls at A, B, A give A the positions 0 and 2 and B the position 1, so one row for A
        // fills both of its stops.
        wanted[calls[i].stopId].push_back(i);
        trip.stops[i].id = calls[i].stopId;
        trip.stops[i].arrival = calls[i].arrival;
        trip.stops[i].departure = calls[i].departure;
    }
    // Kept apart from the names, so that a stop whose row has an empty name still counts as found.
    QHash<QByteArray, bool> seen;
    while (table.next()) {
        const auto it = wanted.constFind(viewKey(table.field(cId)));
        // Rows of other stops are skipped before their text is read, so a bad name elsewhere in
        // the feed does not refuse this trip.
        if (it == wanted.constEnd()) continue;
        FeedError error;
        const auto name = table.text(cName, error);
        if (!name) return error;
        // If an id has several rows, each one overwrites the fields set here, and the last row
        // stands.
        for (const size_t i : *it) {
            TripStop& s = trip.stops[i];
            s.name = *name;
            s.zone = bytesOf(table.field(cZone));
            s.namePlace = placeOf(table, cName);
            s.lat = coordinate(table.field(cLat), 90);
            s.lon = coordinate(table.field(cLon), 180);
        }
        seen.insert(it.key(), true);
    }
    if (table.error()) return table.error();
    // Goes through the calls rather than the hash, so the stop reported is the first missing one
    // in trip order, at its place in stop_times.txt.
    for (const TripCall& c : calls) {
        if (!seen.contains(c.stopId))
            return faultAt(c.stopPlace,
                           QStringLiteral("no stop \"%1\" in stops.txt").arg(QString::fromUtf8(c.stopId)));
    }
    return std::nullopt;
}

// Accepts "en" in either case, alone or followed by a subtag, as in "EN", "en-GB" or "en_US";
// "eng" is refused. The length checks come before the indexing, so language[2] is read only when
// it exists.
bool isEnglish(std::string_view language)
{
    if (language.size() < 2) return false;
    const bool en = (language[0] == 'e' || language[0] == 'E') && (language[1] == 'n' || language[1] == 'N');
    return en && (language.size() == 2 || language[2] == '-' || language[2] == '_');
}

// The place travels with the text into englishPlace, where buildRoute needs it to refuse a name it
// cannot encode.
struct Translation
{
    QString text;
    FeedPlace place;
};

// Gathers all English stop names first and joins them afterwards, because a row for a name may
// come before or after the row for the record. When several rows share a key, such as "en" and
// "en-GB" for one stop, the last in the file stands.
std::optional<FeedError> addCurrentLayout(CsvTable& table, Trip& trip)
{
    const auto columns = translationColumns(table);
    if (const auto* e = std::get_if<FeedError>(&columns)) return *e;
    // The names are bound by position and all are int, so they must follow the member order of
    // TranslationColumns; a swap would still compile.
    const auto [cTable, cField, cLanguage, cText, cRecord, cValue] = std::get<TranslationColumns>(columns);
    // A translation for the stop's own record wins over one for its name.
    QHash<QByteArray, Translation> byId;
    QHash<QString, Translation> byName;
    while (table.next()) {
        if (table.field(cTable) != "stops" || table.field(cField) != "stop_name" ||
            !isEnglish(table.field(cLanguage)))
            continue;
        FeedError error;
        const auto text = table.text(cText, error);
        if (!text) return error;
        const Translation t{*text, placeOf(table, cText)};
        // A row with a record_id counts for that record alone, even if it also has a field_value.
        if (!table.field(cRecord).empty()) {
            byId.insert(bytesOf(table.field(cRecord)), t);
            continue;
        }
        const auto value = table.text(cValue, error);
        if (!value) return error;
        // A row with neither key names no stop; stored under the empty string, it would be given
        // to any stop with an empty name.
        if (!value->isEmpty()) byName.insert(*value, t);
    }
    if (table.error()) return table.error();
    for (TripStop& s : trip.stops) {
        const auto id = byId.constFind(s.id);
        const auto name = byName.constFind(s.name);
        // The pointer leads into one of the two hashes, which must not change while it is in use;
        // both are complete by now.
        const Translation* t = id != byId.constEnd() ? &*id : name != byName.constEnd() ? &*name : nullptr;
        if (!t) continue;
        s.english = t->text;
        s.englishPlace = t->place;
    }
    return std::nullopt;
}

// This layout has no table or record columns, so trans_id can only be matched against the stop's
// written name. Keys that equal no stop name have no effect, and stops with the same name get the
// same translation.
std::optional<FeedError> addOlderLayout(CsvTable& table, Trip& trip)
{
    if (auto e = table.require({"trans_id", "lang", "translation"})) return e;
    const int cKey = table.column("trans_id");
    const int cLanguage = table.column("lang");
    const int cText = table.column("translation");
    QHash<QString, Translation> byName;
    while (table.next()) {
        if (!isEnglish(table.field(cLanguage))) continue;
        FeedError error;
        const auto key = table.text(cKey, error);
        if (!key) return error;
        const auto text = table.text(cText, error);
        if (!text) return error;
        byName.insert(*key, Translation{*text, placeOf(table, cText)});
    }
    if (table.error()) return table.error();
    for (TripStop& s : trip.stops) {
        const auto t = byName.constFind(s.name);
        if (t == byName.constEnd()) continue;
        s.english = t->text;
        s.englishPlace = t->place;
    }
    return std::nullopt;
}

} // namespace

std::variant<TranslationColumns, FeedError> translationColumns(CsvTable& table)
{
    // Checking the required columns first means the first four indices below belong to columns
    // that are there.
    if (auto e = table.require({"table_name", "field_name", "language", "translation"})) return *e;
    return TranslationColumns{table.column("table_name"), table.column("field_name"),
                              table.column("language"),   table.column("translation"),
                              table.column("record_id"),  table.column("field_value")};
}

// The counterpart of placeOf: turns a stored place back into an error once the table has moved on.
// The values must stay in the member order of FeedError.
FeedError faultAt(const FeedPlace& place, const QString& message)
{
    return FeedError{place.file, place.line, place.column, place.columnName, message};
}

std::optional<FeedError> addEnglishNames(const QByteArray& translations, Trip& trip)
{
    CsvTable table(QStringLiteral("translations.txt"), translations);
    return addEnglishNames(table, trip);
}

// Expects a table whose header has not been read yet, since the column lookups that choose the
// layout depend on it. table_name is tried first, so a file that also has trans_id is read in the
// current layout.
std::optional<FeedError> addEnglishNames(CsvTable& table, Trip& trip)
{
    if (auto e = table.readHeader()) return e;
    if (table.column("table_name") >= 0) return addCurrentLayout(table, trip);
    if (table.column("trans_id") >= 0) return addOlderLayout(table, trip);
    return FeedError{QStringLiteral("translations.txt"), 1, 0, QString(),
                     QStringLiteral("neither the columns table_name, field_name, language, translation nor "
                                    "trans_id, lang, translation")};
}

std::variant<Trip, FeedError> loadTrip(FeedSource& feed, const QByteArray& tripId)
{
    Trip trip;
    if (auto e = readTripRow(feed, tripId, trip)) return *e;
    auto calls = readCalls(feed, tripId);
    if (auto* e = std::get_if<FeedError>(&calls)) return *e;
    if (auto e = readStops(feed, std::get<std::vector<TripCall>>(calls), trip)) return *e;
    // Must follow readStops: before it trip.stops is empty, and the join would run over nothing.
    if (auto e = readOptionalTable(feed, QStringLiteral("translations.txt"),
                                   [&trip](CsvTable& table) { return addEnglishNames(table, trip); }))
        return *e;
    // addEnglishNames runs its table through to the end, so the readings need a second pass over
    // the same file.
    if (auto e = readOptionalTable(feed, QStringLiteral("translations.txt"),
                                   [&trip](CsvTable& table) { return addReadings(table, trip); }))
        return *e;
    return trip;
}

} // namespace q58::gtfs
