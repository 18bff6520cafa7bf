// The backlight buttons: the trip decides each state's panel picture and
// label colour from the options in force at the moment of the press; they
// are shown here.
#include "app/ControlPanel.h"
#include "panel/FarePanel.h"
#include "panel/PanelPicture.h"
#include "panel/core/Backlight.h"
#include "platform/WidgetColours.h"
#include "trip/TripSession.h"

#include <QLabel>
#include <QPushButton>

namespace q58 {

void ControlPanel::connectBacklightHandlers()
{
    for (int i = 0; i < int(backlightButtons.size()); ++i)
        connect(backlightButtons[size_t(i)], &QPushButton::clicked, this,
                [this, i] { backlightClicked(int16_t(i)); });
    connect(&m_session, &TripSession::backlightChanged, this,
            [this](const backlight::Decision& decision) { showBacklight(decision); });
}

void ControlPanel::backlightClicked(int16_t Index)
{
    m_session.setBacklight(Index);
}

void ControlPanel::showBacklight(const backlight::Decision& decision)
{
    FarePanel& panel = m_farePanel;
    // A missing user file or a failed load (reported inside) keeps the
    // picture the panel has.
    if (const auto picture = panelPictureFor(decision, panel.builtInPictures, this))
        panel.setPicture(*picture);
    // The labels follow the state even when its picture could not be shown.
    for (int k = 1; k <= 40; ++k)
        setForeColor(panel.ticketNumberLabels[size_t(k)], decision.labelColour);
}

} // namespace q58
