#pragma once
// Following the bus as the command line asks for it (--follow): the trip
// stepped by gpsd's fixes or by the timetable, with the route's geo file
// read at each reset. A route without one leaves following unavailable,
// with the reason printed, never a message box; the emulator runs on.
#include <QStringList>

namespace q58 {

class AppWindows;
class RemotePanel;

// Lives as long as the control panel; the remote shows following's state.
void startFollowing(const QStringList& arguments, AppWindows& windows, RemotePanel& remote);

} // namespace q58
