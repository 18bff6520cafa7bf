#include "panel/core/Backlight.h"

namespace q58::backlight {

Decision decide(int16_t index, const Options& options)
{
    Decision d;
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

} // namespace q58::backlight
