// A data step on the real windows: the row's 40 fares, the stop name and the
// cleared ticket preview, forward and back over a loaded route.
#include "StepRoute.h"
#include "app/AppWindows.h"
#include "app/ControlPanel.h"
#include "platform/AppPaths.h"
#include "platform/Fonts.h"
#include "platform/Waits.h"
#include "settings/OptionsStore.h"
#include "sound/AnnouncementTape.h"
#include "trip/TripSession.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The reset's lamp test would hold the set-up for three seconds.
class NoSleep final : public q58::Waits
{
public:
    void yieldOnce() override { QCoreApplication::processEvents(); }
    void sleepMs(int) override {}
};

void BM_StepForwardAndBack(benchmark::State& state)
{
    QTemporaryDir dir;
    if (!q58::bench::writeStepRoute(dir.path())) return state.SkipWithError("cannot write the route");

    NoSleep waits;
    q58::setWaits(&waits);
    q58::setExeOverride(dir.path(), QStringLiteral("Q58"));
    q58::setSpeechEngineFactory([] { return std::unique_ptr<q58::SpeechEngine>(); });
    // The windows go before the waits they use.
    {
        q58::AppWindows windows;
        windows.start();
        q58::ControlPanel& ctl = windows.controlPanel();
        q58::Options options = windows.options().options();
        options.folders.fares = dir.path();
        windows.options().set(options);
        windows.trip().setRouteEntry({QStringLiteral("12"), QStringLiteral("1")});
        ctl.resetClicked(1);

        for (auto _ : state) {
            ctl.stepClicked(1);
            ctl.stepClicked(0);
        }
        state.counters["per_step_us"] = benchmark::Counter(
            double(state.iterations()) * 2 * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    q58::setWaits(nullptr);
}
BENCHMARK(BM_StepForwardAndBack)->Unit(benchmark::kMicrosecond);

} // namespace

#include "QtBenchMain.h"
