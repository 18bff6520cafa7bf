/*
 * Switches following between off, gpsd and timetable, owning the controller throughout and a
 * position source only while gpsd runs. A switch tears down the old source, reads the route with
 * the controller off, sets the new mode and then starts a new source. Status changes on the way
 * are held back, and listeners get the outcome once at the end.
 */
#include "follow/Following.h"

#include "follow/GpsdSource.h"

namespace q58::follow {

Following::Following(FollowTarget& target, RouteReader readRoute, QObject* parent)
    : QObject(parent), controller_(target), readRoute_(std::move(readRoute)),
      make_([](const QString& host, const QString& port) { return std::make_unique<GpsdSource>(host, port); })
{
    preferred_.mode = FollowMode::Gpsd;
    parseGpsdAddress(QStringLiteral("gpsd"), preferred_.host, preferred_.port);
    connect(&controller_, &FollowController::statusChanged, this, [this](const FollowStatus& s) {
        if (!switching_) show(s);
    });
}

// The source first: no fix comes to a controller that is going.
Following::~Following()
{
    source_.reset();
}

// Off is ignored, so start() keeps a mode that follows something.
void Following::setPreferred(const FollowLaunch& launch)
{
    if (launch.mode != FollowMode::Off) preferred_ = launch;
}

void Following::switchTo(const FollowLaunch& launch)
{
    switching_ = true;
    source_.reset();
    current_ = launch;
    current_.radiusM = radiusM_;
    FollowParams params;
    params.radiusM = radiusM_;
    controller_.setParams(params);
    // Read while the controller is off, so that the mode starts once, on
    // this route.
    controller_.setMode(FollowMode::Off);
    if (launch.mode == FollowMode::Off)
        controller_.clearRoute();
    else
        readRoute();
    controller_.setMode(launch.mode, launch.speed);
    if (launch.mode == FollowMode::Gpsd) {
        source_ = make_(launch.host, launch.port);
        // Connected before start(), so that the source's first report on its connection is not
        // missed.
        connect(source_.get(), &PositionSource::fixed, &controller_, &FollowController::onFix);
        connect(source_.get(), &PositionSource::connectionChanged, &controller_,
                &FollowController::onSourceState);
        source_->start();
    }
    switching_ = false;
    Q_EMIT switched(current_);
    show(controller_.status());
}

// While off nothing is read, as the next switch reads the route itself.
void Following::routeReset()
{
    if (current_.mode != FollowMode::Off) readRoute();
}

void Following::readRoute()
{
    const std::optional<RouteRead> read = readRoute_ ? readRoute_() : std::nullopt;
    if (!read)
        controller_.clearRoute();
    else if (const auto* reason = std::get_if<QString>(&*read))
        controller_.setRouteUnavailable(*reason);
    else
        controller_.setRoute(std::get<RouteGeo>(*read));
}

// The controller's own check is not enough: its last status moves on during a switch while signals
// are held back, so the last one passed on is remembered here.
void Following::show(const FollowStatus& status)
{
    if (status == shown_) return;
    shown_ = status;
    Q_EMIT statusChanged(status);
}

} // namespace q58::follow
