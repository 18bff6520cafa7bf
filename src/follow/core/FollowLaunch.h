#pragma once
// Following as the command line asks for it: "--follow gpsd[://HOST:PORT]"
// or "--follow timetable" with "--speed N", and "--follow-radius METRES";
// and as a switch asks for it at run time (the remote, the control panel).
#include "follow/core/FollowStatus.h"

#include <QString>
#include <QStringList>
#include <variant>

namespace q58::follow {

// The timetable's pace and a stop's circle: above 0, at most these.
constexpr double kFollowSpeedMax = 10000;
constexpr double kFollowRadiusMax = 10000;
constexpr double kFollowRadiusDefault = 30;

struct FollowLaunch
{
    FollowMode mode = FollowMode::Off;
    QString host; // gpsd's, for FollowMode::Gpsd
    QString port;
    double speed = 1;                      // the timetable's pace
    double radiusM = kFollowRadiusDefault; // a stop's circle
    friend bool operator==(const FollowLaunch&, const FollowLaunch&) = default;
};

// The reason when an option is malformed; Off when none is given. The
// radius is radiusM unless --follow-radius gives one.
std::variant<FollowLaunch, QString> followLaunch(const QStringList& arguments,
                                                 double radiusM = kFollowRadiusDefault);

// A switch at run time: "off", "timetable", "gpsd" or "gpsd://HOST:PORT",
// and the timetable's pace (any mode checks it, so a typing error in it is
// never taken silently). The radius is left at its default. The reason
// when either is malformed.
std::variant<FollowLaunch, QString> followRequest(const QString& how, double speed);

// The mode as followRequest takes it: "gpsd://127.0.0.1:2947", "timetable".
QString followRequestText(const FollowLaunch& launch);

// "gpsd", "gpsd://HOST", "gpsd://HOST:PORT", "gpsd://[::1]:PORT"; the
// default is 127.0.0.1:2947. False for anything else.
bool parseGpsdAddress(const QString& text, QString& host, QString& port);

} // namespace q58::follow
