#pragma once
// Start-up and quit. The load of the fare panel window starts everything;
// closing the control panel is the only way out.
#include <functional>

namespace q58 {

// The load of the fare panel window: model defaults, both windows shown and
// placed, the panel shaped, the settings file loaded, the panel shown.
void Form1_Load();

// After the operator confirmed quitting: clears the stop name, closes the
// sounds, releases speech, saves the settings file and ends the process.
void QuitApplication();

// How the process ends (by default: leave the event loop at once). Tests
// replace it; an empty function restores the default.
void setEndProcess(std::function<void()> end);

} // namespace q58
