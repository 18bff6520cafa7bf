// Pushes the display options to the fare panel in one pass.
#include "app/OptionsApplier.h"

#include "panel/FarePanel.h"
#include "settings/core/Options.h"
#include "trip/TripSession.h"

namespace q58 {

void OptionsApplier::apply(const Options& options) const
{
    // Labels shown and numbered, digit colours, the stop name's look.
    m_panel.setLook(options);
    // The backlight's picture and the labels' colour, from the new options.
    m_trip.setBacklight(m_trip.operatorState().backlight);
}

} // namespace q58
