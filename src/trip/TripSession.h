#pragma once
// The trip along a route: the route state, its fare table, stepping, the
// reset with its lamp test, display clear, the tape, and the operator's
// switches (OperatorState). The control panel and the hotkeys call its
// commands; the fare panel draws the frames it signals. Commands run one at
// a time, never one inside another: one that comes while another runs is
// dropped (CommandGate). Signals are delivered at once, inside the command,
// so a refusal's message box or the lamp test's hold happen where the
// command is.
#include "panel/core/Backlight.h"
#include "panel/core/FareFrame.h"
#include "settings/core/Options.h"
#include "sound/AnnouncementTape.h"
#include "trip/CommandGate.h"
#include "trip/FareTable.h"
#include "trip/core/OperatorState.h"
#include "trip/core/TripRules.h"

#include <QObject>
#include <algorithm>
#include <functional>

namespace q58 {

class TripSession : public QObject
{
    Q_OBJECT
public:
    explicit TripSession(const Options& options, QObject* parent = nullptr);

    const TripState& state() const { return m_state; }
    const OperatorState& operatorState() const { return m_operator; }
    const FareFrame& frame() const { return m_frame; }
    const FareTable& fares() const { return m_fares; }
    const Options& options() const { return m_options; }
    // The route's announcements, loaded by each reset that goes through.
    AnnouncementTape& tape() { return m_tape; }
    const AnnouncementTape& tape() const { return m_tape; }
    // Stepping and display clear are open once a reset went through.
    bool steppable() const { return m_steppable; }
    // A command runs: any other is dropped.
    bool running() const { return m_commands.running(); }
    // The operator is in a dialog that keeps the panels' controls from use
    // (the options, a slot's style): the remote is refused meanwhile. Opened
    // and closed in pairs; dialogs may nest.
    bool operatorInDialog() const { return m_operatorDialogs > 0; }
    void operatorDialogOpened() { ++m_operatorDialogs; }
    void operatorDialogClosed() { m_operatorDialogs = std::max(0, m_operatorDialogs - 1); }

    // The options in force, read at the moment of use.
    void setOptions(const Options& options) { m_options = options; }

    // The route and section as entered. A refused or failed reset changes
    // nothing but its sound and the message (refused()).
    void reset(const QString& routeDigits, const QString& sectionDigits);
    void forward();
    void back();
    void setDisplayCleared(bool cleared);
    // The backlight state decided again with the options in force, even
    // when it is the same.
    void setBacklight(int16_t state);
    // Takes effect from the next row shown.
    void setLateNight(bool lateNight);
    // The rest of the operator's state, each announced by operatorChanged
    // when it changes. setOperatorState takes a whole record (a settings
    // load); its backlight is decided again.
    void setPreviewShown(bool shown);
    void setScroll(int32_t speed, int32_t pause);
    void setEntryPanel(int16_t panel);
    void setSlotFormats(const SlotFormatTable& formats);
    void setCompany(int16_t company);
    void setRouteEntry(const RouteEntry& entry);
    void setOperatorState(const OperatorState& state);
    // The tape one entry on or back; an entry that asks for it steps the
    // fare data the same way.
    void tapeNext();
    void tapeBack();
    void tapeStop();
    // One step of following the bus: with a tape, on to its next entry that
    // steps, the entries before it spoken with it; without one, data
    // forward. False when another command runs: nothing happened, ask again
    // at commandEnded. At the last row, before a reset or during display
    // clear there is nothing to step, and that is done too.
    bool followStep();
    // The stop name set again, as after new options took effect.
    void refreshName();
    // A command of the control panel's own (the voice settings) run as one
    // of the trip's: false when dropped.
    bool runExclusive(const std::function<void()>& command);

Q_SIGNALS:
    void operatorChanged(const q58::OperatorState& state);
    // A command has ended: what changed inside it is whole.
    void commandEnded();
    void frameChanged(const q58::FareFrame& before, const q58::FareFrame& now);
    // On: every segment lit. Off: every slot 0 (the frame is afterLampTest's).
    void lampTest(bool on);
    // details: what the box shows behind its details button, or empty.
    void refused(const QString& message, const QString& details);
    void steppableChanged(bool steppable);
    void displayClearedChanged(bool cleared);
    void backlightChanged(const q58::backlight::Decision& decision);
    void previewChanged(const q58::TicketPreviewValues& values);

private:
    // One step inside a command already running.
    void stepInsideCommand(bool forward);
    void show(const FareFrame& next);
    void showRow();
    void changeOperator(const OperatorState& next);
    void editOperator(const std::function<void(OperatorState&)>& edit);

    Options m_options;
    TripState m_state;
    OperatorState m_operator;
    FareTable m_fares;
    FareFrame m_frame;
    bool m_steppable = false;
    CommandGate m_commands;
    int m_operatorDialogs = 0;
    AnnouncementTape m_tape;
};

} // namespace q58
