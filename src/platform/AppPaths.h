#pragma once
// Where the program lives and how folder texts join with file names.
#include <QString>

namespace q58 {

// The executable's folder and its base name (the model designation, "Q58").
QString exeDir();
QString exeBaseName();
// Tests and tools may pretend to be another executable.
void setExeOverride(const QString& dir, const QString& baseName);

// folder + "/" + name, where a folder text already ending in "\" or "/" gets
// no second separator and an empty folder gives name alone (the current
// directory).
QString joinFolder(const QString& folder, const QString& name);

// The path of name inside folder, matched without regard to letter case when
// no exact match exists. Returns the exact join when nothing matches.
QString findNoCase(const QString& folder, const QString& name);

} // namespace q58
