// One display update rewrites the 40 fare digits: how long the redraw takes.
#include "controls/SegmentDisplay.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <array>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Sets up forty three-place displays outside the timed loop. Each iteration then writes a value to
// every one and passes the last one's picture bits to DoNotOptimize, so that the read counts as
// used.
void BM_Redraw40FareDigits(benchmark::State& state)
{
    std::array<std::unique_ptr<q58::SegmentDisplay>, 40> digits;
    for (auto& d : digits) {
        d = std::make_unique<q58::SegmentDisplay>();
        d->setPlaces(3);
        d->setDigitSize(2);
        d->setDigitStyle(1);
    }
    int fare = 100;
    for (auto _ : state) {
        for (auto& d : digits) {
            d->setValue(fare);
            // Runs through 90 values, 100 to 990; as 40 is no multiple of 90, no display gets the
            // same value in two iterations running.
            fare = fare >= 990 ? 100 : fare + 10;
        }
        benchmark::DoNotOptimize(digits[39]->image().constBits());
    }
    // Seconds per slot, scaled to microseconds.
    state.counters["per_slot_us"] = benchmark::Counter(
        double(state.iterations()) * 40 * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Redraw40FareDigits)->Unit(benchmark::kMicrosecond);

} // namespace

#include "QtBenchMain.h"
