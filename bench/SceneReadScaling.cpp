// The scene reader's cost against the file's size: generated scenes of 10 KB to 10 MB, each a flat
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
    const auto bytes = std::filesystem::file_size(path);
    for (auto _ : state)
    {
        boost::shared_ptr<Scene> scene = Scene::Create();
        if (!scene->LoadScene(path))
            state.SkipWithError("the scene did not load");
        benchmark::DoNotOptimize(scene->GetRoot()->GetChildCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.SetComplexityN(static_cast<std::int64_t>(bytes));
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
    const std::string path = WriteTemporary("plox_bench_import_chain.xml", doc);
    for (auto _ : state)
    {
        boost::shared_ptr<Scene> scene = Scene::Create();
        if (scene->LoadScene(path))
            state.SkipWithError("the import chain loaded");
    }
    state.counters["file_bytes"] = static_cast<double>(doc.size());
}
BENCHMARK(BM_SceneImportChainRefused)->Unit(benchmark::kMillisecond);

void BM_SceneHugeWrapWidth(benchmark::State& state)
{
    QuietLog();
    const std::string doc = "<scene><root><text name=\"T\" sText=\"Hello there\" WordWrap=\"2000000000\"/>"
                            "<clip name=\"C\"/></root></scene>";
    const std::string path = WriteTemporary("plox_bench_huge_wrap.xml", doc);
    for (auto _ : state)
    {
        boost::shared_ptr<Scene> scene = Scene::Create();
        if (!scene->LoadScene(path))
            state.SkipWithError("the scene did not load");
    }
    state.counters["file_bytes"] = static_cast<double>(doc.size());
}
BENCHMARK(BM_SceneHugeWrapWidth)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
