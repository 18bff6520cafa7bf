#pragma once
// Following as the command line asks for it: "--follow gpsd[://HOST:PORT]"
// or "--follow timetable" with "--speed N", and "--follow-radius METRES".
#include "follow/core/FollowStatus.h"

#include <QString>
#include <QStringList>
#include <variant>

namespace q58::follow {

struct FollowLaunch
{
    FollowMode mode = FollowMode::Off;
    QString host; // gpsd's, for FollowMode::Gpsd
    QString port;
    double speed = 1;    // the timetable's pace
    double radiusM = 30; // a stop's circle
};

// The reason when an option is malformed; Off when none is given.
std::variant<FollowLaunch, QString> followLaunch(const QStringList& arguments);

// "gpsd", "gpsd://HOST", "gpsd://HOST:PORT", "gpsd://[::1]:PORT"; the
// default is 127.0.0.1:2947. False for anything else.
bool parseGpsdAddress(const QString& text, QString& host, QString& port);

} // namespace q58::follow
