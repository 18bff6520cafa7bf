/*
 * Moves whole settings files between disk and AppSettings, turning each file failure into a
 * numbered IniError. The bytes themselves are handled by readSettings and writeSettings.
 */
#include "settings/core/IniFile.h"

#include "platform/core/RegularFile.h"
#include "platform/core/SafeWrite.h"

#include <QDir>
#include <QFileInfo>

namespace q58 {
namespace {

// A failure to open counts as a denied permission when the folder cannot be written, even if the
// system's error was a more general one.
int openErrorNumber(QFileDevice::FileError error, const QFileInfo& folder)
{
    if (error == QFileDevice::PermissionsError || !folder.isWritable()) return iniErr::PermissionDenied;
    return iniErr::PathFileAccess;
}

} // namespace

IniLoad loadIniFile(const QString& path, const AppSettings& base)
{
    IniLoad load;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) return load; // Missing
    // Set ahead of the checks so that each early return below carries it; it becomes Read once the
    // bytes are in hand.
    load.status = IniLoad::Status::Failed;
    if (info.isDir()) {
        load.error = makeIniError(iniErr::PathFileAccess);
        return load;
    }
    auto read = readRegularFile(path, kIniMaximumSize - 1);
    if (const auto* e = std::get_if<ReadFailure>(&read)) {
        load.error = makeIniError(e->kind == ReadFailure::Kind::Denied   ? iniErr::PermissionDenied
                                  : e->kind == ReadFailure::Kind::Failed ? iniErr::DeviceIo
                                                                         : iniErr::PathFileAccess);
        return load;
    }
    load.status = IniLoad::Status::Read;
    // A file that ends too early still has status Read; load.read.stop tells that it was cut
    // short.
    load.read = readSettings(std::get<QByteArray>(read), base);
    return load;
}

std::optional<IniError> saveIniFile(const QString& path, const AppSettings& settings)
{
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    // The empty path is answered first, so it gets its own error and not one about a folder.
    if (path.isEmpty()) return makeIniError(iniErr::BadFileName);
    if (!folder.isDir()) return makeIniError(iniErr::PathNotFound);
    if (info.isDir()) return makeIniError(iniErr::PathFileAccess);

    const QByteArray bytes = writeSettings(settings);
    const auto failed = writeFileSafely(path, bytes);
    if (!failed) return std::nullopt;
    // Trouble opening the file is told apart from trouble while writing it, which is reported as a
    // device error.
    if (failed->error == QFileDevice::OpenError || failed->error == QFileDevice::PermissionsError)
        return makeIniError(openErrorNumber(failed->error, folder));
    return makeIniError(iniErr::DeviceIo);
}

} // namespace q58
