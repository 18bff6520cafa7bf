#include "settings/IniPath.h"

#include "platform/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace q58 {

QString userConfigDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/q58");
}

bool folderAcceptsFiles(const QString& folder)
{
    if (folder.isEmpty() || !QDir(folder).exists()) return false;
    // The safe writer writes beside the target and renames, so the probe has to
    // be a new file in the folder, not a test of an existing one.
    QTemporaryFile probe(joinFolder(folder, QStringLiteral(".q58-probe-XXXXXX")));
    return probe.open(); // removed when probe goes out of scope
}

QString installedDataDir()
{
    const QString dir = QDir::cleanPath(joinFolder(exeDir(), QStringLiteral(Q58_INSTALL_DATA_RELDIR)));
    return QFileInfo(dir).isDir() ? dir : QString();
}

QString installedSampleSettingsPath()
{
    const QString data = installedDataDir();
    if (data.isEmpty()) return {};
    const QString path = data + QStringLiteral("/samples/") + exeBaseName() + QStringLiteral(".sample.in4");
    return QFileInfo::exists(path) ? path : QString();
}

QString iniFilePath()
{
    return settingsFilePath(QStringLiteral(".in4"));
}

QString settingsFilePath(const QString& extension)
{
    const QString name = exeBaseName() + extension;
    const QString beside = exeDir();
    if (installedDataDir().isEmpty() && folderAcceptsFiles(beside)) return findNoCase(beside, name);
    const QString config = userConfigDir();
    QDir().mkpath(config);
    return findNoCase(config, name);
}

} // namespace q58
