#include "gtfs/core/OutputFiles.h"

#include "platform/core/SafeWrite.h"

#include <QFileInfo>

namespace q58::gtfs {
namespace {

// isSymLink() also catches a link whose target is gone, for which exists() returns false.
bool exists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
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
    // Everything is written and kept back before anything is renamed. A link
    // at a target is replaced, never written through: the file it points at
    // may belong to anything.
    StagedFiles staged;
    for (const OutputFile& f : files) {
        if (const auto failed = staged.stage(f.path, f.bytes, AtLink::Replace))
            return OutputError{Kind::Failed, f.path, failed->reason};
    }
    if (beforeRenames) beforeRenames();
    const StagedFiles::Outcome done = staged.commit();
    if (!done.failure) return std::nullopt;
    if (!done.mixed) return OutputError{Kind::Failed, done.failure->path, done.failure->reason};
    return OutputError{Kind::Mixed, done.failure->path,
                       done.failure->reason +
                           QStringLiteral("; %1 could not be put back as it was").arg(done.notPutBack)};
}

} // namespace q58::gtfs
