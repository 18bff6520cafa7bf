#pragma once
// A trip made into a route: the fare data records (one row per stop, row i
// holding in cell t the fare from ticket number t to stop i) and the
// announcement entries (one per row, stepping the fares with the tape).
#include "gtfs/core/GtfsFares.h"
#include "gtfs/core/GtfsTrip.h"
#include "sound/core/AnnouncementFile.h"
#include "trip/core/FareFalls.h"
#include "trip/core/FareFile.h"

#include <QList>
#include <optional>
#include <variant>
#include <vector>

namespace q58::gtfs {

// fares[i][j]: the fare from stop j to stop i (j < i), none when no rule
// covers the pair. 0-based stops.
using FareMatrix = std::vector<std::vector<std::optional<int16_t>>>;

// A pair with one price gets it. A pair with more (a loop calling at a zone
// twice: the short hop and the way round share the zone pair) gets the
// lowest that is not below the fare from the same stop at the stop before,
// or, when every one is below it, the highest; fares are never made up.
// multiPricePairs, when given, counts the pairs that had more than one.
FareMatrix fareMatrix(const Trip& trip, const ZoneFares& fares, int* multiPricePairs = nullptr);

// The 1-based ticket number of each stop. Without grouping stop i has
// number i; with it, a stop shares the number of the stop before when their
// fares to every later stop are the same (fare stages).
std::vector<int> ticketNumbers(const FareMatrix& fares, bool group);

struct RouteFiles
{
    std::vector<FareRecord> records;
    QList<AnnouncementEntry> announcements;
    int ticketCount = 0;
    int missingPairs = 0;    // stop pairs no fare rule covers
    int multiPricePairs = 0; // stop pairs whose rules give more than one price
    std::vector<FareFall> falls;
};

// Refuses, naming the place in the feed, a text with no Shift-JIS form and
// a trip too long for the fare data.
std::variant<RouteFiles, FeedError> buildRoute(const Trip& trip, const ZoneFares& fares, bool group);

} // namespace q58::gtfs
