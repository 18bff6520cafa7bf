#pragma once
// Where a timetable feed's files come from: a folder of .txt files here, a
// zip archive in the tools. Readers ask for one member file at a time.
#include "gtfs/core/FeedError.h"

#include <QByteArray>
#include <QString>
#include <variant>

namespace q58::gtfs {

struct FeedMember
{
    bool found = false; // false: the feed has no file by that name
    QByteArray bytes;
};

class FeedSource
{
public:
    virtual ~FeedSource() = default;
    virtual std::variant<FeedMember, FeedError> read(const QString& name) = 0;
    // Whether the feed has a file by that name.
    virtual std::variant<bool, FeedError> has(const QString& name);
};

// The .txt files of a folder.
class FolderFeed : public FeedSource
{
public:
    explicit FolderFeed(QString folder) : m_folder(std::move(folder)) {}
    std::variant<FeedMember, FeedError> read(const QString& name) override;

private:
    QString m_folder;
};

inline const QString kMissingMessage = QStringLiteral("missing from the feed");

// A member that must be there: its bytes, or a fault naming it.
std::variant<QByteArray, FeedError> readRequired(FeedSource& feed, const QString& name);

} // namespace q58::gtfs
