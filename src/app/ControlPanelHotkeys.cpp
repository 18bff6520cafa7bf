// The control panel commands the operator's hotkeys run.
#include "app/ControlPanel.h"
#include "app/FrameBox.h"
#include "trip/TripSession.h"

#include <QCheckBox>
#include <QPushButton>

namespace q58 {

HotkeyCommands ControlPanel::hotkeyCommands()
{
    using A = HotkeyAction;
    HotkeyCommands commands;
    const auto set = [&commands](A action, QAbstractButton* control, std::function<void()> run) {
        commands[static_cast<std::size_t>(action)] = {[control] { return control; }, std::move(run)};
    };
    set(A::DataForward, Command2[1], [this] { m_session.forward(); });
    set(A::DataBack, Command2[0], [this] { m_session.back(); });
    set(A::TapeNext, cmdTapeNext, [this] { m_session.tapeNext(); });
    set(A::TapeBack, cmdTapeBack, [this] { m_session.tapeBack(); });
    set(A::TapeStop, cmdTapeStop, [this] { m_session.tapeStop(); });
    set(A::BacklightOff, Option4[0], [this] { selectBacklight(0); });
    set(A::BacklightOn1, Option4[1], [this] { selectBacklight(1); });
    set(A::BacklightOn2, Option4[2], [this] { selectBacklight(2); });
    set(A::DisplayClear, Check1, [this] { toggleDisplayClear(); });
    set(A::LateNight, Check2, [this] { toggleLateNight(); });
    // The covered entry frame's button is out of a mouse's reach.
    commands[static_cast<std::size_t>(A::Reset)] = {[this] { return Command1[std::size_t(m_frontEntry)]; },
                                                    [this] { resetFromFrontEntry(); }};
    return commands;
}

void ControlPanel::resetFromFrontEntry()
{
    Command1_Click(m_frontEntry);
}

void ControlPanel::selectBacklight(int16_t Index)
{
    // As a click on an exclusive button: it stays chosen, and acts again.
    Option4[std::size_t(Index)]->setChecked(true);
    Option4_Click(Index);
}

void ControlPanel::toggleDisplayClear()
{
    Check1->toggle(); // its toggled handler does the clearing
}

void ControlPanel::toggleLateNight()
{
    Check2->toggle();
}

} // namespace q58
