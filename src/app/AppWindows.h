#pragma once
// The program's objects for one run, made in this order and torn down in
// the reverse: the settings record, the options in force, the trip session,
// the fare panel, the applying of the options, and the transfer between the
// settings file and the windows. Each is handed what it needs when it is
// made. The control panel and the options dialog come when first wanted (a
// run wants the control panel after the fare panel's first paint, the dialog
// at its first opening or a plug-in to read): the first frame needs neither.
#include "app/LateControlPanel.h"
#include "settings/core/IniRecords.h"

#include <functional>
#include <memory>
#include <vector>

namespace q58 {

class ControlPanel;
class FarePanel;
class OptionsApplier;
class OptionsDialog;
class OptionsStore;
class SettingsTransfer;
class TripSession;

class AppWindows
{
public:
    AppWindows();
    ~AppWindows();
    AppWindows(const AppWindows&) = delete;
    AppWindows& operator=(const AppWindows&) = delete;

    OptionsStore& options() { return *m_options; }
    TripSession& trip() { return *m_trip; }
    FarePanel& farePanel() { return *m_farePanel; }
    // Made by the first call: a run asks for it once the fare panel's first
    // frame is on the screen.
    ControlPanel& controlPanel();
    bool hasControlPanel() const { return m_controlPanel.made() != nullptr; }
    // Runs as the control panel is made, before it shows (at once when it is).
    void whenControlPanelMade(std::function<void(ControlPanel&)> then)
    {
        m_controlPanel.whenMade(std::move(then));
    }
    // Made by the first call, from the options in force.
    OptionsDialog& optionsDialog();
    bool hasOptionsDialog() const { return m_optionsDialog != nullptr; }
    // The staging copy of every stored setting, filled from the controls
    // just before a save and copied into them just after a load. Its custom
    // colours live here for the whole run: every colour picker receives and
    // may change them.
    AppSettings& settingsRecord() { return m_settingsRecord; }
    // Runs made on the options dialog once it exists: now, or when it is made.
    void whenOptionsDialogMade(std::function<void(OptionsDialog&)> made);

    // The start-up: showFarePanel(), then showControlPanel().
    void start();
    // The model's defaults, the panel shaped, the settings file loaded (both
    // windows' stored places included), the fare panel shown. The control
    // panel is neither made nor shown: a run does both once the panel's
    // first frame is on the screen, and it takes its stored place as it is
    // made.
    void showFarePanel();
    // The control panel made if it is not yet, and shown; without a stored
    // place, with its frame's bottom-right corner on the screen's.
    void showControlPanel();
    // After the operator confirmed quitting: clears the stop name, closes
    // the sounds, releases speech, saves the settings file and ends the
    // process.
    void quit();
    // The settings file read into the windows, and written from them as
    // they are now.
    void loadSettings();
    void saveSettings();
    // How the process ends (by default: leave the event loop at once).
    // Tests replace it; an empty function restores the default.
    void setEndProcess(std::function<void()> end) { m_endProcess = std::move(end); }

private:
    std::function<void()> m_endProcess;
    AppSettings m_settingsRecord;
    std::unique_ptr<OptionsStore> m_options;
    std::unique_ptr<TripSession> m_trip;
    std::unique_ptr<FarePanel> m_farePanel;
    std::unique_ptr<ControlPanel> makeControlPanel();

    LateControlPanel m_controlPanel;
    std::unique_ptr<OptionsApplier> m_applier;
    std::unique_ptr<SettingsTransfer> m_transfer;
    std::vector<std::function<void(OptionsDialog&)>> m_whenDialogMade;
    std::unique_ptr<OptionsDialog> m_optionsDialog;
};

} // namespace q58
