#pragma once
// What following shows: its mode, the last fix and the way to the next stop.
#include "follow/core/PositionFollower.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace q58::follow {

enum class FollowMode { Off, Gpsd, Timetable };

// "off", "gpsd", "timetable": the names on the command line, the bus and in
// JSON.
QString followModeName(FollowMode mode);
std::optional<FollowMode> followModeFromName(const QString& name);

struct FollowStatus
{
    FollowMode mode = FollowMode::Off;
    // "off"; "unavailable" (reason says why: no geo file, bad file, rows
    // not matching); "no_fix"; "approaching"; "at_stop"; "last_stop"; and
    // for the timetable "running".
    QString state = QStringLiteral("off");
    QString reason;
    std::optional<GeoPoint> fix;
    qint64 fixAgeMs = 0;
    std::optional<double> nextStopDistanceM; // rounded to whole metres
    // Equal when they show the same; the fix's age grows by itself.
    friend bool operator==(const FollowStatus& a, const FollowStatus& b)
    {
        const auto same = [](const std::optional<GeoPoint>& x, const std::optional<GeoPoint>& y) {
            return x.has_value() == y.has_value() && (!x || (x->lat == y->lat && x->lon == y->lon));
        };
        return a.mode == b.mode && a.state == b.state && a.reason == b.reason && same(a.fix, b.fix) &&
               a.nextStopDistanceM == b.nextStopDistanceM;
    }
};

// The state name of a position follower's phase.
QString phaseName(FollowPhase phase);

// The control panel's read-out: the mode and the way to the next stop ("GPS
// 120 m"), else the state ("GPS 測位なし", "時刻表 運行中", "GPS 使用不可");
// empty while off. Its tool tip: the reason, else the distance in words.
QString readoutText(const FollowStatus& status);
QString readoutToolTip(const FollowStatus& status);

// {"mode", "state", "reason", "fix": {"lat", "lon", "age_ms"} or null,
// "next_stop_m": number or null}
QJsonObject toJson(const FollowStatus& status);

} // namespace q58::follow
