#include "editor/core/RouteFiles.h"

#include "gtfs/core/GtfsFares.h"
#include "gtfs/core/GtfsRoute.h"
#include "trip/core/FareCsv.h"
#include "trip/core/FareRules.h"

#include "platform/core/RegularFile.h"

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

std::variant<Rows, QString> rowsFromTrip(gtfs::FeedSource& feed, const QString& tripId, bool group)
{
    const auto trip = gtfs::loadTrip(feed, tripId.toUtf8());
    if (const auto* e = std::get_if<gtfs::FeedError>(&trip)) return e->text();
    const gtfs::Trip& t = std::get<gtfs::Trip>(trip);
    const auto fares = gtfs::loadFares(feed, t.routeId);
    if (const auto* e = std::get_if<gtfs::FeedError>(&fares)) return e->text();
    auto route = gtfs::buildRoute(t, std::get<gtfs::FareTable>(fares), group);
    if (const auto* e = std::get_if<gtfs::FeedError>(&route)) return e->text();
    return std::move(std::get<gtfs::RouteFiles>(route).records);
}

std::variant<QByteArray, QString> readWhole(const QString& path)
{
    auto read = readRegularFile(path);
    if (const auto* e = std::get_if<ReadFailure>(&read)) {
        if (e->kind == ReadFailure::Kind::NotRegular)
            return QStringLiteral("ファイルではありません: %1").arg(path);
        return QStringLiteral("ファイルを開けません: %1 (%2)").arg(path, e->reason);
    }
    return std::move(std::get<QByteArray>(read));
}

std::optional<QString> writeAtomically(const QString& path, const QByteArray& bytes, AtLink atLink)
{
    if (const auto failed = writeFileSafely(path, bytes, atLink))
        return QStringLiteral("ファイルに書き込めません: %1 (%2)").arg(path, failed->reason);
    return std::nullopt;
}

} // namespace q58::editor
