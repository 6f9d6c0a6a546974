// Reads generated XML files through our XML reader and through expat and
// reports the throughput of each: a large resource manifest (mostly ASCII
// tags and attributes) and a 1 MB string table of translated text (UTF-8 with
// a signature, many characters past ASCII, entities, comments). The pairs are
// named by file and reader, as the results table lists them:
// XmlRead/manifest/plox, XmlRead/manifest/expat, XmlRead/strings/plox,
// XmlRead/strings/expat. Each parse starts a new parser, as the game does for
// every file.
#include "framework/base/XMLParser.h"

#include "bench/SimdFormContext.h"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// The files written for this run, removed when it ends.
std::vector<std::string>& WrittenFiles()
{
    static std::vector<std::string> files;
    return files;
}

// The file's name carries a number of this run: programs run at the same
// time (two trees measured side by side) must not write each other's file
// while it is read.
std::string WriteTemporary(const std::string& name, const std::string& doc)
{
    static const std::string run = std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    const std::string file = (std::filesystem::temp_directory_path() / (run + "_" + name)).string();
    WrittenFiles().push_back(file);
    std::ofstream(file, std::ios::binary) << doc;
    return file;
}

const std::string& LargeXmlFile()
{
    static const std::string path = []
    {
        std::string doc = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ResourceManifest>\n";
        for (int group = 0; group < 200; ++group)
        {
            doc += "  <Resources id=\"Group" + std::to_string(group) + "\">\n";
            for (int i = 0; i < 100; ++i)
            {
                const std::string n = std::to_string(group * 100 + i);
                doc += "    <Image id=\"IMAGE_" + n + "\" path=\"images\\\\location\\\\picture_" + n +
                       ".png\" alphaimage=\"images\\\\location\\\\_picture_" + n +
                       ".png\" rows=\"2\" cols=\"4\"/>\n";
                doc += "    <String id=\"TEXT_" + n + "\">Some text for entry " + n +
                       " with &amp; an entity and   spaces</String>\n";
            }
            doc += "  </Resources>\n";
        }
        doc += "</ResourceManifest>\n";
        return WriteTemporary("plox_bench_large.xml", doc);
    }();
    return path;
}

// About 1 MB of string table: Polish, German and Greek sentences with
// entities, line breaks and a comment now and then.
const std::string& TextXmlFile()
{
    static const std::string path = []
    {
        const char* const sentences[] = {
            "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85 ja\xC5\xBA\xC5\x84 "
            "&amp; p\xC5\x82yn\xC4\x85\xC4\x87 dalej przez las.",
            "Gr\xC3\xB6\xC3\x9F\x65re T\xC3\xBCren \xC3\xB6\x66\x66nen sich nur mit dem richtigen "
            "Schl\xC3\xBC\x73sel.",
            "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1 \xCE\xBA\xCF\x8C"
            "\xCF\x83\xCE\xBC\xCE\xB5, &quot;the door&quot; is open.",
            "Find the key under the third stone &lt;left of the well&gt; and use it on the gate.",
        };
        std::string doc = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Properties>\n";
        for (int i = 0; doc.size() < 1024 * 1024; ++i)
        {
            if (i % 50 == 0)
                doc += "  <!-- chapter " + std::to_string(i / 50) + " -->\n";
            doc += "  <String id=\"LOC_TEXT_" + std::to_string(i) + "\">" + sentences[i % 4] + "\n    " +
                   sentences[(i + 1) % 4] + "</String>\n";
        }
        doc += "</Properties>\n";
        return WriteTemporary("plox_bench_text.xml", doc);
    }();
    return path;
}

void PloxReader(benchmark::State& state, const std::string& path)
{
    const auto bytes = std::filesystem::file_size(path);
    for (auto _ : state)
    {
        Plox::XMLParser parser;
        parser.OpenFile(path, false);
        Plox::XMLItem item;
        std::size_t items = 0;
        while (parser.ReadNextElement(&item))
            ++items;
        if (parser.Failed())
            state.SkipWithError("our reader failed");
        benchmark::DoNotOptimize(items);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void ExpatReader(benchmark::State& state, const std::string& path)
{
    const auto bytes = std::filesystem::file_size(path);
    struct Counts
    {
        std::size_t items = 0;
        std::size_t attributes = 0;
    };
    for (auto _ : state)
    {
        Counts counts;
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetUserData(parser, &counts);
        XML_SetElementHandler(
            parser,
            [](void* data, const XML_Char*, const XML_Char** attributes)
            {
                auto* c = static_cast<Counts*>(data);
                ++c->items;
                for (; *attributes != nullptr; attributes += 2)
                    ++c->attributes;
            },
            [](void* data, const XML_Char*) { ++static_cast<Counts*>(data)->items; });
        XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char*, int)
                                    { ++static_cast<Counts*>(data)->items; });
        std::FILE* file = std::fopen(path.c_str(), "rb");
        char buffer[64 * 1024];
        for (;;)
        {
            const std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
            if (XML_Parse(parser, buffer, static_cast<int>(n), n == 0) == XML_STATUS_ERROR)
            {
                state.SkipWithError("expat failed");
                break;
            }
            if (n == 0)
                break;
        }
        std::fclose(file);
        XML_ParserFree(parser);
        benchmark::DoNotOptimize(counts);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// Registered in table order: each file, ours then the peer.
void RegisterPairs()
{
    const std::pair<const char*, const std::string& (*)()> files[] = {{"manifest", &LargeXmlFile},
                                                                     {"strings", &TextXmlFile}};
    for (const auto& [name, file] : files)
    {
        const auto path = file;
        benchmark::RegisterBenchmark((std::string("XmlRead/") + name + "/plox").c_str(),
                                     [path](benchmark::State& state) { PloxReader(state, path()); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("XmlRead/") + name + "/expat").c_str(),
                                     [path](benchmark::State& state) { ExpatReader(state, path()); })
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    RegisterPairs();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const std::string& file : WrittenFiles())
    {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
    return 0;
}
