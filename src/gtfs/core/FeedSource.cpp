#include "gtfs/core/FeedSource.h"

#include "platform/core/RegularFile.h"

#include <QDir>

namespace q58::gtfs {

std::variant<FeedMember, FeedError> FolderFeed::read(const QString& name)
{
    auto read = readRegularFile(QDir(m_folder).filePath(name));
    if (const auto* e = std::get_if<ReadFailure>(&read)) {
        if (e->kind == ReadFailure::Kind::Missing) return FeedMember{};
        return FeedError{name, 0, 0, QString(), e->reason};
    }
    return FeedMember{true, std::move(std::get<QByteArray>(read))};
}

std::variant<QByteArray, FeedError> readRequired(FeedSource& feed, const QString& name)
{
    auto got = feed.read(name);
    if (auto* e = std::get_if<FeedError>(&got)) return std::move(*e);
    FeedMember& member = std::get<FeedMember>(got);
    if (!member.found) return FeedError{name, 0, 0, QString(), QStringLiteral("missing from the feed")};
    return std::move(member.bytes);
}

} // namespace q58::gtfs
