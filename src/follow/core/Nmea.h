#pragma once
// NMEA 0183 sentences for a fix, as a GPS receiver writes them: to make logs
// that gpsd replays (gpsfake), for checks and demonstrations of following.
#include "follow/core/PositionFollower.h"

#include <QByteArray>

namespace q58::follow {

// "$GPRMC…*hh\r\n$GPGGA…*hh\r\n" for a fix at `secondsOfDay` (UTC, taken
// modulo a day) on 2027-01-01.
QByteArray nmeaFix(int secondsOfDay, const GeoPoint& place);

// The two hex digits of a sentence's checksum: the XOR of every byte
// between "$" and "*".
QByteArray nmeaChecksum(const QByteArray& body);

} // namespace q58::follow
