#pragma once
// The remote's target in the emulator: the trip session and the control
// panel that drives it. Each command runs as the panel's button or hotkey
// runs it; the state is the session's frame and state, the fare slots as
// the panel shows them. A message box the command would open becomes its
// refusal instead.
#include "remote/RemoteTarget.h"

#include <QTimer>

namespace q58 {

class ControlPanel;
class FarePanel;
class TripSession;

class RemotePanel final : public RemoteTarget
{
public:
    // Lives as long as the control panel, its parent.
    RemotePanel(ControlPanel& control, FarePanel& panel);

    void run(const RemoteCommand& command, Done done) override;
    RemoteState state() const override;
    void raiseWindows() override;

private:
    void look();
    std::optional<QString> carryOut(const RemoteCommand& command);
    std::optional<QString> reset(int route, int section);
    std::optional<QString> step(bool forward);
    std::optional<QString> tape(RemoteVerb verb);

    ControlPanel& m_control;
    FarePanel& m_panel;
    TripSession& m_session;
    // Every segment lit: the reset's lamp test.
    bool m_lampTest = false;
    // The session signals each frame; what the operator changes beside it
    // (late night, the preview, the tape's place) shows within a tenth of a
    // second.
    QTimer m_operatorWatch;
};

} // namespace q58
