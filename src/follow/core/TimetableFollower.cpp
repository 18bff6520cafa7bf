/*
 * Turns a route's stop times into rows and plays them against a clock. timetableOf builds the
 * rows, anchor ties one of them to a moment, and due then hands out the rows whose time has come.
 * The steps are all counted from baseMs_, the moment the first row departs, so one anchor shifts
 * every later step.
 */
#include "follow/core/TimetableFollower.h"

#include <algorithm>
#include <cmath>

namespace q58::follow {

std::variant<QVector<TimetableRow>, QString> timetableOf(const RouteGeo& geo)
{
    if (geo.stops.isEmpty()) return QStringLiteral("the geo file has no rows");
    for (const int row : {1, int(geo.stops.size())}) {
        if (!geo.stops[row - 1].hasTimes)
            return QStringLiteral("row %1 of the geo file has no times").arg(row);
    }
    QVector<int> arrival, departure;
    for (const StopPlace& s : geo.stops) {
        arrival << (s.hasTimes ? s.arrival : -1);
        departure << (s.hasTimes ? s.departure : -1);
    }
    spreadMissingTimes(arrival, departure);
    QVector<TimetableRow> rows;
    for (qsizetype i = 0; i < arrival.size(); ++i)
        rows << TimetableRow{arrival[i], departure[i]};
    return rows;
}

TimetableFollower::TimetableFollower(QVector<TimetableRow> rows, double speed)
    : rows_(std::move(rows)), speed_(speed > 0 && std::isfinite(speed) ? speed : 1.0)
{
}

qint64 TimetableFollower::departureMs(int row) const
{
    const double sinceFirst = rows_[row - 1].departure - rows_.first().departure;
    return baseMs_ + qint64(std::llround(sinceFirst * 1000.0 / speed_));
}

void TimetableFollower::anchor(int row, qint64 nowMs)
{
    row_ = std::clamp(row, 1, std::max(1, int(rows_.size())));
    if (rows_.isEmpty()) return;
    const double arrivalSinceFirst = rows_[row_ - 1].arrival - rows_.first().departure;
    // With a first departure at 0 s, a row arriving at 120 s and speed 2, the base lies 60000 ms
    // before nowMs. If that row departs at 150 s, it steps on at base + 75000, 15 s after the
    // anchor.
    baseMs_ = nowMs - qint64(std::llround(arrivalSinceFirst * 1000.0 / speed_));
}

std::optional<qint64> TimetableFollower::nextStepAtMs() const
{
    if (row_ >= rows_.size()) return std::nullopt;
    return departureMs(row_);
}

QVector<int> TimetableFollower::due(qint64 nowMs)
{
    QVector<int> steps;
    while (const auto at = nextStepAtMs()) {
        if (nowMs < *at) break;
        // Moving row_ on makes the next pass test the following departure, so a late call returns
        // all the overdue rows at once.
        steps << ++row_;
    }
    return steps;
}

} // namespace q58::follow
