#pragma once
// What stood at a path when a program last read or wrote it, so that a later
// save can tell that someone else has changed the file since (or put a
// symbolic link in its place) and ask before replacing it.
#include <QString>
#include <QtGlobal>

namespace q58 {

struct FileStamp
{
    bool exists = false;
    bool link = false; // the path itself is a symbolic link
    qint64 size = 0;
    qint64 modifiedNs = 0;
    quint64 device = 0;
    quint64 inode = 0;
};

FileStamp stampOf(const QString& path);

enum class FileChange {
    None,       // the same file, as it was (or still nothing there)
    Changed,    // another file, or the same one with other contents
    BecameLink, // a symbolic link stands where there was none
    Gone,       // the file is no longer there
};

FileChange changeSince(const FileStamp& then, const FileStamp& now);

} // namespace q58
