/*
 * Serves feed files as streams from a folder or from memory, and builds whole-file reading on top
 * of them. The rest relies on the three outcomes of a source's open(): a stream, a null stream for
 * a file that is absent, and a FeedError for one that cannot be read. has() and read() keep
 * absence apart from a fault, while openRequired turns absence into one.
 */
#include "gtfs/core/FeedSource.h"

#include "platform/core/RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>

namespace q58::gtfs {
namespace {

class FileStream : public ByteStream
{
public:
    FileStream(const QString& path, const QString& name) : m_file(path) { m_fault.file = name; }
    bool open()
    {
        // A FIFO or a device would block the read or never end.
        if (isNonRegularFile(m_file.fileName())) {
            m_fault.message = QStringLiteral("not a regular file");
            return false;
        }
        if (m_file.open(QIODevice::ReadOnly)) return true;
        m_fault.message = m_file.errorString();
        return false;
    }
    qint64 read(char* to, qint64 max) override
    {
        const qint64 n = m_file.read(to, max);
        if (n < 0) m_fault.message = m_file.errorString();
        // The -1 of a failed read is kept out of the total.
        m_total += std::max<qint64>(n, 0);
        // A file that grows while it is read stops at the same bound.
        if (m_total > kLargestMember) {
            m_fault.message = QStringLiteral("larger than %1 bytes").arg(kLargestMember);
            return -1;
        }
        return n;
    }

private:
    QFile m_file;
    qint64 m_total = 0;
};

} // namespace

qint64 BytesStream::read(char* to, qint64 max)
{
    // Once all bytes are handed out this is 0, which is how a stream signals its end.
    const qint64 n = std::min<qint64>(max, m_bytes.size() - m_pos);
    std::memcpy(to, m_bytes.constData() + m_pos, size_t(n));
    m_pos += qsizetype(n);
    return n;
}

std::variant<bool, FeedError> FeedSource::has(const QString& name)
{
    // The default opens the member and drops the stream again; a source that can tell more cheaply
    // overrides this.
    auto got = open(name);
    if (auto* e = std::get_if<FeedError>(&got)) return std::move(*e);
    return std::get<std::unique_ptr<ByteStream>>(got) != nullptr;
}

std::variant<FeedMember, FeedError> FeedSource::read(const QString& name)
{
    auto got = open(name);
    if (auto* e = std::get_if<FeedError>(&got)) return std::move(*e);
    const auto& stream = std::get<std::unique_ptr<ByteStream>>(got);
    FeedMember member;
    if (!stream) return member;
    member.found = true;
    constexpr qint64 kChunk = 1 << 16;
    for (;;) {
        const qsizetype at = member.bytes.size();
        // Grows by a full chunk and is then cut back to what arrived, so a short read leaves no
        // gap: 100 bytes read into an empty buffer leave size 100, and the next chunk starts
        // there. Only a read of 0 ends the loop.
        member.bytes.resize(at + kChunk);
        const qint64 n = stream->read(member.bytes.data() + at, kChunk);
        if (n < 0) return stream->fault();
        member.bytes.resize(at + qsizetype(n));
        if (n == 0) return member;
    }
}

std::variant<std::unique_ptr<ByteStream>, FeedError> FolderFeed::open(const QString& name)
{
    const QString path = QDir(m_folder).filePath(name);
    const QFileInfo info(path);
    if (!info.exists()) return std::unique_ptr<ByteStream>();
    // A FIFO would block the import; a folder is no table.
    if (!info.isFile()) return FeedError{name, 0, 0, QString(), QStringLiteral("not a regular file")};
    if (info.size() > kLargestMember)
        return FeedError{name, 0, 0, QString(), QStringLiteral("larger than %1 bytes").arg(kLargestMember)};
    auto stream = std::make_unique<FileStream>(path, name);
    if (!stream->open()) return stream->fault();
    return std::unique_ptr<ByteStream>(std::move(stream));
}

std::variant<std::unique_ptr<ByteStream>, FeedError> openRequired(FeedSource& feed, const QString& name)
{
    auto got = feed.open(name);
    if (std::holds_alternative<FeedError>(got)) return got;
    if (!std::get<std::unique_ptr<ByteStream>>(got)) return FeedError{name, 0, 0, QString(), kMissingMessage};
    // A stream returned from here is never null, so callers need to test only for the error.
    return got;
}

} // namespace q58::gtfs
