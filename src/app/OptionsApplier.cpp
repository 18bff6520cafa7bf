// Pushes the display options to the fare panel in one pass.
#include "app/OptionsApplier.h"

#include "app/ControlColours.h"
#include "app/ControlPanel.h"
#include "app/ModelDefaults.h"
#include "app/Windows.h"
#include "controls/SegmentDisplay.h"
#include "controls/StopNameDisplay.h"
#include "panel/FarePanel.h"
#include "settings/core/Options.h"

#include <QLabel>
#include <QPushButton>

namespace q58 {
namespace {

constexpr int kSlots = 40;

void paintDigit(SegmentDisplay& digit, const Options::DigitColours& colours)
{
    digit.setBackColor(colours.back);
    digit.setUnlitColour(colours.unlit);
    digit.setLitColour(colours.lit);
}

} // namespace

void applyOptions(const Options& options)
{
    FarePanel& panel = win::farePanel();

    // Labels shown or hidden; hidden ones still get texts and colours below.
    const Options::TicketLabels& labels = options.ticketLabels;
    for (int i = 1; i <= kSlots; ++i)
        panel.ticketNumberLabels[size_t(i)]->setVisible(labels.shown != 0);

    SeirikenNumSet(labels.scheme, labels.leadingZero != 0 ? 1 : 0);

    // Black unless a backlight button is down; each test stands on its own.
    ControlPanel& ctl = win::controlPanel();
    int32_t labelColour = 0x000000;
    for (int s = 0; s < 3; ++s)
        if (ctl.Option4[size_t(s)]->isChecked()) labelColour = labels.colourByBacklight[size_t(s)];
    for (int i = 1; i <= kSlots; ++i)
        setForeColor(panel.ticketNumberLabels[size_t(i)], labelColour);

    // Fare slots 1..40 and the clock; the spare Degit(0) keeps its own.
    for (int i = 1; i <= kSlots; ++i)
        paintDigit(*panel.fareDigits[size_t(i)], options.digitColours);
    for (SegmentDisplay* clock : panel.clockDigits)
        paintDigit(*clock, options.digitColours);

    // List positions go as they are, -1 for no selection; the display
    // control copes with values outside its ranges.
    const Options::StopNameLook& look = options.stopName;
    StopNameDisplay& name = *panel.stopName;
    name.setBackColor(look.back);
    name.setForeColor(look.dots);
    name.setFontMode(look.font);
    name.setFontBold(look.bold != 0);
    name.setPrefixMode(look.prefixMode);
    name.setPrefixColour(look.prefixColour);
    name.setPrefixFontMode(look.prefixFont);
    name.setPrefixBold(look.prefixBold != 0);

    const int16_t state = ctl.Option4[0]->isChecked() ? 0 : ctl.Option4[1]->isChecked() ? 1 : 2;
    ctl.Option4_Click(state);
}

} // namespace q58
