#pragma once
// The one way the programs write a file. The bytes go to a temporary file
// beside the target, are flushed and checked, and only then renamed over it:
// a full disk or a file-size limit leaves the old file as it was. QSaveFile's
// own commit() ignores a short write in its final flush and would rename a
// cut file into place, hence the checked flush() before it.
//
// StagedFiles writes several files all or none: each is written and checked
// before the first rename; when a rename fails, the files already renamed
// get their old bytes back (or go again when there were none). A crash
// between two renames can still leave a mix; each file on its own is always
// whole, old or new.
#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QSaveFile;

namespace q58 {

struct WriteFailure
{
    QString path;
    QString reason;
    QFileDevice::FileError error = QFileDevice::WriteError;

    // "PATH: REASON", for messages that name the file.
    QString text() const;
};

// What to do when the target is a symbolic link: write into the file it
// points at, or put a file of its own in the link's place (the file the link
// pointed at stays as it was).
enum class AtLink { WriteThrough, Replace };

std::optional<WriteFailure> writeFileSafely(const QString& path, const QByteArray& bytes,
                                            AtLink atLink = AtLink::WriteThrough);

class StagedFiles
{
public:
    StagedFiles();
    ~StagedFiles(); // whatever is not committed is thrown away
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // Writes one file's bytes beside it; nothing is renamed yet.
    std::optional<WriteFailure> stage(const QString& path, const QByteArray& bytes,
                                      AtLink atLink = AtLink::WriteThrough);

    struct Outcome
    {
        std::optional<WriteFailure> failure; // none: every file is in place
        bool mixed = false;                  // a file already renamed could not be put back
        QString notPutBack;                  // that file's path
    };
    // Renames every staged file into place, in the order staged.
    Outcome commit();

    struct Staged; // one file written beside its target, not yet renamed

private:
    std::vector<std::unique_ptr<Staged>> m_files;
};

} // namespace q58
