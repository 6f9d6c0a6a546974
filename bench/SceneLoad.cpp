// Loads one generated scene file of about 1 MB (nested clips, value clips,
// imports of library clips and structure variables) through the scene reader
// and reports its throughput.
//
// The reader's cost against the file's size: generated scenes of 10 KB to 10 MB, each a flat
// list of named groups under the root (every group a sibling of all the others), each group with
// value clips, a curve of 8 points and now and then an import of a library clip. The time per
// byte stays flat when the reader is linear; the fitted complexity is reported as well.
//
// The hostile cases of the same reader: a 1.9 KB file whose library clips import each other
// twice, level after level (refused once the copies pass their limit), and a 118-byte scene whose
// text asks for a wrap width of two billion pixels (left out with a log line).
#include "framework/base/Log.h"
#include "framework/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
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

// Loads the file again and again; `expectLoaded` is what a good reader does with it.
void LoadRepeatedly(benchmark::State& state, const std::string& path, bool expectLoaded = true)
{
    for (auto _ : state)
    {
        boost::shared_ptr<Scene> scene = Scene::Create();
        if (scene->LoadScene(path) != expectLoaded)
            state.SkipWithError("unexpected load result");
        benchmark::DoNotOptimize(scene->GetRoot()->GetChildCount());
    }
    const auto bytes = std::filesystem::file_size(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_SceneLoad(benchmark::State& state)
{
    LoadRepeatedly(state, LargeSceneFile());
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

std::string WriteTemporary(const std::string& name, const std::string& doc)
{
    const std::string file = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream(file, std::ios::binary) << doc;
    return file;
}

std::string GeneratedScene(std::size_t size)
{
    std::string doc = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"Bench\">\n<library>\n";
    for (int i = 0; i < 10; ++i)
        doc += "  <clip name=\"Template" + std::to_string(i) + "\"><int name=\"Value\" value=\"" +
               std::to_string(i) + "\"/></clip>\n";
    doc += "</library>\n<root>\n";
    for (int n = 0; doc.size() < size; ++n)
    {
        const std::string id = std::to_string(n);
        doc += "  <clip name=\"Group" + id + "\" transx=\"" + id + ".5\" transy=\"12\" scale=\"1.25\">\n";
        doc += "    <float name=\"Speed\" value=\"2.75\"/><string name=\"Label\" value=\"Text " + id + "\"/>\n";
        doc += "    <BezierPath name=\"Curve\" PointsCount=\"8\" fTime=\"2\"";
        for (int p = 0; p < 8; ++p)
            doc += " PX" + std::to_string(p) + "=\"" + std::to_string(p * 10) + "\" PY" + std::to_string(p) +
                   "=\"" + std::to_string(n % 100) + "\"";
        doc += "/>\n";
        if (n % 10 == 0)
            doc += "    <import name=\"Copy\" id=\"Template" + std::to_string(n % 7) + "\"/>\n";
        doc += "  </clip>\n";
    }
    doc += "</root>\n</scene>\n";
    return doc;
}

const std::string& SceneOfSize(std::size_t size)
{
    static std::map<std::size_t, std::string> paths;
    auto found = paths.find(size);
    if (found == paths.end())
        found = paths.emplace(size, WriteTemporary("plox_bench_scene_" + std::to_string(size) + ".xml",
                                                   GeneratedScene(size)))
                    .first;
    return found->second;
}

// Log lines of the refused cases are not part of the work measured.
void QuietLog()
{
    ::SetLogSink([](const char*) {});
}

void BM_SceneReadBySize(benchmark::State& state)
{
    QuietLog();
    const std::string& path = SceneOfSize(static_cast<std::size_t>(state.range(0)));
    LoadRepeatedly(state, path);
    state.SetComplexityN(static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_SceneReadBySize)
    ->RangeMultiplier(10)
    ->Range(10 << 10, 10 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_SceneImportChainRefused(benchmark::State& state)
{
    QuietLog();
    std::string doc = "<scene><library><clip name=\"L0\"><clip name=\"a\"/></clip>";
    for (int level = 1; doc.size() < 1900; ++level)
    {
        const std::string previous = "L" + std::to_string(level - 1);
        doc += "<clip name=\"L" + std::to_string(level) + "\"><import name=\"a\" id=\"" + previous +
               "\"/><import name=\"b\" id=\"" + previous + "\"/></clip>";
    }
    doc += "</library><root/></scene>";
    LoadRepeatedly(state, WriteTemporary("plox_bench_import_chain.xml", doc), false);
}
BENCHMARK(BM_SceneImportChainRefused)->Unit(benchmark::kMillisecond);

void BM_SceneHugeWrapWidth(benchmark::State& state)
{
    QuietLog();
    const std::string doc = "<scene><root><text name=\"T\" sText=\"Hello there\" WordWrap=\"2000000000\"/>"
                            "<clip name=\"C\"/></root></scene>";
    LoadRepeatedly(state, WriteTemporary("plox_bench_huge_wrap.xml", doc));
}
BENCHMARK(BM_SceneHugeWrapWidth)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
