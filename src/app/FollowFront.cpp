#include "app/FollowFront.h"

#include "app/AppWindows.h"
#include "app/RemotePanel.h"
#include "app/TripFollowTarget.h"
#include "follow/FollowController.h"
#include "follow/GpsdSource.h"
#include "follow/core/FollowLaunch.h"
#include "panel/FarePanel.h"
#include "platform/AppPaths.h"
#include "platform/core/RegularFile.h"
#include "trip/TripSession.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <cstdio>

namespace q58 {
namespace {

void say(const QString& text)
{
    std::fputs(("Q58: " + text + u'\n').toUtf8().constData(), stderr);
    std::fflush(stderr);
}

// The route's geo file: in the announcement folder, else beside the fare
// data, letter case aside.
follow::RouteGeoResult readGeoFile(const TripSession& trip, QString& name)
{
    const QString route = resetRequestOf(trip.state().routeDigits, QString()).routeText;
    name = route + QStringLiteral("geo.csv");
    const Options::Folders& folders = trip.options().folders;
    for (QString folder : {folders.announcements, folders.fares}) {
        // An empty folder is the current one, as for the fare data.
        if (folder.isEmpty()) folder = QStringLiteral(".");
        const QString path = findNoCase(folder, name);
        const QFileInfo info(path);
        if (!info.exists()) continue;
        name = path;
        auto read = readRegularFile(path, follow::kRouteGeoMaxBytes);
        if (const auto* e = std::get_if<ReadFailure>(&read)) return follow::RouteGeoError{0, e->reason};
        return follow::readRouteGeo(std::get<QByteArray>(read));
    }
    return follow::RouteGeoError{0, QStringLiteral("not found beside the announcements or the fare data")};
}

// The state as printed: mode, state and reason; the distance, which
// changes with every fix, is left to the remote's status.
QString statusLine(const follow::FollowStatus& s)
{
    QString line = QStringLiteral("following (%1): %2").arg(follow::followModeName(s.mode), s.state);
    if (!s.reason.isEmpty()) line += QStringLiteral(", ") + s.reason;
    return line;
}

} // namespace

void startFollowing(const QStringList& arguments, AppWindows& windows, RemotePanel& remote)
{
    const auto launch = follow::followLaunch(arguments);
    if (const auto* fault = std::get_if<QString>(&launch)) {
        say(*fault + QStringLiteral("; running without following"));
        return;
    }
    const follow::FollowLaunch& asked = std::get<follow::FollowLaunch>(launch);
    if (asked.mode == follow::FollowMode::Off) return;

    QObject* owner = &windows.farePanel();
    TripSession& trip = windows.trip();
    auto* target = new TripFollowTarget(trip, owner);
    auto* controller = new follow::FollowController(*target, owner);
    follow::FollowParams params;
    params.radiusM = asked.radiusM;
    controller->setParams(params);
    controller->setMode(asked.mode, asked.speed);
    const auto showRemote = [&remote](const follow::FollowStatus& s) {
        remote.setFollow(QString::fromUtf8(QJsonDocument(follow::toJson(s)).toJson(QJsonDocument::Compact)));
    };
    QObject::connect(controller, &follow::FollowController::statusChanged, owner, showRemote);
    showRemote(controller->status());
    // The state is printed as it changes, not every fix.
    QObject::connect(controller, &follow::FollowController::statusChanged, owner,
                     [last = QString()](const follow::FollowStatus& s) mutable {
                         const QString line = statusLine(s);
                         if (line == last) return;
                         last = line;
                         say(line);
                     });
    QObject::connect(&trip, &TripSession::steppableChanged, controller, [&trip, controller](bool steppable) {
        if (!steppable) return;
        QString name;
        const auto geo = readGeoFile(trip, name);
        if (const auto* e = std::get_if<follow::RouteGeoError>(&geo)) {
            controller->setRouteUnavailable(
                name + QStringLiteral(": ") +
                (e->line > 0 ? QStringLiteral("line %1: %2").arg(e->line).arg(e->message) : e->message));
            return;
        }
        controller->setRoute(geo);
    });
    if (asked.mode != follow::FollowMode::Gpsd) return;
    auto* source = new follow::GpsdSource(asked.host, asked.port, owner);
    QObject::connect(source, &follow::GpsdSource::fixed, controller, &follow::FollowController::onFix);
    QObject::connect(source, &follow::GpsdSource::connectionChanged, controller,
                     &follow::FollowController::onSourceState);
    source->start();
    say(QStringLiteral("following the bus by gpsd at %1:%2").arg(asked.host, asked.port));
}

} // namespace q58
