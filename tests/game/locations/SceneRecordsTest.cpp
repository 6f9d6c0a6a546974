// The locations' scene files of the sample packs name each of their variables and description
// records once: a scene reader keeps one of two records of the same name, so a second one (a
// copy, or one with other words or another size) is either dead weight or a thing that reads
// other words than its data says. Their items' and clickable areas' records give a player words.
#include "framework/base/PakInterface.h"
#include "framework/base/StringHelpers.h"
#include "framework/base/XMLItem.h"
#include "framework/base/XMLParser.h"

#include "tests/support/PackedXmlFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <map>
#include <regex>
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

// The records of a file that give a player no words: an item's (a record with a picture for the
// item's states: what it is, shown on a click in the scene, in the inventory and in the hand) and,
// with `areas`, a clickable area's (a record with a size: the click or hover text of the thing
// drawn there). A record says something when its click text ("Hint") or its hover text
// ("Context") has a letter.
std::vector<std::string> WordlessRecords(const std::string& file, bool areas)
{
    Plox::XMLParser parser;
    if (!parser.OpenFile(file, false))
        return {"the file does not open"};
    std::vector<std::string> wordless;
    Plox::XMLItem item;
    while (parser.ReadNextElement(&item))
    {
        if (item.mType != Plox::XMLItem::kStart || item.mValue != L"struct")
            continue;
        const auto has = [&item](const wchar_t* key) { return item.mAttributes.count(key) > 0; };
        const bool isItem = has(L"Tex") || has(L"Icon") || has(L"Lay");
        const bool isArea = areas && !isItem && (has(L"Width") || has(L"Height"));
        if (!isItem && !isArea)
            continue;
        bool words = false;
        for (const wchar_t* key : {L"Hint", L"Context"})
            if (const auto found = item.mAttributes.find(key); found != item.mAttributes.end())
                for (const wchar_t c : found->second)
                    words = words || std::iswalpha(c);
        if (!words)
        {
            const auto name = item.mAttributes.find(L"name");
            wordless.push_back((isItem ? "item " : "area ") +
                               (name != item.mAttributes.end() ? Plox::WideToNarrow(name->second) : "?"));
        }
    }
    return wordless;
}

// Whether the file is a location's own scene ("SceneG2.xml"), not a minigame's, a search's or
// another screen's (whose areas are buttons that say what they do on their pictures).
bool IsLocationScene(const std::string& file)
{
    static const std::regex kLocationScene(R"(properties\\scene[a-l][0-9]*\.xml)", std::regex::icase);
    return std::regex_match(file, kLocationScene);
}

// Every item of the sample scenes says what it is, and every clickable area of the locations' scenes
// says something, so that no thing a player clicks (a green thing, a gold item, in the scene, the
// inventory or the hand) answers with nothing. A handler may clear a thing's words after its step;
// its record has them.
TEST_F(SceneRecordsTest, EveryItemAndEveryClickableAreaOfTheScenesHasWords)
{
    int scenes = 0;
    int locationScenes = 0;
    for (const std::string& file : PloxTest::XmlFilesUnder("properties\\Scene"))
    {
        ++scenes;
        locationScenes += IsLocationScene(file) ? 1 : 0;
        EXPECT_EQ(WordlessRecords(file, IsLocationScene(file)), std::vector<std::string>()) << file;
    }
    EXPECT_GE(scenes, 20);
    // The camp, the entrance and the sub-scenes of locations D to L.
    EXPECT_GE(locationScenes, 20);
}

} // namespace SceneRecordsTest
