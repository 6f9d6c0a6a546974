/*
 * Checks the resource tables against each other and against values written out by hand: names by
 * id, ids by name, the kind a name implies, the id range of each group and the global variable
 * each id refers to. The id joins them all; it runs from 0 to 1909, and 1910 is both the count and
 * the answer for an unknown name. Some tests walk whole ranges of ids, while others pin literal
 * entries so that a shift common to all tables still shows. The globals are shared by the whole
 * process, so the fixture resets them around each test.
 */
#include "game/resources/ResourceTables.h"
#include "game/resources/ResourceGlobals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <variant>

namespace
{

using Res::kResourceIdCount;
using Res::ResourceKind;

class ResourceTablesTest : public ::testing::Test
{
protected:
    // Cleared before as well as after, because ResourceOfIdReadsTheCurrentGlobal starts by
    // expecting all globals to be null or zero.
    void SetUp() override { Res::resetResourceGlobals(); }
    void TearDown() override { Res::resetResourceGlobals(); }
};

// The group table as the game's manifests are organised, written out independently of
// the id list so that a slip in either shows up here.
struct ExpectedRange
{
    // Null in the row for id 20 alone, which lies between two groups and belongs to neither.
    const char* group;
    // Both ends are inclusive, and each row starts one past the previous row's last id, so the
    // rows cover 0 to 1909 without a gap.
    int first;
    int last;
    // The three counts add up to the size of the range: CommonGame has 434 - 82 + 1 = 353 ids,
    // which is 0 + 246 + 107.
    int fonts;
    int images;
    int sounds;
};
// Rows are compared with Res::kResourceRanges by position, so their order matters as much as their
// values.
constexpr ExpectedRange kExpectedRanges[] = {
    {"Init", 0, 19, 19, 1, 0},
    {nullptr, 20, 20, 0, 1, 0},
    {"TitleScreen", 21, 81, 0, 60, 1},
    {"CommonGame", 82, 434, 0, 246, 107},
    {"MemoGame", 435, 474, 0, 35, 5},
    {"EntranceGame", 475, 574, 0, 90, 10},
    {"DungeonGame", 575, 666, 0, 84, 8},
    {"RiddleMinigame", 667, 690, 0, 20, 4},
    {"CampGame", 691, 759, 0, 69, 0},
    {"MacroHGame", 760, 919, 0, 142, 18},
    {"RotateGame", 920, 948, 0, 29, 0},
    {"SlidersGame", 949, 968, 0, 20, 0},
    {"MacroIGame", 969, 1102, 0, 126, 8},
    {"MacroEGame", 1103, 1278, 0, 174, 2},
    {"MacroKGame", 1279, 1408, 0, 115, 15},
    {"MacroLGame", 1409, 1470, 0, 58, 4},
    {"MacroFGame", 1471, 1546, 0, 67, 9},
    {"MacroJGame", 1547, 1616, 0, 69, 1},
    {"MacroDGame", 1617, 1730, 0, 114, 0},
    {"Labirynth", 1731, 1749, 0, 12, 7},
    {"TrapMiniGame", 1750, 1801, 0, 40, 12},
    {"TwoMatchingMinigame", 1802, 1858, 0, 53, 4},
    {"HiddenMatchingElements", 1859, 1890, 0, 27, 5},
    {"WheelsMinigame2D", 1891, 1909, 0, 18, 1},
};

TEST_F(ResourceTablesTest, EveryIdHasOneUniqueIdentifierNameThatMapsBack)
{
    std::set<std::string> names;
    for (int id = 0; id < kResourceIdCount; ++id)
    {
        const std::string name = resourceNameOfId(id);
        // An empty name would pass the all_of check below, so it is ruled out first.
        ASSERT_FALSE(name.empty()) << id;
        // The cast to unsigned char is needed because isalnum is undefined for negative char
        // values other than EOF.
        EXPECT_TRUE(std::all_of(name.begin(), name.end(),
                                [](char c)
                                { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }))
            << name;
        EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(name[0]))) << name;
        EXPECT_TRUE(names.insert(name).second) << "duplicate " << name;
        EXPECT_EQ(resourceIdOfName(name.c_str()), id) << name;
    }
    // The loop bound comes from the code under test and this literal does not, so it also pins
    // kResourceIdCount to 1910.
    EXPECT_EQ(names.size(), 1910u);
}

TEST_F(ResourceTablesTest, NameOfIdAtTheEdges)
{
    EXPECT_STREQ(resourceNameOfId(0), "FONT_DEFAULT");
    EXPECT_STREQ(resourceNameOfId(18), "FONT_DUNGEON_RIDDLE_ANSWER");
    EXPECT_STREQ(resourceNameOfId(20), "IMAGE_LOAD_SCR_TREES_TOP");
    EXPECT_STREQ(resourceNameOfId(1909), "QUESTION_WHEELS");
    // 1910 is the first id past the end. An id outside the table gives an empty string, not null,
    // so callers can compare the result directly.
    for (const int outside : {1910, 1911, -1, INT_MIN, INT_MAX})
    {
        EXPECT_STREQ(resourceNameOfId(outside), "") << outside;
    }
}

TEST_F(ResourceTablesTest, IdOfNameMatchesWholeNamesByteForByte)
{
    // The misses stay close to real names: other case, one letter short, a trailing space or
    // letter, and IMAGE_ITEM8, one past the run IMAGE_ITEM1 to IMAGE_ITEM7. Each gives 1910, which
    // is not a valid id.
    const struct
    {
        const char* name;
        int id;
    } cases[] = {
        {"FONT_DEFAULT", 0},
        {"QUESTION_WHEELS", 1909},
        {"IMAGE_BACKGROUND_1a", 435},
        {"IMAGE_MINIGAME_TRAP_STAGE_COUNTER_3b", 1767},
        {"", 1910},
        {"font_default", 1910},
        {"Font_Default", 1910},
        {"IMAGE_BACKGROUND_1A", 1910},
        {"FONT_DEFAUL", 1910},
        {"FONT_DEFAULT ", 1910},
        {"FONT_DEFAULTX", 1910},
        {"IMAGE_ITEM8", 1910},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(resourceIdOfName(c.name), c.id) << '"' << c.name << '"';
    }
    EXPECT_EQ(resourceIdOfName(nullptr), kResourceIdCount);
}

TEST_F(ResourceTablesTest, RangesCountUpKeepingTheFirstNamesDigitWidth)
{
    const struct
    {
        int first;
        int last;
        const char* prefix;
        // The number carried by the first id, which need not be 1: the key locks start at 5, so id
        // 959 ends in 5 and id 961 in 7.
        int start;
        // The least number of digits, filled up with leading zeros; 0 means no padding.
        int width;
    } ranges[] = {
        {681, 688, "IMAGE_DUNGEON_RIDDLE_TOOTH_", 1, 2},
        {441, 447, "IMAGE_ITEM", 1, 0},
        {342, 351, "IMAGE_NOTE_MAP_", 1, 0},
        {535, 537, "IMAGE_ENTERANCE_SUNGLEAMS", 1, 2},
        {959, 961, "IMAGE_MINIGAME_SLIDERS_KEY_LOCK_", 5, 0},
        {394, 396, "IMAGE_NOTE_SKETCH_A_Observation", 1, 0},
        {1591, 1602, "IMAGE_MJ_STAT_BUTTON_", 1, 0},
    };
    for (const auto& r : ranges)
    {
        for (int id = r.first; id <= r.last; ++id)
        {
            // Id 681 gives 1 + 681 - 681 = 1, which width 2 turns into "01". Id 351 gives 1 + 351
            // - 342 = 10, which width 0 leaves alone.
            std::string number = std::to_string(r.start + id - r.first);
            if (static_cast<int>(number.size()) < r.width)
            {
                number.insert(0, static_cast<std::size_t>(r.width) - number.size(), '0');
            }
            EXPECT_STREQ(resourceNameOfId(id), (r.prefix + number).c_str()) << id;
        }
    }
    // The unpadded run passes from one digit to two at its last id, and the next id has already
    // left the pattern.
    EXPECT_STREQ(resourceNameOfId(351), "IMAGE_NOTE_MAP_10");
    EXPECT_STREQ(resourceNameOfId(352), "IMAGE_NOTE_MAP_1_GLOW");
}

TEST_F(ResourceTablesTest, KindFollowsTheFirstWord)
{
    // The whole word before the first underscore decides, so SOUNDG_STONE is a sound but SOUNDS_X
    // is not, and a bare SND still counts. Whatever is not recognised, lower case and the empty
    // name included, falls back to Image.
    const struct
    {
        const char* name;
        ResourceKind kind;
    } cases[] = {
        {"FONT_DEFAULT", ResourceKind::Font},  {"SOUND_PENALTY", ResourceKind::Sound},
        {"SOUNDG_STONE", ResourceKind::Sound}, {"SND_COMMON_CLICK", ResourceKind::Sound},
        {"SND", ResourceKind::Sound},          {"FONTS_X", ResourceKind::Image},
        {"SOUNDS_X", ResourceKind::Image},     {"IMAGE_FONT", ResourceKind::Image},
        {"CUTSCENE10_X", ResourceKind::Image}, {"QUESTION_EXIT", ResourceKind::Image},
        {"font_default", ResourceKind::Image}, {"", ResourceKind::Image},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Res::resourceKindOfName(c.name), c.kind) << c.name;
    }
}

TEST_F(ResourceTablesTest, RangesMatchTheGroupTableAndTheirNames)
{
    // The loop uses one index for both tables, so a difference in size has to end the test here.
    ASSERT_EQ(Res::kResourceRanges.size(), std::size(kExpectedRanges));
    int totals[3] = {};
    for (std::size_t i = 0; i < std::size(kExpectedRanges); ++i)
    {
        const ExpectedRange& expected = kExpectedRanges[i];
        const Res::ResourceRange& range = Res::kResourceRanges[i];
        SCOPED_TRACE(expected.group ? expected.group : "no group");
        if (expected.group == nullptr)
        {
            EXPECT_EQ(range.group, nullptr);
            EXPECT_EQ(range.extract, nullptr);
            EXPECT_TRUE(range.extractOrder.empty());
        }
        else
        {
            ASSERT_NE(range.group, nullptr);
            EXPECT_STREQ(range.group, expected.group);
            EXPECT_NE(range.extract, nullptr);
        }
        EXPECT_EQ(range.firstId, expected.first);
        EXPECT_EQ(range.lastId, expected.last);
        EXPECT_EQ(range.fonts, expected.fonts);
        EXPECT_EQ(range.images, expected.images);
        EXPECT_EQ(range.sounds, expected.sounds);

        // Indexed by the value of ResourceKind: 0 for fonts, 1 for images, 2 for sounds. Counting
        // from the names gives a second source for the numbers stored in the range.
        int counts[3] = {};
        for (int id = expected.first; id <= expected.last; ++id)
        {
            const ResourceKind kind = Res::resourceKindOfName(resourceNameOfId(id));
            ++counts[static_cast<int>(kind)];
            ++totals[static_cast<int>(kind)];
            // The variant's alternatives stand in the same order as the ResourceKind values;
            // reordering one without the other breaks this.
            EXPECT_EQ(Res::kResourceGlobals[static_cast<std::size_t>(id)].index(),
                      static_cast<std::size_t>(kind))
                << resourceNameOfId(id);
        }
        EXPECT_EQ(counts[0], expected.fonts);
        EXPECT_EQ(counts[1], expected.images);
        EXPECT_EQ(counts[2], expected.sounds);
    }
    EXPECT_EQ(totals[0], 19);
    EXPECT_EQ(totals[1], 1670);
    EXPECT_EQ(totals[2], 221);
    // Together with the total of 19 fonts, this shows that no font lies past id 18.
    for (int id = 0; id <= 18; ++id)
    {
        EXPECT_EQ(Res::resourceKindOfName(resourceNameOfId(id)), ResourceKind::Font) << id;
    }
}

TEST_F(ResourceTablesTest, GlobalsAreNamedLikeTheirIds)
{
    // std::get throws when the variant holds another alternative, so each line checks the type of
    // the global as well as its address.
    EXPECT_EQ(std::get<Plox::Font**>(Res::kResourceGlobals[0]), &Res::FONT_DEFAULT);
    EXPECT_EQ(std::get<Plox::DDImage**>(Res::kResourceGlobals[19]), &Res::IMAGE_BLACK_PIXEL);
    EXPECT_EQ(std::get<Plox::DDImage**>(Res::kResourceGlobals[20]), &Res::IMAGE_LOAD_SCR_TREES_TOP);
    EXPECT_EQ(std::get<int*>(Res::kResourceGlobals[21]), &Res::SOUND_LOAD_SCR_GAME_ENTER);
    EXPECT_EQ(std::get<int*>(Res::kResourceGlobals[1906]), &Res::SOUND_WHEELS2D_LEVEL_FINISHED);
    EXPECT_EQ(std::get<Plox::DDImage**>(Res::kResourceGlobals[1909]), &Res::QUESTION_WHEELS);

    std::set<const void*> addresses;
    for (const Res::ResourceGlobalRef& ref : Res::kResourceGlobals)
    {
        // The differing pointer types become const void* so that one set can find a shared address
        // across kinds.
        addresses.insert(std::visit([](auto* global) -> const void* { return global; }, ref));
    }
    EXPECT_EQ(addresses.size(), 1910u) << "two ids share a global";
}

TEST_F(ResourceTablesTest, ResourceOfIdReadsTheCurrentGlobal)
{
    // A cleared sound global holds the integer 0, which comes back as a null pointer too, so the
    // same check fits each kind.
    for (int id = 0; id < kResourceIdCount; ++id)
    {
        EXPECT_EQ(resourceOfId(id), nullptr) << id;
    }
    // These buffers only lend two distinct addresses; the test compares the pointers and does not
    // read through them.
    alignas(16) static char image[16];
    alignas(16) static char font[16];
    Res::IMAGE_MM_SUN_2 = reinterpret_cast<Plox::DDImage*>(image);
    Res::FONT_MEGA = reinterpret_cast<Plox::Font*>(font);
    Res::SND_COMMON_CLICK = 42;
    EXPECT_EQ(resourceOfId(resourceIdOfName("IMAGE_MM_SUN_2")), static_cast<void*>(image));
    EXPECT_EQ(resourceOfId(9), static_cast<void*>(font));
    // For a sound the returned pointer carries the number itself, so it must be cast back to an
    // integer and never dereferenced.
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(resourceOfId(110)), 42);
    for (const int outside : {1910, -1, INT_MIN, INT_MAX})
    {
        EXPECT_EQ(resourceOfId(outside), nullptr) << outside;
    }

    // Called here and not left to TearDown so that its effect on an image, a font and a sound can
    // be checked.
    Res::resetResourceGlobals();
    EXPECT_EQ(Res::IMAGE_MM_SUN_2, nullptr);
    EXPECT_EQ(Res::FONT_MEGA, nullptr);
    EXPECT_EQ(Res::SND_COMMON_CLICK, 0);
}

} // namespace
