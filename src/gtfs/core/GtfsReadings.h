#pragma once
// The kana readings (language "ja-Hrkt") of a trip's stop names and headsign
// from translations.txt, in either of its layouts, so that announcements say
// a name the way the place says it. The fare data keeps the written names.
#include "gtfs/core/GtfsCsv.h"
#include "gtfs/core/GtfsTrip.h"

#include <QByteArray>
#include <optional>

namespace q58::gtfs {

// Fills TripStop::reading and Trip::headsignReading where translations gives
// one, in katakana (kana::toKatakana says why). A reading with no Shift-JIS
// form is left out (the name is spoken as written); a file of neither layout
// is a fault.
std::optional<FeedError> addReadings(const QByteArray& translations, Trip& trip);
// The same from a table being read.
std::optional<FeedError> addReadings(CsvTable& table, Trip& trip);

// How many of the trip's stops have a reading.
int stopsWithReading(const Trip& trip);

} // namespace q58::gtfs
