#pragma once
// Following the bus in the emulator: the one follow::Following of the run,
// on the trip, with the route's geo file read at each reset. Made once at
// start-up with the command line's mode (--follow, often none), the radius
// from Q58.ini unless --follow-radius gives one; the control panel's switch
// and the remote command the same object. A route without a geo file leaves
// following unavailable, with the reason printed, never a message box; the
// emulator runs on. Each change of state is printed on standard error.
#include <QObject>
#include <QStringList>

namespace q58 {

class AppWindows;
class RemotePanel;
class TripFollowTarget;
namespace follow {
class Following;
}

class FollowFront final : public QObject
{
public:
    // A child of the fare panel, which lives for the whole run; it serves the
    // remote from the start and the control panel once that is made. The
    // position source's worker is joined when it goes.
    FollowFront(const QStringList& arguments, AppWindows& windows, RemotePanel& remote);
    ~FollowFront() override;

    follow::Following& following() { return *m_following; }

private:
    TripFollowTarget* m_target;
    follow::Following* m_following;
};

} // namespace q58
