/*
 * Locates the program and builds file paths from folder texts. The two overrides are shared by the
 * whole process, and an empty one means the real value, so setExeOverride with empty texts undoes
 * itself.
 */
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace q58 {
namespace {
QString g_dirOverride;
QString g_baseOverride;
} // namespace

QString exeDir()
{
    if (!g_dirOverride.isEmpty()) return g_dirOverride;
    return QCoreApplication::applicationDirPath();
}

QString exeBaseName()
{
    if (!g_baseOverride.isEmpty()) return g_baseOverride;
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void setExeOverride(const QString& dir, const QString& baseName)
{
    g_dirOverride = dir;
    g_baseOverride = baseName;
}

QString joinFolder(const QString& folder, const QString& name)
{
    if (folder.isEmpty()) return name;
    if (folder.endsWith(QLatin1Char('/'))) return folder + name;
    // The backslash is replaced, not kept: "data\" and "a.txt" give "data/a.txt".
    if (folder.endsWith(QLatin1Char('\\'))) return folder.chopped(1) + QLatin1Char('/') + name;
    return folder + QLatin1Char('/') + name;
}

QString findNoCase(const QString& folder, const QString& name)
{
    const QString exact = joinFolder(folder, name);
    if (QFileInfo::exists(exact)) return exact;
    // Joining a dummy name and taking its parent tidies the separator: "pics\" becomes "pics/x",
    // then "pics". An empty folder is listed as the current directory.
    const QDir dir(folder.isEmpty() ? QStringLiteral(".")
                                    : QFileInfo(joinFolder(folder, QStringLiteral("x"))).path());
    const QStringList entries = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0) return joinFolder(folder, e);
    }
    return exact;
}

} // namespace q58
