// hy3tool: turns fare data files into CSV and back, and tells what a reset to
// a route and section would show; checks ticket designs; makes routes from
// timetable feeds; shows announcements as they will be spoken; drives a
// route as NMEA for gpsd to replay.
#include "AnnounceCommand.h"
#include "Commands.h"
#include "DesignCommand.h"
#include "GtfsCommand.h"
#include "NmeaCommand.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    const QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) return q58::hy3::usage();
    const QString command = args.takeFirst();
    if (command == QLatin1String("dump")) return q58::hy3::dump(args);
    if (command == QLatin1String("make")) return q58::hy3::make(args);
    if (command == QLatin1String("check")) return q58::hy3::check(args);
    if (command == QLatin1String("design")) return q58::hy3::design(args);
    if (command == QLatin1String("gtfs")) return q58::hy3::gtfs(args);
    if (command == QLatin1String("announce")) return q58::hy3::announce(args);
    if (command == QLatin1String("nmea")) return q58::hy3::nmea(args);
    return q58::hy3::usage();
}
