/*
 * Joins the prices of fare_attributes.txt to the rules of fare_rules.txt by fare id and answers
 * the fare between two zones. readPrices must run first, because parseFares looks up each rule's
 * price in its result. addRule keeps one price for each zone pair, and fare() later tries a pair
 * together with its empty-zone forms. A fault in either table ends the load without a partial
 * result.
 */
#include "gtfs/core/GtfsFares.h"

#include "gtfs/core/GtfsCsv.h"

#include <algorithm>
#include <limits>

namespace q58::gtfs {
namespace {

// Zone ids may hold any bytes: the origin's length keeps pairs apart.
QByteArray pairKey(const QByteArray& origin, const QByteArray& destination)
{
    // Origin "1" with destination "23" gives "1:123", while "12" with "3" gives "2:123"; joined
    // without the length, both would be "123".
    return QByteArray::number(origin.size()) + ':' + origin + destination;
}

std::variant<QHash<QByteArray, int16_t>, FeedError> readPrices(const QByteArray& bytes)
{
    CsvTable table(QStringLiteral("fare_attributes.txt"), bytes);
    if (auto e = table.readHeader({"fare_id", "price"})) return *e;
    const int cFare = table.column("fare_id");
    const int cPrice = table.column("price");
    QHash<QByteArray, int16_t> prices;
    while (table.next()) {
        const auto price = wholeNumber(table.field(cPrice));
        // The range is checked on the wide value, since narrowing first would turn a price too
        // large into a different number.
        if (!price || *price < std::numeric_limits<int16_t>::min() ||
            *price > std::numeric_limits<int16_t>::max())
            return table.faultAt(cPrice, QStringLiteral("\"%1\" is not a whole number in -32768..32767")
                                             .arg(QString::fromUtf8(bytesOf(table.field(cPrice)))));
        // A fare_id that occurs again replaces the earlier price.
        prices.insert(bytesOf(table.field(cFare)), int16_t(*price));
    }
    if (table.error()) return *table.error();
    return prices;
}

} // namespace

void FareTable::addRule(const QByteArray& origin, const QByteArray& destination, int16_t price)
{
    const QByteArray key = pairKey(origin, destination);
    const auto it = m_lowest.find(key);
    if (it == m_lowest.end())
        m_lowest.insert(key, price);
    else
        *it = std::min(*it, price);
}

std::optional<int16_t> FareTable::exact(const QByteArray& origin, const QByteArray& destination) const
{
    const auto it = m_lowest.constFind(pairKey(origin, destination));
    if (it == m_lowest.constEnd()) return std::nullopt;
    return *it;
}

std::optional<int16_t> FareTable::fare(const QByteArray& originZone, const QByteArray& destinationZone) const
{
    std::optional<int16_t> best;
    const QByteArray any;
    // Tries four keys: the pair itself, origin to any, any to destination, and any to any. The
    // lowest price wins, not the closest match: with A to B at 300 and A to any at 250, a ride
    // from A to B costs 250.
    for (const auto& o : {originZone, any}) {
        for (const auto& d : {destinationZone, any}) {
            const auto p = exact(o, d);
            if (p && (!best || *p < *best)) best = p;
        }
    }
    return best;
}

std::variant<FareTable, FeedError> parseFares(const QByteArray& attributes, const QByteArray& rules,
                                              const QByteArray& routeId)
{
    auto read = readPrices(attributes);
    if (auto* e = std::get_if<FeedError>(&read)) return *e;
    const auto& prices = std::get<QHash<QByteArray, int16_t>>(read);

    CsvTable table(QStringLiteral("fare_rules.txt"), rules);
    if (auto e = table.readHeader({"fare_id"})) return *e;
    const int cFare = table.column("fare_id");
    // Only fare_id is required. A column the file lacks has index -1 and reads as empty, so its
    // rules hold for any route or any zone.
    const int cRoute = table.column("route_id");
    const int cOrigin = table.column("origin_id");
    const int cDestination = table.column("destination_id");
    const std::string_view route(routeId.constData(), size_t(routeId.size()));
    FareTable fares;
    while (table.next()) {
        const std::string_view r = table.field(cRoute);
        // Skipped before the price lookup, so an unknown fare id is a fault only in a rule that
        // applies to this route.
        if (!r.empty() && r != route) continue;
        const std::string_view fareId = table.field(cFare);
        const auto price = prices.constFind(QByteArray::fromRawData(fareId.data(), qsizetype(fareId.size())));
        if (price == prices.constEnd())
            return table.faultAt(cFare, QStringLiteral("no fare \"%1\" in fare_attributes.txt")
                                            .arg(QString::fromUtf8(bytesOf(fareId))));
        fares.addRule(bytesOf(table.field(cOrigin)), bytesOf(table.field(cDestination)), *price);
    }
    if (table.error()) return *table.error();
    return fares;
}

std::variant<FareTable, FeedError> loadFares(FeedSource& feed, const QByteArray& routeId)
{
    auto attributes = readRequired(feed, QStringLiteral("fare_attributes.txt"));
    if (auto* e = std::get_if<FeedError>(&attributes)) return *e;
    auto rules = readRequired(feed, QStringLiteral("fare_rules.txt"));
    if (auto* e = std::get_if<FeedError>(&rules)) return *e;
    // Both byte arrays stay alive here during the call, as the tables inside parseFares only refer
    // to them.
    return parseFares(std::get<QByteArray>(attributes), std::get<QByteArray>(rules), routeId);
}

} // namespace q58::gtfs
