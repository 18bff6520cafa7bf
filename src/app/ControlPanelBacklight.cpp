// The backlight buttons: each applies its state's panel picture and label
// colour, read from the options in force at the moment of the press.
#include "app/ControlPanel.h"
#include "app/Windows.h"
#include "panel/FarePanel.h"
#include "panel/PanelPicture.h"
#include "panel/core/Backlight.h"
#include "platform/WidgetColours.h"
#include "settings/OptionsStore.h"

#include <QLabel>
#include <QPushButton>

namespace q58 {
namespace {

backlight::Options backlightOptions(const Options& options)
{
    const Options::PanelPictures& pictures = options.panelPictures;
    backlight::Options o;
    o.individual = pictures.mode.secondSelected();
    for (int s = 0; s < backlight::kStateCount; ++s) {
        const auto i = size_t(s);
        o.userPanel[i] = pictures.byBacklight[i].secondSelected();
        o.paths[i] = pictures.userFiles[i];
        o.labelColour[i] = options.ticketLabels.colourByBacklight[i];
    }
    return o;
}

} // namespace

void ControlPanel::connectBacklightHandlers()
{
    for (int i = 0; i < int(Option4.size()); ++i)
        connect(Option4[size_t(i)], &QPushButton::clicked, this, [this, i] { Option4_Click(int16_t(i)); });
}

void ControlPanel::Option4_Click(int16_t Index)
{
    const backlight::Decision decision = backlight::decide(Index, backlightOptions(win::options().options()));
    FarePanel& panel = win::farePanel();
    // A missing user file or a failed load (reported inside) keeps the
    // picture the panel has.
    if (const auto picture = panelPictureFor(decision, panel.builtInPictures, this))
        panel.setPicture(*picture);
    // The labels follow the state even when its picture could not be shown.
    for (int k = 1; k <= 40; ++k)
        setForeColor(panel.ticketNumberLabels[size_t(k)], decision.labelColour);
}

} // namespace q58
