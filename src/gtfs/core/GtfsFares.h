#pragma once
// Origin/destination fares of one trip: the fare rules that name the trip's
// route or no route, between zones the trip calls at (or any zone). Rules
// for other zones are never kept, so a feed's size does not set the table's.
#include "gtfs/core/FeedSource.h"
#include "gtfs/core/GtfsTrip.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace q58::gtfs {

class ZoneFares
{
public:
    // The most different prices one zone pair may have; a feed giving more
    // is refused rather than kept.
    static constexpr int kMostPrices = 16;

    // Keeps rules between the given zones (and the empty zone, any zone).
    explicit ZoneFares(const std::vector<QByteArray>& zones = {});

    // Whether a rule between these zones would be kept.
    bool keeps(std::string_view origin, std::string_view destination) const;
    // An empty zone in a rule stands for any zone. False, the rule not
    // kept, when the pair already has kMostPrices others.
    bool addRule(const QByteArray& origin, const QByteArray& destination, int16_t price);
    // Every price of the rules that fit a ride from one zone to another,
    // lowest first, each once; empty when no rule covers the ride.
    std::vector<int16_t> prices(const QByteArray& originZone, const QByteArray& destinationZone) const;
    // The lowest of them.
    std::optional<int16_t> fare(const QByteArray& originZone, const QByteArray& destinationZone) const;
    qsizetype pairCount() const { return m_prices.size(); }

private:
    QSet<QByteArray> m_zones;
    QHash<QByteArray, std::vector<int16_t>> m_prices; // ascending
};

// The zones a trip calls at, each once.
std::vector<QByteArray> zonesOf(const Trip& trip);

// Reads fare_attributes.txt and fare_rules.txt for the trip's route and
// zones. A feed with its fares only in the newer tables (fare_products.txt,
// fare_leg_rules.txt) is refused saying so.
std::variant<ZoneFares, FeedError> loadFares(FeedSource& feed, const Trip& trip);

} // namespace q58::gtfs
