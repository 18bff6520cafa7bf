/*
 * Replays a settings file that was read over a copy of the current options, walking one fixed item
 * order. Each item is checked first, then stored either as a plain value or, for option buttons,
 * through the rules of its set. A refusal ends the walk, and the values stored before it are still
 * returned.
 */
#include "settings/core/OptionsLoad.h"

#include <algorithm>
#include <array>

namespace q58 {
namespace {

// Marks in the item order where the dialog's load acts on other windows.
constexpr int kPanelPicturesTaken = -1;

// The items in the order the options dialog takes them.
constexpr std::array kOrder = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, kPanelPicturesTaken,
    20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39,
    40, 41, 42, 45, 46, 43, 44, 47, 48, 49, 50, 51, 54, 55, 52, 53, 56, 57, 58, 59,
    60, 61, 62, 63, 64, 65,
};

// The option-button items, one set per row.
const std::array<std::array<int, 3>, 9> kButtonSets = {{
    {9, 10, 0},
    {11, 12, 0},
    {13, 14, 0},
    {15, 16, 0},
    {43, 44, 0},
    {45, 46, 0},
    {52, 53, 0},
    {54, 55, 0},
    {62, 63, 64},
}};

// Null means the item is not an option button. The 0 that pads the two-button sets would match an
// item 0, so only real item numbers may be passed.
const std::array<int, 3>* buttonSetOf(int item)
{
    for (const auto& set : kButtonSets)
        if (std::find(set.begin(), set.end(), item) != set.end()) return &set;
    return nullptr;
}

// std::get throws when the field is not a qint16, so this is only for items listed in kButtonSets.
qint16& buttonOf(AppSettings& s, int item)
{
    return *std::get<qint16*>(iniField(s, item));
}

void takeButton(AppSettings& into, const std::array<int, 3>& set, int item, qint16 stored)
{
    qint16& button = buttonOf(into, item);
    if (!isSelected(stored)) {
        if (isSelected(button)) button = kOptionCleared;
        return;
    }
    // The whole set is cleared, this button included, before it is selected. If 9 and 10 are both
    // stored as selected, 10 comes later, clears 9 and wins.
    for (const int other : set)
        if (other != 0) buttonOf(into, other) = kOptionCleared;
    button = kOptionSelected;
}

void takeValue(AppSettings& into, const AppSettings& read, int item)
{
    std::visit(
        [&read, item](auto* target) {
            using T = std::remove_pointer_t<decltype(target)>;
            *target = *std::get<const T*>(iniField(read, item));
        },
        iniField(into, item));
}

} // namespace

OptionsLoad loadOptions(const Options& current, const AppSettings& read)
{
    AppSettings into;
    into.options = current;
    OptionsLoad load;
    for (const int item : kOrder) {
        if (item == kPanelPicturesTaken) {
            load.panelPicturesTaken = true;
            continue;
        }
        // Checked before anything is stored, so a refused value never reaches the result.
        if (std::optional<IniError> refused = checkItem(read, item)) {
            load.refusal = refused;
            break;
        }
        if (const auto* set = buttonSetOf(item))
            takeButton(into, *set, item, *std::get<const qint16*>(iniField(read, item)));
        else
            takeValue(into, read, item);
    }
    load.options = into.options;
    return load;
}

} // namespace q58
