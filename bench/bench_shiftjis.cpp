// Code page 932 conversion of the longest names a fare data file can hold
// (65,535 bytes), both ways, and of a route of 301 such names.
#include "platform/core/ShiftJis.h"

#include <QByteArray>
#include <QString>
#include <benchmark/benchmark.h>

namespace {

// 東 (two bytes) over and over, ending on a half-width digit.
QByteArray longName()
{
    QByteArray bytes;
    for (int i = 0; i < 32767; ++i)
        bytes.append("\x93\x8c", 2);
    bytes.append('1');
    return bytes;
}

void BM_DecodeLongName(benchmark::State& state)
{
    const QByteArray bytes = longName();
    for (auto _ : state)
        benchmark::DoNotOptimize(q58::sjis::decode(bytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_DecodeLongName)->Unit(benchmark::kMillisecond);

void BM_EncodeLongName(benchmark::State& state)
{
    const QString text = q58::sjis::decode(longName());
    for (auto _ : state)
        benchmark::DoNotOptimize(q58::sjis::encode(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * 65535);
}
BENCHMARK(BM_EncodeLongName)->Unit(benchmark::kMillisecond);

// What reading a route of 301 longest names costs in conversion alone.
void BM_DecodeRouteOfLongNames(benchmark::State& state)
{
    const QByteArray bytes = longName();
    for (auto _ : state)
        for (int r = 0; r < 301; ++r)
            benchmark::DoNotOptimize(q58::sjis::decode(bytes));
}
BENCHMARK(BM_DecodeRouteOfLongNames)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
