#include "app/ModelDefaults.h"

#include "panel/FarePanel.h"
#include "settings/OptionsStore.h"

namespace q58 {

void applyModelDefaults(FarePanel& panel, OptionsStore& store)
{
    Options options = store.options();
    options.ticketLabels.shown = 1;
    // Ticket-number colours for backlight OFF, ON1, ON2.
    options.ticketLabels.colourByBacklight = {0xFFFFFF, 0xC0FFC0, 0xC0FFC0};
    store.set(options);

    panel.setPicture(panel.builtInPictures[0]);
    panel.builtInPictures[1] = panel.builtInPictures[0];
    panel.builtInPictures[2] = panel.builtInPictures[0];

    store.apply();
}

} // namespace q58
