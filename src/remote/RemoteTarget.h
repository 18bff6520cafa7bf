#pragma once
// What the remote drives: the emulator's commands and its state, seen the
// same way whichever object carries them out.
#include "remote/core/RemoteCommand.h"
#include "remote/core/RemoteState.h"

#include <QObject>
#include <functional>
#include <optional>

namespace q58 {

class RemoteTarget : public QObject
{
    Q_OBJECT
public:
    // Nothing when the command was carried out; else the message the panel
    // would show for its refusal.
    using Done = std::function<void(const std::optional<QString>& refusal)>;

    // Carries the command out as the control panel's button does, and calls
    // done once, when it has (a reset after its lamp test): possibly before
    // run returns. A refused command changes nothing and opens no message
    // box.
    virtual void run(const RemoteCommand& command, Done done) = 0;
    virtual RemoteState state() const = 0;
    // Brings the emulator's windows to the front.
    virtual void raiseWindows() = 0;

Q_SIGNALS:
    // Once for each new frame, after the whole state has changed.
    void frameChanged();
};

} // namespace q58
