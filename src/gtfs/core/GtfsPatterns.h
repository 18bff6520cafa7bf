#pragma once
// The distinct stop patterns of a feed: per route and direction, each
// sequence of stops some trip runs, with one trip that runs it.
#include "gtfs/core/FeedSource.h"

#include <QByteArray>
#include <QString>
#include <variant>
#include <vector>

namespace q58::gtfs {

struct StopPattern
{
    QString routeId;
    QString routeName; // short and long name as the feed gives them
    QString direction; // direction_id, empty when the feed gives none
    QString tripId;
    int stopCount = 0;
    bool loop = false; // calls at a stop more than once
    QString firstStop;
    QString lastStop;
};

// In the order of the first trip of each pattern in trips.txt.
std::variant<std::vector<StopPattern>, FeedError> listStopPatterns(FeedSource& feed);

} // namespace q58::gtfs
