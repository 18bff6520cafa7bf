#pragma once
// Where the settings file lives: beside the executable, named after its base
// name with ".in4", when that folder takes new files (a portable copy);
// otherwise, and always for an installed program, under the same name in the
// user's configuration folder, so that quitting can always save and removing
// the program leaves nothing of the user's in a system folder.
#include <QString>

namespace q58 {

// The settings file's path. An existing file whose name differs only in
// letter case is used, as it would be on the systems the files come from.
// When the configuration folder is chosen it is created, so that the save
// at quit finds it.
QString iniFilePath();

// The same place for another file of the program's own, named after the
// executable's base name with extension (".ini" for the keys and the zoom).
QString settingsFilePath(const QString& extension);

// The user's configuration folder for Q58 ($XDG_CONFIG_HOME/q58, by
// default ~/.config/q58).
QString userConfigDir();

// Whether a new file can be created in folder, found by creating one: the
// permission bits say yes for root and on read-only mounts.
bool folderAcceptsFiles(const QString& folder);

// The installed program's data folder (share/q58 beside the binary's bin/),
// or an empty string for a copy run from a build or a stick.
QString installedDataDir();

// The settings an installed program starts from while the user has none of
// their own: the samples' settings, or an empty string.
QString installedSampleSettingsPath();

} // namespace q58
