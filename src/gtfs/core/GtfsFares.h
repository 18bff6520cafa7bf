#pragma once
// Origin/destination fares of one route: the fare rules that name the route
// or no route, each zone pair keeping the lowest price of its rules.
#include "gtfs/core/FeedSource.h"

#include <QByteArray>
#include <QHash>
#include <cstdint>
#include <optional>
#include <variant>

namespace q58::gtfs {

class FareTable
{
public:
    // An empty zone in a rule stands for any zone.
    void addRule(const QByteArray& origin, const QByteArray& destination, int16_t price);
    // The lowest price of the rules for a ride from one zone to another.
    std::optional<int16_t> fare(const QByteArray& originZone, const QByteArray& destinationZone) const;
    qsizetype ruleCount() const { return m_lowest.size(); }

private:
    std::optional<int16_t> exact(const QByteArray& origin, const QByteArray& destination) const;
    QHash<QByteArray, int16_t> m_lowest;
};

// Reads fare_attributes.txt and fare_rules.txt.
std::variant<FareTable, FeedError> loadFares(FeedSource& feed, const QByteArray& routeId);
// The same from the two files' bytes.
std::variant<FareTable, FeedError> parseFares(const QByteArray& attributes, const QByteArray& rules,
                                              const QByteArray& routeId);

} // namespace q58::gtfs
