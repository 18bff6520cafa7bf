/*
 * Moves the settings between a file and the byte form of IniLayout, turning file failures into
 * error numbers. A load leaves the base unaltered and reports a missing file apart from an
 * unreadable one; a save checks the path first, then writes through QSaveFile.
 */
#include "settings/core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace q58 {
namespace {

// QSaveFile creates its temporary file in the target's folder, so a folder without write
// permission counts as denied even when the open reports another error.
int openErrorNumber(const QFileDevice& file, const QFileInfo& folder)
{
    if (file.error() == QFileDevice::PermissionsError || !folder.isWritable())
        return iniErr::PermissionDenied;
    return iniErr::PathFileAccess;
}

} // namespace

IniLoad loadIniFile(const QString& path, const AppSettings& base)
{
    IniLoad load;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) return load; // Missing
    // Failed stands until the bytes are in hand, so each early return below only has to fill in
    // the error.
    load.status = IniLoad::Status::Failed;
    if (info.isDir()) {
        load.error = makeIniError(iniErr::PathFileAccess);
        return load;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        load.error = makeIniError(file.error() == QFileDevice::PermissionsError ? iniErr::PermissionDenied
                                                                                : iniErr::PathFileAccess);
        return load;
    }
    const QByteArray bytes = file.read(kIniMaximumSize);
    // read() can give back an empty or short array on failure as well as at the end of the file;
    // only error() tells the two apart.
    if (file.error() != QFileDevice::NoError) {
        load.error = makeIniError(iniErr::DeviceIo);
        return load;
    }
    load.status = IniLoad::Status::Read;
    load.read = readSettings(bytes, base);
    return load;
}

std::optional<IniError> saveIniFile(const QString& path, const AppSettings& settings)
{
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    if (path.isEmpty()) return makeIniError(iniErr::BadFileName);
    if (!folder.isDir()) return makeIniError(iniErr::PathNotFound);
    if (info.isDir()) return makeIniError(iniErr::PathFileAccess);

    const QByteArray bytes = writeSettings(settings);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return makeIniError(openErrorNumber(file, folder));
    // flush() is checked here because commit() ignores a short write
    // during its own flush (a full disk) and would rename a cut file over
    // the old one.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return makeIniError(iniErr::DeviceIo);
    }
    if (!file.commit())
        return makeIniError(file.error() == QFileDevice::PermissionsError ? iniErr::PermissionDenied
                                                                          : iniErr::DeviceIo);
    return std::nullopt;
}

} // namespace q58
