#pragma once
// Files that belong together (a route's fare data and its announcements)
// written all or none. Each is written to a temporary file beside its target
// first; only when every one is written are they renamed into place, and
// when a rename fails the ones already in place get their old contents back
// (or are removed when there were none). A crash between two renames can
// still leave a mix; each file on its own is always whole, old or new. A
// symbolic link at a target is replaced by the file, never written through.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace q58::gtfs {

struct OutputFile
{
    QString path;
    QByteArray bytes;
};

struct OutputError
{
    enum class Kind {
        Exists, // a target is there and replacing was not asked for
        Failed, // writing failed; nothing changed
        Mixed,  // writing and then putting back failed: the message says what is left
    };
    Kind kind = Kind::Failed;
    QString path;
    QString message;
};

// beforeRenames runs once every file is written, just before the first
// rename (tests make a rename fail there).
std::optional<OutputError> writeAllOrNone(const std::vector<OutputFile>& files, bool replace,
                                          const std::function<void()>& beforeRenames = {});

} // namespace q58::gtfs
