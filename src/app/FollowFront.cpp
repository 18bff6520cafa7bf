#include "app/FollowFront.h"

#include "app/AppWindows.h"
#include "app/ControlPanel.h"
#include "app/RemotePanel.h"
#include "app/TripFollowTarget.h"
#include "follow/Following.h"
#include "panel/FarePanel.h"
#include "platform/AppPaths.h"
#include "platform/core/RegularFile.h"
#include "settings/FollowChoiceStore.h"
#include "trip/TripSession.h"

#include <QFileInfo>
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

// The reset route's geo file, or why it cannot be followed; nothing before
// a reset.
std::optional<follow::Following::RouteRead> readRoute(const TripSession& trip)
{
    if (!trip.steppable()) return std::nullopt;
    QString name;
    const auto geo = readGeoFile(trip, name);
    if (const auto* e = std::get_if<follow::RouteGeoError>(&geo))
        return name + QStringLiteral(": ") +
               (e->line > 0 ? QStringLiteral("line %1: %2").arg(e->line).arg(e->message) : e->message);
    return std::get<follow::RouteGeo>(geo);
}

// The state as printed: mode, state and reason; the distance, which
// changes with every fix, is left to the remote's status.
QString statusLine(const follow::FollowStatus& s)
{
    if (s.mode == follow::FollowMode::Off) return QStringLiteral("following off");
    QString line = QStringLiteral("following (%1): %2").arg(follow::followModeName(s.mode), s.state);
    if (!s.reason.isEmpty()) line += QStringLiteral(", ") + s.reason;
    return line;
}

// The command line's following, the radius stored in Q58.ini beneath it.
follow::FollowLaunch asked(const QStringList& arguments)
{
    const FollowChoice stored = loadFollowChoice();
    if (!stored.fault.isEmpty()) say(stored.fault + QStringLiteral("; a stop's circle is 30 m"));
    const auto launch = follow::followLaunch(arguments, stored.radiusM);
    if (const auto* fault = std::get_if<QString>(&launch)) {
        say(*fault + QStringLiteral("; following starts off"));
        follow::FollowLaunch off;
        off.radiusM = stored.radiusM;
        return off;
    }
    return std::get<follow::FollowLaunch>(launch);
}

} // namespace

FollowFront::FollowFront(const QStringList& arguments, AppWindows& windows, RemotePanel& remote)
    : QObject(&windows.farePanel())
{
    TripSession& trip = windows.trip();
    m_target = new TripFollowTarget(trip, this);
    m_following = new follow::Following(
        *m_target, [&trip] { return readRoute(trip); }, this);
    connect(&trip, &TripSession::steppableChanged, m_following, [this](bool steppable) {
        if (steppable) m_following->routeReset();
    });
    // The state is printed as it changes, not every fix.
    connect(m_following, &follow::Following::statusChanged, this,
            [last = statusLine(m_following->status())](const follow::FollowStatus& s) mutable {
                const QString line = statusLine(s);
                if (line == last) return;
                last = line;
                say(line);
            });
    connect(m_following, &follow::Following::switched, this, [](const follow::FollowLaunch& now) {
        if (now.mode == follow::FollowMode::Gpsd)
            say(QStringLiteral("following the bus by gpsd at %1:%2").arg(now.host, now.port));
        if (now.mode == follow::FollowMode::Timetable)
            say(QStringLiteral("following the timetable at %1 times its pace").arg(now.speed));
    });
    const follow::FollowLaunch launch = asked(arguments);
    m_following->setRadius(launch.radiusM);
    m_following->setPreferred(launch);
    remote.attachFollowing(*m_following);
    windows.whenControlPanelMade([this](ControlPanel& panel) { panel.attachFollowing(*m_following); });
    if (launch.mode != follow::FollowMode::Off) m_following->switchTo(launch);
}

FollowFront::~FollowFront() = default;

} // namespace q58
