// Reads arbitrary bytes as an XML file (any of the three encodings) and as properties.
#include "framework/base/PropertiesParser.h"
#include "framework/base/PropertyTables.h"
#include "framework/base/XMLParser.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

namespace
{
class NullTables : public Plox::PropertyTables
{
public:
    void StoreText(const std::string&, const std::wstring&) override {}
    void SetBool(const std::string&, bool) override {}
    void SetInt(const std::string&, int) override {}
    void SetDouble(const std::string&, double) override {}
    void AddStringArray(const std::string&, const std::vector<std::string>&) override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("fuzz_xml_" + std::to_string(std::random_device{}()) + ".xml"))
                                        .string();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    Plox::XMLParser parser;
    if (parser.OpenFile(path, size > 0 && (data[0] & 1)))
    {
        Plox::XMLItem item;
        while (parser.ReadNextElement(&item))
        {
        }
    }
    NullTables tables;
    Plox::PropertiesParser properties(&tables);
    properties.ParseFile(path);
    return 0;
}
