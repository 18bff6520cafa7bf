#pragma once
// Following switched at run time: one object that the command line, the
// remote and the control panel's switch all command. A switch stops what
// runs (the position source deleted, its worker joined; the timetable's
// timer stopped) and starts the asked mode on the trip's current row, the
// route's geo file read again. It tells the status as it changes.
#include "follow/FollowController.h"
#include "follow/PositionSource.h"
#include "follow/core/FollowLaunch.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace q58::follow {

class Following final : public QObject
{
    Q_OBJECT
public:
    // The route's geo file as read, or why the route cannot be followed.
    using RouteRead = std::variant<RouteGeo, QString>;
    // Nothing while no route is reset.
    using RouteReader = std::function<std::optional<RouteRead>()>;
    using SourceMaker =
        std::function<std::unique_ptr<PositionSource>(const QString& host, const QString& port)>;

    // Off until switched; positions come from gpsd unless told otherwise.
    Following(FollowTarget& target, RouteReader readRoute, QObject* parent = nullptr);
    ~Following() override;

    // For tests: a source of their own, and a clock of their own.
    void setSourceMaker(SourceMaker make) { make_ = std::move(make); }
    void setClock(FollowController::Clock clock) { controller_.setClock(std::move(clock)); }

    // A stop's circle, from the next switch on.
    void setRadius(double metres) { radiusM_ = metres; }
    // What start() switches to: the command line's mode, else gpsd at its
    // default address.
    void setPreferred(const FollowLaunch& launch);
    const FollowLaunch& preferred() const { return preferred_; }

    // The one command. The launch's radius is not taken (setRadius is).
    void switchTo(const FollowLaunch& launch);
    void start() { switchTo(preferred_); }
    void stop() { switchTo(FollowLaunch()); }
    const FollowLaunch& current() const { return current_; }
    FollowStatus status() const { return controller_.status(); }

    // The trip was reset: its route is read again while following.
    void routeReset();

Q_SIGNALS:
    // After each switch, what runs now.
    void switched(const q58::follow::FollowLaunch& now);
    void statusChanged(const q58::follow::FollowStatus& status);

private:
    void readRoute();
    void show(const FollowStatus& status);

    FollowController controller_;
    RouteReader readRoute_;
    SourceMaker make_;
    std::unique_ptr<PositionSource> source_;
    FollowLaunch preferred_;
    FollowLaunch current_;
    double radiusM_ = kFollowRadiusDefault;
    bool switching_ = false; // the steps of a switch tell nothing
    FollowStatus shown_;
};

} // namespace q58::follow
