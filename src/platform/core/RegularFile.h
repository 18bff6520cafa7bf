#pragma once
// Reading a file the user named, without blocking: a FIFO, a device or a
// socket would hold an ordinary open() or read() until someone writes to it,
// so only regular files are read. The open does not wait either.
#include <QByteArray>
#include <QString>
#include <variant>

namespace q58 {

struct ReadFailure
{
    enum class Kind {
        Missing,    // nothing at the path
        NotRegular, // a folder, FIFO, device or socket
        Denied,     // no permission
        Failed,     // opening or reading failed otherwise
    };
    Kind kind = Kind::Failed;
    QString reason; // the system's words, or "not a regular file"
};

// The whole file, or at most maxBytes + 1 bytes when maxBytes >= 0 (so the
// caller can tell a file that is longer than it may be).
std::variant<QByteArray, ReadFailure> readRegularFile(const QString& path, qint64 maxBytes = -1);

// True when path names something that exists but is not a regular file.
bool isNonRegularFile(const QString& path);

} // namespace q58
