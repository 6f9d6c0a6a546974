#pragma once

// Location L inside the real game application on the generated sample data: the packs, the
// common resources, L's groups loaded through the resource manager, the real HUD and a player
// profile with a file name of the test's own. The tests here drive single handlers (each says
// where a step is prepared in code); the player's path through the real widgets is the story
// program's test.

#include "framework/scene/Scene.h"
#include "game/core/ActiveObject.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/ProfileFiles.h"
#include "game/locations/L/TLocationL.h"
#include "game/screens/OverlayScreenFactory.h"

#include "tests/game/locations/LocationTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace LocationLTest
{

class LocationLFixture : public GameAppTest::LocationFixture
{
protected:
    LocationLFixture() :
        LocationFixture({TLocationL::kRotateGroup, TLocationL::kTrapGroup, TLocationL::kSceneGroup}, "LocationL_")
    {
    }

    void SetUp() override
    {
        OverlayScreenFactory::Install();
        LocationFixture::SetUp();
    }
    void TearDown() override
    {
        LocationFixture::TearDown();
        SetOverlayFactory({});
    }

    // Location L made by the factory, pushed and built as in the game; the profile has seen the
    // opening cutscene unless the test says otherwise.
    boost::shared_ptr<TLocationL> EnterL(bool cutsceneSeen = true)
    {
        if (cutsceneSeen && profile)
            profile->SetVarBool(TLocationL::kCutsceneSeenVar, true);
        return EnterLocation<TLocationL>(TLocationL::kClassName, 60);
    }

    static boost::shared_ptr<ActiveObject> Find(TLocationL& location, const std::string& name)
    {
        return ObjectIn(location.GetL1(), name);
    }

    // The item of that name lying in L1.
    static boost::shared_ptr<Item> Lying(TLocationL& location, const std::string& name)
    {
        return LyingIn(location.GetL1(), name);
    }

    static boost::shared_ptr<Item> Carried(TLocationL& location, const std::string& name)
    {
        return CarriedBy(location, name);
    }

    // The item of that name in the inventory, picked up first when it lies in L1.
    boost::shared_ptr<Item> Take(TLocationL& location, const std::string& name)
    {
        return TakeFrom(location, location.GetL1(), name);
    }

    // The item taken from the inventory into the hand and dropped on the thing, as the click
    // road applies a held item; true when the thing or the scene took it.
    static bool UseOn(TLocationL& location, const boost::shared_ptr<Item>& item, const std::string& target)
    {
        return DropOn(location, item, Find(location, target));
    }

    // The yard's first steps by its handlers: the toolbox and the doormat clicked, the key picked
    // up and used on the first doors, the pincers on the fence when `cutFence`.
    void OpenYard(TLocationL& location, bool cutFence)
    {
        location.mL1ToolboxClick(*Find(location, "L1Toolbox"));
        location.mL1DoormatClick(*Find(location, "L1Doormat"));
        Updates(50);
        ASSERT_TRUE(UseOn(location, Take(location, "Key"), "L1Doors"));
        Updates(50);
        if (cutFence)
        {
            ASSERT_TRUE(UseOn(location, Carried(location, "Pincers"), "L1Fence"));
        }
        Updates(50);
        location.ClearMessageState();
    }

    // The yard opened and the trap won by the handlers, the handle come into the inventory and
    // used on the second doors: the end of the game begins.
    void UseTheHandleOnTheWonDoors(TLocationL& location)
    {
        OpenYard(location, true);
        location.mL1TrapGameWin();
        location.mL1SpawnDoorhandle(500, 500);
        Updates(300);
        location.ClearMessageState();
        ASSERT_TRUE(UseOn(location, Carried(location, "DoorHandle"), "L1Doors2"));
    }

    // The yard left as a player leaves it (its screen popped, the location let go) and entered
    // again with a clean log, so the log speaks only of the new entry.
    void LeaveAndEnterAgain(boost::shared_ptr<TLocationL>& location, bool cutsceneSeen = true)
    {
        app->PopScreen();
        location.reset();
        log.clear();
        location = EnterL(cutsceneSeen);
    }

    // A new yard opened and its fence cut, saved and left: the path of its state file.
    std::string SaveAnOpenYardAndLeave()
    {
        boost::shared_ptr<TLocationL> location = EnterL();
        EXPECT_TRUE(location);
        if (!location)
            return {};
        OpenYard(*location, true);
        location->SaveProgress();
        app->PopScreen();
        return LocationStateFilePath(profile->GetFileName());
    }

    // The yard as a new one starts: first doors closed, fence and minigame pointers not yet there,
    // the toolbox clickable, the whole hint list and one rat.
    static void ExpectAFreshYard(TLocationL& location)
    {
        EXPECT_TRUE(Find(location, "L1Doors")->mbActive) << "a fresh yard";
        EXPECT_FALSE(location.mpL1Fence->mbActive);
        EXPECT_FALSE(location.mpL1GamePtrs[0] || location.mpL1GamePtrs[1]) << "none before the fence is cut";
        EXPECT_TRUE(Find(location, "L1Toolbox")->mOnClick);
        EXPECT_EQ(location.GetHints().size(), 8u);
        EXPECT_EQ(location.PendingRatChains(), 1);
    }
};

} // namespace LocationLTest
