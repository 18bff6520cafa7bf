#include "gtfs/core/FeedSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace q58::gtfs {

std::variant<FeedMember, FeedError> FolderFeed::read(const QString& name)
{
    const QString path = QDir(m_folder).filePath(name);
    if (!QFileInfo(path).isFile()) return FeedMember{};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return FeedError{name, 0, 0, QString(), file.errorString()};
    FeedMember member{true, file.readAll()};
    if (file.error() != QFileDevice::NoError) return FeedError{name, 0, 0, QString(), file.errorString()};
    return member;
}

std::variant<bool, FeedError> FeedSource::has(const QString& name)
{
    auto got = read(name);
    if (auto* e = std::get_if<FeedError>(&got)) return std::move(*e);
    return std::get<FeedMember>(got).found;
}

std::variant<QByteArray, FeedError> readRequired(FeedSource& feed, const QString& name)
{
    auto got = feed.read(name);
    if (auto* e = std::get_if<FeedError>(&got)) return std::move(*e);
    FeedMember& member = std::get<FeedMember>(got);
    if (!member.found) return FeedError{name, 0, 0, QString(), kMissingMessage};
    return std::move(member.bytes);
}

} // namespace q58::gtfs
