#include "gtfs/ZipFeed.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

#include <QFileInfo>
#include <algorithm>

namespace q58::gtfs {
namespace {

// A member unpacked as it is read. It must hold exactly what its entry
// claims, and its checksum is checked at its end.
class MemberStream : public ByteStream
{
public:
    MemberStream(QuaZip* zip, const QString& member, qint64 claim) : m_file(zip), m_left(claim)
    {
        m_fault.file = member;
    }
    bool open()
    {
        if (m_file.open(QIODevice::ReadOnly)) return true;
        m_fault.message = QStringLiteral("cannot be unpacked (error %1)").arg(m_file.getZipError());
        return false;
    }
    qint64 read(char* to, qint64 max) override
    {
        if (m_done) return 0;
        // One byte past the claim tells a member longer than its entry says.
        const qint64 n = m_file.read(to, std::min(max, m_left + 1));
        if (n > m_left || n < 0 || (n == 0 && !finish())) return damaged();
        m_left -= n;
        return n;
    }

private:
    bool finish()
    {
        m_done = true;
        m_file.close();
        return m_left == 0 && m_file.getZipError() == UNZ_OK;
    }
    qint64 damaged()
    {
        m_fault.message = QStringLiteral("damaged in the archive (error %1)").arg(m_file.getZipError());
        return -1;
    }

    QuaZipFile m_file;
    qint64 m_left;
    bool m_done = false;
};

} // namespace

ZipFeed::ZipFeed(const QString& path) : m_zip(std::make_unique<QuaZip>(path))
{
    if (!m_zip->open(QuaZip::mdUnzip)) {
        m_openError = FeedError{
            QString(), 0, 0, QString(),
            QStringLiteral("not a zip archive that can be read (error %1)").arg(m_zip->getZipError())};
        return;
    }
    m_members = m_zip->getFileNameList();
    if (m_zip->getZipError() != UNZ_OK)
        m_openError = FeedError{QString(), 0, 0, QString(),
                                QStringLiteral("the zip archive's list of files is damaged (error %1)")
                                    .arg(m_zip->getZipError())};
}

ZipFeed::~ZipFeed() = default;

FeedError ZipFeed::fault(const QString& member, const QString& message) const
{
    return FeedError{member, 0, 0, QString(), message};
}

QString ZipFeed::memberName(const QString& name) const
{
    if (m_members.contains(name)) return name;
    // Some feeds are zipped with their folder: take the file from the one
    // folder that has it.
    QString found;
    for (const QString& m : m_members) {
        if (!m.endsWith(QLatin1Char('/') + name)) continue;
        if (!found.isEmpty()) return QString();
        found = m;
    }
    return found;
}

std::variant<bool, FeedError> ZipFeed::has(const QString& name)
{
    if (m_openError) return *m_openError;
    return !memberName(name).isEmpty();
}

std::variant<std::unique_ptr<ByteStream>, FeedError> ZipFeed::open(const QString& name)
{
    if (m_openError) return *m_openError;
    const QString member = memberName(name);
    if (member.isEmpty()) return std::unique_ptr<ByteStream>();
    if (!m_zip->setCurrentFile(member, QuaZip::csSensitive))
        return fault(member, QStringLiteral("cannot be found"));
    QuaZipFileInfo64 info;
    if (!m_zip->getCurrentFileInfo(&info)) return fault(member, QStringLiteral("its entry is damaged"));
    if (qint64(info.uncompressedSize) > kLargestMember)
        return fault(member, QStringLiteral("larger than %1 bytes").arg(kLargestMember));
    auto stream = std::make_unique<MemberStream>(m_zip.get(), member, qint64(info.uncompressedSize));
    if (!stream->open()) return stream->fault();
    return std::unique_ptr<ByteStream>(std::move(stream));
}

std::unique_ptr<FeedSource> openFeed(const QString& path, QString& error)
{
    const QFileInfo info(path);
    if (info.isDir()) return std::make_unique<FolderFeed>(path);
    if (!info.exists()) {
        error = QStringLiteral("no such file or folder");
        return nullptr;
    }
    auto zip = std::make_unique<ZipFeed>(path);
    if (zip->openError()) {
        error = zip->openError()->text();
        return nullptr;
    }
    return zip;
}

} // namespace q58::gtfs
