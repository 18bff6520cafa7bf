/*
 * Joins the reading and writing of the settings file to its place on disk and to the message boxes
 * that report failures.
 */
#include "settings/SettingsFile.h"

#include "platform/Modal.h"
#include "settings/IniPath.h"

namespace q58 {

IniLoad readSettingsFile(const AppSettings& base)
{
    IniLoad load = loadIniFile(iniFilePath(), base);
    // Only a missing file leads to the sample. One that exists but cannot be read keeps its Failed
    // status, so its error is not hidden behind sample values.
    if (load.status == IniLoad::Status::Missing) {
        const QString sample = installedSampleSettingsPath();
        if (!sample.isEmpty()) load = loadIniFile(sample, base);
    }
    return load;
}

void reportLoadError(const IniError& e)
{
    if (e.number == iniErr::BadFileName || e.number == iniErr::FileNotFound) return;
    messageBox(iniErrorMessage(e));
}

void writeSettingsFile(const AppSettings& settings)
{
    const QString path = iniFilePath();
    const std::optional<IniError> e = saveIniFile(path, settings);
    if (!e) return;
    // The error's own words, with the file it concerns behind the details.
    MessageRequest request;
    request.text = iniErrorMessage(*e);
    request.details = path;
    modal().message(nullptr, request);
}

} // namespace q58
