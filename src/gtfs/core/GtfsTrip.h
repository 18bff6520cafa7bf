#pragma once
// One trip of a feed as a route needs it: its stops in order, with names,
// fare zones and English names, and where each came from for messages.
#include "gtfs/core/FeedSource.h"
#include "gtfs/core/GtfsCsv.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace q58::gtfs {

class CsvTable;

// A place in a feed file, for refusing what was read there.
struct FeedPlace
{
    QString file;
    int line = 0;
    int column = 0; // 1-based
    QString columnName;
};

struct TripStop
{
    QByteArray id;
    QString name;
    QByteArray zone;
    QString english; // empty when the feed gives none
    QString reading; // kana, empty when the feed gives none
    FeedPlace namePlace;
    FeedPlace englishPlace;
    // Where the stop is (stop_lat, stop_lon) and when the trip calls there
    // (seconds after the service day's midnight, past 24:00:00 for a trip
    // running over midnight); -1 and no position where the feed leaves them
    // out.
    std::optional<double> lat;
    std::optional<double> lon;
    int arrival = -1;
    int departure = -1;
};

struct Trip
{
    QByteArray id;
    QByteArray routeId;
    QString headsign; // empty when the feed gives none
    QString headsignReading;
    FeedPlace headsignPlace;
    std::vector<TripStop> stops; // in stop_sequence order
};

// Reads trips.txt, stop_times.txt and stops.txt, and translations.txt when
// the feed has one.
std::variant<Trip, FeedError> loadTrip(FeedSource& feed, const QByteArray& tripId);

// English stop names from translations.txt, in either of its layouts: the
// current one (table_name, field_name, language, translation, record_id or
// field_value) or the older one keyed by the text itself (trans_id, lang,
// translation).
std::optional<FeedError> addEnglishNames(const QByteArray& translations, Trip& trip);
std::optional<FeedError> addEnglishNames(CsvTable& translations, Trip& trip);

FeedError faultAt(const FeedPlace& place, const QString& message);

// The columns of translations.txt in its current layout (table_name,
// field_name, language, translation, record_id, field_value); -1 for the two
// optional ones when missing.
struct TranslationColumns
{
    int table, field, language, text, record, value;
};
std::variant<TranslationColumns, FeedError> translationColumns(CsvTable& table);

} // namespace q58::gtfs
