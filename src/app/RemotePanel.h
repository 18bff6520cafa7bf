#pragma once
// The remote's target in the emulator: the trip session. Each command runs
// as the panel's button or hotkey runs it, through the session; the state is
// a function of the session's frame, trip, operator and tape states, told
// on each of their signals. A message box the command would open becomes
// its refusal instead.
#include "remote/RemoteTarget.h"

#include <QPointer>
#include <functional>
#include <vector>

class QWidget;

namespace q58 {

class ControlPanel;
class FarePanel;
class TripSession;
namespace follow {
class Following;
}

class RemotePanel final : public RemoteTarget
{
public:
    // Lives as long as the control panel, its parent.
    RemotePanel(ControlPanel& control, FarePanel& panel);
    // Lives as long as the fare panel, its parent, from before the control
    // panel is made: controlPanel gives it once made, else null.
    RemotePanel(TripSession& session, FarePanel& panel, std::function<QWidget*()> controlPanel);

    void run(const RemoteCommand& command, Done done) override;
    RemoteState state() const override;
    void raiseWindows() override;
    // Following, which the remote switches and whose state it shows
    // (RemoteState::follow).
    void attachFollowing(follow::Following& following);

private:
    // A change the session announced; inside a command it waits for the
    // command's end, when the state is whole.
    void changed();
    void tell();
    std::optional<QString> carryOut(const RemoteCommand& command);
    std::optional<QString> reset(int route, int section);
    std::optional<QString> step(bool forward);
    std::optional<QString> tape(RemoteVerb verb);
    std::optional<QString> switchFollowing(const RemoteCommand& command);

    const std::function<QWidget*()> m_control;
    FarePanel& m_panel;
    TripSession& m_session;
    // Every segment lit: the reset's lamp test.
    bool m_lampTest = false;
    bool m_changedInCommand = false;
    // Calls that came while a command of the operator's ran.
    struct Waiting
    {
        RemoteCommand command;
        Done done;
    };
    std::vector<Waiting> m_waiting;
    // The state last told: a change the remote does not see is not told.
    RemoteState m_told;
    QPointer<follow::Following> m_following;
    QString m_follow;
};

} // namespace q58
