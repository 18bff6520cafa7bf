#pragma once
// Between the settings file's record and the program: what a load gives the
// options, the trip's operator state and the windows' places, and what a
// save collects from them.
#include "settings/core/IniFile.h"
#include "settings/core/IniRecords.h"

#include <functional>
#include <optional>

namespace q58 {

class FarePanel;
class LateControlPanel;
class OptionsDialog;
class OptionsStore;
class TripSession;

class SettingsTransfer
{
public:
    // The staging record of the stored settings, and the windows and options
    // it goes between. All of them outlive the transfer. Neither the control
    // panel nor the options dialog is made by a load: the control panel takes
    // what is meant for it once made, the dialog is given only once made
    // (else null).
    SettingsTransfer(AppSettings& record, FarePanel& panel, LateControlPanel& controlPanel, TripSession& trip,
                     OptionsStore& options, std::function<OptionsDialog*()> madeOptionsDialog);

    // At the end of start-up: reads the file and applies it to the windows.
    void load();
    // At quit: collects the controls' values and writes the file.
    void save();

private:
    void collect(AppSettings& s) const;
    std::optional<IniError> apply(const AppSettings& s);

    AppSettings& m_record;
    FarePanel& m_panel;
    LateControlPanel& m_controlPanel;
    TripSession& m_trip;
    OptionsStore& m_options;
    const std::function<OptionsDialog*()> m_madeOptionsDialog;
};

} // namespace q58
