#pragma once
#include <functional>

class QApplication;

namespace q58 {

class AppWindows;

// Before the QApplication exists: choose the window system (windows must be
// able to place themselves, so Wayland sessions run on X11).
void prepareEnvironment();

// Starts the three windows and runs the event loop until the operator quits;
// started runs once the windows are made and started, before the loop.
int runApplication(QApplication& app, const std::function<void(AppWindows&)>& started = {});

} // namespace q58
