/*
 * Turns the state of following into words: mode and phase names, the panel's read-out with its
 * tool tip, and a JSON object. The functions keep nothing between calls and only read the status
 * they are given. Mode names come from followModeName alone, which the reverse lookup and toJson
 * both go through. States travel as text, so a name changed in phaseName must change in
 * readoutText's table too.
 */
#include "follow/core/FollowStatus.h"

#include <utility>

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
    // Searching through followModeName keeps both directions in step. The match is exact, case
    // included, and a new mode must join this list before its name is understood.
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
    // Reached only by a value outside the four phases.
    return QString();
}

QString readoutText(const FollowStatus& status)
{
    if (status.mode == FollowMode::Off) return QString();
    const QString mode = status.mode == FollowMode::Gpsd ? QStringLiteral("GPS ") : QStringLiteral("時刻表 ");
    // A distance wins over the state's words, so a bus 12 m from its stop reads "GPS 12 m" even
    // when the state is "at_stop". The cast drops any fraction.
    if (status.nextStopDistanceM) return mode + QStringLiteral("%1 m").arg(qint64(*status.nextStopDistanceM));
    static const std::pair<const char*, const char16_t*> kWords[] = {
        {"no_fix", u"測位なし"}, {"approaching", u"接近中"}, {"at_stop", u"停留所"},
        {"last_stop", u"終点"},  {"running", u"運行中"},     {"unavailable", u"使用不可"},
    };
    for (const auto& [state, words] : kWords)
        if (status.state == QLatin1String(state)) return mode + QString::fromUtf16(words);
    // A state missing from the table shows under its raw name instead of leaving the read-out
    // blank.
    return mode + status.state;
}

QString readoutToolTip(const FollowStatus& status)
{
    if (!status.reason.isEmpty()) return status.reason;
    if (status.nextStopDistanceM)
        return QStringLiteral("次の停留所まで %1 m").arg(qint64(*status.nextStopDistanceM));
    return QString();
}

QJsonObject toJson(const FollowStatus& status)
{
    QJsonObject out{{QStringLiteral("mode"), followModeName(status.mode)},
                    {QStringLiteral("state"), status.state},
                    {QStringLiteral("reason"), status.reason}};
    // The key is there with or without a fix, null standing for none; next_stop_m below follows
    // the same rule.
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
