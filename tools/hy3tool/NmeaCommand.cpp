#include "NmeaCommand.h"

#include "Commands.h"
#include "Output.h"
#include "follow/core/Nmea.h"
#include "follow/core/RouteGeo.h"
#include "platform/core/RegularFile.h"
#include "trip/core/FareRules.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

namespace q58::hy3 {
namespace {

std::optional<double> number(const QString& text, double least, double most)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < least || v > most) return std::nullopt;
    return v;
}

} // namespace

int nmea(const QStringList& args)
{
    if (args.size() < 2 || args.size() % 2 != 0) return usage();
    if (args[1].isEmpty() ||
        !std::all_of(args[1].begin(), args[1].end(), [](QChar c) { return c.isDigit(); }))
        return fail(QStringLiteral("nmea"), QStringLiteral("ROUTE is digits"));
    follow::DriveOptions drive;
    for (int i = 2; i + 1 < args.size(); i += 2) {
        const QString& option = args[i];
        const QString& value = args[i + 1];
        if (option == QLatin1String("--speed")) {
            const auto v = number(value, 0.1, 100);
            if (!v) return fail(option, QStringLiteral("takes metres a second, 0.1..100"));
            drive.speedMps = *v;
        } else if (option == QLatin1String("--dwell")) {
            const auto v = number(value, 0, 3600);
            if (!v) return fail(option, QStringLiteral("takes seconds, 0..3600"));
            drive.dwellSeconds = int(*v);
        } else if (option == QLatin1String("--jitter")) {
            const auto v = number(value, 0, 1000);
            if (!v) return fail(option, QStringLiteral("takes metres, 0..1000"));
            drive.jitterM = *v;
        } else if (option == QLatin1String("--dark")) {
            static const QRegularExpression form(QStringLiteral("^(\\d{1,3})-(\\d{1,3})$"));
            const auto m = form.match(value);
            if (!m.hasMatch() || m.captured(1).toInt() >= m.captured(2).toInt())
                return fail(option, QStringLiteral("takes FROM-TO, two stops in route order"));
            drive.darkFromStop = m.captured(1).toInt();
            drive.darkToStop = m.captured(2).toInt();
        } else {
            return usage();
        }
    }
    const QString path = findNoCase(args[0], routeNumberText(args[1]) + QStringLiteral("geo.csv"));
    auto read = readRegularFile(path, follow::kRouteGeoMaxBytes);
    if (const auto* e = std::get_if<ReadFailure>(&read)) return fail(path, e->reason);
    const auto geo = follow::readRouteGeo(std::get<QByteArray>(read));
    if (const auto* e = std::get_if<follow::RouteGeoError>(&geo))
        return fail(path,
                    e->line > 0 ? QStringLiteral("line %1: %2").arg(e->line).arg(e->message) : e->message);
    QVector<follow::GeoPoint> stops;
    // A stop without a place is driven past on the way to the next one.
    for (const follow::StopPlace& s : std::get<follow::RouteGeo>(geo).stops)
        if (s.hasPlace) stops << follow::GeoPoint{s.lat, s.lon};
    if (const auto& all = std::get<follow::RouteGeo>(geo).stops; !all.isEmpty() && all.first().hasTimes)
        drive.startSecondOfDay = all.first().departure;
    out(QString::fromLatin1(follow::nmeaDrive(stops, drive)));
    return 0;
}

} // namespace q58::hy3
