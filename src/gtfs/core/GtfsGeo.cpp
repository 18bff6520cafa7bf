/*
 * Turns a trip into the stop rows of a route's geo file, giving the first thing wrong as text
 * instead. One pass checks positions and collects times, the gaps between timed stops are then
 * filled, and a second pass checks the order of the times and writes the rows.
 */
#include "gtfs/core/GtfsGeo.h"

namespace q58::gtfs {
namespace {

QString stopText(const Trip& trip, size_t i)
{
    return QStringLiteral("stop %1 (\"%2\")")
        .arg(QString::number(i + 1), QString::fromUtf8(trip.stops[i].id));
}

} // namespace

std::variant<follow::RouteGeo, QString> routeGeoOf(const Trip& trip)
{
    const auto& stops = trip.stops;
    if (stops.empty()) return QStringLiteral("the trip has no stops");
    // A call with only one of its two times is at that time.
    QVector<int> arrival(qsizetype(stops.size())), departure(qsizetype(stops.size()));
    for (size_t i = 0; i < stops.size(); ++i) {
        if (!stops[i].lat || !stops[i].lon) return stopText(trip, i) + QStringLiteral(" has no position");
        arrival[qsizetype(i)] = stops[i].arrival >= 0 ? stops[i].arrival : stops[i].departure;
        departure[qsizetype(i)] = stops[i].departure >= 0 ? stops[i].departure : stops[i].arrival;
    }
    // Arrival alone tells, as it is below 0 only when both times are missing. The gaps are filled
    // from the times around them, so both ends must be known first.
    if (arrival.front() < 0) return stopText(trip, 0) + QStringLiteral(" has no time");
    if (arrival.back() < 0) return stopText(trip, stops.size() - 1) + QStringLiteral(" has no time");
    follow::spreadMissingTimes(arrival, departure);
    follow::RouteGeo geo;
    for (size_t i = 0; i < stops.size(); ++i) {
        if (departure[i] < arrival[i])
            return stopText(trip, i) + QStringLiteral(" departs before it arrives");
        // Equal times pass: leaving one stop and reaching the next in the same minute is allowed.
        if (i > 0 && arrival[i] < departure[i - 1])
            return stopText(trip, i) + QStringLiteral(" is reached before the stop before is left");
        geo.stops << follow::StopPlace{int(i + 1),    QString::fromUtf8(stops[i].id),
                                       *stops[i].lat, *stops[i].lon,
                                       arrival[i],    departure[i]};
    }
    return geo;
}

} // namespace q58::gtfs
