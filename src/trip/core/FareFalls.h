#pragma once
// Fares that fall along a route: a rider who stays on longer paying less
// than one who gets off a stop earlier. Loops in timetables and slips in
// editing both make them; the import warns of them and the editor shows them.
#include "trip/core/FareFile.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace q58 {

struct FareFall
{
    int row = 0;        // 0-based: the row whose fare is lower
    int ticket = 0;     // 1-based ticket number, its cell in the row
    int16_t before = 0; // the ticket's fare at the nearest row above that has one
    int16_t after = 0;
};

// For each ticket number, from the row after the first stop that draws it:
// a fare lower than the ticket's fare at the nearest row above with one. A
// cell of 0 is a missing fare, not a fall. In row order, then ticket order;
// at most `limit`.
std::vector<FareFall> fallingFares(const std::vector<FareRecord>& records,
                                   size_t limit = std::numeric_limits<size_t>::max());

} // namespace q58
