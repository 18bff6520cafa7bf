#pragma once
// Where the 40 fare slots and their ticket-number labels sit on the fare
// panel: four rows of ten, slot s (1..40) in row (s - 1) / 10 and column
// (s - 1) % 10. The face picture and the controls share these places.
#include <QRect>
#include <array>

namespace q58::slotgrid {

inline constexpr int kSlotCount = 40;
// Digit places of each fare slot.
inline constexpr int16_t kSlotPlaces = 3;
inline constexpr int kColumns = 10;
inline constexpr int kRows = 4;

inline constexpr std::array<int, kColumns> kSlotX = {48, 112, 177, 241, 306, 370, 434, 499, 563, 628};
inline constexpr std::array<int, kColumns> kLabelX = {51, 115, 179, 244, 308, 372, 437, 501, 566, 630};
inline constexpr std::array<int, kRows> kSlotY = {129, 182, 235, 288};
inline constexpr std::array<int, kRows> kLabelY = {108, 162, 215, 268};

inline constexpr int kSlotW = 57;
inline constexpr int kSlotH = 29;
inline constexpr int kLabelW = 52;
inline constexpr int kLabelH = 16;

// The stop-name display window along the top.
inline constexpr QRect kNameWindow{159, 18, 432, 56};

constexpr int rowOf(int slot)
{
    return (slot - 1) / kColumns;
}
constexpr int columnOf(int slot)
{
    return (slot - 1) % kColumns;
}

// slot: 1..40.
constexpr QRect slotRect(int slot)
{
    return QRect(kSlotX[columnOf(slot)], kSlotY[rowOf(slot)], kSlotW, kSlotH);
}
constexpr QRect labelRect(int slot)
{
    return QRect(kLabelX[columnOf(slot)], kLabelY[rowOf(slot)], kLabelW, kLabelH);
}

} // namespace q58::slotgrid
