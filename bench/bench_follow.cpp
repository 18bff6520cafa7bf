// Following the bus on the real windows: a fix that takes the bus out of a
// stop's circle, to the trip's frame of the next stop; and what ten fixes a
// second add to the emulator's own cost.
#include "BenchTrip.h"
#include "app/TripFollowTarget.h"
#include "follow/FollowController.h"
#include "trip/TripSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr double kMetresPerDegree = 6371000.0 * M_PI / 180.0;

// x metres east of the route's start.
q58::follow::GeoPoint east(double x)
{
    return {43.0, 141.0 + x / (kMetresPerDegree * std::cos(43.0 * M_PI / 180.0))};
}

// The 45 stops of the bench route, 300 m apart on a straight road.
q58::follow::RouteGeo routeGeo()
{
    q58::follow::RouteGeo geo;
    for (int r = 1; r <= 45; ++r)
        geo.stops << q58::follow::StopPlace{r,
                                            QString::number(r),
                                            east(300.0 * (r - 1)).lat,
                                            east(300.0 * (r - 1)).lon,
                                            28800 + 60 * r,
                                            28800 + 60 * r};
    return geo;
}

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The bench route on the real windows, followed by position.
struct Rig
{
    q58::bench::Trip trip;
    std::unique_ptr<q58::TripFollowTarget> target;
    std::unique_ptr<q58::follow::FollowController> follower;
    Rig()
    {
        if (!trip.ready()) return;
        target = std::make_unique<q58::TripFollowTarget>(trip.windows().trip(), nullptr);
        follower = std::make_unique<q58::follow::FollowController>(*target);
        follower->setMode(q58::follow::FollowMode::Gpsd);
        follower->setRoute(routeGeo());
    }
};

void BM_FixToStep(benchmark::State& state)
{
    Rig rig;
    if (!rig.trip.ready()) return state.SkipWithError("no route");
    q58::TripSession& session = rig.trip.windows().trip();
    q58::follow::FollowController& follow = *rig.follower;
    std::vector<double> ms;
    qint64 t = 0;
    for (auto _ : state) {
        const int row = session.state().row;
        if (row >= 45) {
            state.PauseTiming();
            rig.trip.windows().controlPanel().resetClicked(1);
            follow.setRoute(routeGeo());
            state.ResumeTiming();
            continue;
        }
        const double at = 300.0 * (row - 1);
        follow.onFix(east(at).lat, east(at).lon, t += 1000);
        QElapsedTimer clock;
        clock.start();
        follow.onFix(east(at + 60).lat, east(at + 60).lon, t += 1000);
        const double took = double(clock.nsecsElapsed()) * 1e-6;
        if (session.state().row != row + 1) return state.SkipWithError("the fix did not step");
        ms.push_back(took);
        state.SetIterationTime(took * 1e-3);
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) state.counters["median_ms"] = ms[ms.size() / 2];
}
BENCHMARK(BM_FixToStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_TenFixesASecond(benchmark::State& state)
{
    Rig rig;
    if (!rig.trip.ready()) return state.SkipWithError("no route");
    q58::TripSession& session = rig.trip.windows().trip();
    q58::follow::FollowController& follow = *rig.follower;
    // The emulator's own cost while its windows run (the name's scroll) is
    // measured alone first, then with the fixes: the figure is what they add.
    const auto cpuOver = [](int ms, const std::function<void()>& everyTenth) {
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(100);
        QObject::connect(&tick, &QTimer::timeout, everyTenth);
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        const double cpu0 = cpuSeconds();
        tick.start();
        loop.exec();
        return 100.0 * (cpuSeconds() - cpu0) / (ms * 1e-3);
    };
    for (auto _ : state) {
        const double alone = cpuOver(3000, [] {});
        // 3 s of fixes ten a second, the bus leaving a stop every second,
        // so the figure holds the steps too.
        int fixes = 0;
        qint64 t = 1'000'000;
        const double with = cpuOver(3000, [&] {
            const double x = 30.0 * fixes++;
            follow.onFix(east(x).lat, east(x).lon, t += 100);
        });
        state.counters["alone_pct_of_core"] = alone;
        state.counters["added_pct_of_core"] = with - alone;
        state.counters["rows_stepped"] = session.state().row - 1;
    }
}
BENCHMARK(BM_TenFixesASecond)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

#include "QtBenchMain.h"
