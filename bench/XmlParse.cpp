// Reads one large generated XML file (a resource manifest and a string table
// shaped workload, UTF-8 with a signature) through our XML reader and through
// expat, and reports the throughput of each.
#include "framework/base/XMLParser.h"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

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
        const std::string file = (std::filesystem::temp_directory_path() / "plox_bench_large.xml").string();
        std::ofstream(file, std::ios::binary) << doc;
        return file;
    }();
    return path;
}

void BM_PloxXmlReader(benchmark::State& state)
{
    const std::string& path = LargeXmlFile();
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
BENCHMARK(BM_PloxXmlReader)->Unit(benchmark::kMillisecond);

void BM_Expat(benchmark::State& state)
{
    const std::string& path = LargeXmlFile();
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
BENCHMARK(BM_Expat)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
