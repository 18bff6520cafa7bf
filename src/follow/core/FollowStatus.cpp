#include "follow/core/FollowStatus.h"

namespace q58::follow {

QString followModeName(FollowMode mode)
{
    switch (mode) {
    case FollowMode::Gpsd:
        return QStringLiteral("gpsd");
    case FollowMode::Timetable:
        return QStringLiteral("timetable");
    case FollowMode::Off:
        break;
    }
    return QStringLiteral("off");
}

std::optional<FollowMode> followModeFromName(const QString& name)
{
    for (FollowMode m : {FollowMode::Off, FollowMode::Gpsd, FollowMode::Timetable})
        if (followModeName(m) == name) return m;
    return std::nullopt;
}

QString phaseName(FollowPhase phase)
{
    switch (phase) {
    case FollowPhase::NoFix:
        return QStringLiteral("no_fix");
    case FollowPhase::Approaching:
        return QStringLiteral("approaching");
    case FollowPhase::AtStop:
        return QStringLiteral("at_stop");
    case FollowPhase::LastStop:
        return QStringLiteral("last_stop");
    }
    return QString();
}

QJsonObject toJson(const FollowStatus& status)
{
    QJsonObject out{{QStringLiteral("mode"), followModeName(status.mode)},
                    {QStringLiteral("state"), status.state},
                    {QStringLiteral("reason"), status.reason}};
    out[QStringLiteral("fix")] =
        status.fix ? QJsonValue(QJsonObject{{QStringLiteral("lat"), status.fix->lat},
                                            {QStringLiteral("lon"), status.fix->lon},
                                            {QStringLiteral("age_ms"), double(status.fixAgeMs)}})
                   : QJsonValue(QJsonValue::Null);
    out[QStringLiteral("next_stop_m")] =
        status.nextStopDistanceM ? QJsonValue(*status.nextStopDistanceM) : QJsonValue(QJsonValue::Null);
    return out;
}

} // namespace q58::follow
