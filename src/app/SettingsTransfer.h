#pragma once
// Between the settings file's record and the windows: what a load applies to
// the controls and what a save collects from them.
namespace q58 {

// At the end of start-up: reads the file and applies it to the windows.
void LoadIniInfo();
// At quit: collects the controls' values and writes the file.
void SaveIniInfo();

} // namespace q58
