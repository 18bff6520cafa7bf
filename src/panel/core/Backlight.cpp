/*
 * Chooses the picture source and label colour for one backlight state. fromOptions copies the
 * user's settings into arrays indexed by state, and decide reads one entry from them without
 * touching any file.
 */
#include "panel/core/Backlight.h"

#include "settings/core/Options.h"

namespace q58::backlight {

Decision decide(int16_t index, const Options& options)
{
    Decision d;
    // Must precede the array reads below. Index 3, for example, returns the default decision,
    // whose source is None.
    if (index < 0 || index >= kStateCount) return d;
    d.labelColour = options.labelColour[size_t(index)];
    // The per-state choice counts only while the states are set one by one.
    if (options.individual && options.userPanel[size_t(index)]) {
        d.source = Source::UserFile;
        d.path = options.paths[size_t(index)];
    } else {
        d.source = Source::BuiltIn;
        d.builtIn = index;
    }
    return d;
}

Options fromOptions(const q58::Options& options)
{
    const q58::Options::PanelPictures& pictures = options.panelPictures;
    Options o;
    o.individual = pictures.mode.secondSelected();
    for (int s = 0; s < kStateCount; ++s) {
        const auto i = size_t(s);
        o.userPanel[i] = pictures.byBacklight[i].secondSelected();
        o.paths[i] = pictures.userFiles[i];
        o.labelColour[i] = options.ticketLabels.colourByBacklight[i];
    }
    return o;
}

} // namespace q58::backlight
