/*
 * Writes bytes to a temporary file and renames it into place, for one file or a batch. Staged does
 * the work for both: open() writes and flushes, keepBefore() remembers what stands at the path,
 * commit() renames and putBack() undoes. writeFileSafely() needs only open() and commit().
 * StagedFiles runs open() and keepBefore() as a file is staged, before any of the batch is
 * renamed, and its commit() undoes the earlier renames when one fails.
 */
#include "platform/core/SafeWrite.h"

#include "platform/core/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace q58 {
namespace {

WriteFailure failure(const QString& path, const QFileDevice& file)
{
    return WriteFailure{path, file.errorString(), file.error()};
}

WriteFailure failure(const QString& path, const QString& reason)
{
    return WriteFailure{path, reason, QFileDevice::WriteError};
}

// A fresh name beside path for the file that will take a link's place.
QString besideLink(const QString& path)
{
    static std::atomic<int> counter{0};
    const QFileInfo info(path);
    return info.dir().filePath(QStringLiteral(".%1.new-%2-%3")
                                   .arg(info.fileName())
                                   .arg(QCoreApplication::applicationPid())
                                   .arg(counter++));
}

bool renameOver(const QString& from, const QString& to, QString& reason)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return true;
    // errno is read before remove() can change it; the file that could not be moved is then
    // deleted.
    reason = QString::fromLocal8Bit(std::strerror(errno));
    QFile::remove(from);
    return false;
}

} // namespace

QString WriteFailure::text() const
{
    return QStringLiteral("%1: %2").arg(path, reason);
}

struct StagedFiles::Staged
{
    // What stood at the path before, to put back when a later file fails.
    enum class Before { Nothing, Bytes, Link };

    QString path;
    QString target; // where the save file lands: path, or a name beside a link it replaces
    std::unique_ptr<QSaveFile> file;
    Before before = Before::Nothing;
    QByteArray bytes;   // Before::Bytes
    QString linkTarget; // Before::Link

    std::optional<WriteFailure> open(const QString& at, const QByteArray& data, AtLink atLink)
    {
        path = at;
        const QFileInfo info(at);
        const bool replacing = info.isSymLink() && atLink == AtLink::Replace;
        if (!replacing && isNonRegularFile(at)) return failure(at, QStringLiteral("not a regular file"));
        target = replacing ? besideLink(at) : at;
        file = std::make_unique<QSaveFile>(target);
        if (!file->open(QIODevice::WriteOnly)) return failure(at, *file);
        // Cleared so that a non-zero value afterwards comes from this write, not from an earlier
        // call.
        errno = 0;
        if (file->write(data) != data.size() || !file->flush()) {
            // Qt words a short write in a flush as "Unknown error"; the
            // system's words say why (a full disk, a size limit).
            const int error = errno;
            WriteFailure failed = failure(at, *file);
            if (error != 0) failed.reason = QString::fromLocal8Bit(std::strerror(error));
            file->cancelWriting();
            return failed;
        }
        return std::nullopt;
    }

    std::optional<WriteFailure> keepBefore()
    {
        const QFileInfo info(path);
        // target differs from path only when open() chose to replace the link; a link written
        // through has its file's bytes kept instead.
        if (info.isSymLink() && target != path) {
            // The link's own text, relative or not, to put back as it was.
            char text[4096];
            // readlink() adds no terminating NUL and cuts silently, so a completely filled buffer
            // is treated as a failure.
            const ssize_t n = ::readlink(QFile::encodeName(path).constData(), text, sizeof text);
            if (n < 0 || size_t(n) == sizeof text)
                return failure(path, QStringLiteral("cannot read the link"));
            before = Before::Link;
            linkTarget = QFile::decodeName(QByteArray(text, n));
            return std::nullopt;
        }
        if (!info.exists()) return std::nullopt;
        auto read = readRegularFile(path);
        if (const auto* e = std::get_if<ReadFailure>(&read)) return failure(path, e->reason);
        before = Before::Bytes;
        bytes = std::move(std::get<QByteArray>(read));
        return std::nullopt;
    }

    std::optional<WriteFailure> commit()
    {
        if (!file->commit()) return failure(path, *file);
        QString reason;
        // For a replaced link, the save file has landed on the neighbouring name; rename() then
        // takes the link's place in one step without following it.
        if (target != path && !renameOver(target, path, reason)) return failure(path, reason);
        return std::nullopt;
    }

    bool putBack() const
    {
        switch (before) {
        case Before::Nothing:
            return QFile::remove(path);
        case Before::Link:
            // QFile::link() does not overwrite, so the new file has to go first.
            return QFile::remove(path) && QFile::link(linkTarget, path);
        case Before::Bytes:
            return !writeFileSafely(path, bytes);
        }
        return false;
    }
};

std::optional<WriteFailure> writeFileSafely(const QString& path, const QByteArray& bytes, AtLink atLink)
{
    StagedFiles::Staged one;
    if (auto failed = one.open(path, bytes, atLink)) return failed;
    return one.commit();
}

// Defined here because destroying m_files needs the complete Staged type, which the header only
// declares.
StagedFiles::StagedFiles() = default;
StagedFiles::~StagedFiles() = default;

std::optional<WriteFailure> StagedFiles::stage(const QString& path, const QByteArray& bytes, AtLink atLink)
{
    auto staged = std::make_unique<Staged>();
    if (auto failed = staged->open(path, bytes, atLink)) return failed;
    if (auto failed = staged->keepBefore()) return failed;
    // Reached only when both steps succeeded; otherwise staged goes out of scope and its QSaveFile
    // discards the temporary file.
    m_files.push_back(std::move(staged));
    return std::nullopt;
}

StagedFiles::Outcome StagedFiles::commit()
{
    Outcome outcome;
    for (size_t i = 0; i < m_files.size(); ++i) {
        outcome.failure = m_files[i]->commit();
        if (!outcome.failure) continue;
        // Undoes in reverse order: if the file at index 2 fails, 1 and then 0 are put back. The
        // test comes before the decrement, so the unsigned index stops at 0.
        for (size_t k = i; k-- > 0;) {
            if (m_files[k]->putBack()) continue;
            outcome.mixed = true;
            outcome.notPutBack = m_files[k]->path;
            break;
        }
        break;
    }
    // Drops the save files not reached after a failure, which discards their temporary files, and
    // leaves the object empty.
    m_files.clear();
    return outcome;
}

} // namespace q58
