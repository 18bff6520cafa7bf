#pragma once
// Shows a folder in the desktop's file manager. The opener is replaceable so
// that tests can see what would be opened without a file manager appearing.
#include <QString>
#include <QUrl>
#include <functional>

namespace q58 {

// Hands a local folder's URL to the desktop; the answer is not used.
using FolderOpener = std::function<void(const QUrl&)>;

// Installs an opener; an empty one restores the desktop's.
void setFolderOpener(FolderOpener opener);

// Opens path as typed (relative to the current folder) when it names an
// existing folder. Anything else, an empty text, a missing folder or a file,
// is ignored without a word: opening a file would launch whatever the
// desktop associates with it.
void openFolder(const QString& path);

} // namespace q58
