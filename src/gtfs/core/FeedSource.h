#pragma once
// Where a timetable feed's files come from: a folder of .txt files here, a
// zip archive in the tools. Readers open one member file at a time and read
// it as a stream, so no file is ever held whole.
#include "gtfs/core/FeedError.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <variant>

namespace q58::gtfs {

// No feed file comes near this; a file or archive member larger is refused
// before it is read.
inline constexpr qint64 kLargestMember = qint64(1) << 30;

inline const QString kMissingMessage = QStringLiteral("missing from the feed");

// The bytes of one member, in order.
class ByteStream
{
public:
    virtual ~ByteStream() = default;
    // Up to max bytes into to: how many, 0 at the end, -1 on a fault (then
    // fault() says what).
    virtual qint64 read(char* to, qint64 max) = 0;
    const FeedError& fault() const { return m_fault; }

protected:
    FeedError m_fault;
};

// Bytes held in memory, as a stream.
class BytesStream : public ByteStream
{
public:
    explicit BytesStream(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    qint64 read(char* to, qint64 max) override;

private:
    QByteArray m_bytes;
    qsizetype m_pos = 0;
};

struct FeedMember
{
    bool found = false; // false: the feed has no file by that name
    QByteArray bytes;
};

class FeedSource
{
public:
    virtual ~FeedSource() = default;
    // The member's stream; null when the feed has no file by that name.
    virtual std::variant<std::unique_ptr<ByteStream>, FeedError> open(const QString& name) = 0;
    // Whether the feed has a file by that name.
    virtual std::variant<bool, FeedError> has(const QString& name);
    // The whole member, for small files only.
    std::variant<FeedMember, FeedError> read(const QString& name);
};

// The .txt files of a folder.
class FolderFeed : public FeedSource
{
public:
    explicit FolderFeed(QString folder) : m_folder(std::move(folder)) {}
    std::variant<std::unique_ptr<ByteStream>, FeedError> open(const QString& name) override;

private:
    QString m_folder;
};

// A member that must be there: its stream, or a fault naming it.
std::variant<std::unique_ptr<ByteStream>, FeedError> openRequired(FeedSource& feed, const QString& name);

} // namespace q58::gtfs
