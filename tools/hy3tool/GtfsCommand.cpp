/*
 * Lists the stop patterns of a GTFS feed, or turns one trip into a route's fare and announcement
 * files, with a positions file when the trip allows it. gtfs picks list or import from the first
 * argument. import loads the trip and its fares, builds the route and encodes the results in
 * memory before anything is written to the folder. A failed step ends the command, except that a
 * missing positions file only gives a warning. The summary is printed after the write, followed by
 * the warnings.
 */
#include "GtfsCommand.h"

#include "Output.h"
#include "gtfs/ZipFeed.h"
#include "gtfs/core/GtfsGeo.h"
#include "gtfs/core/GtfsPatterns.h"
#include "gtfs/core/GtfsReadings.h"
#include "gtfs/core/GtfsRoute.h"
#include "gtfs/core/OutputFiles.h"
#include "trip/core/FareRules.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace q58::hy3 {
namespace {

// Commands.h declares a usage with the same signature in q58::hy3. Including it here would make
// the calls in gtfs, which stands outside the unnamed namespace, ambiguous.
int usage()
{
    std::fputs(
        "usage: hy3tool gtfs list FEED [--json]\n"
        "       hy3tool gtfs import FEED --trip TRIP_ID --route NUMBER [--out FOLDER] [--group] [--force]\n"
        "                           [--no-fares]\n",
        stderr);
    return 2;
}

// What importArgs gathers from the command line; feed, trip and route have no default and must be
// given.
struct ImportArgs
{
    QString feed;
    QString trip;
    QString route;
    // Without --out the files go to the current directory.
    QString folder = QStringLiteral(".");
    bool group = false;
    // Passed to writeAllOrNone, where it allows files already there to be replaced.
    bool force = false;
    // Gives buildRoute an empty ZoneFares instead of the feed's fares.
    bool noFares = false;
};

// Options and the feed may come in any order, and a repeated option keeps its last value. An
// unknown option, a second feed, or an empty trip or route gives nullopt, which import answers
// with the usage text.
std::optional<ImportArgs> importArgs(const QStringList& args)
{
    ImportArgs a;
    bool haveFeed = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // An option that needs a value but stands last matches no branch and ends in nullopt.
        // Otherwise the next argument is taken whatever it looks like: in "--trip --group" the
        // trip becomes "--group" and grouping stays off.
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--group"))
            a.group = true;
        else if (arg == QLatin1String("--force"))
            a.force = true;
        else if (arg == QLatin1String("--no-fares"))
            a.noFares = true;
        else if (arg == QLatin1String("--trip") && hasValue)
            a.trip = args[++i];
        else if (arg == QLatin1String("--route") && hasValue)
            a.route = args[++i];
        else if (arg == QLatin1String("--out") && hasValue)
            a.folder = args[++i];
        else if (!arg.startsWith(QLatin1String("--")) && !haveFeed) {
            a.feed = arg;
            haveFeed = true;
        } else
            return std::nullopt;
    }
    if (!haveFeed || a.trip.isEmpty() || a.route.isEmpty()) return std::nullopt;
    return a;
}

bool allDigits(const QString& s)
{
    // The loop below would accept an empty string, so it is refused first.
    if (s.isEmpty()) return false;
    for (const QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    }
    return true;
}

// The control panel keys five digits: a route past them is never selected.
constexpr int kHighestRoute = 99999;

bool routeSelectable(const QString& digits)
{
    const QString number = routeNumberText(digits);
    // The length is tested before the conversion because toInt gives 0 on overflow, and a very
    // long number would then pass as route 0.
    return number.size() <= 5 && number.toInt() <= kHighestRoute;
}

// Columns a terminal shows: full-width characters take two places.
int displayWidth(const QString& text)
{
    int width = 0;
    // Counting code points instead of QChars keeps a character outside the basic plane, which
    // takes two QChars, from being counted twice.
    for (const uint c : text.toUcs4()) {
        // Ranges taken as full width; everything else counts as one column. "バス2" gives 2 + 2 + 1
        // = 5. Half-width katakana start at 0xFF61, just past one of the ranges, and so count as
        // one.
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                          (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                          (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                          (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x1F300;
        width += wide ? 2 : 1;
    }
    return width;
}

// One line per row whatever the feed's texts hold.
QString cell(QString text)
{
    // Each character is replaced by exactly one space, so a cell keeps its length and no feed text
    // can start a new row or jump a column.
    for (QChar& c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
    }
    return text;
}

// Takes the rows by value because the cells are cleaned in place.
QString alignedColumns(std::vector<QStringList> rows)
{
    // Cleaning must come before measuring, so that the widths are those of the text printed.
    for (QStringList& row : rows) {
        for (QString& text : row)
            text = cell(text);
    }
    std::vector<int> widths;
    for (const QStringList& row : rows) {
        // Rows may differ in length: the list of widths grows to the longest row and never
        // shrinks, and new columns start at 0.
        widths.resize(std::max(widths.size(), size_t(row.size())), 0);
        for (qsizetype c = 0; c < row.size(); ++c)
            widths[size_t(c)] = std::max(widths[size_t(c)], displayWidth(row[c]));
    }
    QString text;
    for (const QStringList& row : rows) {
        QString line;
        for (qsizetype c = 0; c < row.size(); ++c) {
            line += row[c];
            // Pads to the column's width plus two spaces: in a column 5 wide, a text of 3 gets 5 -
            // 3 + 2 = 4 spaces. The last cell of a row gets none, so this adds no trailing blanks.
            if (c + 1 < row.size())
                line += QString(widths[size_t(c)] - displayWidth(row[c]) + 2, QLatin1Char(' '));
        }
        text += line + QLatin1Char('\n');
    }
    return text;
}

int list(const QStringList& args)
{
    const bool json = args.contains(QLatin1String("--json"));
    // --json may stand anywhere. Once it is removed exactly one argument must remain, and another
    // option in that place is refused instead of being opened as a path.
    QStringList rest = args;
    rest.removeAll(QLatin1String("--json"));
    if (rest.size() != 1 || rest[0].startsWith(QLatin1String("--"))) return usage();
    const QString& path = rest[0];
    QString error;
    const auto feed = gtfs::openFeed(path, error);
    if (!feed) return fail(path, error);
    const auto patterns = gtfs::listStopPatterns(*feed);
    if (const auto* e = std::get_if<gtfs::FeedError>(&patterns)) return fail(path, e->text());
    // Borrows from patterns, which must stay alive while the rows or the JSON are built.
    const auto& list = std::get<std::vector<gtfs::StopPattern>>(patterns);
    if (json) {
        QJsonArray array;
        for (const gtfs::StopPattern& p : list)
            array.append(QJsonObject{{QStringLiteral("route_id"), p.routeId},
                                     {QStringLiteral("route_name"), p.routeName},
                                     {QStringLiteral("direction_id"), p.direction},
                                     {QStringLiteral("trip_id"), p.tripId},
                                     {QStringLiteral("stops"), p.stopCount},
                                     {QStringLiteral("loop"), p.loop},
                                     {QStringLiteral("first_stop"), p.firstStop},
                                     {QStringLiteral("last_stop"), p.lastStop}});
        out(QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)));
        return 0;
    }
    // The heading is an ordinary row, so its words count towards the column widths too.
    std::vector<QStringList> rows{{QStringLiteral("route"), QStringLiteral("name"),
                                   QStringLiteral("direction"), QStringLiteral("trip"),
                                   QStringLiteral("stops"), QStringLiteral("from → to")}};
    // A pattern with more stops than the fare table has rows is still listed, with a note beside
    // its count. The JSON form gives the plain count and has no such note.
    for (const gtfs::StopPattern& p : list)
        rows.push_back(
            {p.routeId, p.routeName, p.direction, p.tripId,
             QString::number(p.stopCount) + (p.loop ? QStringLiteral(" (loop)") : QString()) +
                 (p.stopCount > kFareTableRows ? QStringLiteral(" (too long for a route)") : QString()),
             p.firstStop + QStringLiteral(" → ") + p.lastStop});
    out(alignedColumns(std::move(rows)));
    return 0;
}

// Falls are warned of after the files are written: the route is usable,
// but a rider going further would pay less.
void warnFalls(const QString& feed, const gtfs::RouteFiles& files)
{
    // Limits the output for a feed with many falls: 23 of them give 20 warnings and then one line
    // saying 3 more.
    constexpr size_t kShown = 20;
    for (size_t k = 0; k < files.falls.size() && k < kShown; ++k) {
        const FareFall& f = files.falls[k];
        // row is a 0-based index into records and is shown from 1. All five texts go into one arg
        // call, which fills the places in a single pass, so a stop name holding something like %3
        // is printed as it stands.
        warn(feed, QStringLiteral("row %1 (%2), ticket %3: the fare falls from %4 at the row before to %5")
                       .arg(QString::number(f.row + 1), files.records[size_t(f.row)].stopName,
                            QString::number(f.ticket), QString::number(f.before), QString::number(f.after)));
    }
    if (files.falls.size() > kShown)
        warn(feed,
             QStringLiteral("%1 more rows where a ticket's fare falls").arg(files.falls.size() - kShown));
}

// The import replaces a symbolic link at a target instead of writing into
// whatever it points at; this says so for each one.
QString linksReplaced(const std::vector<gtfs::OutputFile>& outputs)
{
    // Has to run before the files are written, while the links are still there to be seen. With no
    // links the text is empty and adds nothing to the output.
    QString text;
    for (const gtfs::OutputFile& f : outputs) {
        const QFileInfo info(f.path);
        if (!info.isSymLink()) continue;
        text += QStringLiteral("%1: replaced the symbolic link (to %2) with the file; %2 is left as it was\n")
                    .arg(info.fileName(), info.symLinkTarget());
    }
    return text;
}

int import(const QStringList& args)
{
    const auto a = importArgs(args);
    if (!a) return usage();
    // The number and the folder are checked before the feed is opened, so a mistyped argument is
    // reported without reading the feed.
    if (!allDigits(a->route)) return fail(QStringLiteral("gtfs import"), QStringLiteral("NUMBER is digits"));
    if (!routeSelectable(a->route))
        return fail(QStringLiteral("gtfs import"),
                    QStringLiteral("route %1 is past %2: the emulator selects routes 0..%2")
                        .arg(a->route, QString::number(kHighestRoute)));
    if (!QFileInfo(a->folder).isDir()) return fail(a->folder, QStringLiteral("no such folder"));
    QString error;
    const auto feed = gtfs::openFeed(a->feed, error);
    if (!feed) return fail(a->feed, error);

    const auto trip = gtfs::loadTrip(*feed, a->trip.toUtf8());
    if (const auto* e = std::get_if<gtfs::FeedError>(&trip)) return fail(a->feed, e->text());
    // Refers into trip, which must stay alive to the end: the positions and the summary still use
    // it after the route is built.
    const gtfs::Trip& t = std::get<gtfs::Trip>(trip);
    // Without fares every pair is one no rule covers: the names and the
    // announcements still make a route.
    const auto fares = a->noFares ? gtfs::ZoneFares() : gtfs::loadFares(*feed, t);
    // Both arms of the choice above end up as the same variant, so the empty fares of --no-fares
    // pass through this test as well.
    if (const auto* e = std::get_if<gtfs::FeedError>(&fares)) return fail(a->feed, e->text());
    const auto route = gtfs::buildRoute(t, std::get<gtfs::ZoneFares>(fares), a->group);
    if (const auto* e = std::get_if<gtfs::FeedError>(&route)) return fail(a->feed, e->text());
    const gtfs::RouteFiles& files = std::get<gtfs::RouteFiles>(route);

    // Both files are encoded in full before either is written, so a text that cannot be encoded
    // leaves the folder as it was.
    const auto hy3 = writeFareFile(files.records);
    if (const auto* e = std::get_if<FareFileError>(&hy3)) return fail(a->feed, e->message());
    const auto tape = writeAnnouncementFile(files.announcements);
    if (!tape) return fail(a->feed, QStringLiteral("an announcement has no Shift-JIS form"));

    // One number text names all the files, so they belong together by name.
    const QString number = routeNumberText(a->route);
    const QDir folder(a->folder);
    const QString fareName = fareFileName(number);
    const QString tapeName = number + QStringLiteral("tp.csv");
    const QString geoName = number + QStringLiteral("geo.csv");
    // The order matters further down: the fare and announcement files are always present, and a
    // third entry can only be the positions file.
    std::vector<gtfs::OutputFile> outputs{{folder.filePath(fareName), std::get<QByteArray>(hy3)},
                                          {folder.filePath(tapeName), *tape}};
    // Positions and times for following the bus, when the feed has them.
    const auto geo = gtfs::routeGeoOf(t);
    // No positions is not a failure. geo then holds the reason as text, which is kept for the
    // warning at the end.
    if (const auto* g = std::get_if<follow::RouteGeo>(&geo))
        outputs.push_back({folder.filePath(geoName), follow::writeRouteGeo(*g)});
    // Gathered now because the write removes the links, but printed only after the write has
    // succeeded.
    const QString links = linksReplaced(outputs);
    const auto written = gtfs::writeAllOrNone(outputs, a->force);
    if (written) {
        // Only the Exists and Failed kinds promise that nothing was written; for another kind the
        // message stands alone and makes no such claim.
        const QString why = written->kind == gtfs::OutputError::Kind::Exists
                                ? QStringLiteral("already there (--force replaces it); nothing written")
                            : written->kind == gtfs::OutputError::Kind::Failed
                                ? written->message + QStringLiteral("; nothing written")
                                : written->message;
        return fail(written->path, why);
    }
    // More than two outputs means the positions file was written too, so its name joins the list.
    const QString names = outputs.size() > 2
                              ? fareName + QStringLiteral(", ") + tapeName + QStringLiteral(", ") + geoName
                              : fareName + QStringLiteral(", ") + tapeName;
    QString summary =
        QStringLiteral("%1: trip %2, %3 stops, %4 ticket numbers")
            .arg(names, a->trip, QString::number(t.stops.size()), QString::number(files.ticketCount));
    if (files.ticketCount > 40) summary += QStringLiteral(" (the panel shows 40)");
    summary += QStringLiteral(", %1 stop pairs without a fare, %2 with more than one price")
                   .arg(QString::number(files.missingPairs), QString::number(files.multiPricePairs));
    if (files.multiPricePairs > 0)
        summary += QStringLiteral(" (each given the lowest not below the fare from the same stop at the stop "
                                  "before)");
    summary += QStringLiteral(", %1 of %2 stop names spoken by their reading")
                   .arg(QString::number(gtfs::stopsWithReading(t)), QString::number(t.stops.size()));
    // The link notes and the summary go out together, and only once the files are in place.
    out(links + summary + QLatin1Char('\n'));
    warnFalls(a->feed, files);
    if (const auto* why = std::get_if<QString>(&geo)) {
        // This run wrote no positions file, so one found here is from earlier and may not fit the
        // new route. The warning says that it is still there.
        const bool old = QFileInfo::exists(folder.filePath(geoName));
        warn(
            a->feed,
            QStringLiteral("no %1 (following by position or timetable): %2%3")
                .arg(geoName, *why,
                     old ? QStringLiteral("; the %1 there is from before and was left as it was").arg(geoName)
                         : QString()));
    }
    return 0;
}

} // namespace

// The function shares its name with the gtfs namespace. A name before :: is looked up without
// regard to functions, so gtfs::Trip and the like still find the namespace.
int gtfs(const QStringList& args)
{
    // Must come before args[0], which needs at least one element.
    if (args.isEmpty()) return usage();
    const QString what = args[0];
    // mid(1) drops the subcommand word, so list and import see only their own arguments.
    if (what == QLatin1String("list")) return list(args.mid(1));
    if (what == QLatin1String("import")) return import(args.mid(1));
    return usage();
}

} // namespace q58::hy3
