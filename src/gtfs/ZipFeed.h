#pragma once
// A timetable feed read straight from its zip archive, and the opening of
// a feed given as a zip or a folder.
#include "gtfs/core/FeedSource.h"

#include <QStringList>
#include <memory>
#include <optional>

class QuaZip;

namespace q58::gtfs {

class ZipFeed : public FeedSource
{
public:
    explicit ZipFeed(const QString& path);
    ~ZipFeed() override;

    // Set when the archive could not be opened.
    const std::optional<FeedError>& openError() const { return m_openError; }
    std::variant<std::unique_ptr<ByteStream>, FeedError> open(const QString& name) override;
    std::variant<bool, FeedError> has(const QString& name) override;

private:
    std::optional<FeedError> findFolder();
    QString memberName(const QString& name) const;
    FeedError fault(const QString& member, const QString& message) const;

    std::unique_ptr<QuaZip> m_zip;
    QStringList m_members;
    QString m_folder; // "" or "name/", where the feed's tables are
    std::optional<FeedError> m_openError;
};

// The feed at path: a folder of .txt files or a zip archive. Nothing, with
// the reason in error, when it is neither or the archive cannot be read.
std::unique_ptr<FeedSource> openFeed(const QString& path, QString& error);

} // namespace q58::gtfs
