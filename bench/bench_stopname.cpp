// Stop-name display: drawing a name (goal under 30 us per cell), drawing a
// huge one (bounded time and memory) and scrolling it (goal within 3 % of
// 2 px per ms at Speed 200, under 10 % of one core).
#include "controls/StopNameDisplay.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace q58;

namespace {

QString repeated(int chars)
{
    const QString base = QStringLiteral("市立総合医療センター前東口バス乗り場");
    QString s;
    while (s.size() < chars)
        s += base;
    return s.left(chars);
}

void drawName(benchmark::State& state, const QString& name, int tsugiwaMode)
{
    StopNameDisplay c;
    c.setBackColour(4210752);
    c.setDotColour(8438015);
    c.setPrefixMode(int16_t(tsugiwaMode));
    for (auto _ : state)
        c.setStopName(name);
    state.counters["per_cell"] = benchmark::Counter(
        double(name.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SetStopName_8cells(benchmark::State& state)
{
    drawName(state, QStringLiteral("東京駅八重洲北口"), 0);
}
BENCHMARK(BM_SetStopName_8cells)->Unit(benchmark::kMicrosecond);

void BM_SetStopName_8cells_prefix(benchmark::State& state)
{
    drawName(state, QStringLiteral("東京駅八重洲北口"), 1);
}
BENCHMARK(BM_SetStopName_8cells_prefix)->Unit(benchmark::kMicrosecond);

void BM_SetStopName_40chars(benchmark::State& state)
{
    drawName(state, repeated(40), 0);
}
BENCHMARK(BM_SetStopName_40chars)->Unit(benchmark::kMicrosecond);

double peakRssMb()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_maxrss) / 1024.0;
}

// A corrupt fare file's longest name: 32,767 full-width characters. Its
// cost must stay bounded: time per call, the canvas it leaves, and the
// process's peak memory once it has been drawn.
void BM_HugeName_SetStopName(benchmark::State& state)
{
    const QString name = repeated(32767);
    StopNameDisplay c;
    c.setBackColour(4210752);
    c.setDotColour(8438015);
    for (auto _ : state)
        c.setStopName(name);
    state.counters["canvas_mb"] = double(c.canvasImage().sizeInBytes()) / 1e6;
    state.counters["peak_rss_mb"] = peakRssMb();
}
BENCHMARK(BM_HugeName_SetStopName)->Unit(benchmark::kMillisecond);

double cpuSeconds()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

// A shown control scrolling a name long enough not to wrap within the run:
// the achieved rate against the nominal 2 px per pass at 1000 passes per
// second, and the process CPU time per second of scrolling.
void BM_Scroll_Speed200(benchmark::State& state)
{
    const int runMs = int(state.range(0));
    for (auto _ : state) {
        StopNameDisplay c;
        c.setSpeed(200);
        c.show();
        QCoreApplication::processEvents();
        c.setStopName(repeated(300));
        const int startLeft = c.canvasLeft();
        QElapsedTimer wall;
        wall.start();
        const double cpu0 = cpuSeconds();
        QEventLoop loop;
        QTimer::singleShot(runMs, &loop, &QEventLoop::quit);
        loop.exec();
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        const double cpu = cpuSeconds() - cpu0;
        const double pixels = double(startLeft - c.canvasLeft());
        state.SetIterationTime(seconds);
        state.counters["px_per_s"] = pixels / seconds;
        state.counters["rate_vs_nominal"] = pixels / seconds / 2000.0;
        state.counters["cpu_pct_of_core"] = 100.0 * cpu / seconds;
    }
}
BENCHMARK(BM_Scroll_Speed200)->Arg(5000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

#include "QtBenchMain.h"
