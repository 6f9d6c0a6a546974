// Cost of the resource id lookups: id to name is one table index, name to id one
// search in the ordered name map (built on first use, outside the timed loop).
#include "game/resources/ResourceTables.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{

void BM_ResourceIdOfName(benchmark::State& state)
{
    std::vector<std::string> names;
    for (int id = 0; id < Res::kResourceIdCount; id += 7)
    {
        names.emplace_back(resourceNameOfId(id));
    }
    names.emplace_back("IMAGE_NOT_IN_THE_TABLE");
    benchmark::DoNotOptimize(resourceIdOfName("FONT_DEFAULT"));
    std::size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(resourceIdOfName(names[next].c_str()));
        next = next + 1 == names.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_ResourceIdOfName);

void BM_ResourceNameOfId(benchmark::State& state)
{
    int id = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(resourceNameOfId(id));
        id = id + 1 == Res::kResourceIdCount ? 0 : id + 1;
    }
}
BENCHMARK(BM_ResourceNameOfId);

} // namespace

BENCHMARK_MAIN();
