// One display update rewrites the 40 fare digits: how long the redraw takes,
// every digit drawn as the panel composes them. Fares that come back (a
// route's few prices, a step back) and fares not shown before.
#include "controls/SegmentDisplay.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <array>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using Digits = std::array<std::unique_ptr<q58::SegmentDisplay>, 40>;

Digits fareDigits()
{
    Digits digits;
    // One store of drawn surfaces for the forty, as the panel has.
    const auto surfaces = std::make_shared<q58::DigitSurfaces>();
    for (auto& d : digits) {
        d = std::make_unique<q58::SegmentDisplay>();
        d->shareSurfaces(surfaces);
        d->setPlaces(3);
        d->setDigitSize(2);
        d->setDigitStyle(1);
    }
    return digits;
}

// next(i) gives the value of the i-th write.
template <typename Next> void redrawAll(benchmark::State& state, Next next)
{
    Digits digits = fareDigits();
    int64_t i = 0;
    for (auto _ : state) {
        for (auto& d : digits)
            d->setValue(next(i++));
        for (auto& d : digits)
            benchmark::DoNotOptimize(d->image().constBits());
    }
    // Seconds per slot, scaled to microseconds.
    state.counters["per_slot_us"] = benchmark::Counter(
        double(state.iterations()) * 40 * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Redraw40FareDigits(benchmark::State& state)
{
    // 100..990 in tens, round and round.
    redrawAll(state, [](int64_t i) { return int(100 + 10 * (i % 90)); });
}
BENCHMARK(BM_Redraw40FareDigits)->Unit(benchmark::kMicrosecond);

void BM_Redraw40UnseenFares(benchmark::State& state)
{
    // 100..999 in turn: no text comes back for 900 writes.
    redrawAll(state, [](int64_t i) { return int(100 + i % 900); });
}
BENCHMARK(BM_Redraw40UnseenFares)->Unit(benchmark::kMicrosecond);

} // namespace

#include "QtBenchMain.h"
