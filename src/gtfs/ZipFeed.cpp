#include "gtfs/ZipFeed.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

#include "platform/core/RegularFile.h"

#include <QFileInfo>
#include <algorithm>

namespace q58::gtfs {
namespace {

// No feed file comes near this; an archive member claiming more is refused
// rather than unpacked into memory.
constexpr qint64 kLargestMember = qint64(1) << 30;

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

std::variant<FeedMember, FeedError> ZipFeed::read(const QString& name)
{
    if (m_openError) return *m_openError;
    const QString member = memberName(name);
    if (member.isEmpty()) return FeedMember{};
    if (!m_zip->setCurrentFile(member, QuaZip::csSensitive))
        return fault(member, QStringLiteral("cannot be found"));
    QuaZipFileInfo64 info;
    if (!m_zip->getCurrentFileInfo(&info)) return fault(member, QStringLiteral("its entry is damaged"));
    if (qint64(info.uncompressedSize) > kLargestMember)
        return fault(member, QStringLiteral("larger than %1 bytes").arg(kLargestMember));
    QuaZipFile file(m_zip.get());
    if (!file.open(QIODevice::ReadOnly))
        return fault(member, QStringLiteral("cannot be unpacked (error %1)").arg(file.getZipError()));
    // The claim is only reserved: memory is taken as the bytes arrive, so a
    // member that claims much and holds little costs little.
    const qsizetype claim = qsizetype(info.uncompressedSize);
    constexpr qsizetype kStep = qsizetype(4) << 20;
    FeedMember out{true, QByteArray()};
    out.bytes.reserve(claim);
    qsizetype got = 0;
    for (;;) {
        if (got == out.bytes.size()) {
            if (got == claim) break;
            out.bytes.resize(std::min(claim, got + kStep));
        }
        const qint64 n = file.read(out.bytes.data() + got, out.bytes.size() - got);
        if (n <= 0) break;
        got += qsizetype(n);
    }
    // Whatever the entry claims, a longer member is not read past the claim.
    char extra = 0;
    const bool longer = got == claim && file.read(&extra, 1) > 0;
    file.close();
    if (got != claim || longer || file.getZipError() != UNZ_OK)
        return fault(member, QStringLiteral("damaged in the archive (error %1)").arg(file.getZipError()));
    return out;
}

std::unique_ptr<FeedSource> openFeed(const QString& path, QString& error)
{
    const QFileInfo info(path);
    if (info.isDir()) return std::make_unique<FolderFeed>(path);
    if (!info.exists()) {
        error = QStringLiteral("no such file or folder");
        return nullptr;
    }
    // A FIFO or a device would hold the archive reader's open for ever.
    if (isNonRegularFile(path)) {
        error = QStringLiteral("not a regular file");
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
