#pragma once
// hy3tool nmea: a drive along a route as a GPS receiver reports it, for gpsd
// to replay (gpsfake) while the emulator follows the bus.
#include <QStringList>

namespace q58::hy3 {

// FOLDER ROUTE [--speed M/S] [--dwell SECONDS] [--jitter METRES]
// [--dark FROM-TO]: the route's geo file (FOLDER/ROUTEgeo.csv) driven stop
// to stop in straight lines, one fix a second, on standard output.
int nmea(const QStringList& args);

} // namespace q58::hy3
