// The control panel commands the operator's hotkeys run.
#include "app/ControlPanel.h"
#include "app/FrameBox.h"
#include "trip/TripSession.h"

#include <QCheckBox>
#include <QPushButton>

namespace q58 {

// Builds the table that pairs hotkey actions with a function giving the action's control and a
// function running its command. The methods after it hand the command to the trip session, or for
// a reset to resetClicked. The control pointers are copied when the table is built, so the layout
// must exist by then, and the panel must outlive the table.
HotkeyCommands ControlPanel::hotkeyCommands()
{
    using A = HotkeyAction;
    HotkeyCommands commands;
    const auto set = [&commands](A action, QAbstractButton* control, std::function<void()> run) {
        commands[static_cast<std::size_t>(action)] = {[control] { return control; }, std::move(run)};
    };
    set(A::DataForward, dataForwardButton, [this] { m_session.forward(); });
    set(A::DataBack, dataBackButton, [this] { m_session.back(); });
    set(A::TapeNext, tapeNextButton, [this] { m_session.tapeNext(); });
    set(A::TapeBack, tapeBackButton, [this] { m_session.tapeBack(); });
    set(A::TapeStop, tapeStopButton, [this] { m_session.tapeStop(); });
    set(A::BacklightOff, backlightButtons[0], [this] { selectBacklight(0); });
    set(A::BacklightOn1, backlightButtons[1], [this] { selectBacklight(1); });
    set(A::BacklightOn2, backlightButtons[2], [this] { selectBacklight(2); });
    set(A::DisplayClear, displayClearButton, [this] { toggleDisplayClear(); });
    set(A::LateNight, lateNightBox, [this] { toggleLateNight(); });
    // The covered entry frame's button is out of a mouse's reach.
    commands[static_cast<std::size_t>(A::Reset)] = {[this] { return resetButton(m_frontEntry); },
                                                    [this] { resetFromFrontEntry(); }};
    return commands;
}

// Reads m_frontEntry when the hotkey runs, so a swap of the entry frames after the table was built
// is still followed.
void ControlPanel::resetFromFrontEntry()
{
    resetClicked(m_frontEntry);
}

void ControlPanel::selectBacklight(int16_t index)
{
    // As a click on an exclusive button: it stays chosen, and acts again.
    m_session.setBacklight(index);
}

// Flips the state the trip holds, not the button's; the button follows through
// displayClearedChanged.
void ControlPanel::toggleDisplayClear()
{
    m_session.setDisplayCleared(!m_session.state().cleared);
}

void ControlPanel::toggleLateNight()
{
    m_session.setLateNight(!m_session.operatorState().lateNight);
}

} // namespace q58
