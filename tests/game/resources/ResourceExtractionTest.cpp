/*
 * Checks the functions that fetch each group's resources from a source and store them in global
 * variables. A fake source hands out a distinct value per name and records the requests, so the
 * tests can compare both the order asked for and what each global holds afterwards. Extraction
 * goes through a group in sorted order and stops at the first failure, leaving earlier globals
 * updated and later ones as they were. The globals are shared by the whole program, so they are
 * reset around each test.
 */
#include "game/resources/ResourceGlobals.h"
#include "game/resources/ResourceGroups.h"
#include "game/resources/ResourceTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace
{

using Res::ResourceKind;

// A resource manager stand-in: every name is loaded except those in `missing`; each
// name gets its own value, offset by `generation` so that two sources can be told apart.
// It records every request in order.
class FakeResourceSource final : public Res::ResourceSource
{
public:
    // Two sources compared in one test need different generations, or their values could not be
    // told apart.
    explicit FakeResourceSource(std::uintptr_t generation = 1) : mGeneration(generation) {}

    // A name in here is answered with an empty optional, which makes the extract function fail.
    std::set<std::string> missing;
    std::set<std::string> programSupplied; // answered with null / -1, not a failure
    std::vector<std::pair<ResourceKind, std::string>> requests;

    // The value this source gives for a name, as resourceOfId reports it.
    void* ValueOf(const std::string& name) const
    {
        // The id stays well below 100000, so generations cannot overlap: generation 2 and id 1891
        // give 201891, and times 16 that is 3230256.
        const std::uintptr_t serial =
            mGeneration * 100000 + static_cast<std::uintptr_t>(resourceIdOfName(name.c_str()));
        // The result is a marker to compare, not the address of an object, and must never be
        // dereferenced. It is not null, so a filled global differs from a reset one.
        return reinterpret_cast<void*>(serial * 16);
    }

    std::optional<Plox::Font*> GetFont(const std::string& name) override
    {
        return Answer<Plox::Font*>(ResourceKind::Font, name, nullptr);
    }
    std::optional<Plox::DDImage*> GetImage(const std::string& name) override
    {
        return Answer<Plox::DDImage*>(ResourceKind::Image, name, nullptr);
    }
    std::optional<int> GetSoundId(const std::string& name) override
    {
        return Answer<int>(ResourceKind::Sound, name, -1);
    }

private:
    template <class T> std::optional<T> Answer(ResourceKind kind, const std::string& name, T programValue)
    {
        // Recorded before the name is looked up, so a failed request is still the last entry in
        // the list.
        requests.emplace_back(kind, name);
        if (missing.count(name) != 0)
        {
            return std::nullopt;
        }
        if (programSupplied.count(name) != 0)
        {
            // An optional that holds null or -1 is a success, unlike the empty one above; the
            // extract function must store it and go on.
            return programValue;
        }
        // The choice is made at compile time because the pointer cast in the other branch would
        // not compile for int.
        if constexpr (std::is_same_v<T, int>)
        {
            // Sounds get the same number as ValueOf(), only as an int. The values stay in the low
            // millions, so nothing is cut off and resourceOfId can be compared for sounds too.
            return static_cast<int>(reinterpret_cast<std::uintptr_t>(ValueOf(name)));
        }
        else
        {
            return reinterpret_cast<T>(ValueOf(name));
        }
    }

    std::uintptr_t mGeneration;
};

class ResourceExtractionTest : public ::testing::Test
{
protected:
    // Reset before as well as after, so that a test does not depend on what ran earlier in the
    // same process.
    void SetUp() override { Res::resetResourceGlobals(); }
    void TearDown() override { Res::resetResourceGlobals(); }

    static const Res::ResourceRange& Range(const char* group)
    {
        for (const Res::ResourceRange& range : Res::kResourceRanges)
        {
            if (range.group != nullptr && std::string(range.group) == group)
            {
                return range;
            }
        }
        throw std::runtime_error(std::string("no group ") + group);
    }

    // The names of a range in the order the extract function must ask for them: fonts,
    // then images, then sounds, each in ascending byte order of the name.
    static std::vector<std::pair<ResourceKind, std::string>> ExpectedRequests(const Res::ResourceRange& range)
    {
        std::vector<std::pair<ResourceKind, std::string>> expected;
        // lastId belongs to the range, hence the <=.
        for (int id = range.firstId; id <= range.lastId; ++id)
        {
            expected.emplace_back(Res::resourceKindOfName(resourceNameOfId(id)), resourceNameOfId(id));
        }
        // Pairs compare by kind first and by name second, so this relies on ResourceKind listing
        // fonts, images and sounds in that order. A name that is the start of another comes first,
        // as FONT_CREDITS does before FONT_CREDITS_A.
        std::sort(expected.begin(), expected.end());
        return expected;
    }
};

TEST_F(ResourceExtractionTest, EachGroupAsksForItsRangeFontsImagesSoundsEachInNameOrder)
{
    for (const Res::ResourceRange& range : Res::kResourceRanges)
    {
        // Some ranges may have no extract function; there is nothing to run for them.
        if (range.extract == nullptr)
        {
            continue;
        }
        SCOPED_TRACE(range.group);
        Res::resetResourceGlobals();
        FakeResourceSource source;
        EXPECT_TRUE(range.extract(source));
        EXPECT_EQ(source.requests, ExpectedRequests(range));

        // Goes over all ids, not just the group's, to show that a group writes to no global
        // outside its range.
        for (int id = 0; id < Res::kResourceIdCount; ++id)
        {
            const bool inGroup = id >= range.firstId && id <= range.lastId;
            EXPECT_EQ(resourceOfId(id), inGroup ? source.ValueOf(resourceNameOfId(id)) : nullptr)
                << resourceNameOfId(id);
        }
    }
}

TEST_F(ResourceExtractionTest, OrderOfTheInitAndWheelsGroupsIsByteOrder)
{
    FakeResourceSource source;
    ASSERT_TRUE(Res::extractInitResources(source));
    ASSERT_EQ(source.requests.size(), 20u);
    const char* initOrder[] = {"FONT_CREDITS", "FONT_CREDITS_A", "FONT_CUTSCENES", "FONT_DEFAULT",
                               "FONT_DUNGEON_RIDDLE_ANSWER"};
    for (std::size_t i = 0; i < std::size(initOrder); ++i)
    {
        EXPECT_EQ(source.requests[i].second, initOrder[i]);
    }
    // Index 18 is the last font and the one image follows at 19, since kinds are not mixed.
    EXPECT_EQ(source.requests[18].second, "FONT_TURIN");
    EXPECT_EQ(source.requests[19], std::make_pair(ResourceKind::Image, std::string("IMAGE_BLACK_PIXEL")));

    // The source keeps adding to its list, so the first group's 20 requests must go before the
    // next are counted.
    source.requests.clear();
    ASSERT_TRUE(Res::extractWheelsMinigame2DResources(source));
    ASSERT_EQ(source.requests.size(), 19u);
    EXPECT_EQ(source.requests.front().second, "IMAGE_WHEELS2D_BACKGROUND");
    EXPECT_EQ(source.requests[17].second, "QUESTION_WHEELS");
    EXPECT_EQ(source.requests.back(),
              std::make_pair(ResourceKind::Sound, std::string("SOUND_WHEELS2D_LEVEL_FINISHED")));
}

TEST_F(ResourceExtractionTest, AllGroupsFillEveryGlobalButIdTwenty)
{
    FakeResourceSource source;
    int groups = 0;
    for (const Res::ResourceRange& range : Res::kResourceRanges)
    {
        if (range.extract != nullptr)
        {
            EXPECT_TRUE(range.extract(source)) << range.group;
            ++groups;
        }
    }
    EXPECT_EQ(groups, 23);
    // Ids run from 0 to 1909, and 1909 requests fill all of them but id 20, so no resource is
    // asked for twice across the groups.
    EXPECT_EQ(source.requests.size(), 1909u);
    for (const auto& request : source.requests)
    {
        EXPECT_NE(request.second, "IMAGE_LOAD_SCR_TREES_TOP");
    }
    EXPECT_EQ(Res::IMAGE_LOAD_SCR_TREES_TOP, nullptr);
    for (int id = 0; id < Res::kResourceIdCount; ++id)
    {
        if (id != 20)
        {
            EXPECT_EQ(resourceOfId(id), source.ValueOf(resourceNameOfId(id))) << resourceNameOfId(id);
        }
    }
}

TEST_F(ResourceExtractionTest, MissingLavaImageStopsWheelsAfterTheSevenImagesBeforeIt)
{
    FakeResourceSource first(1);
    // Gives all 19 globals a first-generation value, so that those the second run does not reach
    // can be recognised by still holding it.
    ASSERT_TRUE(Res::extractWheelsMinigame2DResources(first));

    FakeResourceSource second(2);
    second.missing.insert("IMAGE_WHEELS2D_LAVA");
    EXPECT_FALSE(Res::extractWheelsMinigame2DResources(second));
    // Seven images that succeed and the failed request itself; nothing is asked for after it.
    EXPECT_EQ(second.requests.size(), 8u);
    EXPECT_EQ(second.requests.back().second, "IMAGE_WHEELS2D_LAVA");

    const std::set<std::string> updated = {"IMAGE_WHEELS2D_BACKGROUND",      "IMAGE_WHEELS2D_BACKGROUND_2",
                                           "IMAGE_WHEELS2D_GLOW_BLUE",       "IMAGE_WHEELS2D_GLOW_GREEN",
                                           "IMAGE_WHEELS2D_GLOW_VIOLET",     "IMAGE_WHEELS2D_GLOW_YELLOW",
                                           "IMAGE_WHEELS2D_HIGHLIGHTED_EYES"};
    // The ids of the wheels group, 19 in all. The lava image itself must also keep its earlier
    // value, not become null.
    for (int id = 1891; id <= 1909; ++id)
    {
        const std::string name = resourceNameOfId(id);
        const FakeResourceSource& expected = updated.count(name) != 0 ? second : first;
        EXPECT_EQ(resourceOfId(id), expected.ValueOf(name)) << name;
    }
}

TEST_F(ResourceExtractionTest, AMissingResourceLeavesExactlyTheGlobalsSortedBeforeItUpdated)
{
    for (const Res::ResourceRange& range : Res::kResourceRanges)
    {
        if (range.extract == nullptr)
        {
            continue;
        }
        const auto order = ExpectedRequests(range);
        // The first, a middle and the last resource of the group's order.
        for (const std::size_t missingAt : {std::size_t{0}, order.size() / 2, order.size() - 1})
        {
            // For the 19 wheels resources the missing one is at index 0, 9 and 18. At 0 nothing
            // may change; at 18 all but the last must be updated.
            SCOPED_TRACE(std::string(range.group) + " missing " + order[missingAt].second);
            // Each case starts from empty globals, because the previous case leaves a mixture of
            // two generations behind.
            Res::resetResourceGlobals();
            FakeResourceSource before(1);
            ASSERT_TRUE(range.extract(before));

            FakeResourceSource after(2);
            after.missing.insert(order[missingAt].second);
            EXPECT_FALSE(range.extract(after));
            EXPECT_EQ(after.requests.size(), missingAt + 1);
            for (std::size_t i = 0; i < order.size(); ++i)
            {
                const std::string& name = order[i].second;
                // There is no rollback: what was stored before the failure stays, and the missing
                // entry and those after it keep the older value.
                const FakeResourceSource& expected = i < missingAt ? after : before;
                // Looked up by name, because i is the place in the sorted order and not the
                // resource's id.
                EXPECT_EQ(resourceOfId(resourceIdOfName(name.c_str())), expected.ValueOf(name)) << name;
            }
        }
    }
}

TEST_F(ResourceExtractionTest, ProgramSuppliedResourcesAreStoredAsNullAndDoNotStopTheGroup)
{
    FakeResourceSource source;
    source.programSupplied = {"FONT_MEGA", "IMAGE_BLACK_PIXEL", "SOUND_LOAD_SCR_GAME_ENTER"};
    // A value other than null is planted first, so the null found later proves that the extract
    // function wrote it and did not just skip the font.
    Res::FONT_MEGA = reinterpret_cast<Plox::Font*>(std::uintptr_t{64});
    EXPECT_TRUE(Res::extractInitResources(source));
    EXPECT_TRUE(Res::extractTitleScreenResources(source));
    EXPECT_EQ(Res::FONT_MEGA, nullptr);
    EXPECT_EQ(Res::IMAGE_BLACK_PIXEL, nullptr);
    // A sound is an int, so its program-supplied value is -1 where fonts and images have null.
    EXPECT_EQ(Res::SOUND_LOAD_SCR_GAME_ENTER, -1);
    // Other resources of the same two groups still get their real values.
    EXPECT_EQ(resourceOfId(resourceIdOfName("FONT_DEFAULT")), source.ValueOf("FONT_DEFAULT"));
    EXPECT_EQ(resourceOfId(81), source.ValueOf("IMAGE_MM_FAIL_SIGN_O"));
}

TEST_F(ResourceExtractionTest, RunningAGroupAgainStoresTheSameValues)
{
    FakeResourceSource source;
    ASSERT_TRUE(Res::extractWheelsMinigame2DResources(source));
    std::vector<void*> firstRun;
    // Kept by id from 1891 up, so the comparison below subtracts 1891 to find the entry.
    for (int id = 1891; id <= 1909; ++id)
    {
        firstRun.push_back(resourceOfId(id));
    }
    ASSERT_TRUE(Res::extractWheelsMinigame2DResources(source));
    for (int id = 1891; id <= 1909; ++id)
    {
        EXPECT_EQ(resourceOfId(id), firstRun[static_cast<std::size_t>(id - 1891)]);
    }
}

} // namespace
