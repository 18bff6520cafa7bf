#pragma once
// The rules of stepping through the rows of a route and of the values a row
// puts on the fare slots.
#include <cstdint>
#include <optional>

namespace q58 {

// The row a step from `current` arrives at, or nothing when the step does
// nothing. `loadedRows` is how many rows of the fare table hold data (at most
// the table's 301): a step never leaves them, so a count left behind by a
// refused reset (0, or more than the rows read) cannot walk past the data.
// A current row beyond the loaded rows steps back onto the last of them.
std::optional<int16_t> steppedRow(int current, int loadedRows, bool forward);

// The value a fare cell shows: doubled at late night, except the "no fare"
// mark -1. Computed in 32 bits, so no doubled cell wraps; the digit control
// shows its rightmost places of what does not fit.
constexpr int32_t shownFare(int16_t cell, bool lateNight)
{
    return lateNight && cell != -1 ? 2 * int32_t(cell) : int32_t(cell);
}

// The sound of a step chosen by a data column: the index of the sound text
// box for column value 1, 2 or 3, nothing for any other value.
constexpr std::optional<int> columnSoundIndex(int16_t value)
{
    if (value >= 1 && value <= 3) return 7 + value;
    return std::nullopt;
}

} // namespace q58
