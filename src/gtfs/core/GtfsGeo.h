#pragma once
// A trip's stop positions and times as the route's geo file holds them, for
// following the bus by position or by the timetable.
#include "follow/core/RouteGeo.h"
#include "gtfs/core/GtfsTrip.h"

#include <QString>
#include <variant>

namespace q58::gtfs {

// One row per stop of the trip. Times the feed leaves out between two
// timepoints are spread evenly between them; the reason is returned
// instead when a stop has no position, or the first or last stop no time.
std::variant<follow::RouteGeo, QString> routeGeoOf(const Trip& trip);

} // namespace q58::gtfs
