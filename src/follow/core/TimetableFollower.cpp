#include "follow/core/TimetableFollower.h"

#include <algorithm>
#include <cmath>

namespace q58::follow {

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
        steps << ++row_;
    }
    return steps;
}

} // namespace q58::follow
