/*
 * Records a path's identity, size and time as a FileStamp, and compares two such stamps to say
 * what happened in between.
 */
#include "platform/core/FileStamp.h"

#include <QFile>
#include <sys/stat.h>

namespace q58 {

FileStamp stampOf(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st
    {
    };
    FileStamp stamp;
    if (::lstat(name.constData(), &st) != 0) return stamp;
    // Read before the stat() below overwrites st with the target's data. A dangling link keeps
    // exists true with zero in the remaining fields.
    stamp.link = S_ISLNK(st.st_mode);
    // A link is stamped by what it points at as well: a rewritten target
    // counts as a change too.
    if (stamp.link && ::stat(name.constData(), &st) != 0) return FileStamp{true, true};
    stamp.exists = true;
    stamp.size = st.st_size;
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    return stamp;
}

FileChange changeSince(const FileStamp& then, const FileStamp& now)
{
    if (!then.exists) return now.exists || now.link ? FileChange::Changed : FileChange::None;
    // Tested ahead of the field comparison, which would call a new link merely Changed.
    if (now.link && !then.link) return FileChange::BecameLink;
    if (!now.exists) return FileChange::Gone;
    const bool same = then.link == now.link && then.size == now.size && then.modifiedNs == now.modifiedNs &&
                      then.device == now.device && then.inode == now.inode;
    return same ? FileChange::None : FileChange::Changed;
}

} // namespace q58
