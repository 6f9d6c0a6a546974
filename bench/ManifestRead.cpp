// Reading a resource manifest of 1,000 to 100,000 image records (with a sound for every tenth),
// as the game reads its manifests at start-up: a fresh resource manager per read, the file written
// once beforehand. The reader's cost should grow with the records, no faster: the fitted
// complexity and the rate of records a second say whether it does.
#include "framework/resources/DefaultResourceHost.h"
#include "framework/resources/ResourceManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace
{

// Many groups of 100 records; a few paths are shared by several ids (cels of one strip).
const std::string& ManifestFile(int records)
{
    static std::map<int, std::string> files;
    auto& file = files[records];
    if (!file.empty())
        return file;
    std::string doc = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ResourceManifest>\n";
    for (int i = 0; i < records; ++i)
    {
        if (i % 100 == 0)
        {
            if (i > 0)
                doc += "  </Resources>\n";
            doc += "  <Resources id=\"Group" + std::to_string(i / 100) +
                   "\">\n    <SetDefaults path=\"images\\location\" idprefix=\"IMAGE_\"/>\n";
        }
        const std::string n = std::to_string(i);
        const std::string picture = std::to_string(i % 7 == 0 ? i - i % 3 : i);
        doc += "    <Image id=\"PICTURE_" + n + "\" path=\"picture_" + picture + ".png\" alphaimage=\"_picture_" +
               picture + ".png\" rows=\"2\" cols=\"4\"/>\n";
        if (i % 10 == 0)
            doc += "    <Sound id=\"SOUND_" + n + "\" path=\"sounds\\sound_" + n + ".ogg\" volume=\"0.5\"/>\n";
    }
    doc += "  </Resources>\n</ResourceManifest>\n";
    file = (std::filesystem::temp_directory_path() / ("plox_bench_manifest_" + std::to_string(records) + ".xml"))
               .string();
    std::ofstream(file, std::ios::binary) << doc;
    return file;
}

void ManifestRead(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    const std::string& file = ManifestFile(records);
    for (auto _ : state)
    {
        Plox::DefaultResourceHost host;
        Plox::ResourceManager manager(&host);
        host.SetResourceManager(&manager);
        if (!manager.ReadResourceManifest(file))
        {
            state.SkipWithError(manager.GetErrorText().c_str());
            return;
        }
        benchmark::DoNotOptimize(manager.GetImageMap().size());
    }
    state.SetComplexityN(records);
    state.counters["records/s"] =
        benchmark::Counter(double(records) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ManifestRead)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
