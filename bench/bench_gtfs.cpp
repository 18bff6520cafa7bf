// Importing one trip from a large zipped timetable feed, measured as the
// user runs it (hy3tool gtfs import, a process of its own) beside the time
// `unzip -p FEED > /dev/null` takes on the same file in the same run: the
// floor of reading every member. Goal: at most 5 times the floor. The feed
// is made here, of the shape real ones have: per-route origin/destination
// fare tables with every platform its own zone (300,000 fare rules), and
// 10,000 trips of 50 stops (500,000 stop times). Then hostile feeds, each
// refused or read through within 200 MB and 2 s (see below).
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>
#include <functional>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <vector>
#include <zlib.h>

namespace {

// Writes test feeds into temporary folders, then times child processes that read them. The import
// benchmark takes its archive from fixture(), the hostile ones from hostileFeeds(); both are local
// statics, built at first use before the timed loop and removed at exit. Every child goes through
// run(), whose seconds become the iteration's manual time, so neither making a feed nor starting
// the launcher is counted. The benchmarks check ok() first, since a failed build can leave a feed
// partial or absent.
constexpr int kFareRules = 300'000;
constexpr int kStopTimes = 500'000;
constexpr int kStopsPerRoute = 50;
// Rounded up to whole routes: each gives 50 * 49 = 2,450 ordered pairs of stops, so 300,000 rules
// need 123 routes (122 give only 298,900).
constexpr int kRoutes =
    (kFareRules + kStopsPerRoute * (kStopsPerRoute - 1) - 1) / (kStopsPerRoute * (kStopsPerRoute - 1));
constexpr int kTrips = kStopTimes / kStopsPerRoute;

// Leaves 100 numbers to each route, so ids stay unique while kStopsPerRoute is at most 100: route
// 122, stop 49 becomes P012249_01. makeFeed also uses the id as the stop's zone, which the fare
// rules refer to.
QByteArray stopId(int route, int k)
{
    return "P" + QByteArray::number(route * 100 + k).rightJustified(6, '0') + "_01";
}

// Takes minutes after midnight: 965 gives 16:05:00. Hours are not wrapped at 24, as GTFS writes
// times past midnight as 24:00:00 and later.
QByteArray clock(int minutes)
{
    return QByteArray::number(minutes / 60).rightJustified(2, '0') + ':' +
           QByteArray::number(minutes % 60).rightJustified(2, '0') + ":00";
}

struct Member
{
    const char* name;
    QByteArray text;
};

// Holds every table whole in memory and returns them in the order writeZip stores them. Routes
// count from 0 in the loops and in stopId, but from 1 in the R ids, so R87 has the stops
// P008600_01 to P008649_01.
std::vector<Member> makeFeed()
{
    QByteArray routes = "route_id,agency_id,route_short_name,route_long_name,route_type\r\n";
    QByteArray stops = "\xEF\xBB\xBFstop_id,stop_code,stop_name,stop_lat,stop_lon,zone_id,location_type,"
                       "parent_station,platform_code\r\n";
    QByteArray translations =
        "table_name,field_name,language,translation,record_id,record_sub_id,field_value\r\n";
    for (int r = 0; r < kRoutes; ++r) {
        const QByteArray n = QByteArray::number(r + 1);
        routes += "R" + n + ",8000020000001,\"" + n + "\",\"" + n + "系統 駅前～団地\",3\r\n";
        for (int k = 0; k < kStopsPerRoute; ++k) {
            const QByteArray id = stopId(r, k);
            const QByteArray name = "第" + n + "系統" + QByteArray::number(k + 1) + "丁目";
            stops += id + ",," + name + ",43." + QByteArray::number(100000 + r * 97 + k) + ",141." +
                     QByteArray::number(200000 + r * 89 + k) + "," + id + ",0,S" + n + ",1\r\n";
            translations +=
                "stops,stop_name,en,Route " + n + " " + QByteArray::number(k + 1) + "-chome," + id + ",,\r\n";
        }
    }
    QByteArray attributes = "fare_id,price,currency_type,payment_method,transfers,transfer_duration\r\n";
    // One fare for each distance in stops, 1 to 49: F1 costs 180, F49 costs 1,140. The rules below
    // pick theirs by the distance between a and b, so each one finds its fare.
    for (int d = 1; d < kStopsPerRoute; ++d)
        attributes += "F" + QByteArray::number(d) + "," + QByteArray::number(160 + 20 * d) + ",JPY,0,0,\r\n";
    QByteArray rules = "fare_id,route_id,origin_id,destination_id,contains_id\r\n";
    int ruleCount = 0;
    // All three loops test the count, so it ends at exactly 300,000: the first 122 routes are
    // complete, and the last gets 1,100 rules, 22 whole origins and part of the next.
    for (int r = 0; r < kRoutes && ruleCount < kFareRules; ++r) {
        for (int a = 0; a < kStopsPerRoute && ruleCount < kFareRules; ++a) {
            for (int b = 0; b < kStopsPerRoute && ruleCount < kFareRules; ++b) {
                if (a == b) continue;
                rules += "F" + QByteArray::number(std::abs(a - b)) + ",R" + QByteArray::number(r + 1) + "," +
                         stopId(r, a) + "," + stopId(r, b) + ",\r\n";
                ++ruleCount;
            }
        }
    }
    QByteArray trips = "route_id,service_id,trip_id,trip_headsign,trip_short_name,direction_id,block_id,"
                       "shape_id,wheelchair_accessible\r\n";
    QByteArray times = "trip_id,arrival_time,departure_time,stop_id,stop_sequence,stop_headsign,pickup_type,"
                       "drop_off_type,shape_dist_traveled,timepoint\r\n";
    for (int t = 0; t < kTrips; ++t) {
        // Trips go round the routes, so one route's trips are spread over the table. Each round of
        // 123 turns the direction and starts 7 minutes later: T005007 has index 5006, so it is
        // route index 86 in round 40, outward, leaving at minute 580, 09:40.
        const int r = t % kRoutes;
        const bool back = (t / kRoutes) % 2 == 1;
        const QByteArray id = "T" + QByteArray::number(t + 1).rightJustified(6, '0');
        trips += "R" + QByteArray::number(r + 1) + ",平日," + id + ",団地" + QByteArray::number(r + 1) + "," +
                 "," + (back ? "1" : "0") + ",,S" + QByteArray::number(r + 1) + ",1\r\n";
        const int start = 300 + (t / kRoutes) * 7;
        for (int k = 0; k < kStopsPerRoute; ++k) {
            const int stop = back ? kStopsPerRoute - 1 - k : k;
            const QByteArray at = clock(start + 2 * k);
            times += id + "," + at + "," + at + "," + stopId(r, stop) + "," + QByteArray::number(k + 1) +
                     ",,0,0," + QByteArray::number(k * 350) + ",1\r\n";
        }
    }
    return {{"agency.txt", "agency_id,agency_name,agency_url,agency_timezone\r\n8000020000001,試験バス,"
                           "https://example.invalid/,Asia/Tokyo\r\n"},
            {"routes.txt", routes},
            {"stops.txt", stops},
            {"trips.txt", trips},
            {"stop_times.txt", times},
            {"fare_attributes.txt", attributes},
            {"fare_rules.txt", rules},
            {"translations.txt", translations}};
}

bool writeZip(const QString& path, const std::vector<Member>& members)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate)) return false;
    for (const Member& m : members) {
        QuaZipFile f(&zip);
        if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(m.name)))) return false;
        if (f.write(m.text) != m.text.size()) return false;
        // Closing flushes the last deflated data, so an error there can be seen only afterwards.
        f.close();
        if (f.getZipError() != UNZ_OK) return false;
    }
    // Closing writes the central directory, without which the archive can't be read, so the result
    // is taken after it.
    zip.close();
    return zip.getZipError() == UNZ_OK;
}

struct Run
{
    double seconds = 0;
    double maxRssMiB = 0;
    // Stays -1 unless the launcher printed a full result. Python reports a program killed by
    // signal N as -N, so a negative value means no ordinary exit.
    int status = -1;
};

// Runs a program with its output to /dev/null and measures it. A child's
// peak RSS counts the memory of the process it was started from, so a
// small launcher (python3, about 10 MiB) starts it rather than this one.
Run run(const QStringList& argv)
{
    // With -c, sys.argv[0] is the option itself and the program starts at 1. The clock runs only
    // round the child, leaving out Python's own start. RUSAGE_CHILDREN counts children already
    // waited for, as subprocess.run does.
    static const QString launcher = QStringLiteral(
        "import resource, subprocess, sys, time\n"
        "t = time.perf_counter()\n"
        "p = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)\n"
        "s = time.perf_counter() - t\n"
        "print(p.returncode, s, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n");
    QProcess p;
    p.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), launcher} + argv);
    Run out;
    // Covers a launcher that did not start, took over 10 minutes or raised, as it does when the
    // program is not found. The program's own exit code comes in the printed line instead.
    if (!p.waitForFinished(600'000) || p.exitCode() != 0) return out;
    const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
    if (f.size() != 3) return out;
    out.status = f[0].toInt();
    out.seconds = f[1].toDouble();
    // Linux gives ru_maxrss in KiB.
    out.maxRssMiB = f[2].toDouble() / 1024.0;
    return out;
}

// The feed is made once for every run of the benchmark.
class Fixture
{
public:
    Fixture()
    {
        m_zip = m_dir.filePath(QStringLiteral("feed.zip"));
        QDir(m_dir.path()).mkpath(QStringLiteral("out"));
        m_ok = m_dir.isValid() && writeZip(m_zip, makeFeed());
    }
    bool ok() const { return m_ok; }
    const QString& zip() const { return m_zip; }
    QString out() const { return m_dir.filePath(QStringLiteral("out")); }

private:
    QTemporaryDir m_dir;
    QString m_zip;
    bool m_ok = false;
};

// Built at the first call, so a run whose filter leaves this benchmark out never makes the feed. A
// failure is kept as well and not tried again.
const Fixture& fixture()
{
    static const Fixture f;
    return f;
}

void BM_GtfsImport(benchmark::State& state)
{
    const Fixture& f = fixture();
    if (!f.ok()) {
        state.SkipWithError("could not make the feed");
        return;
    }
    // A trip in the middle of stop_times.txt, on a route in the middle of
    // fare_rules.txt.
    const QString trip = QStringLiteral("T%1").arg(kTrips / 2 + 7, 6, 10, QLatin1Char('0'));
    const QStringList unzip{QStringLiteral("unzip"), QStringLiteral("-p"), f.zip()};
    const QStringList import{QStringLiteral(Q58_HY3TOOL), QStringLiteral("gtfs"),
                             QStringLiteral("import"),    f.zip(),
                             QStringLiteral("--trip"),    trip,
                             QStringLiteral("--route"),   QStringLiteral("99"),
                             QStringLiteral("--out"),     f.out(),
                             QStringLiteral("--force")};
    double floorSeconds = 0;
    double importSeconds = 0;
    double importRss = 0;
    for (auto _ : state) {
        // Both programs run in each iteration, so a lasting change in the machine's load falls on
        // both; only the import's seconds are reported as the iteration's time.
        const Run floor = run(unzip);
        const Run mine = run(import);
        if (floor.status != 0 || mine.status != 0) {
            state.SkipWithError(floor.status != 0 ? "unzip failed" : "hy3tool gtfs import failed");
            return;
        }
        state.SetIterationTime(mine.seconds);
        floorSeconds += floor.seconds;
        importSeconds += mine.seconds;
        importRss = std::max(importRss, mine.maxRssMiB);
    }
    const double n = double(state.iterations());
    state.counters["unzip_ms"] = floorSeconds / n * 1e3;
    state.counters["import_ms"] = importSeconds / n * 1e3;
    // The ratio of the sums, not the mean of each pair's ratio: totals of 3.5 s and 1.4 s give
    // 2.5.
    state.counters["vs_unzip"] = importSeconds / floorSeconds;
    state.counters["peak_rss_mib"] = importRss;
}
BENCHMARK(BM_GtfsImport)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

// Hostile feeds, made here and streamed into their archives as they are
// made (none is ever held whole): hy3tool must refuse each, or read it
// through, within 200 MB and 2 s, whatever its size.
// - long_trip: one trip of 36,157,793 stops (a zip of a few MB).
// - repeated_rules: 1,000 MiB of one fare rule between the trip's zones.
// - distinct_rules: 14.3 million rules between zones no trip calls at.
// - big_folder: a folder feed whose stop_times.txt is 3 GiB.
constexpr qint64 kLongTrip = 36'157'793;
// 1,048,576,000 bytes. makeRepeatedRules divides this by the 13 bytes of its rule and writes
// 80,659,692 lines, the remainder dropped.
constexpr qint64 kRepeatedRuleBytes = qint64(1000) << 20;
constexpr qint64 kDistinctRules = 14'300'000;

// A member of `count` lines after its header, each made by `line` into the
// chunk being written.
bool writeLines(QuaZip& zip, const char* name, const QByteArray& header, qint64 count,
                const std::function<void(QByteArray&, qint64)>& line)
{
    QuaZipFile f(&zip);
    // Level 1: the archives are made once per run and need not be small.
    if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(name)), nullptr, 0, Z_DEFLATED, 1))
        return false;
    // The header goes out with the first chunk. `line` must append to the chunk, or it would lose
    // the header and the lines gathered so far.
    QByteArray chunk = header;
    for (qint64 k = 0; k < count; ++k) {
        line(chunk, k);
        // Gathers lines up to 1 MiB before writing, so memory stays at about one chunk whatever
        // the count. The last line always goes on to the write, however small the chunk.
        if (chunk.size() < (1 << 20) && k + 1 < count) continue;
        if (f.write(chunk) != chunk.size()) return false;
        chunk.clear();
    }
    // Has text to write only when count is 0: the loop never ran and the header is still waiting.
    if (!chunk.isEmpty() && f.write(chunk) != chunk.size()) return false;
    f.close();
    return f.getZipError() == UNZ_OK;
}

// A trip T1 of three stops in zones Z1..Z3 with small tables; `big` names
// the member made by `make` instead of its small form.
bool writeHostileZip(const QString& path, const char* big, const std::function<bool(QuaZip&)>& make)
{
    const std::vector<Member> small{
        {"routes.txt", "route_id,route_short_name\r\nR1,1\r\n"},
        {"trips.txt", "route_id,trip_id\r\nR1,T1\r\n"},
        {"stops.txt", "stop_id,stop_name,zone_id\r\nS1,駅前,Z1\r\nS2,本町,Z2\r\nS3,団地,Z3\r\n"},
        {"stop_times.txt", "trip_id,stop_id,stop_sequence\r\nT1,S1,1\r\nT1,S2,2\r\nT1,S3,3\r\n"},
        {"fare_attributes.txt", "fare_id,price\r\nF1,210\r\n"},
        {"fare_rules.txt", "fare_id,route_id,origin_id,destination_id\r\nF1,R1,Z1,Z2\r\n"}};
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate)) return false;
    for (const Member& m : small) {
        // Compares the text, since equal literals need not share an address. An empty `big`
        // matches no member, which is how makeBigFolder gets the plain small archive.
        if (std::strcmp(m.name, big) == 0) {
            // `make` must close its member before it returns, because a zip is written one member
            // at a time.
            if (!make(zip)) return false;
            continue;
        }
        QuaZipFile f(&zip);
        if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(m.name)))) return false;
        if (f.write(m.text) != m.text.size()) return false;
        f.close();
    }
    zip.close();
    return zip.getZipError() == UNZ_OK;
}

class HostileFeeds
{
public:
    HostileFeeds()
    {
        // Stops at the first failure, so ok() stands for all four feeds together.
        m_ok = m_dir.isValid() && QDir(m_dir.path()).mkpath(QStringLiteral("out")) && makeLongTrip() &&
               makeRepeatedRules() && makeDistinctRules() && makeBigFolder();
    }
    bool ok() const { return m_ok; }
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private:
    bool makeLongTrip()
    {
        return writeHostileZip(path("long_trip.zip"), "stop_times.txt", [](QuaZip& zip) {
            return writeLines(zip, "stop_times.txt", "trip_id,stop_id,stop_sequence\r\n", kLongTrip,
                              [](QByteArray& out, qint64 k) {
                                  // The stops go round S1, S2, S3 while the sequence number keeps
                                  // rising, so no two lines are equal: k = 4 gives T1,S2,5. About
                                  // 541 MiB of text in all.
                                  out += "T1,S" + QByteArray::number(k % 3 + 1) + ',' +
                                         QByteArray::number(k + 1) + "\r\n";
                              });
        });
    }
    bool makeRepeatedRules()
    {
        const QByteArray rule = "F1,R1,Z1,Z2\r\n";
        return writeHostileZip(path("repeated_rules.zip"), "fare_rules.txt", [&](QuaZip& zip) {
            return writeLines(zip, "fare_rules.txt", "fare_id,route_id,origin_id,destination_id\r\n",
                              kRepeatedRuleBytes / rule.size(),
                              [&](QByteArray& out, qint64) { out += rule; });
        });
    }
    bool makeDistinctRules()
    {
        return writeHostileZip(path("distinct_rules.zip"), "fare_rules.txt", [](QuaZip& zip) {
            return writeLines(zip, "fare_rules.txt", "fare_id,route_id,origin_id,destination_id\r\n",
                              kDistinctRules, [](QByteArray& out, qint64 k) {
                                  // Makes every pair of zones new, from X0,Y0 to
                                  // X14299999,Y14299999: about 347 MiB of text.
                                  const QByteArray n = QByteArray::number(k);
                                  out += "F1,R1,X" + n + ",Y" + n + "\r\n";
                              });
        });
    }
    // A sparse file: its size is what the reader sees first.
    bool makeBigFolder()
    {
        const QString folder = path("big_folder");
        if (!QDir().mkpath(folder) || !writeHostileZip(path("small.zip"), "", [](QuaZip&) { return true; }))
            return false;
        QuaZip zip(path("small.zip"));
        if (!zip.open(QuaZip::mdUnzip)) return false;
        for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
            QuaZipFile in(&zip);
            QFile out(folder + QLatin1Char('/') + zip.getCurrentFileName());
            if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) ||
                out.write(in.readAll()) < 0)
                return false;
        }
        QFile times(folder + QStringLiteral("/stop_times.txt"));
        // Append opens without truncating, so the header and three stops stay in front; resize
        // then grows the file to 3,221,225,472 bytes, the added part reading as zeros. The qint64
        // is needed because 3 << 30 does not fit in an int.
        return times.open(QIODevice::Append) && times.resize(qint64(3) << 30);
    }

    QTemporaryDir m_dir;
    bool m_ok = false;
};

const HostileFeeds& hostileFeeds()
{
    static const HostileFeeds f;
    return f;
}

void BM_GtfsHostile(benchmark::State& state, const char* feedName, const char* command)
{
    const HostileFeeds& f = hostileFeeds();
    if (!f.ok()) {
        state.SkipWithError("could not make the feeds");
        return;
    }
    QStringList argv{QStringLiteral(Q58_HY3TOOL), QStringLiteral("gtfs"), QString::fromLatin1(command),
                     f.path(feedName)};
    if (std::strcmp(command, "import") == 0)
        argv << QStringLiteral("--trip") << QStringLiteral("T1") << QStringLiteral("--route")
             << QStringLiteral("1") << QStringLiteral("--out") << f.path("out") << QStringLiteral("--force");
    double rss = 0;
    int status = -1;
    for (auto _ : state) {
        const Run r = run(argv);
        // Only a missing result or death by a signal ends the benchmark. A positive exit status is
        // an expected outcome here, unlike in BM_GtfsImport.
        if (r.status < 0) {
            state.SkipWithError("hy3tool did not finish");
            return;
        }
        state.SetIterationTime(r.seconds);
        rss = std::max(rss, r.maxRssMiB);
        status = r.status;
    }
    state.counters["peak_rss_mib"] = rss;
    // Exit status 1 counts as a refusal, any other gives 0; the value is the last run's.
    state.counters["refused"] = status == 1 ? 1 : 0;
}
// The second macro argument only names the case, as BM_GtfsHostile/long_trip_import; the ones
// after it are passed to the function.
BENCHMARK_CAPTURE(BM_GtfsHostile, long_trip_import, "long_trip.zip", "import")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GtfsHostile, long_trip_list, "long_trip.zip", "list")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GtfsHostile, repeated_rules_import, "repeated_rules.zip", "import")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GtfsHostile, distinct_rules_import, "distinct_rules.zip", "import")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GtfsHostile, big_folder_import, "big_folder", "import")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GtfsHostile, big_folder_list, "big_folder", "list")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

#include "QtBenchMain.h"
