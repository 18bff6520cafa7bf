// Timetable feeds from outside: the input is a feed's files one after the
// other, split at NUL bytes (routes, trips, stop_times, stops,
// fare_attributes, fare_rules, translations), each read a few bytes at a
// time. Any bytes must be refused or
// accepted without a fault, and a route made from what is accepted must
// write and read back the same.
#include "gtfs/core/GtfsCsv.h"
#include "gtfs/core/GtfsPatterns.h"
#include "gtfs/core/GtfsRoute.h"

#include <QHash>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Bytes handed out a few at a time, so records, quotes and line ends fall
// across the reader's refills.
class Pieces : public q58::gtfs::ByteStream
{
public:
    Pieces(QByteArray bytes, int piece) : m_bytes(std::move(bytes)), m_piece(piece) {}
    qint64 read(char* to, qint64 max) override
    {
        const qint64 n = std::min<qint64>({max, m_piece, m_bytes.size() - m_pos});
        std::memcpy(to, m_bytes.constData() + m_pos, size_t(n));
        m_pos += qsizetype(n);
        return n;
    }

private:
    QByteArray m_bytes;
    qint64 m_piece;
    qsizetype m_pos = 0;
};

class MemoryFeed : public q58::gtfs::FeedSource
{
public:
    QHash<QString, QByteArray> files;
    int piece = 1;
    std::variant<std::unique_ptr<q58::gtfs::ByteStream>, q58::gtfs::FeedError>
    open(const QString& name) override
    {
        if (!files.contains(name)) return std::unique_ptr<q58::gtfs::ByteStream>();
        return std::make_unique<Pieces>(files.value(name), piece);
    }
};

void readEveryField(const QByteArray& bytes, int piece)
{
    q58::gtfs::CsvTable table(QStringLiteral("any.txt"), std::make_unique<Pieces>(bytes, piece));
    if (table.readHeader()) return;
    while (table.next()) {
        q58::gtfs::FeedError error;
        for (int c = -1; c < 4; ++c)
            (void)table.text(c, error);
        (void)q58::gtfs::wholeNumber(table.field(0));
    }
}

void checkRoute(MemoryFeed& feed, const QByteArray& tripId, bool group)
{
    const auto trip = q58::gtfs::loadTrip(feed, tripId);
    const auto* t = std::get_if<q58::gtfs::Trip>(&trip);
    if (!t) return;
    const auto fares = q58::gtfs::loadFares(feed, *t);
    const auto* f = std::get_if<q58::gtfs::ZoneFares>(&fares);
    if (!f) return;
    const auto route = q58::gtfs::buildRoute(*t, *f, group);
    const auto* r = std::get_if<q58::gtfs::RouteFiles>(&route);
    if (!r) return;
    if (r->records.size() != t->stops.size() || size_t(r->announcements.size()) != t->stops.size())
        std::abort();
    const auto hy3 = q58::writeFareFile(r->records);
    const auto* bytes = std::get_if<QByteArray>(&hy3);
    if (!bytes) std::abort();
    const auto back = q58::parseFareFile(*bytes);
    const auto* contents = std::get_if<q58::FareFileContents>(&back);
    if (!contents || contents->records != r->records) std::abort();
    const auto tape = q58::writeAnnouncementFile(r->announcements);
    if (!tape || q58::parseAnnouncementFile(*tape).entries != r->announcements) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    // The first byte sets how many bytes each read of a table hands out.
    const int piece = size > 0 ? 1 + data[0] % 8 : 1;
    readEveryField(input, piece);
    static const char* const names[] = {"routes.txt",      "trips.txt",           "stop_times.txt",
                                        "stops.txt",       "fare_attributes.txt", "fare_rules.txt",
                                        "translations.txt"};
    const QList<QByteArray> parts = input.split('\0');
    MemoryFeed feed;
    feed.piece = piece;
    for (qsizetype i = 0; i < parts.size() && i < qsizetype(std::size(names)); ++i)
        feed.files.insert(QString::fromLatin1(names[i]), parts[i]);
    const auto patterns = q58::gtfs::listStopPatterns(feed);
    QByteArray tripId = "T1";
    if (const auto* list = std::get_if<std::vector<q58::gtfs::StopPattern>>(&patterns);
        list && !list->empty())
        tripId = list->front().tripId.toUtf8();
    checkRoute(feed, tripId, false);
    checkRoute(feed, tripId, true);
    return 0;
}
