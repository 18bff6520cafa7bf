#include "follow/core/PositionFollower.h"

#include <algorithm>
#include <cmath>

namespace q58::follow {
namespace {

constexpr double kMetresPerDegree = 6371000.0 * M_PI / 180.0;

struct Flat
{
    double x = 0; // metres east
    double y = 0; // metres north
};

// `p` in metres from `origin`, on the plane touching the earth there.
Flat flatFrom(const GeoPoint& origin, const GeoPoint& p)
{
    const double lonScale = std::cos(origin.lat * M_PI / 180.0);
    return {(p.lon - origin.lon) * lonScale * kMetresPerDegree, (p.lat - origin.lat) * kMetresPerDegree};
}

} // namespace

double metresBetween(const GeoPoint& a, const GeoPoint& b)
{
    const Flat d = flatFrom(a, b);
    return std::hypot(d.x, d.y);
}

PositionFollower::PositionFollower(QVector<std::optional<GeoPoint>> stops, FollowParams params)
    : stops_(std::move(stops)), params_(params)
{
}

int PositionFollower::nextPlaced(int row) const
{
    for (int r = row + 1; r <= rows(); ++r) {
        if (placed(r)) return r;
    }
    return 0;
}

bool PositionFollower::inside(int row, const GeoPoint& to) const
{
    return metresBetween(to, stop(row)) <= params_.radiusM;
}

void PositionFollower::anchor(int row)
{
    row_ = std::clamp(row, 1, std::max(1, rows()));
    entered_ = last_ && rows() > 0 && placed(row_) && inside(row_, last_->place);
    const int next = rows() > 0 ? nextPlaced(row_) : 0;
    nextTouched_ = last_ && next > 0 && inside(next, last_->place);
}

bool PositionFollower::reaches(int row, const GeoPoint& from, const GeoPoint& to, double besideM,
                               double fromT, double& t) const
{
    const Flat a = flatFrom(stop(row), from);
    const Flat b = flatFrom(stop(row), to);
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // The point of the move nearest the stop, no earlier than fromT.
    const double nearest = length2 > 0 ? -(a.x * dx + a.y * dy) / length2 : 1.0;
    t = std::clamp(nearest, fromT, 1.0);
    const double distance = std::hypot(a.x + t * dx, a.y + t * dy);
    // Beside the move, not beyond its end: a stop still ahead never counts.
    return distance <= params_.radiusM || (nearest < 1.0 && nearest >= fromT && distance <= besideM);
}

QVector<int> PositionFollower::onFix(const Fix& fix)
{
    if (last_ && fix.timeMs <= last_->timeMs) return {};
    const GeoPoint from = last_ ? last_->place : fix.place;
    const GeoPoint& to = fix.place;
    const bool gap = last_ && fix.timeMs - last_->timeMs > params_.gapAfterMs;
    const double besideM =
        gap ? std::min(metresBetween(from, to) / 2 + params_.radiusM, params_.maxGapToleranceM) : 0.0;
    last_ = fix;

    QVector<int> steps;
    double along = 0; // stops passed on this move lie in order along it
    while (!atLastRow()) {
        if (!placed(row_)) {
            // Past the rows without a place once the bus reaches the next
            // stop with one: at it, the trip names it.
            const int next = nextPlaced(row_);
            double t = along;
            if (next == 0 || !(nextTouched_ || reaches(next, from, to, besideM, along, t))) break;
            while (row_ < next)
                steps << ++row_;
            entered_ = true;
            nextTouched_ = false;
            along = t;
            continue;
        }
        if (!entered_) {
            double t = 0;
            if (!reaches(row_, from, to, besideM, along, t)) break;
            entered_ = true;
            along = t;
        }
        if (metresBetween(to, stop(row_)) <= params_.radiusM + params_.exitMarginM) break;
        ++row_;
        steps << row_;
        // Stops close together: the bus may have touched this one already.
        // Towards a row without a place, the touch still counts for the
        // next stop that has one.
        if (placed(row_)) {
            entered_ = nextTouched_;
            nextTouched_ = false;
        }
    }
    if (const int next = atLastRow() ? 0 : nextPlaced(row_)) {
        double t = 0;
        nextTouched_ = nextTouched_ || reaches(next, from, to, 0.0, along, t);
    }
    return steps;
}

std::optional<double> PositionFollower::distanceToStopM() const
{
    if (!last_ || rows() == 0 || !placed(row_)) return std::nullopt;
    return metresBetween(last_->place, stop(row_));
}

FollowPhase PositionFollower::phase(qint64 nowMs) const
{
    if (!last_ || nowMs - last_->timeMs > params_.noFixAfterMs) return FollowPhase::NoFix;
    if (atLastRow()) return FollowPhase::LastStop;
    const auto distance = distanceToStopM();
    return distance && *distance <= params_.radiusM ? FollowPhase::AtStop : FollowPhase::Approaching;
}

} // namespace q58::follow
