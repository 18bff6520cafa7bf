/*
 * Finds what a ride between two zones of a trip can cost by joining the feed's fare rules to its
 * prices on their fare ids. loadFares first has readRules keep the rules that fit the trip's route
 * and zones, then has readPrices keep the prices those rules name, and adds each rule with its
 * price to a ZoneFares. The order matters, since readPrices filters by the firstUse map that
 * readRules fills. Afterwards ZoneFares answers from memory, joining the rules for the exact zones
 * with those for any zone.
 */
#include "gtfs/core/GtfsFares.h"

#include "gtfs/core/FeedTable.h"

#include <algorithm>
#include <limits>

namespace q58::gtfs {
namespace {

// Far above the few repeats a real feed has (a rule given for a route and
// for no route).
constexpr int kMostRepeats = 1'000'000;

// Zone ids may hold any bytes: the origin's length keeps pairs apart.
void setPairKey(QByteArray& key, std::string_view origin, std::string_view destination)
{
    // Truncating keeps the buffer for the next key, where clear() would give it back. If a hash
    // shares the bytes of the last key, the change detaches this one and the stored key stays as
    // it was.
    key.truncate(0);
    // Zones "1" and "23" give "1:123", while "12" and "3" give "2:123"; without the length both
    // would be "123". An empty origin gives "0:" and the destination.
    key.append(QByteArray::number(qsizetype(origin.size()))).append(':');
    key.append(origin.data(), qsizetype(origin.size()));
    key.append(destination.data(), qsizetype(destination.size()));
}

QByteArray pairKey(std::string_view origin, std::string_view destination)
{
    QByteArray key;
    setPairKey(key, origin, destination);
    return key;
}

// Borrows the array's bytes, so the array must outlive the view and stay unchanged.
std::string_view view(const QByteArray& b)
{
    return {b.constData(), size_t(b.size())};
}

// For messages only: bytes that are not UTF-8 become replacement characters instead of a fault, so
// an odd id can still be reported.
QString textOf(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The rules kept, by zone pair, still naming their fares: fare_attributes.txt
// is read after them, keeping only the prices of those fares.
struct KeptRules
{
    struct Pair
    {
        QByteArray origin;
        QByteArray destination;
        // Each id once and at most ZoneFares::kMostPrices of them; readRules checks both before
        // adding.
        std::vector<QByteArray> fareIds;
    };
    // Keyed by setPairKey, the pair itself holding the two zones apart so that loadFares need not
    // take the key to pieces.
    QHash<QByteArray, Pair> pairs;
    QHash<QByteArray, FeedError> firstUse; // of each fare: where to refuse it when unknown
};

std::optional<FeedError> readRules(FeedSource& feed, const QByteArray& routeId, const ZoneFares& zones,
                                   KeptRules& kept)
{
    FeedTable file(feed, QStringLiteral("fare_rules.txt"), {"fare_id"});
    if (file.fault()) return file.fault();
    CsvTable& table = file.table();
    const int cFare = table.column("fare_id");
    const int cRoute = table.column("route_id");
    const int cOrigin = table.column("origin_id");
    const int cDestination = table.column("destination_id");
    const std::string_view route(routeId.constData(), size_t(routeId.size()));
    QByteArray key; // reused: a rule kept costs no allocation when its pair is known
    int repeats = 0;
    while (table.next()) {
        const std::string_view r = table.field(cRoute);
        const std::string_view origin = table.field(cOrigin);
        const std::string_view destination = table.field(cDestination);
        // An empty route_id fits any route. A file without the column behaves the same, as field()
        // gives "" for a column of -1; so do missing zone columns, which keeps() takes as any
        // zone.
        if ((!r.empty() && r != route) || !zones.keeps(origin, destination)) continue;
        const std::string_view fareId = table.field(cFare);
        setPairKey(key, origin, destination);
        auto found = kept.pairs.find(key);
        if (found == kept.pairs.end()) found = kept.pairs.insert(key, KeptRules::Pair{});
        KeptRules::Pair& pair = *found;
        // The views are compared without a copy, and the search stays short because a pair holds
        // at most 16 fares.
        if (std::find(pair.fareIds.begin(), pair.fareIds.end(), viewKey(fareId)) != pair.fareIds.end()) {
            // A feed repeating its rules without end is refused, not read through.
            if (++repeats > kMostRepeats)
                return table.faultAt(cFare,
                                     QStringLiteral("more than %1 rules repeat others for the trip's zones")
                                         .arg(kMostRepeats));
            continue;
        }
        // Tested after the repeats, so a pair with 16 fares may still see one of them again. A
        // 17th different fare is refused even if it would cost the same as another, since no price
        // is known yet.
        if (int(pair.fareIds.size()) == ZoneFares::kMostPrices)
            return table.faultAt(cFare, QStringLiteral("more than %1 fares for the ride from zone \"%2\" to "
                                                       "zone \"%3\"")
                                            .arg(QString::number(ZoneFares::kMostPrices), textOf(origin),
                                                 textOf(destination)));
        pair.origin = bytesOf(origin);
        pair.destination = bytesOf(destination);
        pair.fareIds.push_back(bytesOf(fareId));
        // The fault is built now because it needs the current record's position, which is gone
        // after the next next(). It is returned only if readPrices finds no price for the fare.
        if (!kept.firstUse.contains(pair.fareIds.back()))
            kept.firstUse.insert(
                pair.fareIds.back(),
                table.faultAt(cFare,
                              QStringLiteral("no fare \"%1\" in fare_attributes.txt").arg(textOf(fareId))));
    }
    // next() also gives false on a fault, so the end of the loop alone does not mean the file was
    // read whole.
    return table.error();
}

// Every price is checked; only those of the kept rules' fares are held.
std::variant<QHash<QByteArray, int16_t>, FeedError> readPrices(FeedSource& feed, const KeptRules& kept)
{
    FeedTable file(feed, QStringLiteral("fare_attributes.txt"), {"fare_id", "price"});
    if (file.fault()) return *file.fault();
    CsvTable& table = file.table();
    const int cFare = table.column("fare_id");
    const int cPrice = table.column("price");
    QHash<QByteArray, int16_t> prices;
    while (table.next()) {
        // "180.0" passes as 180. 40000 is a whole number but is refused here, before the cast to
        // int16_t below could change its value.
        const auto price = wholeNumber(table.field(cPrice));
        if (!price || *price < std::numeric_limits<int16_t>::min() ||
            *price > std::numeric_limits<int16_t>::max())
            return table.faultAt(cPrice, QStringLiteral("\"%1\" is not a whole number in -32768..32767")
                                             .arg(textOf(table.field(cPrice))));
        // This id borrows the record's bytes and serves the lookup only; the key stored is a copy.
        // A fare_id given twice keeps its last price.
        const QByteArray id = viewKey(table.field(cFare));
        if (kept.firstUse.contains(id)) prices.insert(bytesOf(table.field(cFare)), int16_t(*price));
    }
    if (table.error()) return *table.error();
    return prices;
}

// The newer fare tables, which this import does not read.
std::optional<FeedError> refuseNewerFares(FeedSource& feed)
{
    for (const char* newer : {"fare_products.txt", "fare_leg_rules.txt"}) {
        auto found = feed.has(QString::fromLatin1(newer));
        if (auto* e = std::get_if<FeedError>(&found)) return std::move(*e);
        if (std::get<bool>(found))
            return FeedError{QStringLiteral("fare_attributes.txt"), 0, 0, QString(),
                             QStringLiteral("missing: the feed gives its fares in the newer tables "
                                            "(fare_products.txt, fare_leg_rules.txt), which are not read; "
                                            "--no-fares imports the names and the announcements with "
                                            "every fare 0")};
    }
    return std::nullopt;
}

} // namespace

ZoneFares::ZoneFares(const std::vector<QByteArray>& zones)
{
    for (const QByteArray& z : zones)
        m_zones.insert(z);
}

// Views are enough for the lookups, so a rule that is passed over costs no copy. A table built
// with no zones keeps only the rule from any zone to any zone.
bool ZoneFares::keeps(std::string_view origin, std::string_view destination) const
{
    return (origin.empty() || m_zones.contains(viewKey(origin))) &&
           (destination.empty() || m_zones.contains(viewKey(destination)));
}

bool ZoneFares::addRule(const QByteArray& origin, const QByteArray& destination, int16_t price)
{
    // Makes an empty list for a pair not seen before. Whether the zones are the trip's is not
    // tested here; readRules has done that through keeps().
    std::vector<int16_t>& prices = m_prices[pairKey(view(origin), view(destination))];
    // The insertion point keeps the list ascending and also shows whether the price is there
    // already. That is tested before the limit, so a known price is accepted even by a full list.
    const auto at = std::lower_bound(prices.begin(), prices.end(), price);
    if (at != prices.end() && *at == price) return true;
    if (int(prices.size()) == kMostPrices) return false;
    prices.insert(at, price);
    return true;
}

std::vector<int16_t> ZoneFares::prices(const QByteArray& originZone, const QByteArray& destinationZone) const
{
    std::vector<int16_t> out;
    const QByteArray any;
    // Looks up four pairs: for a ride from A to B they are A-B, A-any, any-B and any-any. With 160
    // for A-B, 160 for A-any and 200 for any-any the result is 160, 200. When a given zone is
    // itself empty the same pair is met twice, and the repeats are removed below.
    for (const auto& o : {originZone, any}) {
        for (const auto& d : {destinationZone, any}) {
            const auto it = m_prices.constFind(pairKey(view(o), view(d)));
            if (it != m_prices.constEnd()) out.insert(out.end(), it->begin(), it->end());
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::optional<int16_t> ZoneFares::fare(const QByteArray& originZone, const QByteArray& destinationZone) const
{
    const std::vector<int16_t> all = prices(originZone, destinationZone);
    if (all.empty()) return std::nullopt;
    // The prices are sorted, so the first is the lowest.
    return all.front();
}

std::vector<QByteArray> zonesOf(const Trip& trip)
{
    // In the order of the first call. A stop without a zone adds the empty one, which keeps()
    // accepts anyway.
    std::vector<QByteArray> zones;
    for (const TripStop& s : trip.stops) {
        if (std::find(zones.begin(), zones.end(), s.zone) == zones.end()) zones.push_back(s.zone);
    }
    return zones;
}

std::variant<ZoneFares, FeedError> loadFares(FeedSource& feed, const Trip& trip)
{
    auto attributes = feed.has(QStringLiteral("fare_attributes.txt"));
    if (auto* e = std::get_if<FeedError>(&attributes)) return std::move(*e);
    if (!std::get<bool>(attributes)) {
        // Asked first, so that a feed with the newer tables gets the message explaining them
        // rather than the plain one for a missing file.
        if (auto e = refuseNewerFares(feed)) return *e;
        return FeedError{QStringLiteral("fare_attributes.txt"), 0, 0, QString(), kMissingMessage};
    }
    ZoneFares fares(zonesOf(trip));
    KeptRules kept;
    if (auto e = readRules(feed, trip.routeId, fares, kept)) return *e;
    auto read = readPrices(feed, kept);
    if (auto* e = std::get_if<FeedError>(&read)) return *e;
    const auto& prices = std::get<QHash<QByteArray, int16_t>>(read);
    for (const KeptRules::Pair& pair : std::as_const(kept.pairs)) {
        for (const QByteArray& id : pair.fareIds) {
            const auto price = prices.constFind(id);
            // Each fare id in a pair was given a firstUse entry by readRules, so value() finds its
            // fault. With several unknown fares, the one reported depends on the order of the
            // hash.
            if (price == prices.constEnd()) return kept.firstUse.value(id);
            // At most kMostPrices fares per pair were kept, so every price fits.
            fares.addRule(pair.origin, pair.destination, *price);
        }
    }
    return fares;
}

} // namespace q58::gtfs
