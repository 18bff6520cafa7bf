#pragma once
// The settings file: its reading and writing. The staging record, and what
// goes between it and the windows, is the application's (app/AppWindows,
// app/SettingsTransfer).
#include "settings/core/IniFile.h"
#include "settings/core/IniRecords.h"

namespace q58 {

// Reads the settings file over base, so that what the file does not reach
// keeps base's value. An installed program's first start, with no file yet,
// reads the samples instead.
IniLoad readSettingsFile(const AppSettings& base);

// Shows a load's error, except a bad or missing file name, which ends the
// load silently as a missing file does.
void reportLoadError(const IniError& e);

// Writes the file; an error is shown.
void writeSettingsFile(const AppSettings& settings);

} // namespace q58
