/*
 * Puts fixed label options and a single face picture in place before store.apply() runs.
 */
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

    // Copied out first, because setBuiltInPictures() below replaces the set it comes from.
    const QImage face = panel.builtInPictures()[0];
    panel.setPicture(face);
    panel.setBuiltInPictures({face, face, face});

    store.apply();
}

} // namespace q58
