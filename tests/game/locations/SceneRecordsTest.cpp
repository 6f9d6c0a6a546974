// The locations' scene files of the sample packs name each of their variables and description
// records once: a scene reader keeps one of two records of the same name, so a second one (a
// copy, or one with other words or another size) is either dead weight or a thing that reads
// other words than its data says.
#include "framework/base/PakInterface.h"
#include "framework/base/StringHelpers.h"
#include "framework/base/XMLItem.h"
#include "framework/base/XMLParser.h"

#include "tests/support/PackedXmlFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace SceneRecordsTest
{

class SceneRecordsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* binary = std::getenv("PLOX_BINARY_DIR");
        ASSERT_NE(binary, nullptr);
        const std::filesystem::path data = std::filesystem::path(binary) / "sampledata";
        ASSERT_TRUE(GetPakInterface()->AddPakFile((data / "Properties.pak").string(), "properties\\"))
            << "build the sample_data target first";
    }
    void TearDown() override { GetPakInterface()->UnmountAll(); }
};

// The names of the variables and records a file defines more than once, with their counts.
std::vector<std::string> NamesDefinedTwice(const std::string& file)
{
    Plox::XMLParser parser;
    if (!parser.OpenFile(file, false))
        return {"the file does not open"};
    std::map<std::string, int> counts;
    Plox::XMLItem item;
    while (parser.ReadNextElement(&item))
    {
        if (item.mType != Plox::XMLItem::kStart || (item.mValue != L"var" && item.mValue != L"struct"))
            continue;
        const auto name = item.mAttributes.find(L"name");
        if (name != item.mAttributes.end())
            ++counts[Plox::WideToNarrow(item.mValue) + " " + Plox::WideToNarrow(name->second)];
    }
    std::vector<std::string> twice;
    for (const auto& [name, count] : counts)
        if (count > 1)
            twice.push_back(name + " (" + std::to_string(count) + " times)");
    return twice;
}

TEST_F(SceneRecordsTest, EachSceneOfTheLocationsDefinesEachOfItsRecordsOnce)
{
    int scenes = 0;
    for (const std::string& file : PloxTest::XmlFilesUnder("properties\\Scene"))
    {
        ++scenes;
        EXPECT_EQ(NamesDefinedTwice(file), std::vector<std::string>()) << file;
    }
    // The camp, the entrance and the sub-scenes of locations D to L at least.
    EXPECT_GE(scenes, 20);
}

} // namespace SceneRecordsTest
