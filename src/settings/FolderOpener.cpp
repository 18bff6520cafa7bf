/*
 * Turns an existing folder's path into a file URL and passes it to the installed function, or to
 * QDesktopServices when none is set.
 */
#include "settings/FolderOpener.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace q58 {
namespace {

FolderOpener& opener()
{
    static FolderOpener current;
    return current;
}

} // namespace

void setFolderOpener(FolderOpener fn)
{
    opener() = std::move(fn);
}

void openFolder(const QString& path)
{
    if (path.isEmpty()) return;
    const QFileInfo info(path);
    if (!info.isDir()) return;
    // Made absolute because a file URL has no current folder to start from.
    const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    if (opener())
        opener()(url);
    else
        QDesktopServices::openUrl(url);
}

} // namespace q58
