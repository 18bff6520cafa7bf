// Routes from timetable feeds: the feed's CSV, the fare rule, fare stages,
// long trips, English names and kana readings in both translation layouts, each refusal of a
// bad feed, and writing the two files all or none.
#include "gtfs/core/GtfsCsv.h"
#include "gtfs/core/GtfsPatterns.h"
#include "gtfs/core/GtfsRoute.h"
#include "gtfs/core/OutputFiles.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <functional>

using namespace q58;
using namespace q58::gtfs;

namespace {

// A feed held in memory, whose tables a test can swap between two imports. Each open() makes a
// fresh stream, so one feed can be imported more than once, as fareStages() does with and without
// grouping.
class MemoryFeed : public FeedSource
{
public:
    // Keyed by file name, such as "stops.txt". A name that is not in here counts as a file the
    // feed lacks.
    QHash<QString, QByteArray> files;
    // Holds functions that make a stream, not streams, since a stream is used up by reading and
    // the same file may be opened again.
    QHash<QString, std::function<std::unique_ptr<ByteStream>()>> streams; // before files
    std::variant<std::unique_ptr<ByteStream>, FeedError> open(const QString& name) override
    {
        // Looked up first, so a test can lay a made-up table over one that tripFeed() has already
        // filled in, without removing that one.
        if (streams.contains(name)) return streams.value(name)();
        // A null stream, not a FeedError, says that the file is absent. The loaders decide what
        // that means: stop_times.txt is then refused as missing, while a feed without
        // translations.txt still imports.
        if (!files.contains(name)) return std::unique_ptr<ByteStream>();
        return std::make_unique<BytesStream>(files.value(name));
    }
};

// A table of `lines` records made as it is read ("NAME,1\n", "NAME,2\n", ...
// after the header), counting what was read of it.
class Endless : public ByteStream
{
public:
    // The counter belongs to the caller and must outlive the stream. It is added to, never reset,
    // so the caller sets it to 0 first.
    Endless(QByteArray header, QByteArray prefix, qint64 lines, qint64* taken)
        : m_pending(std::move(header)), m_prefix(std::move(prefix)), m_lines(lines), m_taken(taken)
    {
    }
    qint64 read(char* to, qint64 max) override
    {
        // Makes just enough whole lines to fill this read. The last one may run past max; its tail
        // stays in m_pending for the next call. Memory thus stays near the size of one read,
        // however many lines the table has.
        while (m_pending.size() < max && m_line < m_lines)
            m_pending += m_prefix + QByteArray::number(++m_line) + '\n';
        // Shorter than max only when the lines have run out. Once m_pending is empty too this
        // gives 0, the end of the stream.
        const qint64 n = std::min<qint64>(max, m_pending.size());
        std::memcpy(to, m_pending.constData(), size_t(n));
        m_pending.remove(0, qsizetype(n));
        *m_taken += n;
        return n;
    }

private:
    QByteArray m_pending;
    QByteArray m_prefix;
    qint64 m_lines;
    // Lines made so far. It is raised before it is written out, so the first record ends in 1.
    qint64 m_line = 0;
    qint64* m_taken;
};

// Bytes handed out one at a time.
class Trickle : public ByteStream
{
public:
    // Splits the input at every possible place, which forces a reader to carry its state (open
    // quote, CR seen, half a field) from one read to the next.
    explicit Trickle(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    qint64 read(char* to, qint64 max) override
    {
        // 0 means the end of the bytes. The check on max keeps the line below from writing into a
        // buffer with no room.
        if (m_pos == m_bytes.size() || max == 0) return 0;
        *to = m_bytes[m_pos++];
        // A read shorter than asked for is not the end; a reader that took it for one would stop
        // after the first byte.
        return 1;
    }

private:
    QByteArray m_bytes;
    qsizetype m_pos = 0;
};

// A trip T1 on route R1 through stops S1..Sn in zones given per stop.
MemoryFeed tripFeed(const QList<QByteArray>& zones)
{
    // Stop n gets the id "Sn", the name "Stop n" and the sequence number 10n. The fare tables hold
    // only their headers, so a test that sets no fares still imports, with every pair missing. Two
    // stops may share a zone, as in {"A", "A", "B"}.
    MemoryFeed f;
    QByteArray stops = "stop_id,stop_name,zone_id\n";
    QList<QByteArray> times;
    // For two stops stop_times.txt reads "T1,S2,20" and then "T1,S1,10", so the route comes out
    // right only if the stops are ordered by stop_sequence and not by line.
    for (qsizetype i = 0; i < zones.size(); ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        stops += "S" + n + ",Stop " + n + "," + zones[i] + "\n";
        // Sequence numbers with gaps, lines in reverse order.
        times.prepend("T1,S" + n + "," + QByteArray::number((i + 1) * 10) + "\n");
    }
    f.files[QStringLiteral("stops.txt")] = stops;
    f.files[QStringLiteral("stop_times.txt")] = "trip_id,stop_id,stop_sequence\n" + times.join();
    // The headsign of T1 is left empty, so announcements name the last stop instead. T2 is on
    // another route and has no stop times; it must not disturb T1.
    f.files[QStringLiteral("trips.txt")] = "route_id,trip_id,trip_headsign\nR1,T1,\nR2,T2,\n";
    f.files[QStringLiteral("fare_attributes.txt")] = "fare_id,price\n";
    f.files[QStringLiteral("fare_rules.txt")] = "fare_id,route_id,origin_id,destination_id\n";
    return f;
}

// What importTrip() gives back: the files when error is empty, otherwise the error's text beside
// empty files.
struct Built
{
    RouteFiles files;
    QString error;
};

// Runs the three steps of an import in the order they depend on each other: the trip first, then
// the fares, which are kept only for that trip's zones, then the route made from both. The first
// step to fail ends it, and its text is what the tests compare.
Built importTrip(MemoryFeed& feed, bool group = false)
{
    const auto trip = loadTrip(feed, "T1");
    if (const auto* e = std::get_if<FeedError>(&trip)) return {{}, e->text()};
    const auto fares = loadFares(feed, std::get<Trip>(trip));
    if (const auto* e = std::get_if<FeedError>(&fares)) return {{}, e->text()};
    // Both std::get calls rely on the checks above: with a FeedError still inside the variant they
    // would throw.
    const auto route = buildRoute(std::get<Trip>(trip), std::get<ZoneFares>(fares), group);
    if (const auto* e = std::get_if<FeedError>(&route)) return {{}, e->text()};
    return {std::get<RouteFiles>(route), QString()};
}

// The first count cells of a row as plain ints, so a failed QCOMPARE prints a readable list. Cell
// k holds the fare from the stop with ticket k + 1. count is not checked against the number of
// cells.
QList<int> cellsOf(const FareRecord& r, int count)
{
    QList<int> out;
    for (int k = 0; k < count; ++k)
        out.append(r.cells[size_t(k)]);
    return out;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // An unopened file gives a text no test writes, so that a missing file and an empty one do not
    // compare alike.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

} // namespace

// Qt Test runs each private slot as a test. A slot named like another with "_data" added fills the
// table for it, and the test then runs once for each row, with QFETCH reading the columns by name.
class TestGtfs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void csv_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("records"); // per record, fields a and c joined by |

        QTest::newRow("plain LF") << QByteArray("a,b,c\n1,2,3\n4,5,6\n") << QStringList{"1|3", "4|6"};
        // The literal is split after the BOM because a hex escape takes in every hex digit that
        // follows: written in one piece, the "a" of the header would become part of \xBF.
        QTest::newRow("BOM, CR LF, no last line end") << QByteArray("\xEF\xBB\xBF"
                                                                    "a,b,c\r\n1,2,3\r\n4,5,6")
                                                      << QStringList{"1|3", "4|6"};
        // After "1,2,3" come a lone CR, a CR LF and a LF: the first ends the record, the others
        // are blank lines and must not come out as records with empty fields.
        QTest::newRow("lone CR line ends, blank lines skipped")
            << QByteArray("a,b,c\r1,2,3\r\r\n\n4,5,6\r") << QStringList{"1|3", "4|6"};
        // The header has " c " with spaces around it and is still found as "c". Columns go by
        // name: c is the second field and a the fourth, so "0,3,0,1" gives "1|3".
        QTest::newRow("columns in another order, unknown ones ignored")
            << QByteArray("x, c ,y,a\n0,3,0,1\n") << QStringList{"1|3"};
        // Inside quotes a comma and a CR LF are part of the text and two quotes stand for one. The
        // last field, four quotes in a row, is therefore a single quote mark.
        QTest::newRow("quoted comma, doubled quote, line break")
            << QByteArray("a,b,c\n\"x,y\",\"\",\"say \"\"hi\"\"\"\n\"two\r\nlines\",,\"\"\"\"\n")
            << QStringList{"x,y|say \"hi\"", "two\r\nlines|\""};
        QTest::newRow("short record: missing fields are empty")
            << QByteArray("a,b,c\n1\n") << QStringList{"1|"};
    }
    // Each table is read whole and a byte at a time: a record, a quote or a
    // CR LF split between two reads reads the same.
    void csv()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, records);
        for (const bool trickle : {false, true}) {
            std::unique_ptr<ByteStream> stream;
            if (trickle)
                stream = std::make_unique<Trickle>(bytes);
            else
                stream = std::make_unique<BytesStream>(bytes);
            CsvTable t(QStringLiteral("x.txt"), std::move(stream));
            // readHeader() gives an error or nothing, so "not" means success. It comes before
            // column(), which looks names up in the header it read.
            QVERIFY(!t.readHeader());
            QStringList got;
            while (t.next()) {
                const auto a = t.field(t.column("a"));
                const auto c = t.field(t.column("c"));
                got.append(QString::fromUtf8(a.data(), qsizetype(a.size())) + QLatin1Char('|') +
                           QString::fromUtf8(c.data(), qsizetype(c.size())));
            }
            // next() returns false both at the end and on an error; only error() tells which it
            // was.
            QVERIFY(!t.error());
            QCOMPARE(got, records);
        }
    }

    // The buffer grows for a long record, up to a bound.
    void csvLongRecords()
    {
        // 3 MiB in one field, once bare and once in quotes, so that both ways of scanning a field
        // must cope with a record spread over many reads.
        const QByteArray field(3 << 20, 'x');
        CsvTable t(QStringLiteral("x.txt"), "a,c\n1," + field + "\n2,\"" + field + "\"\n");
        QVERIFY(!t.readHeader());
        for (int k = 0; k < 2; ++k) {
            QVERIFY(t.next());
            QCOMPARE(t.field(1).size(), size_t(field.size()));
        }
        CsvTable tooLong(QStringLiteral("x.txt"), "a\nb\n" + QByteArray(CsvTable::kLongestRecord, 'y'));
        QVERIFY(!tooLong.readHeader());
        QVERIFY(tooLong.next());
        QVERIFY(!tooLong.next());
        QCOMPARE(tooLong.error()->text(),
                 QStringLiteral("x.txt: line 3: a record longer than 16777216 bytes"));
    }

    void csvLineNumbersCountQuotedLineBreaks()
    {
        const QByteArray bytes = "a,b\n\"1\n2\",x\n3,\"y\n";
        CsvTable t(QStringLiteral("x.txt"), bytes);
        QVERIFY(!t.readHeader());
        QVERIFY(t.next());
        // A record's line is the one it starts on, not the one it ends on.
        QCOMPARE(t.line(), 2);
        QVERIFY(!t.next());
        // An unclosed quote is only noticed at the end of the file, yet the message names the line
        // and column where the field began, which is where a user has to look.
        QCOMPARE(t.error()->text(),
                 QStringLiteral("x.txt: line 4, column 2 (b): a quoted field that never ends"));
    }

    void wholeNumbers_data()
    {
        QTest::addColumn<QByteArray>("field");
        // -1 can stand for "no number" because no row here expects a negative value.
        QTest::addColumn<qlonglong>("value"); // -1 for none
        QTest::newRow("digits") << QByteArray("180") << 180LL;
        QTest::newRow("spaces, sign") << QByteArray(" +210 ") << 210LL;
        // A fraction of zeros only is accepted, as feeds often write a whole price with decimals.
        // Any other fraction is refused, not rounded.
        QTest::newRow("zero fraction") << QByteArray("180.00") << 180LL;
        QTest::newRow("fraction") << QByteArray("180.5") << -1LL;
        QTest::newRow("empty") << QByteArray("") << -1LL;
        QTest::newRow("letters") << QByteArray("12a") << -1LL;
        QTest::newRow("dot only") << QByteArray(".") << -1LL;
    }
    void wholeNumbers()
    {
        QFETCH(QByteArray, field);
        QFETCH(qlonglong, value);
        const auto n = wholeNumber(std::string_view(field.constData(), size_t(field.size())));
        QCOMPARE(n.value_or(-1), value);
    }

    // Route rules beat nothing: every rule that fits counts, and of their
    // prices the lowest not below the fare at the stop before wins; a rule
    // of another route never counts.
    void fareRule()
    {
        MemoryFeed f = tripFeed({"A", "B", "C", "D"});
        // The price column comes before fare_id here, and the columns of fare_rules.txt are moved
        // too, so this test also covers finding columns by name.
        f.files[QStringLiteral("fare_attributes.txt")] = "price,fare_id,currency_type\n"
                                                         "300,P300,JPY\n250,P250,JPY\n200,P200,JPY\n"
                                                         "150,P150,JPY\n999,P999,JPY\n100,P100,JPY\n";
        f.files[QStringLiteral("fare_rules.txt")] = "origin_id,destination_id,fare_id,route_id\n"
                                                    "A,B,P300,R1\n"
                                                    "A,B,P250,\n"   // any route, cheaper: wins
                                                    "A,C,P200,R1\n" // route-specific only
                                                    "B,C,P999,R1\n"
                                                    ",C,P300,\n"    // any origin to C
                                                    "A,D,P100,R2\n" // another route: A-D has none
                                                    "C,D,P150,R1\n"
                                                    "B,,P250,R1\n"; // B to anywhere
        // An empty origin, destination or route in a rule fits any. For B to C three rules fit,
        // with 999, 300 and 250. No fare from B comes before that stop, so the lowest, 250, is
        // taken.
        const Built b = importTrip(f);
        QCOMPARE(b.error, QString());
        const auto& r = b.files.records;
        QCOMPARE(int(r.size()), 4);
        // Row i holds the fares for getting off at stop i + 1, one cell for each stop boarded
        // earlier. At the first stop nobody has ridden yet, so all cells are 0.
        QCOMPARE(cellsOf(r[0], 4), (QList<int>{0, 0, 0, 0}));
        QCOMPARE(cellsOf(r[1], 4), (QList<int>{250, 0, 0, 0}));
        // A-C: 200 (A,C) and 300 (any origin to C); 200 would fall below A-B's 250.
        QCOMPARE(cellsOf(r[2], 4), (QList<int>{300, 250, 0, 0}));
        // 0 from A, as the only rule for A to D belongs to route R2. 250 from B comes from the
        // rule to anywhere, and 150 from C from its own rule.
        QCOMPARE(cellsOf(r[3], 4), (QList<int>{0, 250, 150, 0}));
        QCOMPARE(b.files.missingPairs, 1);
        // Pairs that more than one price fits, whether or not the choice was hard: A-B has 300 and
        // 250, A-C 200 and 300, B-C 999, 300 and 250.
        QCOMPARE(b.files.multiPricePairs, 3); // A-B, A-C, B-C
        QVERIFY(b.files.falls.empty());
        // Without grouping each stop is its own stage, so the ticket numbers simply run 1 to 4.
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(r[size_t(i)].ticketNumber, i + 1);
            QCOMPARE(r[size_t(i)].stopName, QStringLiteral("Stop %1").arg(i + 1));
        }
    }

    // Stops 1-2 and 4-5 charge the same to every later stop; the last stop,
    // with no later stop, always joins the one before it.
    void fareStages()
    {
        // Both stops in zone A pay 200 to B and 300 to C and D, so they can share a ticket. Zone B
        // pays 100 to C and 200 to D and stays alone.
        MemoryFeed f = tripFeed({"A", "A", "B", "C", "C", "D"});
        f.files[QStringLiteral("fare_attributes.txt")] = "fare_id,price\nF1,100\nF2,200\nF3,300\n";
        f.files[QStringLiteral("fare_rules.txt")] = "fare_id,origin_id,destination_id\n"
                                                    "F1,A,A\nF1,C,C\nF2,A,B\nF3,A,C\nF3,A,D\n"
                                                    "F1,B,C\nF2,B,D\nF1,C,D\n";
        const Built plain = importTrip(f, false);
        QCOMPARE(plain.files.ticketCount, 6);
        const Built grouped = importTrip(f, true);
        QCOMPARE(grouped.error, QString());
        QCOMPARE(grouped.files.ticketCount, 3);
        const auto& r = grouped.files.records;
        QList<int> numbers;
        for (const FareRecord& rec : r)
            numbers.append(rec.ticketNumber);
        // Stop 6 gets ticket 3 only because it is last. Having no later stop, it has no fares that
        // could set it apart from stop 5.
        QCOMPARE(numbers, (QList<int>{1, 1, 2, 3, 3, 3}));
        // A stage's column holds the fares from its first stop.
        QCOMPARE(cellsOf(r[1], 3), (QList<int>{100, 0, 0}));
        QCOMPARE(cellsOf(r[2], 3), (QList<int>{200, 0, 0}));
        QCOMPARE(cellsOf(r[3], 3), (QList<int>{300, 100, 0}));
        // Stop 5 shares ticket 3 with stop 4 but is reached from it, so its third cell holds the
        // 100 from stop 4. In the row above, for stop 4 itself, that cell is 0.
        QCOMPARE(cellsOf(r[4], 3), (QList<int>{300, 100, 100}));
        // Five cells are read though there are three tickets, to show that the cells past the last
        // ticket stay 0.
        QCOMPARE(cellsOf(r[5], 5), (QList<int>{300, 200, 100, 0, 0}));
        // Missing pairs are counted between stops, not between tickets, so grouping must not
        // change the number.
        QCOMPARE(grouped.files.missingPairs, plain.files.missingPairs);
    }

    void fareStagesKeepDifferentFares()
    {
        // Row m[i] lists the fares to stop i + 1 from each stop before it. Stops 1 and 2 both
        // charge 200 to stop 3, but to stop 4 one charges 300 and the other has no fare. A missing
        // fare differs from any price, so they stay apart.
        FareMatrix m(4);
        m[1] = {100};
        m[2] = {200, 200};
        m[3] = {300, std::nullopt, 100};
        QCOMPARE(ticketNumbers(m, true), (std::vector<int>{1, 2, 3, 3}));
        QCOMPARE(ticketNumbers(m, false), (std::vector<int>{1, 2, 3, 4}));
    }

    // A loop as a real operator's feed has it: 34 stops, every stop its own
    // zone, the 2nd stop called at again as the 31st. The feed lists its
    // zone pair from the first stop twice: 210 for the hop, 320 the way round.
    void loopTakesTheFareThatDoesNotFall()
    {
        QList<QByteArray> zones;
        for (int k = 1; k <= 34; ++k)
            zones.append(QByteArray::number(210 + k).rightJustified(4, '0') + "_C");
        // Must come before the feed and the rules are made, as both read the zones. Only the zone
        // is shared: the 31st stop keeps its own id, S31.
        zones[30] = zones[1];
        MemoryFeed f = tripFeed(zones);
        QByteArray attributes = "fare_id,price\n";
        for (int p = 200; p <= 320; p += 10)
            attributes += "F" + QByteArray::number(p) + "," + QByteArray::number(p) + "\n";
        QByteArray rules = "fare_id,route_id,origin_id,destination_id\n";
        // One rule for each pair of stops, 10 more for each hop and at most 320, reached at 12
        // hops. Since zones[1] and zones[30] are equal, the pair from the first stop is written
        // once as 200 + 10 for the hop and once as 320 for 30 hops.
        for (int j = 0; j < 34; ++j) {
            for (int k = j + 1; k < 34; ++k)
                rules += "F" + QByteArray::number(std::min(320, 200 + 10 * (k - j))) + ",R1," + zones[j] +
                         "," + zones[k] + "\n";
        }
        f.files[QStringLiteral("fare_attributes.txt")] = attributes;
        f.files[QStringLiteral("fare_rules.txt")] = rules;
        // Grouping must change nothing in these cells: no two neighbours before the last stop
        // charge alike, so every column keeps its number.
        for (const bool group : {false, true}) {
            const Built b = importTrip(f, group);
            QCOMPARE(b.error, QString());
            const auto& r = b.files.records;
            QCOMPARE(int(r[1].cells[0]), 210);  // the short hop keeps its fare
            // The fare at the 30th stop is already 320, so the 210 that also fits would be a fall
            // and the higher price is taken. At the 2nd stop no fare came before, so there the
            // lowest wins.
            QCOMPARE(int(r[30].cells[0]), 320); // the way round is not cheaper
            QCOMPARE(int(r[29].cells[0]), 320);
            QCOMPARE(int(r[31].cells[0]), 320);
            // From the 1st stop to the 2nd and 31st; from the 2nd and the 31st to
            // the three after the 31st.
            QCOMPARE(b.files.multiPricePairs, 8);
            // To the 34th stop the shared zone has both 320, from the 2nd stop, and 230, from the
            // 31st. Each column follows its own fares so far: from the 2nd stop 320 has been
            // reached, from the 31st only 220, so the same pair gives two different fares.
            QCOMPARE(int(r[33].cells[1]), 320);
            QCOMPARE(int(r[33].cells[30]), 230);
            QCOMPARE(b.files.missingPairs, 0);
            QVERIFY(b.files.falls.empty());
        }
    }

    // Where every price of a pair is below the fare at the stop before, the
    // highest is taken and the fall is told, naming row and ticket.
    void fallsThatCannotBeHelpedAreTold_data()
    {
        QTest::addColumn<QByteArray>("rules");
        QTest::addColumn<QList<int>>("lastRow");
        QTest::addColumn<QList<int>>("falls"); // row, ticket, before, after

        // The rider from A pays 360 to B but 290 to C. No price of 360 or more exists for A to C,
        // so 290 is written and the fall reported as row 2, counted from 0, and ticket 1, counted
        // from 1.
        QTest::newRow("one price below") << QByteArray("P360,A,B\nP290,A,C\nP200,B,C\n")
                                         << QList<int>{290, 200, 0} << QList<int>{2, 1, 360, 290};
        QTest::newRow("two prices below: the higher")
            << QByteArray("P360,A,B\nP290,A,C\nP250,A,C\nP200,B,C\n") << QList<int>{290, 200, 0}
            << QList<int>{2, 1, 360, 290};
        // The cell is 0 because no rule fits A to C. Taken as a price it would be a fall from 360,
        // so a missing fare has to be told apart from a fare of 0.
        QTest::newRow("a missing fare is no fall")
            << QByteArray("P360,A,B\nP200,B,C\n") << QList<int>{0, 200, 0} << QList<int>{};
    }
    void fallsThatCannotBeHelpedAreTold()
    {
        QFETCH(QByteArray, rules);
        QFETCH(QList<int>, lastRow);
        QFETCH(QList<int>, falls);
        MemoryFeed f = tripFeed({"A", "B", "C"});
        f.files[QStringLiteral("fare_attributes.txt")] =
            "fare_id,price\nP360,360\nP290,290\nP250,250\nP200,200\n";
        f.files[QStringLiteral("fare_rules.txt")] = "fare_id,origin_id,destination_id\n" + rules;
        const Built b = importTrip(f);
        QCOMPARE(b.error, QString());
        QCOMPARE(cellsOf(b.files.records[2], 3), lastRow);
        QList<int> got;
        // Four numbers for each fall, put in one flat list that compares with the row's expected
        // list in a single check.
        for (const FareFall& fall : b.files.falls)
            got << fall.row << fall.ticket << fall.before << fall.after;
        QCOMPARE(got, falls);
    }

    // Rules between zones the trip never calls at are not kept; a pair with
    // more prices than a table keeps, and endless repeats, are refused.
    void onlyTheTripsZonesAreKept()
    {
        MemoryFeed f = tripFeed({"A", "B"});
        f.files[QStringLiteral("fare_attributes.txt")] = "fare_id,price\nF1,100\n";
        QByteArray rules = "fare_id,origin_id,destination_id\nF1,A,B\n";
        // These rules end in zone A, which the trip does serve, but start in zones it does not.
        // Both ends must belong to the trip, so only the pair A-B is left.
        for (int k = 0; k < 1000; ++k)
            rules += "F1,X" + QByteArray::number(k) + ",A\n";
        f.files[QStringLiteral("fare_rules.txt")] = rules;
        const auto trip = loadTrip(f, "T1");
        const auto fares = loadFares(f, std::get<Trip>(trip));
        QCOMPARE(std::get<ZoneFares>(fares).pairCount(), 1);

        QByteArray attributes = "fare_id,price\n";
        rules = "fare_id,origin_id,destination_id\n";
        for (int k = 0; k <= ZoneFares::kMostPrices; ++k) {
            attributes += "F" + QByteArray::number(k) + "," + QByteArray::number(100 + k) + "\n";
            rules += "F" + QByteArray::number(k) + ",A,B\n";
        }
        f.files[QStringLiteral("fare_attributes.txt")] = attributes;
        f.files[QStringLiteral("fare_rules.txt")] = rules;
        QCOMPARE(
            importTrip(f).error,
            QStringLiteral("fare_rules.txt: line 18, column 1 (fare_id): more than 16 fares for the ride "
                           "from zone \"A\" to zone \"B\""));

        // One rule repeated without end is refused early, not read through.
        qint64 taken = 0;
        f.files[QStringLiteral("fare_attributes.txt")] = "fare_id,price\nF1,100\n";
        // This stream hides the fare_rules.txt set above. Each line ends in a running number in a
        // fourth field that the header does not name, so the lines differ as text but all give the
        // same rule.
        f.streams[QStringLiteral("fare_rules.txt")] = [&taken] {
            return std::make_unique<Endless>("fare_id,origin_id,destination_id\n", "F1,A,B,", 50'000'000,
                                             &taken);
        };
        QCOMPARE(importTrip(f).error,
                 QStringLiteral("fare_rules.txt: line 1000003, column 1 (fare_id): more than "
                                "1000000 rules repeat others for the trip's zones"));
        // A line is at most 15 bytes up to that point, so about 15 MB are needed. The bound of 40
        // MiB leaves room for reading ahead but lies far below the whole table of 50 million
        // lines.
        QVERIFY2(taken < (qint64(40) << 20), qPrintable(QString::number(taken)));
    }

    // A trip longer than a route is refused at its first stop too many, not
    // after the whole of stop_times.txt is read.
    void longTripsAreRefusedWhileRead()
    {
        MemoryFeed f = tripFeed({"A", "B"});
        qint64 taken = 0;
        // The number that Endless adds to each line becomes the stop_sequence, so every line is a
        // proper next stop of T1 and nothing but the length can be at fault.
        f.streams[QStringLiteral("stop_times.txt")] = [&taken] {
            return std::make_unique<Endless>("trip_id,stop_id,stop_sequence\n", "T1,S1,", 36'157'793, &taken);
        };
        const auto trip = loadTrip(f, "T1");
        QCOMPARE(std::get<FeedError>(trip).text(),
                 QStringLiteral("stop_times.txt: line 303, column 1 (trip_id): trip \"T1\" has more than 301 "
                                "stops; a route holds at most 301"));
        QVERIFY2(taken < (qint64(4) << 20), qPrintable(QString::number(taken)));
    }

    // Patterns alike whatever the order of stop_times.txt (grouped by trip
    // or not), loops marked, a trip too long for a route counted whole,
    // sequences past 10^12 kept apart.
    void patterns_data()
    {
        QTest::addColumn<QByteArray>("times");     // trip_id,stop_id,stop_sequence lines
        QTest::addColumn<QStringList>("patterns"); // trip:stops:first>last, "loop" when marked

        const QByteArray grouped = "T1,A,1\nT1,B,2\nT1,C,3\nT2,A,1\nT2,B,2\nT2,C,3\nT3,C,1\nT3,B,2\nT3,A,3\n";
        // T1 and T2 call at the same stops in the same order and make one pattern, listed under
        // T1. T3 calls at the same stops the other way round, which is a pattern of its own.
        const QStringList two{"T1:3:Stop A>Stop C", "T3:3:Stop C>Stop A"};
        QTest::newRow("grouped by trip") << grouped << two;
        QTest::newRow("not grouped") << QByteArray("T3,C,1\nT1,C,3\nT2,A,1\nT1,A,1\nT3,B,2\nT2,C,3\n"
                                                   "T1,B,2\nT3,A,3\nT2,B,2\n")
                                     << two;
        // T2 and T3 are in trips.txt but have no stop times here, so they are not listed. The loop
        // mark comes from stop A being called at twice.
        QTest::newRow("a loop") << QByteArray("T1,A,1\nT1,B,2\nT1,A,3\n")
                                << QStringList{"T1:3:Stop A>Stop A loop"};
        QByteArray longTrip;
        // The lines of the two trips alternate, so both grow past the limit at the same time. T1
        // calls at A on odd and at B on even numbers: its 305th stop is A, and the B expected
        // below shows that the last stop named is not the real one.
        for (int k = 1; k <= 305; ++k)
            longTrip += "T2,C," + QByteArray::number(k) + "\nT1," + QByteArray(k % 2 ? "A" : "B") + "," +
                        QByteArray::number(k) + "\n";
        // Of a trip too long only the first stops read are kept: its first and
        // last are of those.
        QTest::newRow("a trip longer than a route")
            << longTrip << QStringList{"T1:305:Stop A>Stop B loop", "T2:305:Stop C>Stop C loop"};
        QTest::newRow("sequences past 10^12")
            << QByteArray("T1,B,1000000000002\nT1,A,1000000000001\n") << QStringList{"T1:2:Stop A>Stop B"};
    }
    void patterns()
    {
        QFETCH(QByteArray, times);
        QFETCH(QStringList, patterns);
        // Only the four files below are given: listing patterns must not ask for fares or
        // translations.
        MemoryFeed f;
        f.files[QStringLiteral("routes.txt")] = "route_id\nR1\n";
        f.files[QStringLiteral("trips.txt")] = "route_id,trip_id\nR1,T1\nR1,T2\nR1,T3\n";
        f.files[QStringLiteral("stops.txt")] = "stop_id,stop_name\nA,Stop A\nB,Stop B\nC,Stop C\n";
        f.files[QStringLiteral("stop_times.txt")] = "trip_id,stop_id,stop_sequence\n" + times;
        const auto listed = listStopPatterns(f);
        QStringList got;
        for (const StopPattern& p : std::get<std::vector<StopPattern>>(listed))
            got.append(QStringLiteral("%1:%2:%3>%4%5")
                           .arg(p.tripId, QString::number(p.stopCount), p.firstStop, p.lastStop,
                                p.loop ? QStringLiteral(" loop") : QString()));
        QCOMPARE(got, patterns);
    }

    // A feed past what a list holds is refused where it goes past.
    void listRefusesPastItsBounds()
    {
        MemoryFeed f;
        QByteArray trips = "route_id,trip_id\n";
        QByteArray times = "trip_id,stop_id,stop_sequence\n";
        for (int k = 0; k <= 20'000; ++k) {
            const QByteArray n = QByteArray::number(k);
            trips += "R1,T" + n + "\n";
            times += "T" + n + ",S" + n + ",1\n";
        }
        f.files[QStringLiteral("routes.txt")] = "route_id\nR1\n";
        f.files[QStringLiteral("trips.txt")] = trips;
        f.files[QStringLiteral("stop_times.txt")] = times;
        // No stop is listed at all, and still the expected error is the one about patterns: the
        // bound must be met before any stop is looked up.
        f.files[QStringLiteral("stops.txt")] = "stop_id,stop_name\n";
        QCOMPARE(
            std::get<FeedError>(listStopPatterns(f)).text(),
            QStringLiteral("stop_times.txt: line 20002: more than 20000 stop patterns, far more than any "
                           "network has: refused rather than held"));
    }

    // The panel shows 40 slots; the data keeps the fares past them.
    void moreThanFortyStops()
    {
        QList<QByteArray> zones;
        for (int i = 1; i <= 45; ++i)
            zones.append("Z" + QByteArray::number(i));
        MemoryFeed f = tripFeed(zones);
        QByteArray attributes = "fare_id,price\n";
        QByteArray rules = "fare_id,origin_id,destination_id\n";
        // Only rides to the last stop have a fare, 1000 + j from stop j, so the last row has a
        // different value in every cell and a shifted column would show.
        for (int j = 1; j <= 45; ++j) {
            attributes += "F" + QByteArray::number(j) + "," + QByteArray::number(1000 + j) + "\n";
            rules += "F" + QByteArray::number(j) + ",Z" + QByteArray::number(j) + ",Z45\n";
        }
        f.files[QStringLiteral("fare_attributes.txt")] = attributes;
        f.files[QStringLiteral("fare_rules.txt")] = rules;
        const Built b = importTrip(f);
        QCOMPARE(b.error, QString());
        QCOMPARE(b.files.ticketCount, 45);
        const FareRecord& last = b.files.records.back();
        QCOMPARE(last.ticketNumber, 45);
        for (int j = 1; j <= 44; ++j)
            QCOMPARE(int(last.cells[size_t(j - 1)]), 1000 + j);
        // The last stop's own column: the rule from Z45 to Z45 exists, but nobody rides from the
        // 45th stop to itself.
        QCOMPARE(int(last.cells[44]), 0);
        QCOMPARE(b.files.announcements.size(), 45);
    }

    void announcements_data()
    {
        QTest::addColumn<QByteArray>("trips");
        QTest::addColumn<QByteArray>("translations"); // empty: no file
        QTest::addColumn<QStringList>("texts");

        // The headsign has a comma inside quotes, so a reader that split on every comma would
        // announce only its first part.
        const QByteArray headsign = "route_id,trip_id,trip_headsign\nR1,T1,\"港, 北口\"\n";
        const QByteArray noHeadsign = "trip_id,route_id\nT1,R1\n";
        QTest::newRow("headsign, no translations")
            << headsign << QByteArray()
            << QStringList{"このバスは、港, 北口行きです。", "次は、Stop 2です。", "次は、Stop 3です。"};
        // S2 is translated by its record id and Stop 3 by its name in field_value; "EN" counts as
        // "en". The hiragana reading is spoken as katakana. The routes line is not about stops and
        // is passed over. The English follows only the "next stop" text, not the one that names
        // the destination.
        QTest::newRow("last stop when no headsign; current layout by record and by name")
            << noHeadsign
            << QByteArray("table_name,field_name,language,translation,record_id,record_sub_id,field_value\n"
                          "stops,stop_name,ja-Hrkt,ていりゅうじょ,S2,,\n"
                          "stops,stop_name,en,Second,S2,,\n"
                          "stops,stop_name,EN,Third,,,Stop 3\n"
                          "routes,route_long_name,en,Line,R1,,\n")
            << QStringList{"このバスは、Stop 3行きです。", "次は、テイリュウジョです。 Next, Second.",
                           "次は、Stop 3です。 Next, Third."};
        // Text marked plain "ja" is the name written in Japanese, not how it is read, so Stop 3
        // keeps its name while its English is still used.
        QTest::newRow("older layout keyed by the name; ja is not a reading")
            << noHeadsign << QByteArray("trans_id,lang,translation\nStop 3,ja,停留所3\nStop 3,en,Third\n")
            << QStringList{"このバスは、Stop 3行きです。", "次は、Stop 2です。",
                           "次は、Stop 3です。 Next, Third."};
        // Readings: the stop's record wins over its name, a headsign reads by
        // its trip or as the stop it names, language letter case aside; a
        // blank reading or one with no Shift-JIS form keeps the name.
        QTest::newRow("readings, current layout")
            << QByteArray("route_id,trip_id,trip_headsign\nR1,T1,Stop 3\n")
            << QByteArray("table_name,field_name,language,translation,record_id,record_sub_id,field_value\n"
                          "stops,stop_name,ja-Hrkt,ぼこい,,,Stop 2\n"
                          "stops,stop_name,JA-HRKT,ぼこいえきまえ,S2,,\n"
                          "stops,stop_name,ja-Hrkt,みさき,S3,,\n"
                          "stops,stop_name,en,Misaki,S3,,\n"
                          "trips,trip_headsign,ja-Hrkt,,T1,,\n")
            << QStringList{"このバスは、ミサキ行きです。", "次は、ボコイエキマエです。",
                           "次は、ミサキです。 Next, Misaki."};
        QTest::newRow("readings, current layout, headsign by its trip")
            << QByteArray("route_id,trip_id,trip_headsign\nR1,T1,港北口\n")
            << QByteArray("table_name,field_name,language,translation,record_id,record_sub_id,field_value\n"
                          "trips,trip_headsign,ja-Hrkt,みなときたぐち,T1,,\n"
                          "stops,stop_name,ja-Hrkt,\xF0\x9F\x9A\x8F,S2,,\n")
            << QStringList{"このバスは、ミナトキタグチ行きです。", "次は、Stop 2です。",
                           "次は、Stop 3です。"};
        // This layout has no tables or record ids: the written text itself is the key, for a stop
        // name and a headsign alike.
        QTest::newRow("readings, older layout")
            << QByteArray("route_id,trip_id,trip_headsign\nR1,T1,港北口\n")
            << QByteArray(
                   "trans_id,lang,translation\nStop 2,ja-Hrkt,しゅくづ\n港北口,ja-Hrkt,みなときたぐち\n"
                   "Stop 2,en,Shukutsu\n")
            << QStringList{"このバスは、ミナトキタグチ行きです。", "次は、シュクヅです。 Next, Shukutsu.",
                           "次は、Stop 3です。"};
        QTest::newRow("readings of the last stop when no headsign")
            << noHeadsign << QByteArray("trans_id,lang,translation\nStop 3,ja-Hrkt,てつげん\n")
            << QStringList{"このバスは、テツゲン行きです。", "次は、Stop 2です。", "次は、テツゲンです。"};
    }
    void announcements()
    {
        QFETCH(QByteArray, trips);
        QFETCH(QByteArray, translations);
        QFETCH(QStringList, texts);
        MemoryFeed f = tripFeed({"A", "B", "C"});
        f.files[QStringLiteral("trips.txt")] = trips;
        // translations.txt is optional. An empty column leaves it out of the feed, which is not
        // the same as giving a file with no bytes.
        if (!translations.isEmpty()) f.files[QStringLiteral("translations.txt")] = translations;
        const Built b = importTrip(f);
        QCOMPARE(b.error, QString());
        QStringList got;
        for (const AnnouncementEntry& e : b.files.announcements)
            got.append(e.text);
        QCOMPARE(got, texts);
        // The panel shows the names as written, whatever they are read as.
        QCOMPARE(b.files.records[1].stopName, QStringLiteral("Stop 2"));
        QCOMPARE(b.files.records[2].stopName, QStringLiteral("Stop 3"));
        // The first entry names the destination and does not step; the one for the second stop
        // does.
        QCOMPARE(b.files.announcements[0].stepFlag, 0);
        QCOMPARE(b.files.announcements[1].stepFlag, 1);
        QCOMPARE(b.files.announcements[1].soundFlag, 1);
        // What the tape reads back is what was made.
        const auto bytes = writeAnnouncementFile(b.files.announcements);
        // writeAnnouncementFile() can fail and then gives no bytes, so this check has to come
        // before the result is used in the next line.
        QVERIFY(bytes);
        QCOMPARE(parseAnnouncementFile(*bytes).entries, b.files.announcements);
    }

    void badFeeds_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes"); // empty: the file is removed
        QTest::addColumn<QString>("message");

        // Each row spoils one file of a feed that is otherwise good, and the whole message is
        // compared, with its file, line and column. A change to the wording of an error therefore
        // has to be made here too.
        QTest::newRow("missing file")
            << "stop_times.txt" << QByteArray() << "stop_times.txt: missing from the feed";
        QTest::newRow("missing fare file")
            << "fare_rules.txt" << QByteArray() << "fare_rules.txt: missing from the feed";
        QTest::newRow("missing column") << "stops.txt" << QByteArray("stop_id,zone_id\nS1,A\n")
                                        << "stops.txt: line 1: no column \"stop_name\" in the header";
        QTest::newRow("unknown trip")
            << "trips.txt" << QByteArray("route_id,trip_id\nR1,T9\n") << "trips.txt: no trip \"T1\"";
        QTest::newRow("price with a fraction")
            << "fare_attributes.txt" << QByteArray("fare_id,price\nF1,100\nF2,180.5\n")
            << "fare_attributes.txt: line 3, column 2 (price): \"180.5\" is not a whole number in "
               "-32768..32767";
        // 32767 is the largest value a signed 16-bit number holds, and this is one more. The
        // column in the message is its place in this file: price is first here and second in the
        // row above.
        QTest::newRow("price out of range")
            << "fare_attributes.txt" << QByteArray("price,fare_id\n32768,F1\n")
            << "fare_attributes.txt: line 2, column 1 (price): \"32768\" is not a whole number in "
               "-32768..32767";
        QTest::newRow("unclosed quote")
            << "stops.txt" << QByteArray("stop_id,stop_name,zone_id\r\nS1,\"Stop 1,A\r\nS2,Stop 2,B\r\n")
            << "stops.txt: line 2, column 2 (stop_name): a quoted field that never ends";
        QTest::newRow("text after a closing quote")
            << "trips.txt" << QByteArray("route_id,trip_id\nR1,\"T1\"x\n")
            << "trips.txt: line 2, column 2 (trip_id): text after the closing quote";
        QTest::newRow("unknown stop")
            << "stop_times.txt" << QByteArray("trip_id,stop_id,stop_sequence\nT1,S7,1\n")
            << "stop_times.txt: line 2, column 2 (stop_id): no stop \"S7\" in stops.txt";
        QTest::newRow("bad sequence")
            << "stop_times.txt" << QByteArray("trip_id,stop_id,stop_sequence\nT1,S1,x\n")
            << "stop_times.txt: line 2, column 3 (stop_sequence): \"x\" is not a whole "
               "number of 0 or more";
        QTest::newRow("unknown fare") << "fare_rules.txt" << QByteArray("fare_id,route_id\nF9,R1\n")
                                      << "fare_rules.txt: line 2, column 1 (fare_id): no fare \"F9\" in "
                                         "fare_attributes.txt";
        QTest::newRow("not UTF-8") << "stops.txt" << QByteArray("stop_id,stop_name\nS1,\xFF\xFE\nS2,B\n")
                                   << "stops.txt: line 2, column 2 (stop_name): not UTF-8 text";
        // The bytes are not UTF-8 but do read as Shift-JIS. The message shows the name read that
        // way, so the user can see that the guess is right before converting the files.
        QTest::newRow("Shift-JIS") << "stops.txt"
                                   << QByteArray("stop_id,stop_name\nS1,\x93\x8c\x92\xac\nS2,B\n")
                                   << "stops.txt: line 2, column 2 (stop_name): not UTF-8 text; it reads as "
                                      "Shift-JIS (\"東町\"): convert the feed's files to UTF-8 first "
                                      "(iconv -f CP932 -t UTF-8)";
        // Valid UTF-8, so reading it is no trouble; the refusal comes from what the route files
        // can hold. The message names the stop, since the same character may occur in many.
        QTest::newRow("no Shift-JIS form")
            << "stops.txt" << QByteArray("stop_id,stop_name\nS1,A\nS2,\xF0\x9F\x98\x80\n")
            << "stops.txt: line 3, column 2 (stop_name): stop \"S2\" (\xF0\x9F\x98\x80): the name has a "
               "character "
               "with no Shift-JIS form";
        // A feed may lack translations.txt, but one that is there with an unknown header is
        // refused, not quietly ignored.
        QTest::newRow("translations of neither layout")
            << "translations.txt" << QByteArray("lang,text\nen,x\n")
            << "translations.txt: line 1: neither the columns table_name, field_name, language, translation "
               "nor "
               "trans_id, lang, translation";
        QTest::newRow("one stop") << "stop_times.txt"
                                  << QByteArray("trip_id,stop_id,stop_sequence\nT1,S1,1\n")
                                  << "stop_times.txt: trip \"T1\" has 1 stop; a route needs at least 2";
        // One more than the largest signed 64-bit number. It is refused instead of wrapping round
        // to a negative sequence that would sort first.
        QTest::newRow("sequence past 64 bits")
            << "stop_times.txt" << QByteArray("trip_id,stop_id,stop_sequence\nT1,S1,9223372036854775808\n")
            << "stop_times.txt: line 2, column 3 (stop_sequence): \"9223372036854775808\" is larger than "
               "9223372036854775807";
        // Both marks must be dropped: with one left, the first column would not be called
        // route_id. That the error is about the trip shows that the header was understood.
        QTest::newRow("BOM written twice")
            << "trips.txt" << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFroute_id,trip_id\nR1,T9\n")
            << "trips.txt: no trip \"T1\"";
        // The file holds a BOM and nothing else. It cannot be given with no bytes at all, because
        // an empty column here means that the file is removed.
        QTest::newRow("empty file") << "trips.txt" << QByteArray("\xEF\xBB\xBF")
                                    << "trips.txt: the file is empty (no header line)";
    }
    void badFeeds()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        MemoryFeed f = tripFeed({"A", "B"});
        f.files[QStringLiteral("fare_attributes.txt")] = "fare_id,price\nF1,100\n";
        // A rule that names no route and no zones fits every ride, so this feed has all its fares
        // until the row changes a file.
        f.files[QStringLiteral("fare_rules.txt")] = "fare_id\nF1\n";
        if (bytes.isEmpty())
            f.files.remove(file);
        else
            f.files[file] = bytes;
        QCOMPARE(importTrip(f).error, message);
    }

    void writesBothFiles()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("1.hy3"));
        const QString b = dir.filePath(QStringLiteral("1tp.csv"));
        // writeAllOrNone() gives back an error or nothing. The flag at the end allows existing
        // files to be replaced.
        QVERIFY(!writeAllOrNone({{a, "new a"}, {b, "new b"}}, false));
        QCOMPARE(readFile(a), QByteArray("new a"));
        QCOMPARE(readFile(b), QByteArray("new b"));
        const auto refused = writeAllOrNone({{a, "other"}, {b, "other"}}, false);
        QVERIFY(refused);
        QCOMPARE(refused->kind, OutputError::Kind::Exists);
        // A refusal because of an existing file must leave that file as it was.
        QCOMPARE(readFile(a), QByteArray("new a"));
        QVERIFY(!writeAllOrNone({{a, "newer a"}, {b, "newer b"}}, true));
        QCOMPARE(readFile(b), QByteArray("newer b"));
    }

    // The second file cannot be put in place (a folder takes its name once
    // both are written): the first gets its old contents back, or goes when
    // it was not there.
    void writesNeitherWhenTheSecondFails_data()
    {
        QTest::addColumn<bool>("firstExisted");
        QTest::newRow("first is new") << false;
        QTest::newRow("first replaced") << true;
    }
    void writesNeitherWhenTheSecondFails()
    {
        QFETCH(bool, firstExisted);
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("1.hy3"));
        const QString b = dir.filePath(QStringLiteral("1tp.csv"));
        // The block closes the file as it ends, so "old a" is on disk before the writing starts.
        if (firstExisted) {
            QFile old(a);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old a");
        }
        // Called between writing the new contents and putting them in place. It makes a folder
        // with the second file's name and another folder inside, so the name is taken by something
        // a file cannot simply replace.
        const auto blockSecond = [&] { QDir(dir.path()).mkpath(QStringLiteral("1tp.csv/inside")); };
        // Replacing is allowed here, so the old first file does not cause a refusal of kind Exists
        // and the failure comes from the second file.
        const auto failed = writeAllOrNone({{a, "new a"}, {b, "new b"}}, true, blockSecond);
        QVERIFY(failed);
        QCOMPARE(failed->kind, OutputError::Kind::Failed);
        QCOMPARE(failed->path, b);
        if (firstExisted)
            QCOMPARE(readFile(a), QByteArray("old a"));
        else
            QVERIFY(!QFile::exists(a));
        // No temporary file is left behind either.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 firstExisted ? QStringList{"1.hy3"} : QStringList{});
    }
};

// Makes a main() that needs no display. The .moc file is included after it because a class with
// Q_OBJECT that is defined in a .cpp file needs its generated code in the same file.
QTEST_GUILESS_MAIN(TestGtfs)
#include "test_gtfs.moc"
