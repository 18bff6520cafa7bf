// Reading a route's announcement file on reset, the way the tape does it,
// for hostile files up to 20 MB: time on the window thread and the peak
// memory it adds (goals: under 1 s and 200 MB). The files are made here.
#include "platform/core/ShiftJis.h"
#include "sound/AnnouncementTape.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace q58;

namespace {

// A field of /proc/self/status, in MB.
double statusMb(const char* field)
{
    std::ifstream status("/proc/self/status");
    const std::string key = std::string(field) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;
    return 0;
}

// Starts a new peak: the kernel sets the high-water mark to the current RSS.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

QByteArray hostileBytes(int kind)
{
    constexpr qsizetype mib = 1 << 20;
    switch (kind) {
    case 0: // line feeds only: one empty entry per byte
        return QByteArray(10 * mib, '\n');
    case 1: // one 20 MB line of text
        return QByteArray(20 * mib, 'a') + ",1,1\r\n";
    case 2: { // 20 MB of honest entries
        const QByteArray line =
            sjis::encode(QStringLiteral("次は、本町です。お降りの方は、お知らせください。")).value() +
            ",1,1\r\n";
        QByteArray bytes;
        bytes.reserve(20 * mib + line.size());
        while (bytes.size() < 20 * mib)
            bytes += line;
        return bytes;
    }
    case 3: // 1 MiB of line feeds
        return QByteArray(mib, '\n');
    case 4: { // 10,000 entries in just under 1 MiB
        QByteArray bytes;
        for (int i = 0; i < 10000; ++i)
            bytes += QByteArray(98, 'a') + ",1,1\r\n";
        return bytes;
    }
    }
    return {};
}

const char* const kKind[] = {"10 MiB of line feeds", "one 20 MB line", "20 MB of entries",
                             "1 MiB of line feeds", "10,000 entries, 1 MiB"};

void BM_LoadAnnouncements_hostile(benchmark::State& state)
{
    const int kind = int(state.range(0));
    QTemporaryDir dir;
    {
        QFile f(dir.filePath(QStringLiteral("99tp.csv")));
        const QByteArray bytes = hostileBytes(kind);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) std::abort();
        // Loaded before each measured load, so that no large list is alive then.
        QFile small(dir.filePath(QStringLiteral("1tp.csv")));
        if (!small.open(QIODevice::WriteOnly) || small.write("a,0,0\r\n") != 7) std::abort();
    }
    double peak = 0;
    AnnouncementTape tape;
    for (auto _ : state) {
        state.PauseTiming();
        tape.load(dir.path(), QStringLiteral("1"));
        const double before = statusMb("VmRSS");
        resetPeak();
        state.ResumeTiming();
        tape.load(dir.path(), QStringLiteral("99"));
        state.PauseTiming();
        peak = std::max(peak, statusMb("VmHWM") - before);
        state.ResumeTiming();
    }
    state.counters["peak_added_mb"] = peak;
    state.counters["entries"] = tape.state().count;
    state.SetLabel(kKind[kind]);
}
BENCHMARK(BM_LoadAnnouncements_hostile)->DenseRange(0, 4)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

#include "QtBenchMain.h"
