#pragma once
// The three windows of the program. Each exists once for the whole run and is
// created by its first access, as the start-up sequence relies on (the options
// dialog and the control panel come into being, hidden, when first touched).
#include <functional>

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
// Runs made on the options dialog once it exists: now, or when it is made.
// The first frame does not need the dialog, so it is made when first opened.
void whenOptionsDialogMade(std::function<void(q58::OptionsDialog&)> made);

// Destroys all three and the options; the next access creates them anew. For tests and quit.
void destroyAll();

} // namespace q58::win
