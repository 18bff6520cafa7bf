#pragma once
// A value different from the first start for every numeric option, each
// within its control's range; the texts are left empty for each test to
// fill with names that suit it.
#include "settings/core/Options.h"

namespace q58::test {

inline Options variedOptions()
{
    Options o;
    o.ticketLabels = {0, {0x123456, 0x000001, 0xABCDEF}, 11, 1};
    // One by one, the user picture for every state.
    o.panelPictures.mode = {0, -1};
    o.panelPictures.byBacklight = {OptionPair{0, -1}, OptionPair{0, -1}, OptionPair{0, -1}};
    o.digitColours = {0x010203, 0x040506, 0x070809};
    o.infoDigits = {{1, 39}, {1, 5}, {1, 6}, {1, 7}, 149, 1};
    o.stopName = {0x0A0B0C, 0x0D0E0F, 4, 1, 2, 0x101112, 3, 1};
    o.sounds.stepChoice = {0, -1};
    o.sounds.stepPlay = {-1, 0};
    o.sounds.stepColumn = 149;
    o.sounds.prePlay = {0, -1};
    o.sounds.preChoice = {0, -1};
    o.preview.enabled = 1;
    o.preview.date = {0, 0, -1};
    return o;
}

} // namespace q58::test
