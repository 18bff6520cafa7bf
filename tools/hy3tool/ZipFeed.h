#pragma once
// A timetable feed read straight from its zip archive.
#include "gtfs/core/FeedSource.h"

#include <QStringList>
#include <memory>
#include <optional>

class QuaZip;

namespace q58::hy3 {

class ZipFeed : public gtfs::FeedSource
{
public:
    explicit ZipFeed(const QString& path);
    ~ZipFeed() override;

    // Set when the archive could not be opened.
    const std::optional<gtfs::FeedError>& openError() const { return m_openError; }
    std::variant<gtfs::FeedMember, gtfs::FeedError> read(const QString& name) override;

private:
    QString memberName(const QString& name) const;
    gtfs::FeedError fault(const QString& member, const QString& message) const;

    std::unique_ptr<QuaZip> m_zip;
    QStringList m_members;
    std::optional<gtfs::FeedError> m_openError;
};

} // namespace q58::hy3
