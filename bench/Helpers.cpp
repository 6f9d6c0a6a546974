// The hot helpers: formatting short texts (stack only) against long ones (heap),
// with snprintf into a std::string as the peer; demo-style bit streams through
// the buffer.
#include "framework/base/Buffer.h"
#include "framework/base/Format.h"
#include "framework/base/MTRand.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace
{

void BM_FormatTextShort(benchmark::State& state)
{
    // The counter climbs with each iteration, so the formatted text differs from call to call.
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Plox::FormatText("IMAGE_%d_%s", ++i, "LAYER"));
}
BENCHMARK(BM_FormatTextShort);

void BM_SnprintfPeerShort(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state)
    {
        char buffer[64];
        // The longest result is 22 characters (6 + 10 digits + 6), so nothing is cut off at 64 and
        // n is the true length to copy.
        const int n = std::snprintf(buffer, sizeof buffer, "IMAGE_%d_%s", ++i, "LAYER");
        benchmark::DoNotOptimize(std::string(buffer, static_cast<size_t>(n)));
    }
}
BENCHMARK(BM_SnprintfPeerShort);

void BM_FormatTextUnboundedLong(benchmark::State& state)
{
    // Built before the loop, so the timing covers the formatting and not the making of the
    // argument.
    const std::string text(static_cast<size_t>(state.range(0)), 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(Plox::FormatTextUnbounded("%s", text.c_str()));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FormatTextUnboundedLong)->Arg(100)->Arg(1000)->Arg(100000);

void BM_BufferDemoStream(benchmark::State& state)
{
    // Mouse moves: a 3-bit event code and two 12-bit axes, then read back.
    for (auto _ : state)
    {
        Plox::Buffer buffer;
        for (int i = 0; i < 4096; ++i)
        {
            // Each record takes 27 bits; 4096 of them make 110592 bits, exactly 13824 bytes, so no
            // padding is left for the read loop to meet.
            buffer.WriteBitField(2, 3);
            buffer.WriteBitField(static_cast<uint32_t>(i & 1023), 12);
            // The mask also clears bit 8: i = 64 gives 448 & 767 = 192. Values stay within 12
            // bits.
            buffer.WriteBitField(static_cast<uint32_t>((i * 7) & 767), 12);
        }
        buffer.SeekToStart();
        int sum = 0;
        while (!buffer.ReachedEnd())
            sum += buffer.ReadBitField(3, false) + buffer.ReadBitField(12, false) +
                   buffer.ReadBitField(12, false);
        benchmark::DoNotOptimize(sum);
    }
    // One item is a record both written and read back.
    state.SetItemsProcessed(state.iterations() * 4096);
}
BENCHMARK(BM_BufferDemoStream);

void BM_MTRandNext(benchmark::State& state)
{
    Plox::MTRand rng(5489);
    for (auto _ : state)
        benchmark::DoNotOptimize(rng.Next());
}
BENCHMARK(BM_MTRandNext);

} // namespace

BENCHMARK_MAIN();
