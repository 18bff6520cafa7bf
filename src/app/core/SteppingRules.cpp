/*
 * Computes where a step lands from its arguments alone, changing no state.
 */
#include "app/core/SteppingRules.h"

#include "app/core/FareRules.h"

#include <algorithm>

namespace q58 {

std::optional<int16_t> steppedRow(int current, int loadedRows, bool forward)
{
    const int last = std::clamp(loadedRows, 0, kFareTableRows);
    if (last < 1) return std::nullopt;
    if (forward) {
        if (current >= last) return std::nullopt;
        return int16_t(std::max(current, 0) + 1);
    }
    if (current <= 1) return std::nullopt;
    // With 20 rows loaded, row 35 steps back to min(34, 20) = 20.
    return int16_t(std::min(current - 1, last));
}

} // namespace q58
