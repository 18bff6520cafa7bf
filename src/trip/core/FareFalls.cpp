/*
 * Reports where a column's fare drops below the last nonzero fare seen in it, up to limit falls.
 * Zero cells are skipped, so 200, 0, 180 in a drawn column is one fall from 200 to 180.
 */
#include "trip/core/FareFalls.h"

#include <array>

namespace q58 {

std::vector<FareFall> fallingFares(const std::vector<FareRecord>& records, size_t limit)
{
    std::vector<FareFall> out;
    std::array<bool, kFareCellCount> drawn{};
    std::array<int16_t, kFareCellCount> last{}; // 0: no fare yet
    for (size_t r = 0; r < records.size() && out.size() < limit; ++r) {
        const FareRecord& row = records[r];
        for (size_t c = 0; c < size_t(kFareCellCount); ++c) {
            const int16_t fare = row.cells[c];
            if (!drawn[c] || fare == 0) continue;
            if (last[c] != 0 && fare < last[c] && out.size() < limit)
                out.push_back(FareFall{int(r), int(c) + 1, last[c], fare});
            last[c] = fare;
        }
        // Marked after the cells are compared, so a column counts only from the record after its
        // ticket number.
        const int t = row.ticketNumber;
        if (t >= 1 && t <= kFareCellCount) drawn[size_t(t - 1)] = true;
    }
    return out;
}

} // namespace q58
