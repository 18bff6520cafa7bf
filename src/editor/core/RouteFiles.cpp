/*
 * Turns bytes and feed trips into route rows and back, handing each failure over as one Japanese
 * line inside a variant or optional. Fare data and CSV pass through shared parsers and writers,
 * whose error types are flattened to text here. An import runs in two stages: a trip is loaded and
 * built into a route in memory, then that result is made into named output files, still without
 * touching the disk. Reading, probing a folder and saving are separate steps with no state shared
 * between them.
 */
#include "editor/core/RouteFiles.h"

#include "gtfs/core/GtfsFares.h"
#include "gtfs/core/GtfsGeo.h"
#include "gtfs/core/GtfsReadings.h"
#include "trip/core/FareCsv.h"
#include "trip/core/FareRules.h"

#include "platform/core/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace q58::editor {

std::variant<Rows, QString> rowsFromFareFile(const QByteArray& bytes)
{
    auto parsed = parseFareFile(bytes);
    if (const auto* e = std::get_if<FareFileError>(&parsed)) return describeFareFileError(*e);
    return std::move(std::get<FareFileContents>(parsed).records);
}

std::variant<QByteArray, QString> fareFileBytes(const Rows& rows)
{
    auto written = writeFareFile(rows);
    if (const auto* e = std::get_if<FareFileError>(&written)) return describeFareFileError(*e);
    return std::move(std::get<QByteArray>(written));
}

// Writes the rows again and compares the result with the start of the original. If 1000 bytes came
// in and the rewrite gives 990 that match their beginning, the last 10 are reported as lost; equal
// lengths report nothing. A failed rewrite gets the same answer as a mismatch.
std::optional<QString> roundTripChange(const QByteArray& bytes, const Rows& rows)
{
    const auto again = writeFareFile(rows);
    const auto* b = std::get_if<QByteArray>(&again);
    if (!b || !bytes.startsWith(*b))
        return QStringLiteral("停留所名に元のバイト列に戻らない文字があり、保存すると変わります");
    if (bytes.size() > b->size())
        return QStringLiteral("最後の停留所の後ろの %1 バイトは保存されません").arg(bytes.size() - b->size());
    return std::nullopt;
}

std::variant<Rows, QString> rowsFromCsv(const QByteArray& bytes)
{
    const auto text = fareCsvText(bytes);
    if (!text) return QStringLiteral("UTF-8 のテキストではありません");
    auto rows = fareRecordsFromCsv(*text);
    if (const auto* e = std::get_if<QString>(&rows)) return *e;
    return std::move(std::get<std::vector<FareRecord>>(rows));
}

QByteArray csvBytes(const Rows& rows)
{
    return fareRecordsToCsv(rows).toUtf8();
}

// Each stage needs the one before: fares are looked up for the loaded trip, and the route is built
// from both. The first feed error ends the import, so a caller never sees a half-filled result.
std::variant<ImportedTrip, QString> importTrip(gtfs::FeedSource& feed, const QString& tripId, bool group)
{
    auto trip = gtfs::loadTrip(feed, tripId.toUtf8());
    if (const auto* e = std::get_if<gtfs::FeedError>(&trip)) return e->text();
    // The trip moves into the result first; the later stages read it from there, as the local
    // variant no longer holds it.
    ImportedTrip out{std::move(std::get<gtfs::Trip>(trip)), {}};
    const auto fares = gtfs::loadFares(feed, out.trip);
    if (const auto* e = std::get_if<gtfs::FeedError>(&fares)) return e->text();
    auto route = gtfs::buildRoute(out.trip, std::get<gtfs::ZoneFares>(fares), group);
    if (const auto* e = std::get_if<gtfs::FeedError>(&route)) return e->text();
    out.route = std::move(std::get<gtfs::RouteFiles>(route));
    return out;
}

// Only pairs of path and bytes are made here; writing them is left to the caller. A fare or
// announcement failure returns the reason instead of a shorter list.
std::variant<std::vector<gtfs::OutputFile>, QString>
routeOutputFiles(const ImportedTrip& imported, const QString& routeDigits, const QString& folder, bool tape)
{
    const QString number = routeNumberText(routeDigits);
    const QDir dir(folder);
    auto fares = fareFileBytes(imported.route.records);
    if (const auto* e = std::get_if<QString>(&fares)) return *e;
    std::vector<gtfs::OutputFile> out{
        {dir.filePath(fareFileName(number)), std::move(std::get<QByteArray>(fares))}};
    if (tape) {
        auto announcements = writeAnnouncementFile(imported.route.announcements);
        if (!announcements) return QStringLiteral("案内の文に Shift-JIS で書けない文字があります");
        out.push_back({dir.filePath(number + QStringLiteral("tp.csv")), std::move(*announcements)});
    }
    // A trip without usable geo data is no error: the file is left out and the others still stand.
    if (const auto geo = gtfs::routeGeoOf(imported.trip); const auto* g = std::get_if<follow::RouteGeo>(&geo))
        out.push_back({dir.filePath(number + QStringLiteral("geo.csv")), follow::writeRouteGeo(*g)});
    return out;
}

QString importSummary(const ImportedTrip& imported)
{
    // One pass over the pattern: a trip id holding "%2" stays as it is.
    return QStringLiteral("便 %1 を読み込みました: %2 停留所、整理券番号 %3 まで、運賃のない停留所の組 %4、"
                          "よみのある停留所名 %5 / %6")
        .arg(QString::fromUtf8(imported.trip.id), QString::number(imported.route.records.size()),
             QString::number(imported.route.ticketCount), QString::number(imported.route.missingPairs),
             QString::number(gtfs::stopsWithReading(imported.trip)),
             QString::number(imported.trip.stops.size()));
}

// The limit is checked twice, as the size can change between the look and the read. With a limit
// of 100, a file seen at 80 bytes that has since grown past it comes back as 101 bytes and is
// refused.
std::variant<QByteArray, QString> readWhole(const QString& path, qint64 most)
{
    const auto tooLarge = [&](qint64 size) {
        return QStringLiteral("ファイルが大きすぎます: %1 (%2 バイト、開けるのは %3 バイトまで)")
            .arg(path, QString::number(size), QString::number(most));
    };
    // Refused by its size before any of it is read.
    if (const QFileInfo info(path); info.isFile() && info.size() > most) return tooLarge(info.size());
    auto read = readRegularFile(path, most);
    if (const auto* e = std::get_if<ReadFailure>(&read)) {
        if (e->kind == ReadFailure::Kind::NotRegular)
            return QStringLiteral("ファイルではありません: %1").arg(path);
        return QStringLiteral("ファイルを開けません: %1 (%2)").arg(path, e->reason);
    }
    QByteArray bytes = std::move(std::get<QByteArray>(read));
    // One byte past the limit tells a file that grew while it was read.
    if (bytes.size() > most) return tooLarge(bytes.size());
    return bytes;
}

// The path itself need not exist, as only its folder is tried. The probe is deleted when the
// QTemporaryFile goes out of scope, so nothing is left behind.
std::optional<QString> folderRefusal(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir()) return QStringLiteral("フォルダー %1 がありません").arg(folder);
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".q58-probe-XXXXXX")));
    if (!probe.open())
        return QStringLiteral("フォルダー %1 は読み取り専用で、ファイルを作れません").arg(folder);
    return std::nullopt;
}

std::optional<QString> writeAtomically(const QString& path, const QByteArray& bytes, AtLink atLink)
{
    if (const auto failed = writeFileSafely(path, bytes, atLink))
        return QStringLiteral("ファイルに書き込めません: %1 (%2)").arg(path, failed->reason);
    return std::nullopt;
}

} // namespace q58::editor
