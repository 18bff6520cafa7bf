#pragma once
// The trip along a route: the route state, its fare table, stepping, the
// reset with its lamp test, display clear, late night, the backlight state
// and the tape's commands. The control panel and the hotkeys call its
// commands; the fare panel draws the frames it signals. Commands run one at
// a time, never one inside another: one that comes while another runs is
// dropped (CommandGate). Signals are delivered at once, inside the command,
// so a refusal's message box or the lamp test's hold happen where the
// command is.
#include "panel/core/Backlight.h"
#include "panel/core/FareFrame.h"
#include "settings/core/Options.h"
#include "trip/CommandGate.h"
#include "trip/FareTable.h"
#include "trip/core/TripRules.h"

#include <QObject>
#include <functional>

namespace q58 {

class TripSession : public QObject
{
    Q_OBJECT
public:
    explicit TripSession(const Options& options, QObject* parent = nullptr);

    const TripState& state() const { return m_state; }
    const FareFrame& frame() const { return m_frame; }
    const FareTable& fares() const { return m_fares; }
    const Options& options() const { return m_options; }
    // Stepping and display clear are open once a reset went through.
    bool steppable() const { return m_steppable; }
    // A command runs: any other is dropped.
    bool running() const { return m_commands.running(); }

    // The options in force, read at the moment of use.
    void setOptions(const Options& options) { m_options = options; }

    // The route and section as entered. A refused or failed reset changes
    // nothing but its sound and the message (refused()).
    void reset(const QString& routeDigits, const QString& sectionDigits);
    void forward();
    void back();
    void setDisplayCleared(bool cleared);
    void setBacklight(int16_t state);
    // Takes effect from the next row shown.
    void setLateNight(bool lateNight);
    void tapeNext();
    void tapeBack();
    void tapeStop();
    // The stop name set again, as after new options took effect.
    void refreshName();
    // One step inside a command already running (the tape's).
    void stepInsideCommand(bool forward);
    // A command of the control panel's own (the voice settings) run as one
    // of the trip's: false when dropped.
    bool runExclusive(const std::function<void()>& command);

Q_SIGNALS:
    void frameChanged(const q58::FareFrame& before, const q58::FareFrame& now);
    // On: every segment lit. Off: every slot 0.
    void lampTest(bool on);
    // details: what the box shows behind its details button, or empty.
    void refused(const QString& message, const QString& details);
    void steppableChanged(bool steppable);
    void displayClearedChanged(bool cleared);
    void backlightChanged(const q58::backlight::Decision& decision);
    void previewChanged(const q58::TicketPreviewValues& values);
    // Once a row is shown, the stop-name display keeps the chosen "次は"
    // mode for what it draws next.
    void prefixModeChanged(int16_t mode);

private:
    void show(const FareFrame& next);
    void showRow();

    Options m_options;
    TripState m_state;
    FareTable m_fares;
    FareFrame m_frame;
    bool m_steppable = false;
    CommandGate m_commands;
};

} // namespace q58
