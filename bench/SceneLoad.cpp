// Loads one generated scene file of about 1 MB (nested clips, value clips,
// imports of library clips and structure variables) through the scene reader
// and reports its throughput.
#include "framework/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

const std::string& LargeSceneFile()
{
    static const std::string path = []
    {
        std::string doc =
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"Bench\">\n<library>\n";
        for (int i = 0; i < 50; ++i)
            doc += "  <clip name=\"Template" + std::to_string(i) + "\" transx=\"" + std::to_string(i) +
                   "\"><int name=\"Value\" value=\"" + std::to_string(i) + "\"/></clip>\n";
        doc += "</library>\n<root>\n";
        int n = 0;
        while (doc.size() < 900 * 1024)
        {
            const std::string id = std::to_string(n++);
            doc += "  <clip name=\"Group" + id + "\" transx=\"" + id +
                   ".5\" transy=\"12\" scale=\"1.25\" rotate=\"15\">\n";
            for (int k = 0; k < 4; ++k)
                doc += "    <clip name=\"Part" + std::to_string(k) +
                       "\" color=\"0xFF80FF80\" visible=\"true\">"
                       "<float name=\"Speed\" value=\"2.75\"/><string name=\"Label\" value=\"Text " +
                       id + "\"/></clip>\n";
            doc += "    <import name=\"Copy\" id=\"Template" + std::to_string(n % 50) +
                   "\" transy=\"3\"/>\n  </clip>\n";
        }
        doc += "</root>\n<variables>\n";
        for (int i = 0; doc.size() < 1024 * 1024; ++i)
            doc += "  <struct name=\"Area" + std::to_string(i) +
                   "\" Width=\"30\" Height=\"40\" Hint=\"Some hint text\" HitImage=\"IMAGE_HIT\"/>\n";
        doc += "</variables>\n</scene>\n";
        const std::string file = (std::filesystem::temp_directory_path() / "plox_bench_scene.xml").string();
        std::ofstream(file, std::ios::binary) << doc;
        return file;
    }();
    return path;
}

void BM_SceneLoad(benchmark::State& state)
{
    const std::string& path = LargeSceneFile();
    const auto bytes = std::filesystem::file_size(path);
    for (auto _ : state)
    {
        boost::shared_ptr<Scene> scene = Scene::Create();
        if (!scene->LoadScene(path))
            state.SkipWithError("the scene did not load");
        benchmark::DoNotOptimize(scene->GetRoot()->GetChildCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
