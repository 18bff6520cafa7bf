#pragma once
// Small routes for the route editor's tests, built in the test.
#include "editor/core/RouteEdit.h"

#include <algorithm>
#include <vector>

namespace q58::test {

inline FareRecord stop(const QString& name, int16_t ticket, std::vector<int16_t> cells = {})
{
    FareRecord r;
    r.stopName = name;
    r.ticketNumber = ticket;
    std::copy(cells.begin(), cells.end(), r.cells.begin());
    return r;
}

// Four stops numbered one by one, the triangle filled at 100 + 10 per stop.
inline editor::Rows fourStops()
{
    return {stop("A", 1), stop("B", 2, {100}), stop("C", 3, {110, 100}), stop("D", 4, {120, 110, 100})};
}

} // namespace q58::test
