#pragma once
// The emulator's web front as the command line and Q58.ini ask for it: the
// server on the fare panel's 1x picture and the remote's target, and the
// stop name's file. It says where it listens, or why it cannot; the
// emulator runs on either way.
#include <QStringList>

namespace q58 {

class AppWindows;
class RemoteTarget;

// Lives as long as the control panel.
void startWebFront(const QStringList& arguments, AppWindows& windows, RemoteTarget& target);

} // namespace q58
