#include "app/ModelDefaults.h"

#include "app/Windows.h"
#include "controls/SegmentDisplay.h"
#include "panel/FarePanel.h"
#include "settings/OptionsStore.h"

namespace q58 {

void ClearFareDigits()
{
    FarePanel& panel = win::farePanel();
    for (int s = 1; s <= 40; ++s)
        panel.fareDigits[size_t(s)]->setValue(0);
}

void ApplyModelDefaults()
{
    OptionsStore& store = win::options();
    Options options = store.options();
    options.ticketLabels.shown = 1;
    // Ticket-number colours for backlight OFF, ON1, ON2.
    options.ticketLabels.colourByBacklight = {0xFFFFFF, 0xC0FFC0, 0xC0FFC0};
    store.set(options);

    FarePanel& panel = win::farePanel();
    panel.setPicture(panel.builtInPictures[0]);
    panel.builtInPictures[1] = panel.builtInPictures[0];
    panel.builtInPictures[2] = panel.builtInPictures[0];

    store.apply();
    // Applying the options reads the backlight buttons, so the control panel
    // exists, hidden and loaded, from here on.
    win::controlPanel();
}

} // namespace q58
