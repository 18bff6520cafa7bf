/*
 * Drives a trip's rows from GPS fixes or from a timetable clock, through whichever follower the
 * mode calls for. Changing the mode or the route goes through rebuild(), which drops both
 * followers and makes at most one anew, anchored on the trip's current row. Rows a follower asks
 * for go out through step() and come back as row changes, which are matched against a list to tell
 * them from the operator's own. Status is computed afresh from this state and signalled only when
 * it differs from the last one shown.
 */
#include "follow/FollowController.h"

#include <algorithm>
#include <cmath>

namespace q58::follow {

FollowController::FollowController(FollowTarget& target, QObject* parent)
    : QObject(parent), target_(target), clock_([this] { return started_.elapsed(); })
{
    // The default clock reads this timer, so it has to run before anything asks for the time.
    started_.start();
    connect(&target_, &FollowTarget::rowChanged, this, &FollowController::onRowChanged);
    timetableTimer_.setSingleShot(true);
    // Armed for each step's own due time: a coarse timer could be late by
    // a twentieth of a long wait between two stops.
    timetableTimer_.setTimerType(Qt::PreciseTimer);
    connect(&timetableTimer_, &QTimer::timeout, this, &FollowController::timetableTick);
    ageTimer_.setInterval(1000);
    connect(&ageTimer_, &QTimer::timeout, this, &FollowController::announce);
}

void FollowController::setClock(Clock clock)
{
    clock_ = std::move(clock);
}

// A speed that is zero, negative, infinite or not a number falls back to 1. The age timer runs for
// gpsd only: when fixes stop, no other event would bring the status up to date. Setting the same
// mode again still rebuilds and re-anchors.
void FollowController::setMode(FollowMode mode, double timetableSpeed)
{
    mode_ = mode;
    speed_ = timetableSpeed > 0 && std::isfinite(timetableSpeed) ? timetableSpeed : 1.0;
    if (mode_ == FollowMode::Gpsd)
        ageTimer_.start();
    else
        ageTimer_.stop();
    rebuild();
}

// The geo file is matched to the route by row index, so a differing row count makes it unusable:
// 20 places for a route of 21 rows leave geo_ empty and the reason set.
void FollowController::setRoute(const RouteGeoResult& geo)
{
    geo_.reset();
    if (const auto* error = std::get_if<RouteGeoError>(&geo)) {
        unavailable_ = error->line > 0
                           ? QStringLiteral("geo file line %1: %2").arg(error->line).arg(error->message)
                           : QStringLiteral("geo file: %1").arg(error->message);
    } else if (const auto& g = std::get<RouteGeo>(geo); g.stops.size() != target_.rows()) {
        unavailable_ =
            QStringLiteral("the geo file has %1 rows, the route %2").arg(g.stops.size()).arg(target_.rows());
    } else {
        geo_ = g;
        unavailable_.clear();
    }
    rebuild();
}

void FollowController::setRouteUnavailable(const QString& reason)
{
    geo_.reset();
    unavailable_ = reason;
    rebuild();
}

void FollowController::clearRoute()
{
    setRouteUnavailable(noRouteYet());
}

// Steps still awaited belong to the old follower, so the list is emptied; a late one then counts
// as an outside change and re-anchors the new follower.
void FollowController::rebuild()
{
    position_.reset();
    timetable_.reset();
    expectedRows_.clear();
    timetableTimer_.stop();
    modeUnavailable_.clear();
    if (geo_ && mode_ == FollowMode::Gpsd) {
        QVector<std::optional<GeoPoint>> places;
        // Stops without a place keep an empty entry, so that the index of a place stays the index
        // of its row.
        for (const StopPlace& s : geo_->stops)
            places << (s.hasPlace ? std::optional(GeoPoint{s.lat, s.lon}) : std::nullopt);
        position_ = std::make_unique<PositionFollower>(places, params_);
        position_->anchor(target_.row());
    } else if (geo_ && mode_ == FollowMode::Timetable) {
        const auto rows = timetableOf(*geo_);
        if (const auto* why = std::get_if<QString>(&rows)) {
            modeUnavailable_ = *why;
            announce();
            return;
        }
        timetable_ = std::make_unique<TimetableFollower>(std::get<QVector<TimetableRow>>(rows), speed_);
        timetable_->anchor(target_.row(), clock_());
        // The first row departs at the reset: step now, not from inside the
        // reset's own command.
        timetableTimer_.start(0);
    }
    announce();
}

// With rows 5 and 6 expected, a change to 5 is taken off the list and 6 still awaited. A change to
// 9 then matches nothing: the list is cleared and the follower goes on from 9.
void FollowController::onRowChanged(int row)
{
    if (!expectedRows_.isEmpty() && expectedRows_.first() == row) {
        expectedRows_.removeFirst();
        return;
    }
    // The operator's own step (or one of ours that did not happen): follow
    // on from the row the trip shows.
    expectedRows_.clear();
    if (position_) position_->anchor(row);
    if (timetable_) {
        timetable_->anchor(row, clock_());
        scheduleTimetable();
    }
    announce();
}

void FollowController::step(const QVector<int>& rows)
{
    for (int r : rows) {
        // Noted first: the trip may step before stepOn returns.
        expectedRows_ << r;
        target_.stepOn();
    }
}

// The fix is kept even with no position follower, so status() can show it. Its arrival on the
// clock is stored apart from the receiver's time, which may run at another pace in a replay.
void FollowController::onFix(double lat, double lon, qint64 timeMs)
{
    lastFixAtMs_ = clock_();
    lastFix_ = Fix{timeMs > 0 ? timeMs : lastFixAtMs_, {lat, lon}};
    if (position_) step(position_->onFix(*lastFix_));
    announce();
}

void FollowController::onSourceState(bool connected, const QString& message)
{
    sourceMessage_ = connected ? QString() : message;
    announce();
}

void FollowController::scheduleTimetable()
{
    timetableTimer_.stop();
    // A step due at 65000 with the clock at 60000 waits 5000 ms, and an overdue one 0. The cap of
    // 24 hours, 86400000 ms, keeps the value within an int; the tick after a capped wait arms the
    // timer again.
    if (const auto at = timetable_ ? timetable_->nextStepAtMs() : std::nullopt)
        timetableTimer_.start(int(std::clamp<qint64>(*at - clock_(), 0, 24 * 3600 * 1000)));
}

void FollowController::timetableTick()
{
    if (!timetable_) return;
    step(timetable_->due(clock_()));
    scheduleTimetable();
    announce();
}

// When there is no usable geo file, the route's reason is given; when there is one but the mode
// cannot use it, the mode's. Staleness is judged by the clock first, since the follower's time
// stands still when no fixes come.
FollowStatus FollowController::status() const
{
    FollowStatus s;
    s.mode = mode_;
    if (mode_ == FollowMode::Off) return s;
    const qint64 now = clock_();
    if (lastFix_) {
        s.fix = lastFix_->place;
        s.fixAgeMs = now - lastFixAtMs_;
    }
    if (!geo_ || !modeUnavailable_.isEmpty()) {
        s.state = QStringLiteral("unavailable");
        s.reason = geo_ ? modeUnavailable_ : unavailable_;
    } else if (position_) {
        // The follower's own time line is the fixes'; their age is the clock's.
        const bool stale = !lastFix_ || s.fixAgeMs > params_.noFixAfterMs;
        const FollowPhase phase = stale ? FollowPhase::NoFix : position_->phase(lastFix_->timeMs);
        s.state = phaseName(phase);
        if (phase == FollowPhase::NoFix) s.reason = sourceMessage_;
        if (const auto d = position_->distanceToStopM(); d && phase != FollowPhase::NoFix)
            s.nextStopDistanceM = std::round(*d);
    } else if (timetable_) {
        s.state = timetable_->nextStepAtMs() ? QStringLiteral("running") : QStringLiteral("last_stop");
    }
    return s;
}

// Stored before the signal, so that a slot which leads back here does not send the same status
// twice.
void FollowController::announce()
{
    const FollowStatus now = status();
    if (now == shown_) return;
    shown_ = now;
    Q_EMIT statusChanged(now);
}

} // namespace q58::follow
