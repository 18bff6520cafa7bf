#pragma once
// Reading and writing the settings file as a whole.
#include "settings/core/IniLayout.h"

#include <QString>
#include <optional>

namespace q58 {

struct IniLoad
{
    enum class Status : quint8 {
        Missing, // no file: the load ends silently
        Failed,  // the file exists but cannot be read: error says why
        Read     // read holds what the file gave
    };
    Status status = Status::Missing;
    IniError error;
    IniReadResult read;
};

// Reads the settings file at path over base (see readSettings). Reads at
// most the largest size the layout can describe.
IniLoad loadIniFile(const QString& path, const AppSettings& base);

// Writes settings to path. The new file is written beside the old one and
// renamed over it only when complete, so a failed save leaves the old file
// as it was. Returns the error of a failed save.
std::optional<IniError> saveIniFile(const QString& path, const AppSettings& settings);

} // namespace q58
