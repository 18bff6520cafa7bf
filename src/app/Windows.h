#pragma once
// The three windows of the program. Each exists once for the whole run and is
// created by its first access, as the start-up sequence relies on (the options
// dialog and the control panel come into being, hidden, when first touched).
namespace q58 {
class FarePanel;
class ControlPanel;
class OptionsDialog;
class OptionsStore;
} // namespace q58

namespace q58::win {

FarePanel& farePanel();
ControlPanel& controlPanel();
OptionsDialog& optionsDialog();
// The options in force, created with the first-start options of the day;
// the display takes them on each apply.
OptionsStore& options();

// True once the window has been created.
bool hasFarePanel();
bool hasControlPanel();
bool hasOptionsDialog();

// Destroys all three and the options; the next access creates them anew. For tests and quit.
void destroyAll();

} // namespace q58::win
