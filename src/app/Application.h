#pragma once
class QApplication;

namespace q58 {

// Before the QApplication exists: choose the window system (windows must be
// able to place themselves, so Wayland sessions run on X11).
void prepareEnvironment();

// Starts the three windows and runs the event loop until the operator quits.
int runApplication(QApplication& app);

} // namespace q58
