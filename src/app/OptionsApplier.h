#pragma once
// The display taking the options: the fare panel's labels, digits, stop
// name and the backlight picture of the state the control panel is in.
namespace q58 {

struct Options; // settings/core/Options.h

void applyOptions(const Options& options);

} // namespace q58
