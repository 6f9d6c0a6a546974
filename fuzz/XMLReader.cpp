// Reads arbitrary bytes as an XML file (any of the three encodings) and as properties.
#include "framework/base/PropertiesParser.h"
#include "framework/base/PropertyTables.h"
#include "framework/base/XMLParser.h"
#include "fuzz/FuzzInput.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace
{
// Discards every value, so a run exercises the parsing and not the storage of properties.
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
    const std::string path = WriteFuzzInput(data, size, ".xml");
    if (path.empty())
        return 0;

    Plox::XMLParser parser;
    // The low bit of the first byte picks the flag, yet that byte stays part of the file: a text
    // starting with '<' (0x3C) passes false, one starting with 0xEF passes true.
    if (parser.OpenFile(path, size > 0 && (data[0] & 1)))
    {
        Plox::XMLItem item;
        while (parser.ReadNextElement(&item))
        {
        }
    }
    // The properties pass reads the same file from its path, even when the XML parser could not
    // open it.
    NullTables tables;
    Plox::PropertiesParser properties(&tables);
    properties.ParseFile(path);
    return 0;
}
