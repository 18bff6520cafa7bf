#pragma once
// NMEA 0183 sentences for a fix, as a GPS receiver writes them: to make logs
// that gpsd replays (gpsfake), for checks and demonstrations of following.
#include "follow/core/PositionFollower.h"

#include <QByteArray>

namespace q58::follow {

// "$GPRMC…*hh\r\n$GPGGA…*hh\r\n" for a fix at `secondsOfDay` (UTC, taken
// modulo a day) on 2027-01-01.
QByteArray nmeaFix(int secondsOfDay, const GeoPoint& place);

// A drive through `stops` in straight lines, one fix a second, standing
// `dwellSeconds` at each stop: a log to replay through gpsd.
struct DriveOptions
{
    double speedMps = 10;
    int dwellSeconds = 5;
    double jitterM = 0;   // each fix off by up to this much, north and east
    quint32 seed = 58;    // the jitter's, so a log can be made again
    int darkFromStop = 0; // no fixes from leaving this stop (1-based; 0: none)
    int darkToStop = 0;   // until arriving at this one
    int startSecondOfDay = 8 * 3600;
};
QByteArray nmeaDrive(const QVector<GeoPoint>& stops, const DriveOptions& options);

// The two hex digits of a sentence's checksum: the XOR of every byte
// between "$" and "*".
QByteArray nmeaChecksum(const QByteArray& body);

} // namespace q58::follow
