// The generated sample packs give words for every text a player reads: no text of a string table,
// no scene text, click or hover text of a scene's record, search-list entry or scene text element
// is an id (its own or another's) instead of words.
#include "framework/base/PakInterface.h"
#include "framework/base/PropertiesParser.h"
#include "framework/base/PropertyTables.h"
#include "framework/base/StringHelpers.h"
#include "framework/base/XMLItem.h"
#include "framework/base/XMLParser.h"
#include "framework/scene/SceneServices.h"
#include "framework/scene/ShownTextIds.h"

#include "tests/support/PackedXmlFiles.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{

// The string tables' texts, as the game's text lookup answers them.
class StringTables : public Plox::PropertyTables, public SceneServices
{
public:
    // A later text with the same id replaces the earlier one, so the last file read wins.
    void StoreText(const std::string& id, const std::wstring& text) override { texts[id] = text; }
    void SetBool(const std::string&, bool) override {}
    void SetInt(const std::string&, int) override {}
    void SetDouble(const std::string&, double) override {}
    void AddStringArray(const std::string&, const std::vector<std::string>&) override {}

    // No pictures or fonts are at hand here; of the scene services, only the text lookup gives
    // real answers.
    Plox::Image* FindImage(const std::string&) override { return nullptr; }
    Plox::Font* FindFont(const std::string&) override { return nullptr; }
    // For an unknown id, text is left untouched and the result says that there are no words for
    // it.
    bool LookupText(const std::string& id, std::wstring& text) override
    {
        const auto found = texts.find(id);
        if (found == texts.end())
            return false;
        text = found->second;
        return true;
    }

    std::map<std::string, std::wstring> texts;
};

using PloxTest::XmlFilesUnder;

// Mounts the property pack, reads the string tables into mTables, then checks the other XML files
// with their texts localised. The tables must be read before a scene file is checked, or its ids
// would have no words to turn into.
class SampleTextsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetShownTextIds();
        // The pack is looked for under the build folder this variable names. Without it the set-up
        // stops here, as no path can be made from a null pointer.
        const char* binary = std::getenv("PLOX_BINARY_DIR");
        ASSERT_NE(binary, nullptr);
        const std::filesystem::path data = std::filesystem::path(binary) / "sampledata";
        ASSERT_TRUE(GetPakInterface()->AddPakFile((data / "Properties.pak").string(), "properties\\"))
            << "build the sample_data target first";
        SetSceneServices(&mTables);
    }
    void TearDown() override
    {
        // The services point at mTables, a member of this fixture, so the pointer is cleared
        // before the fixture is destroyed.
        SetSceneServices(nullptr);
        GetPakInterface()->UnmountAll();
        ResetShownTextIds();
    }

    // A text of the file that is an id, not words: written down with where it stands.
    void Fault(const std::string& file, const std::string& where, const std::wstring& text)
    {
        mFaults.push_back(file + ": " + where + " = \"" + Plox::WideToNarrow(text) + "\"");
    }

    void ReadStringTables()
    {
        for (const std::string& file : XmlFilesUnder("properties\\localized\\"))
        {
            Plox::PropertiesParser parser(&mTables);
            EXPECT_TRUE(parser.ParseFile(file)) << file << ": " << Plox::WideToNarrow(parser.GetErrorText());
            // A file that fails to parse is still listed: its failure is already reported, and the
            // later check for an empty list is only about a pack without tables.
            mTableFiles.push_back(file);
        }
    }

    void CheckStringTables()
    {
        for (const auto& [id, text] : mTables.texts)
            if (text == Plox::NarrowToWide(id) || IsTextId(text))
                Fault("string tables", id, text);
    }

    // Scene texts ("var" elements whose words are their own name), the click and hover texts of
    // records, search-list entries and text elements of every other file.
    void CheckSceneFile(const std::string& file)
    {
        Plox::XMLParser parser;
        // A file that does not open counts as a failure of its own, but the return leaves the
        // remaining files to be checked.
        if (!parser.OpenFile(file, false))
        {
            ADD_FAILURE() << file << " does not open";
            return;
        }
        static const std::regex kListEntry("Element[0-9]+Name");
        Plox::XMLItem item;
        while (parser.ReadNextElement(&item))
        {
            if (item.mType != Plox::XMLItem::kStart)
                continue;
            // Gives the attribute as a player would see it, after localisation. When it is absent,
            // value keeps what an earlier check put there, so the checks below test the result
            // before they look at value.
            const auto attribute = [&item](const wchar_t* name, std::wstring& value)
            {
                const auto found = item.mAttributes.find(name);
                if (found == item.mAttributes.end())
                    return false;
                value = LocalizeSceneText(found->second);
                return true;
            };
            std::wstring name;
            std::wstring value;
            attribute(L"name", name);
            const std::string where = Plox::WideToNarrow(item.mValue) + " " + Plox::WideToNarrow(name);
            // A var named Element3Name is at fault if its value is any id; a var with another kind
            // of name only if its value equals that name.
            if (item.mValue == L"var" && attribute(L"value", value) &&
                (value == name ||
                 (std::regex_match(Plox::WideToNarrow(name), kListEntry) && IsTextId(value))))
                Fault(file, where, value);
            for (const wchar_t* text : {L"Hint", L"Context"})
                if (item.mValue == L"struct" && attribute(text, value) && IsTextId(value))
                    Fault(file, where + "." + Plox::WideToNarrow(text), value);
            if (attribute(L"sText", value) && IsTextId(value))
                Fault(file, where + ".sText", value);
        }
        // The loop ends both at the end of the file and on an error. Without this check a broken
        // file would pass with only its first part read.
        EXPECT_FALSE(parser.Failed()) << file << ": " << Plox::WideToNarrow(parser.GetErrorText());
    }

    StringTables mTables;
    std::vector<std::string> mTableFiles;
    // Gathered over all files, so that one run lists every fault instead of stopping at the first.
    std::vector<std::string> mFaults;
};

TEST_F(SampleTextsTest, EveryTextAPlayerReadsIsWords)
{
    ReadStringTables();
    ASSERT_FALSE(mTableFiles.empty()) << "no string tables in the pack";
    CheckStringTables();
    int sceneFiles = 0;
    // rfind with position 0 matches only at the start of the path, which leaves out the files
    // already checked as string tables.
    for (const std::string& file : XmlFilesUnder("properties\\"))
        if (file.rfind("properties\\localized\\", 0) != 0)
        {
            CheckSceneFile(file);
            ++sceneFiles;
        }
    // A pack with few or no scene files must not pass just because there was nothing to find fault
    // with.
    EXPECT_GT(sceneFiles, 20);
    std::string list;
    for (const std::string& fault : mFaults)
        list += "  " + fault + "\n";
    EXPECT_EQ(mFaults.size(), 0u) << "texts that are ids, not words:\n" << list;
}

} // namespace
