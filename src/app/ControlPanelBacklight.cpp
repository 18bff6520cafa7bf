// The backlight buttons: the trip decides each state's panel picture and
// label colour from the options in force at the moment of the press; the
// fare panel shows them.
#include "app/ControlPanel.h"
#include "trip/TripSession.h"

#include <QPushButton>

namespace q58 {

void ControlPanel::connectBacklightHandlers()
{
    for (int i = 0; i < int(backlightButtons.size()); ++i)
        connect(backlightButtons[size_t(i)], &QPushButton::clicked, this,
                [this, i] { backlightClicked(int16_t(i)); });
}

void ControlPanel::backlightClicked(int16_t index)
{
    m_session.setBacklight(index);
}

} // namespace q58
