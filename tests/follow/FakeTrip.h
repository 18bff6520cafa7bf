#pragma once
// A trip for following's tests: it steps at once, or, while busy, when told
// it is free again; and a route of four stops 300 m apart along a road due
// east, two minutes apart, with a minute's dwell at the second.
#include "follow/FollowTarget.h"
#include "follow/core/PositionFollower.h"
#include "follow/core/RouteGeo.h"

#include <QVector>

#include <algorithm>
#include <cmath>

namespace q58::follow {

constexpr double kMetresPerDegree = 6371000.0 * M_PI / 180.0;

// x metres east of the first stop.
inline GeoPoint east(double x)
{
    return {43.0, 141.0 + x / (kMetresPerDegree * std::cos(43.0 * M_PI / 180.0))};
}

// A trip that steps at once, or, while busy, when told it is free again.
class FakeTrip : public FollowTarget
{
public:
    int row() const override { return row_; }
    int rows() const override { return rows_; }
    void stepOn() override
    {
        ++asked;
        if (busy)
            ++queued;
        else
            moveTo(row_ + 1);
    }
    void moveTo(int row)
    {
        row_ = std::min(row, rows_);
        stepsAt << row_;
        Q_EMIT rowChanged(row_);
    }
    void free()
    {
        busy = false;
        for (; queued > 0; --queued)
            moveTo(row_ + 1);
    }

    int rows_ = 4;
    int row_ = 1;
    bool busy = false;
    int queued = 0;
    int asked = 0;
    QVector<int> stepsAt;
};

inline RouteGeo fourStops()
{
    RouteGeo geo;
    for (int r = 1; r <= 4; ++r)
        geo.stops << StopPlace{r,
                               QString::number(r),
                               east(300 * (r - 1)).lat,
                               east(300 * (r - 1)).lon,
                               28800 + 120 * (r - 1),
                               28800 + 120 * (r - 1) + (r == 2 ? 60 : 0)};
    return geo;
}

} // namespace q58::follow
