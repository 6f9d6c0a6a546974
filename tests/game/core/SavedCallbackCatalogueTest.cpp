// The saved-callback names that this library and the framework under it register: every one the
// checked-in catalogue lists for a class outside the locations is registered here, under its
// entry type. (The locations register theirs in their own library; the game program checks all.)
#include "framework/archive/FunctionInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{

struct Listed
{
    std::string name;
    std::string cls;
    std::string signature;
};

// The catalogue's lines: name, class and signature, separated by tabs.
std::vector<Listed> Catalogue()
{
    const char* source = std::getenv("PLOX_SOURCE_DIR");
    std::ifstream file(std::string(source != nullptr ? source : ".") + "/framework/archive/FunctionCatalogue.tsv");
    EXPECT_TRUE(file) << "the catalogue file is missing";
    std::vector<Listed> listed;
    for (std::string line; std::getline(file, line);)
    {
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t first = line.find('\t');
        const std::size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        if (second == std::string::npos)
        {
            ADD_FAILURE() << "not three fields: " << line;
            continue;
        }
        listed.push_back({line.substr(0, first), line.substr(first + 1, second - first - 1), line.substr(second + 1)});
    }
    return listed;
}

bool IsALocations(const Listed& entry)
{
    return entry.cls.rfind("TLocation", 0) == 0;
}

TEST(SavedCallbackCatalogueTest, EveryNameOutsideTheLocationsIsRegisteredUnderItsEntryType)
{
    int checked = 0;
    for (const Listed& entry : Catalogue())
    {
        if (IsALocations(entry))
            continue;
        ++checked;
        const nsFunctionInfo::cFunctionInfoBase* info = nsFunctionInfo::FindFunctionInfoByName(entry.name);
        if (info == nullptr)
        {
            ADD_FAILURE() << "listed, never registered: " << entry.name;
            continue;
        }
        EXPECT_EQ(info->GetEntryClass(), entry.cls) << entry.name;
        EXPECT_EQ(info->GetEntrySignature(), entry.signature) << entry.name;
    }
    EXPECT_GT(checked, 0) << "no name outside the locations listed";
}

} // namespace
