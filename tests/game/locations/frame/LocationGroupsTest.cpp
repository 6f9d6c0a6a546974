// The resource groups of the locations after the entrance, in the order each location queues them
// for the group loader when it is shown: the groups of the minigames it opens first, in its own
// order, and its own group last.
#include "framework/resources/ResourceGroupLoader.h"
#include "game/locations/frame/TLocationBase.h"
#include "game/screens/LocationFactory.h"

#include "tests/game/locations/LocationTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace LocationGroupsTest
{
using Names = std::vector<std::string>;

class LocationGroupsTest : public GameAppTest::LocationFixture
{
protected:
    LocationGroupsTest() : LocationFixture({}, "LocationGroups_") {}
};

TEST_F(LocationGroupsTest, EachLocationQueuesItsMinigamesGroupsFirstAndItsOwnLast)
{
    const struct
    {
        const char* location;
        Names groups;
    } cases[] = {
        {"TLocationF", {"Labirynth", "TwoMatchingMinigame", "RiddleMinigame", "MacroFGame"}},
        {"TLocationG", {"RiddleMinigame", "DungeonGame"}},
        {"TLocationH", {"RotateGame", "TrapMiniGame", "SlidersGame", "HiddenMatchingElements", "MacroHGame"}},
        {"TLocationI", {"TrapMiniGame", "SlidersGame", "HiddenMatchingElements", "RotateGame", "MacroIGame"}},
        {"TLocationJ", {"Labirynth", "MacroJGame"}},
        {"TLocationK", {"WheelsMinigame2D", "SlidersGame", "TwoMatchingMinigame", "MacroKGame"}},
        {"TLocationL", {"RotateGame", "TrapMiniGame", "MacroLGame"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.location);
        const auto location =
            boost::dynamic_pointer_cast<TLocationBase>(ConstructLocation(c.location, &app->GetScreenHost()));
        ASSERT_TRUE(location);
        // The location's AddedToManager queues its handles in this order.
        Names queued;
        for (const Plox::ResourceGroupRef& group : location->GetGroups())
            queued.push_back(group ? group.Get()->GetName() : std::string("(none)"));
        EXPECT_EQ(queued, c.groups);
    }
}
} // namespace LocationGroupsTest
