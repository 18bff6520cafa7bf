/*
 * Reads feed tables straight out of a zip archive. The ZipFeed constructor opens the archive,
 * lists its members and settles on the one folder that holds the tables; a failure there is kept
 * in m_openError, which has() and open() return before they touch the archive. open() then makes
 * the wanted member the archive's current file and hands back a stream that unpacks as it is read.
 * That stream works through the shared QuaZip, so it must not outlive the ZipFeed. openFeed
 * chooses between this and a plain folder.
 */
#include "gtfs/ZipFeed.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

#include "platform/core/RegularFile.h"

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
    // Opens whichever member is the archive's current file, so setCurrentFile has to come first.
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
        // With 10 bytes left, up to 11 are asked for, and an eleventh arriving makes n larger than
        // m_left. An end of data counts as clean only when finish() agrees.
        if (n > m_left || n < 0 || (n == 0 && !finish())) return damaged();
        m_left -= n;
        return n;
    }

private:
    bool finish()
    {
        m_done = true;
        // The checksum of a fully read member is compared when it is closed, so the error code
        // below means something only after this call.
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

// An exact, case-sensitive match. It serves only to find the feed's folder; a file not listed here
// can still be opened by name.
bool isFeedTable(const QString& fileName)
{
    static const QStringList tables{
        QStringLiteral("agency.txt"),          QStringLiteral("agency_jp.txt"),
        QStringLiteral("stops.txt"),           QStringLiteral("routes.txt"),
        QStringLiteral("routes_jp.txt"),       QStringLiteral("trips.txt"),
        QStringLiteral("office_jp.txt"),       QStringLiteral("stop_times.txt"),
        QStringLiteral("calendar.txt"),        QStringLiteral("calendar_dates.txt"),
        QStringLiteral("fare_attributes.txt"), QStringLiteral("fare_rules.txt"),
        QStringLiteral("fare_products.txt"),   QStringLiteral("fare_leg_rules.txt"),
        QStringLiteral("shapes.txt"),          QStringLiteral("frequencies.txt"),
        QStringLiteral("transfers.txt"),       QStringLiteral("feed_info.txt"),
        QStringLiteral("translations.txt")};
    return tables.contains(fileName);
}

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
    // An empty list could also come from an archive without members, so the error code decides.
    if (m_zip->getZipError() != UNZ_OK) {
        m_openError = FeedError{QString(), 0, 0, QString(),
                                QStringLiteral("the zip archive's list of files is damaged (error %1)")
                                    .arg(m_zip->getZipError())};
        return;
    }
    m_openError = findFolder();
}

// The one folder of the archive (the top, or a folder the feed was zipped
// with) that holds the feed's tables. Tables in two places would mix two
// feeds, or a stray file with a feed: refused, naming both.
std::optional<FeedError> ZipFeed::findFolder()
{
    QString firstPlace;
    for (const QString& m : std::as_const(m_members)) {
        // For "feed/stops.txt" the folder is "feed/" and the name "stops.txt". Without a slash the
        // index is -1, so the folder is empty and the whole string is the name.
        const qsizetype slash = m.lastIndexOf(QLatin1Char('/'));
        if (!isFeedTable(m.mid(slash + 1))) continue;
        const QString folder = m.left(slash + 1);
        if (firstPlace.isEmpty()) {
            firstPlace = m;
            m_folder = folder;
        } else if (folder != m_folder) {
            // Name the same table in both places when there is one.
            const QString same = m_folder + m.mid(slash + 1);
            // With a/stops.txt and a/trips.txt listed before b/trips.txt, the message names the
            // two trips.txt; if a/trips.txt were absent it would name a/stops.txt instead.
            const QString other = m_members.contains(same) ? same : firstPlace;
            return FeedError{QString(), 0, 0, QString(),
                             QStringLiteral("the archive holds feed tables in two places, \"%1\" and \"%2\": "
                                            "which is the feed cannot be told")
                                 .arg(other, m)};
        }
    }
    // Finding no table at all is not a fault here: m_folder stays empty and names are looked up at
    // the top of the archive.
    return std::nullopt;
}

// Defined here, where QuaZip is a complete type, because the header only declares it and
// unique_ptr needs the full type to delete it.
ZipFeed::~ZipFeed() = default;

FeedError ZipFeed::fault(const QString& member, const QString& message) const
{
    return FeedError{member, 0, 0, QString(), message};
}

QString ZipFeed::memberName(const QString& name) const
{
    const QString member = m_folder + name;
    return m_members.contains(member) ? member : QString();
}

std::variant<bool, FeedError> ZipFeed::has(const QString& name)
{
    if (m_openError) return *m_openError;
    // Answered from the list of names, so asking does not move the archive's current file as
    // opening would.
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
    // A FIFO or a device would hold the archive reader's open for ever.
    if (isNonRegularFile(path)) {
        error = QStringLiteral("not a regular file");
        return nullptr;
    }
    auto zip = std::make_unique<ZipFeed>(path);
    if (zip->openError()) {
        // Only the text outlives the failed feed, which is destroyed on return.
        error = zip->openError()->text();
        return nullptr;
    }
    return zip;
}

} // namespace q58::gtfs
