/*
 * Opens a path without waiting, checks the type on the descriptor and only then reads, turning a
 * failure into a ReadFailure whose kind callers can branch on.
 */
#include "platform/core/RegularFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace q58 {
namespace {

ReadFailure failureOf(int error)
{
    using Kind = ReadFailure::Kind;
    const Kind kind = error == ENOENT                     ? Kind::Missing
                      : error == EACCES || error == EPERM ? Kind::Denied
                      : error == EISDIR                   ? Kind::NotRegular
                                                          : Kind::Failed;
    return ReadFailure{kind, QString::fromLocal8Bit(std::strerror(error))};
}

ReadFailure notRegular()
{
    return ReadFailure{ReadFailure::Kind::NotRegular, QStringLiteral("not a regular file")};
}

} // namespace

std::variant<QByteArray, ReadFailure> readRegularFile(const QString& path, qint64 maxBytes)
{
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty()) return failureOf(ENOENT);
    // O_NONBLOCK so that opening a FIFO with no writer returns at once;
    // the type is then told from the open descriptor, not from the name.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return failureOf(errno);
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0) {
        // Saved first, as close() may overwrite errno.
        const int error = errno;
        ::close(fd);
        return failureOf(error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return notRegular();
    }
    QFile file;
    // On success the QFile owns the descriptor and closes it on the returns below; when open()
    // fails it is still ours to close.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return ReadFailure{ReadFailure::Kind::Failed, file.errorString()};
    }
    // The extra byte marks an overlong file: with maxBytes 100, a result of 101 bytes means there
    // is more than allowed.
    QByteArray bytes = maxBytes < 0 ? file.readAll() : file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return ReadFailure{ReadFailure::Kind::Failed, file.errorString()};
    return bytes;
}

bool isNonRegularFile(const QString& path)
{
    struct stat st
    {
    };
    // stat() follows links, so a link to a folder counts as non-regular, while a missing path or a
    // dangling link gives false.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode);
}

} // namespace q58
