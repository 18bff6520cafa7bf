#include "app/mdlQ58_000.h"

#include "app/Windows.h"
#include "controls/M_Degit.h"
#include "panel/Form1.h"
#include "panel/SeirikenNumSet.h"
#include "settings/OptionsStore.h"
#include "settings/frmOption.h"

namespace q58 {

void ClearFareDigits()
{
    Form1& panel = win::Form1();
    for (int s = 1; s <= 40; ++s)
        panel.Degit[size_t(s)]->setValue(0);
}

void ApplyModelDefaults()
{
    // The dialog exists from here on, following the store.
    win::frmOption();
    OptionsStore& store = win::options();
    Options options = store.options();
    options.ticketLabels.shown = 1;
    // Ticket-number colours for backlight OFF, ON1, ON2.
    options.ticketLabels.colourByBacklight = {0xFFFFFF, 0xC0FFC0, 0xC0FFC0};
    store.set(options);

    Form1& panel = win::Form1();
    panel.setPicture(panel.imgRes[0]);
    panel.imgRes[1] = panel.imgRes[0];
    panel.imgRes[2] = panel.imgRes[0];

    store.apply();
    // Applying the options reads the backlight buttons, so the control panel
    // exists, hidden and loaded, from here on.
    win::frmCtl();
}

// Ticket-number labels.
void SeirikenNumSet(int16_t scheme, int16_t zeroFill)
{
    Form1& panel = win::Form1();
    SeirikenNumSet(panel.lblSeiriNum, scheme, zeroFill, &panel);
}

} // namespace q58
