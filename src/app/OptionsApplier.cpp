// Pushes the display options to the fare panel in one pass.
#include "app/OptionsApplier.h"

#include "app/ControlPanel.h"
#include "panel/FarePanel.h"
#include "platform/WidgetColours.h"
#include "settings/core/Options.h"

#include <QLabel>
#include <QPushButton>

namespace q58 {
namespace {

constexpr int kSlots = 40;

} // namespace

void OptionsApplier::apply(const Options& options) const
{
    FarePanel& panel = m_panel;

    // Labels shown and numbered, digit colours, the stop name's look.
    panel.setLook(options);
    const Options::TicketLabels& labels = options.ticketLabels;

    // Black unless a backlight button is down; each test stands on its own.
    ControlPanel& ctl = m_controlPanel;
    int32_t labelColour = 0x000000;
    for (int s = 0; s < 3; ++s)
        if (ctl.backlightButtons[size_t(s)]->isChecked()) labelColour = labels.colourByBacklight[size_t(s)];
    for (int i = 1; i <= kSlots; ++i)
        setForeColor(panel.ticketNumberLabels[size_t(i)], labelColour);

    const int16_t state = ctl.backlightButtons[0]->isChecked()   ? 0
                          : ctl.backlightButtons[1]->isChecked() ? 1
                                                                 : 2;
    ctl.backlightClicked(state);
}

} // namespace q58
