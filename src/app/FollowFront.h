#pragma once
// Following the bus as the command line asks for it (--follow): the trip
// stepped by gpsd's fixes or by the timetable, with the route's geo file
// read at each reset. A route without one leaves following unavailable,
// with the reason printed, never a message box; the emulator runs on.
#include <QStringList>

namespace q58 {

class AppWindows;

// Lives as long as the control panel.
void startFollowing(const QStringList& arguments, AppWindows& windows);

} // namespace q58
