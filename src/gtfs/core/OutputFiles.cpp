/*
 * Replaces a group of files in two phases. The first loop saves each target's old contents and
 * writes the new ones to an uncommitted QSaveFile, so a failure there leaves the targets
 * untouched. The second commits them one by one and, when one fails, restores those already done.
 * files, previous and pending share one index.
 */
#include "gtfs/core/OutputFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <memory>

namespace q58::gtfs {
namespace {

struct Previous
{
    bool existed = false;
    QByteArray bytes;
};

// isSymLink() also catches a link whose target is gone, for which exists() returns false.
bool exists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// A path that is no regular file counts as not there; an empty optional means the old contents
// could not be read, with the reason in error.
std::optional<Previous> previousOf(const QString& path, QString& error)
{
    if (!QFileInfo(path).isFile()) return Previous{};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = f.errorString();
        return std::nullopt;
    }
    Previous p{true, f.readAll()};
    if (f.error() != QFileDevice::NoError) {
        error = f.errorString();
        return std::nullopt;
    }
    return p;
}

bool putBack(const QString& path, const Previous& previous)
{
    if (!previous.existed) return QFile::remove(path);
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(previous.bytes) == previous.bytes.size() && f.commit();
}

} // namespace

std::optional<OutputError> writeAllOrNone(const std::vector<OutputFile>& files, bool replace,
                                          const std::function<void()>& beforeRenames)
{
    using Kind = OutputError::Kind;
    if (!replace) {
        for (const OutputFile& f : files) {
            if (exists(f.path)) return OutputError{Kind::Exists, f.path, QStringLiteral("already there")};
        }
    }
    // Everything is written and kept back before anything is renamed.
    std::vector<std::unique_ptr<QSaveFile>> pending;
    std::vector<Previous> previous;
    for (const OutputFile& f : files) {
        QString error;
        auto before = previousOf(f.path, error);
        if (!before) return OutputError{Kind::Failed, f.path, error};
        previous.push_back(std::move(*before));
        auto out = std::make_unique<QSaveFile>(f.path);
        // Returning here destroys the pending QSaveFiles uncommitted, which discards their
        // temporary files.
        if (!out->open(QIODevice::WriteOnly) || out->write(f.bytes) != f.bytes.size())
            return OutputError{Kind::Failed, f.path, out->errorString()};
        pending.push_back(std::move(out));
    }
    if (beforeRenames) beforeRenames();
    for (size_t i = 0; i < pending.size(); ++i) {
        if (pending[i]->commit()) continue;
        const OutputError failed{Kind::Failed, files[i].path, pending[i]->errorString()};
        // Counts down from i - 1 to 0: if the third file fails, i is 2 and files 1 and 0 are put
        // back. With i at 0 the body does not run.
        for (size_t k = i; k-- > 0;) {
            if (!putBack(files[k].path, previous[k]))
                return OutputError{
                    Kind::Mixed, files[i].path,
                    failed.message +
                        QStringLiteral("; %1 could not be put back as it was").arg(files[k].path)};
        }
        return failed;
    }
    return std::nullopt;
}

} // namespace q58::gtfs
