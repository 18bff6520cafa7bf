#pragma once
// Decides, fix by fix, when the bus has left the stop the panel names, so
// the trip can step to the next one by itself.
//
// At row r the panel names stop r: the stop the bus is at or driving to.
// The bus has passed stop r once it has come inside the stop's circle and
// then gone out beyond the circle and a margin (the margin keeps a bus
// standing at the edge, its fixes jittering, from stepping). Only stop r
// counts, in route order, so a loop or a road run twice steps in order.
// Consecutive fixes are joined by a straight line, so a bus passing a stop
// between two fixes, or a gap in fixes (a tunnel), still passes every stop
// on the way: one step per stop, in order. Never backwards, never past the
// last row.
//
// A row without a place (a stop the route editor added) cannot be left by
// position: the bus is taken past it when it reaches the next stop that has
// one, and the trip steps through the rows between, in order. Rows after
// the last stop with a place are left to the operator.
#include <QVector>

#include <optional>

namespace q58::follow {

struct GeoPoint
{
    double lat = 0; // degrees
    double lon = 0;
};

// Metres between two points (local flat approximation: exact enough over
// the few kilometres between fixes and stops).
double metresBetween(const GeoPoint& a, const GeoPoint& b);

struct Fix
{
    qint64 timeMs = 0; // monotonic; an older fix than the last is ignored
    GeoPoint place;
};

struct FollowParams
{
    double radiusM = 30;     // a stop's circle
    double exitMarginM = 20; // beyond the circle before leaving counts
    // Fixes further apart than this are a gap (a tunnel): the straight line
    // between them may cut corners of the road, so a stop the line passes
    // beside (not beyond its end) counts as reached up to half the line's
    // length plus the circle away from it, at most maxGapToleranceM.
    qint64 gapAfterMs = 5000;
    double maxGapToleranceM = 400;
    // No fix for this long is "no fix".
    qint64 noFixAfterMs = 10000;
};

enum class FollowPhase {
    NoFix,       // no fix yet, or none lately
    Approaching, // driving to the stop named
    AtStop,      // inside its circle
    LastStop,    // at the last row: nothing further to step
};

class PositionFollower
{
public:
    // stops[i] is the stop of row i + 1; nothing for a stop without a place.
    explicit PositionFollower(QVector<std::optional<GeoPoint>> stops, FollowParams params = {});

    // The trip is at `row` (a reset, or the operator's own step): follow on
    // from there. The last fix counts for it at once.
    void anchor(int row);
    int row() const { return row_; }
    int rows() const { return int(stops_.size()); }

    // The rows the trip steps to for this fix, in order, each one after the
    // row before; empty for most fixes.
    QVector<int> onFix(const Fix& fix);

    // From the last fix to the stop named; nothing before a fix or when the
    // stop has no place.
    std::optional<double> distanceToStopM() const;
    std::optional<Fix> lastFix() const { return last_; }
    FollowPhase phase(qint64 nowMs) const;

private:
    bool atLastRow() const { return row_ >= rows(); }
    bool placed(int row) const { return stops_[row - 1].has_value(); }
    const GeoPoint& stop(int row) const { return *stops_[row - 1]; }
    // The first row after `row` whose stop has a place; 0 when none has.
    int nextPlaced(int row) const;
    // Whether the fix at `to` is inside the circle of stop row (placed).
    bool inside(int row, const GeoPoint& to) const;
    // Whether the move from `from` to `to` comes inside stop row's circle,
    // or within `besideM` of the stop beside the move, no earlier along it
    // than `fromT`; the place along it in `t`.
    bool reaches(int row, const GeoPoint& from, const GeoPoint& to, double besideM, double fromT,
                 double& t) const;

    QVector<std::optional<GeoPoint>> stops_;
    FollowParams params_;
    int row_ = 1;
    bool entered_ = false; // inside stop row_'s circle since arriving at the row
    // Inside the circle of the next stop with a place (nextPlaced(row_)) while at row_.
    bool nextTouched_ = false;
    std::optional<Fix> last_;
};

} // namespace q58::follow
