// The generated sample data: its packs mount, its manifests read, and its
// groups load through the real resource manager and extract every global.
#include "framework/base/PakInterface.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ResourceManager.h"
#include "game/resources/DataPacks.h"
#include "game/resources/ManagerResourceSource.h"
#include "game/resources/ResourceGroups.h"
#include "game/resources/ResourceTables.h"

#include "tests/framework/resources/ResourceTestHost.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

namespace
{

class SampleDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResourceTest::ResetImages();
        Res::resetResourceGlobals();
        const char* binary = std::getenv("PLOX_BINARY_DIR");
        ASSERT_NE(binary, nullptr);
        const std::filesystem::path data = std::filesystem::path(binary) / "sampledata";
        ASSERT_TRUE(
            GetPakInterface()->AddPakFile((data / DataPacks::kGamePack).string(), DataPacks::kGamePackPrefix))
            << "build the sample_data target first";
        ASSERT_TRUE(GetPakInterface()->AddPakFile((data / DataPacks::kPropertiesPack).string(),
                                                  DataPacks::kPropertiesPackPrefix));
        ASSERT_TRUE(mManager.ReadResourceManifest("properties\\TeskVorl_res.xml")) << mManager.GetErrorText();
        ASSERT_TRUE(mManager.ReadResourceManifest("properties\\2DGame_res2.xml")) << mManager.GetErrorText();
    }
    void TearDown() override
    {
        Res::resetResourceGlobals();
        mManager.DeleteGroup("");
        ResourceTest::ResetImages();
        GetPakInterface()->UnmountAll();
    }

    // Every file of the properties pack (the scenes among them) with its text, by its name there.
    // An attribute's value in a scene element's text ("" when the element does not set it).
    static std::string AttributeOf(const std::string& element, const std::string& name)
    {
        const std::string key = " " + name + "=\"";
        const std::size_t at = element.find(key);
        if (at == std::string::npos)
            return {};
        const std::size_t from = at + key.size();
        return element.substr(from, element.find('"', from) - from);
    }

    static std::map<std::string, std::string> PropertyFiles()
    {
        std::map<std::string, std::string> files;
        PakFindData found;
        PakFindState* search = GetPakInterface()->FindFirst("properties\\*.xml", &found);
        if (search == nullptr)
            return files;
        do
        {
            const std::string file = search->lastKey;
            PakFile* stream = pak_fopen(file.c_str(), "rb");
            if (stream == nullptr)
                continue;
            std::string text;
            char buffer[4096];
            for (std::size_t read = 0; (read = pak_fread(buffer, 1, sizeof(buffer), stream)) > 0;)
                text.append(buffer, read);
            pak_fclose(stream);
            files.emplace(file, std::move(text));
        } while (GetPakInterface()->FindNext(search, &found));
        GetPakInterface()->FindClose(search);
        return files;
    }

    ResourceTest::TestHost mHost;
    Plox::ResourceManager mManager{&mHost};
};

TEST_F(SampleDataTest, GeneratedGroupsLoadAndExtractEveryGlobal)
{
    struct Group
    {
        const char* name;
        bool (*extract)(Res::ResourceSource&);
    };
    const Group groups[] = {{"Init", Res::extractInitResources},
                            {"TitleScreen", Res::extractTitleScreenResources},
                            {"CommonGame", Res::extractCommonGameResources}};
    for (const Group& group : groups)
    {
        ASSERT_TRUE(mManager.LoadGroup(group.name)) << mManager.GetErrorText();
        EXPECT_TRUE(Res::extractFromManager(group.extract, &mManager))
            << group.name << mManager.GetErrorText();
        for (const Res::ResourceRange& range : Res::kResourceRanges)
        {
            if (range.group == nullptr || std::string(range.group) != group.name)
            {
                continue;
            }
            for (Res::ResourceId id = range.firstId; id <= range.lastId; ++id)
            {
                const std::string name = Res::kResourceNames[static_cast<std::size_t>(id)];
                std::visit(
                    [&](auto* global)
                    {
                        if constexpr (std::is_same_v<decltype(global), int*>)
                        {
                            EXPECT_EQ(*global, mManager.FindSoundId(name)) << name;
                            EXPECT_GE(*global, 0) << name;
                        }
                        else
                        {
                            EXPECT_NE(*global, nullptr) << name;
                        }
                    },
                    Res::kResourceGlobals[static_cast<std::size_t>(id)]);
            }
        }
    }
}

TEST_F(SampleDataTest, SampleSceneHoldsEveryKindOfResource)
{
    ASSERT_TRUE(mManager.LoadGroup("SampleScene")) << mManager.GetErrorText();
    auto* glow = dynamic_cast<Plox::MemoryImage*>(mManager.GetImageOrThrow("IMAGE_SAMPLE_Glow").GetImage());
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->GetBits()[40] >> 24, 0x80u);
    EXPECT_NE(mManager.GetImageOrThrow("IMAGE_SAMPLE_Tiles").GetImage(), nullptr);
    Plox::Image* spin = mManager.GetImageOrThrow("IMAGE_SAMPLE_Spin").GetImage();
    ASSERT_NE(spin->GetAnimRecord(), nullptr);
    EXPECT_EQ(spin->GetAnimRecord()->mFrameMap, (std::vector<int>{0, 1, 2, 3, 2, 1}));
    EXPECT_TRUE(mManager.GetImageResOrThrow("IMAGE_SAMPLE_SCREEN")->mSuppliedByProgram);
    EXPECT_NE(mManager.GetFontOrThrow("FONT_SAMPLE_SYS"), nullptr);
    EXPECT_NE(mManager.GetFontOrThrow("FONT_SAMPLE_IMAGE"), nullptr);
    EXPECT_NE(mManager.GetFontOrThrow("FONT_SAMPLE_REF"), nullptr);
    EXPECT_GE(mManager.GetSoundIdOrThrow("SOUND_SAMPLE_CLICK"), 0);
    // Named under the game pack's folder (the manifest's path prefix), where the pack serves it.
    const std::string theme = mManager.GetMusicOrThrow("MUSIC_SAMPLE_THEME");
    EXPECT_EQ(theme, "..\\2dGame\\data\\game/music\\theme.wav");
    PakFile* file = pak_fopen(theme.c_str(), "rb");
    EXPECT_NE(file, nullptr);
    if (file != nullptr)
        pak_fclose(file);
    EXPECT_THROW(mManager.GetImageOrThrow("IMAGE_SAMPLE_Missing"), Plox::ResourceManagerException);
    EXPECT_EQ(mManager.GetErrorText(), "Image resource not found: IMAGE_SAMPLE_Missing");
}

// A scene picture that fades in once and holds (bFadeInFirst, one half cycle after the rise, not
// looping) stays while a player plays: its hold outlasts a session, or it is a short flash. A hold
// of ten minutes faded an opened door or an awakened essence away under a player who took time.
TEST_F(SampleDataTest, PicturesThatFadeInStayWhileAPlayerPlays)
{
    constexpr double kLongestFlash = 60.0;
    constexpr double kShortestStay = 24.0 * 3600.0;
    int held = 0;
    for (const auto& [file, text] : PropertyFiles())
        for (std::size_t at = text.find("<InfFader"); at != std::string::npos; at = text.find("<InfFader", at + 1))
        {
            const std::string element = text.substr(at, text.find('>', at) - at);
            if (AttributeOf(element, "bFadeInFirst") != "1" || AttributeOf(element, "Cycles") != "1" ||
                AttributeOf(element, "Looping") == "1" || AttributeOf(element, "fWaitTimeHigh").empty())
                continue;
            const double hold = std::atof(AttributeOf(element, "fWaitTimeHigh").c_str());
            ++held;
            EXPECT_TRUE(hold <= kLongestFlash || hold >= kShortestStay)
                << file << ": " << AttributeOf(element, "name") << " fades out again after " << hold << " s";
        }
    EXPECT_GT(held, 0) << "no scene holds a picture that fades in";
}

// A fader repeats for good unless its scene says Looping="0": a count of half cycles alone does not
// stop it. A fader given a count of half cycles means to stop, so it says so (a lit sign, a picture faded in, a
// flash left pulsing over the next picture).
TEST_F(SampleDataTest, FadersGivenACountOfCyclesStop)
{
    int counted = 0;
    for (const auto& [file, text] : PropertyFiles())
        for (const char* tag : {"<InfFader", "<Fader"})
            for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1))
            {
                const std::string element = text.substr(at, text.find('>', at) - at);
                // A fader that repeats on purpose says so (Looping="1" with no count).
                const std::string cycles = AttributeOf(element, "Cycles");
                if (cycles.empty() || cycles == "0")
                    continue;
                ++counted;
                EXPECT_EQ(AttributeOf(element, "Looping"), "0")
                    << file << ": " << AttributeOf(element, "name") << " repeats for good";
            }
    EXPECT_GT(counted, 0) << "no scene counts a fader's cycles";
}

// Every item the sample scenes describe (a record naming an "Icon" picture) shows in an inventory
// cell whole: the inventory draws an item at its own scales, so its icon is at most a cell, 60 x 48.
// The things of a hidden-object search (its records "Element<n>Def", one picture for every state)
// go to the search's list, never into a cell.
TEST_F(SampleDataTest, EveryItemsIconFitsAnInventoryCell)
{
    constexpr int kCellWidth = 60;
    constexpr int kCellHeight = 48;
    std::map<std::string, std::string> icons; // icon -> the scene file and record naming it first
    const std::string attribute = "Icon=\"";
    const std::string nameAttribute = "name=\"";
    std::size_t searchThings = 0;
    for (const auto& [file, text] : PropertyFiles())
    {
        for (std::size_t at = text.find(attribute); at != std::string::npos; at = text.find(attribute, at + 1))
        {
            const std::size_t start = at + attribute.size();
            const std::size_t end = text.find('"', start);
            ASSERT_NE(end, std::string::npos) << file;
            const std::size_t tag = text.rfind('<', at);
            const std::size_t nameAt = text.find(nameAttribute, tag);
            std::string record;
            if (nameAt != std::string::npos && nameAt < at)
                record = text.substr(nameAt + nameAttribute.size(),
                                     text.find('"', nameAt + nameAttribute.size()) - nameAt - nameAttribute.size());
            if (record.rfind("Element", 0) == 0 && record.size() > 10 &&
                record.compare(record.size() - 3, 3, "Def") == 0 &&
                std::isdigit(static_cast<unsigned char>(record[7])) != 0)
            {
                ++searchThings;
                continue;
            }
            icons.emplace(text.substr(start, end - start), file + " " + record);
        }
    }
    ASSERT_GT(icons.size(), 10u) << "the scenes describe their items";
    ASSERT_GT(searchThings, 0u) << "the searches' things are told apart by their records";

    for (const auto& group : mManager.GetGroups())
        ASSERT_TRUE(mManager.LoadGroup(group.first)) << group.first << ": " << mManager.GetErrorText();
    for (const auto& [icon, where] : icons)
    {
        const Plox::Image* image = mManager.FindImage(icon).GetImage();
        if (image == nullptr)
        {
            ADD_FAILURE() << icon << " (" << where << ") is no picture";
            continue;
        }
        EXPECT_TRUE(image->GetCelWidth() <= kCellWidth && image->GetCelHeight() <= kCellHeight)
            << icon << " (" << where << ") is " << image->GetCelWidth() << " x " << image->GetCelHeight();
    }
}

// A message box draws the heroine's portrait at (100, 713 - its height), over the HUD's left
// corner: none of its visible pixels lies over a cell of any scene's inventory strip (twelve cells
// of 60 x 48 from the strip's clip), so an item arriving in its cell under a message box shows whole.
// The pointer's pictures are drawn centred on the pointer, over an item held there: the middle,
// an inventory cell's size, stays clear but for a small cross, so the held item shows; so does
// the place of the hover text above the pointer.
TEST_F(SampleDataTest, ThePointersPicturesLeaveAHeldItemAndTheHoverTextInSight)
{
    constexpr int kCellWidth = 60;
    constexpr int kCellHeight = 48;
    constexpr int kMostCovered = kCellWidth * kCellHeight / 20;
    for (const auto& group : mManager.GetGroups())
        ASSERT_TRUE(mManager.LoadGroup(group.first)) << group.first << ": " << mManager.GetErrorText();
    for (const char* id : {"IMAGE_GAME_CURSOR", "IMAGE_GAME_LEGS_CURSOR", "IMAGE_GAME_MAGNIFY_CURSOR"})
    {
        auto* pointer = dynamic_cast<Plox::MemoryImage*>(mManager.FindImage(id).GetImage());
        ASSERT_NE(pointer, nullptr) << id;
        const int left = pointer->GetWidth() / 2 - kCellWidth / 2;
        const int top = pointer->GetHeight() / 2 - kCellHeight / 2;
        int covered = 0;
        for (int y = std::max(top, 0); y < std::min(top + kCellHeight, pointer->GetHeight()); ++y)
            for (int x = std::max(left, 0); x < std::min(left + kCellWidth, pointer->GetWidth()); ++x)
                if ((pointer->GetBits()[y * pointer->GetWidth() + x] >> 24) != 0)
                    ++covered;
        EXPECT_LE(covered, kMostCovered) << id << " covers the held item's middle";
        // The hover text of the thing under the pointer is written from the pointer rightwards,
        // about a line above it: the picture's upper half, above the cross's arm, stays clear.
        int overText = 0;
        for (int y = 0; y < pointer->GetHeight() / 2 - 8; ++y)
            for (int x = 0; x < pointer->GetWidth(); ++x)
                if ((pointer->GetBits()[y * pointer->GetWidth() + x] >> 24) != 0)
                    ++overText;
        EXPECT_EQ(overText, 0) << id << " covers the hover text above the pointer";
    }
}

TEST_F(SampleDataTest, TheMessageBoxsPortraitLeavesTheInventorysCellsClear)
{
    constexpr int kPortraitX = 100;
    constexpr int kPortraitBottom = 713;
    struct Strip
    {
        std::string file;
        int x;
        int y;
    };
    std::vector<Strip> strips;
    const std::string clip = "<clip name=\"Inventory\"";
    for (const auto& [file, text] : PropertyFiles())
        for (std::size_t at = text.find(clip); at != std::string::npos; at = text.find(clip, at + 1))
        {
            const std::string tag = text.substr(at, text.find('>', at) - at);
            const auto value = [&tag](const std::string& name)
            {
                const std::size_t found = tag.find(name + "=\"");
                return found == std::string::npos ? 0 : std::atoi(tag.c_str() + found + name.size() + 2);
            };
            strips.push_back({file, value("transx"), value("transy")});
        }
    ASSERT_GT(strips.size(), 10u) << "the scenes place their inventories";

    ASSERT_TRUE(mManager.LoadGroup("CommonGame")) << mManager.GetErrorText();
    auto* portrait =
        dynamic_cast<Plox::MemoryImage*>(mManager.GetImageOrThrow("IMAGE_GUI_TESK_FULL").GetImage());
    ASSERT_NE(portrait, nullptr);
    const int top = kPortraitBottom - portrait->GetHeight();
    for (const Strip& strip : strips)
    {
        int covered = 0;
        for (int y = 0; y < portrait->GetHeight(); ++y)
            for (int x = 0; x < portrait->GetWidth(); ++x)
            {
                const int sx = kPortraitX + x;
                const int sy = top + y;
                const bool inCells = sx >= strip.x && sx < strip.x + 12 * 60 && sy >= strip.y && sy < strip.y + 48;
                if (inCells && (portrait->GetBits()[y * portrait->GetWidth() + x] >> 24) != 0)
                    ++covered;
            }
        EXPECT_EQ(covered, 0) << strip.file << ": the portrait covers pixels of the inventory's cells at ("
                              << strip.x << ", " << strip.y << ")";
    }
}

TEST_F(SampleDataTest, SampleImageFontParsesAndDrawsItsGlyphBoxes)
{
    ASSERT_TRUE(mManager.LoadGroup("SampleScene")) << mManager.GetErrorText();
    EXPECT_TRUE(mHost.mErrors.empty()) << mHost.mErrors.front();
    auto* font = dynamic_cast<Plox::ImageFont*>(mManager.GetFontOrThrow("FONT_SAMPLE_IMAGE"));
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(font->GetFontData()->IsInitialized());
    EXPECT_TRUE(font->HasTag("main"));
    EXPECT_EQ(font->StringWidth(L"AB1"), 30); // three 10-pixel cells

    // Drawn into a display image without a display (software draws): each
    // glyph is a white box inside its cell, the gap columns stay empty.
    Plox::DDImage canvas(nullptr);
    canvas.Create(40, 20);
    Plox::Graphics g(&canvas);
    g.SetFont(font);
    g.SetColor(Plox::Color::White);
    g.DrawString(L"AB1", 0, font->GetAscent());
    const std::uint32_t* bits = canvas.GetBits();
    auto at = [&](int x, int y) { return bits[y * canvas.GetWidth() + x] & 0xFFFFFF; };
    int inkRows = 0;
    for (int y = 0; y < canvas.GetHeight(); ++y)
    {
        if (at(5, y) == 0)
        {
            continue;
        }
        ++inkRows;
        for (int cell = 0; cell < 3; ++cell)
        {
            EXPECT_EQ(at(cell * 10 + 5, y), 0xFFFFFFu) << "cell " << cell << " row " << y;
            EXPECT_EQ(at(cell * 10, y), 0u) << "cell " << cell << " row " << y;
        }
        EXPECT_EQ(at(35, y), 0u) << "nothing past the text";
    }
    EXPECT_EQ(inkRows, 11); // rows 2 to 12 of each 14-row cell
}

} // namespace
