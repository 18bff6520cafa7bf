#pragma once
// Following: steps the trip by itself, from the bus's position or by the
// timetable's clock, and says how it stands. It is handed the route's geo
// file at each reset and the fixes as they come; the operator's own steps
// re-anchor it on the row they chose.
#include "follow/FollowTarget.h"
#include "follow/core/FollowStatus.h"
#include "follow/core/PositionFollower.h"
#include "follow/core/RouteGeo.h"
#include "follow/core/TimetableFollower.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace q58::follow {

class FollowController : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<qint64()>; // monotonic milliseconds

    explicit FollowController(FollowTarget& target, QObject* parent = nullptr);

    // For tests: a clock of their own instead of the monotonic one.
    void setClock(Clock clock);
    void setParams(const FollowParams& params) { params_ = params; }

    void setMode(FollowMode mode, double timetableSpeed = 1.0);
    FollowMode mode() const { return mode_; }

    // The route reset: its geo file as read, or why there is none.
    void setRoute(const RouteGeoResult& geo);
    void setRouteUnavailable(const QString& reason);
    // No route read: as before the first reset.
    void clearRoute();

    FollowStatus status() const;

public Q_SLOTS:
    // timeMs: the receiver's own time of the fix, which tells a gap in fixes
    // (a tunnel) even when a replay sends them fast; 0 takes the clock's.
    void onFix(double lat, double lon, qint64 timeMs = 0);
    // The position source lost or found its daemon.
    void onSourceState(bool connected, const QString& message);

Q_SIGNALS:
    void statusChanged(const q58::follow::FollowStatus& status);

private:
    static QString noRouteYet() { return QStringLiteral("no route reset yet"); }
    void rebuild();
    void onRowChanged(int row);
    void step(const QVector<int>& rows);
    void scheduleTimetable();
    void timetableTick();
    void announce();

    FollowTarget& target_;
    QElapsedTimer started_;
    Clock clock_;
    FollowParams params_;
    FollowMode mode_ = FollowMode::Off;
    double speed_ = 1.0;
    std::optional<RouteGeo> geo_;
    QString unavailable_ = noRouteYet();
    QString modeUnavailable_; // why the route's file cannot be followed in this mode
    QString sourceMessage_;
    std::unique_ptr<PositionFollower> position_;
    std::unique_ptr<TimetableFollower> timetable_;
    QVector<int> expectedRows_;  // steps asked of the trip, not yet seen
    std::optional<Fix> lastFix_; // on the follower's time line
    qint64 lastFixAtMs_ = 0;     // on the clock, for the fix's age
    QTimer timetableTimer_;
    QTimer ageTimer_; // so "no fix" shows when fixes stop
    FollowStatus shown_;
};

} // namespace q58::follow
