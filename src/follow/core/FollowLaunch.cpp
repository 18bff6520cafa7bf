/*
 * Turns text, from the command line or a single request, into a checked launch of mode, address,
 * speed and radius, or into one line saying what was wrong. The command-line path gathers its
 * options, checks the numbers and then hands the mode to the same request parser. A gpsd launch
 * can be turned back into text that this parser accepts.
 */
#include "follow/core/FollowLaunch.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace q58::follow {
namespace {

// The value after `name`, or after "name=" in one argument.
std::optional<QString> valueOf(const QStringList& arguments, const QString& name, bool& missing)
{
    // Starts at 1 to pass over the program's name. The first match wins, and missing is only ever
    // set, so one flag can serve several lookups.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == name) {
            if (i + 1 < arguments.size()) return arguments[i + 1];
            missing = true;
            return std::nullopt;
        }
        // The equals sign is part of the match, so --follow-radius=30 is not taken for --follow.
        // An empty value after it counts as given and is left for the caller to refuse.
        if (a.startsWith(name + u'=')) return a.mid(name.size() + 1);
    }
    return std::nullopt;
}

std::optional<double> positive(const QString& text, double most)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v <= 0 || v > most) return std::nullopt;
    return v;
}

} // namespace

bool parseGpsdAddress(const QString& text, QString& host, QString& port)
{
    static const QRegularExpression form(
        QStringLiteral("^gpsd(?:://(?:\\[([0-9A-Fa-f:.]+)\\]|([A-Za-z0-9.-]+))(?::(\\d{1,5}))?)?$"));
    const auto m = form.match(text);
    if (!m.hasMatch()) return false;
    host = !m.captured(1).isEmpty()   ? m.captured(1)
           : !m.captured(2).isEmpty() ? m.captured(2)
                                      : QStringLiteral("127.0.0.1");
    port = m.captured(3).isEmpty() ? QStringLiteral("2947") : m.captured(3);
    const int number = port.toInt();
    return number >= 1 && number <= 65535;
}

std::variant<FollowLaunch, QString> followRequest(const QString& how, double speed)
{
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    // The speed is checked for every mode, even off.
    if (!(speed > 0) || !std::isfinite(speed) || speed > kFollowSpeedMax)
        return QStringLiteral("the speed takes a number above 0, at most %1").arg(kFollowSpeedMax);
    FollowLaunch launch;
    launch.speed = speed;
    if (how == QLatin1String("off")) return launch;
    if (how == QLatin1String("timetable")) {
        launch.mode = FollowMode::Timetable;
        return launch;
    }
    if (!parseGpsdAddress(how, launch.host, launch.port))
        return QStringLiteral("following takes gpsd, gpsd://HOST:PORT, timetable or off");
    launch.mode = FollowMode::Gpsd;
    return launch;
}

QString followRequestText(const FollowLaunch& launch)
{
    if (launch.mode != FollowMode::Gpsd) return followModeName(launch.mode);
    const QString host = launch.host.contains(u':') ? u'[' + launch.host + u']' : launch.host;
    return QStringLiteral("gpsd://%1:%2").arg(host, launch.port);
}

// The radius passed in is the default, replaced only by a valid option. Without --follow the mode
// is off, yet a bad speed or radius is still refused.
std::variant<FollowLaunch, QString> followLaunch(const QStringList& arguments, double radiusM)
{
    bool missing = false;
    const auto follow = valueOf(arguments, QStringLiteral("--follow"), missing);
    const auto speed = valueOf(arguments, QStringLiteral("--speed"), missing);
    const auto radius = valueOf(arguments, QStringLiteral("--follow-radius"), missing);
    if (missing) return QStringLiteral("--follow, --speed and --follow-radius each take a value");
    double pace = 1;
    if (speed) {
        const auto v = positive(*speed, kFollowSpeedMax);
        if (!v) return QStringLiteral("--speed takes a number above 0, at most 10000");
        pace = *v;
    }
    if (radius) {
        const auto v = positive(*radius, kFollowRadiusMax);
        if (!v) return QStringLiteral("--follow-radius takes metres above 0, at most 10000");
        radiusM = *v;
    }
    auto launch = followRequest(follow.value_or(QStringLiteral("off")), pace);
    // The pace has passed the same limits already, so only the mode's text can fail here; the
    // message is put in terms of the option.
    if (std::holds_alternative<QString>(launch))
        return QStringLiteral("--follow takes gpsd, gpsd://HOST:PORT, timetable or off");
    std::get<FollowLaunch>(launch).radiusM = radiusM;
    return launch;
}

} // namespace q58::follow
