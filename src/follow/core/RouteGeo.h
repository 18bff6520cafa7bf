#pragma once
// Where each stop of a route is and when the timetable calls there: the
// route's geo file (UTF-8 CSV, one line per fare-data row) that the
// timetable import writes beside the fare data and the announcements.
#include <QByteArray>
#include <QString>
#include <QVector>

#include <variant>

namespace q58::follow {

// The file's header line, exactly.
inline constexpr char kRouteGeoHeader[] = "row,stop_id,lat,lon,arrival,departure";

struct StopPlace
{
    int row = 0; // the fare-data row, 1-based
    QString stopId;
    double lat = 0; // degrees, WGS 84; 0 without a place
    double lon = 0;
    // Seconds after the service day's midnight; a trip running past
    // midnight goes beyond 24:00:00, as timetables write it. 0 without times.
    int arrival = 0;
    int departure = 0;
    // A row the route editor added knows neither until the route is
    // imported again: the file leaves both fields of each empty.
    bool hasPlace = true;
    bool hasTimes = true;
    friend bool operator==(const StopPlace&, const StopPlace&) = default;
};

struct RouteGeo
{
    QVector<StopPlace> stops; // stops[i].row == i + 1
    friend bool operator==(const RouteGeo&, const RouteGeo&) = default;
};

struct RouteGeoError
{
    int line = 0; // 1-based; 0 for the file as a whole
    QString message;
};

using RouteGeoResult = std::variant<RouteGeo, RouteGeoError>;

// Bounds on what a route can hold: a file longer than this is not one.
inline constexpr int kRouteGeoMaxRows = 301;
inline constexpr qsizetype kRouteGeoMaxBytes = 256 * 1024;

// Reads the file's bytes. Rows must run 1, 2, 3… with no gap, positions be
// real coordinates (or both empty) and each departure no earlier than its
// arrival (or both empty); times may not run backwards from one row with
// times to the next. A BOM and CRLF line ends are taken.
RouteGeoResult readRouteGeo(const QByteArray& bytes);

// The file's bytes for `geo`, read back equal by readRouteGeo.
QByteArray writeRouteGeo(const RouteGeo& geo);

// Fills each time left out (-1) evenly between the times around it, as a
// timetable leaves out the times between two timepoints. The first arrival
// and the last departure must be there.
void spreadMissingTimes(QVector<int>& arrival, QVector<int>& departure);

// "H:MM:SS" or "HH:MM:SS", hours possibly past 23; -1 when malformed.
int parseTimetableTime(const QString& text);
// "HH:MM:SS", hours past 23 kept.
QString timetableTimeText(int seconds);

} // namespace q58::follow
