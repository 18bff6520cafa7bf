#pragma once
#include <functional>

class QApplication;

namespace q58 {

class AppWindows;

// Before the QApplication exists: choose the window system (windows must be
// able to place themselves, so Wayland sessions run on X11).
void prepareEnvironment();

// Starts the three windows and runs the event loop until the operator quits;
// started runs once the fare panel is shown, before the loop; the control
// panel is made and shown after the panel's first paint.
int runApplication(QApplication& app, const std::function<void(AppWindows&)>& started = {});

} // namespace q58
