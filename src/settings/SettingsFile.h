#pragma once
// The settings file module: the staging records and the two procedures that
// copy them between the file and the windows' controls.
#include "settings/core/IniRecords.h"

namespace q58 {

// The staging copy of every stored setting, filled from the controls just
// before a save and copied into them just after a load. CustColors lives
// here for the whole run: every colour picker receives and may change it.
AppSettings& AppSettingsRecord();

// At the end of start-up: reads the file and applies it to the windows.
void LoadIniInfo();
// At quit: collects the controls' values and writes the file.
void SaveIniInfo();

} // namespace q58
