#pragma once

// Location K inside the real game application on the generated sample data: the packs, the
// common resources, K's groups loaded through the resource manager, the real HUD and a player
// profile with a file name of the test's own. The tests here drive single handlers (each says
// where a step is prepared in code); the player's path through the real widgets is the story
// program's test.

#include "framework/scene/Scene.h"
#include "game/core/ActiveObject.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemSlot.h"
#include "game/core/ObjectsContainer.h"
#include "game/locations/K/TLocationK.h"
#include "game/screens/OverlayScreenFactory.h"

#include "tests/game/locations/LocationTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace LocationKTest
{

class LocationKFixture : public GameAppTest::LocationFixture
{
protected:
    LocationKFixture() :
        LocationFixture({"MacroKGame", "WheelsMinigame2D", "TwoMatchingMinigame", "SlidersGame"}, "LocationK_")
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

    // Location K made by the factory, pushed and built as in the game.
    boost::shared_ptr<TLocationK> EnterK() { return EnterLocation<TLocationK>(TLocationK::kClassName, 60); }

    static boost::shared_ptr<ActiveObject> Find(const TakeUseGamesBase::sSubGame& subGame, const std::string& name)
    {
        if (boost::shared_ptr<ActiveObject> object = ObjectIn(subGame, name))
            return object;
        for (const boost::shared_ptr<ItemSlot>& slot : subGame.mItemSlots)
            if (slot && slot->GetName() == name)
                return slot;
        return {};
    }

    // The item of that name lying in the hall.
    static boost::shared_ptr<Item> Lying(const TakeUseGamesBase::sSubGame& hall, const std::string& name)
    {
        return LyingIn(hall, name);
    }

    static boost::shared_ptr<Item> Carried(TLocationK& location, const std::string& name)
    {
        return CarriedBy(location, name);
    }

    // The item of that name in the inventory, picked up first when it lies in K1.
    boost::shared_ptr<Item> Take(TLocationK& location, const std::string& name)
    {
        return TakeFrom(location, location.GetK1(), name);
    }

    // The item taken into the hand and dropped on the thing of the current hall, as the click
    // road applies a held item; true when the thing or the scene took it.
    static bool UseOn(TLocationK& location, const boost::shared_ptr<Item>& item, const std::string& target)
    {
        return DropOn(location, item, Find(*location.GetActiveSubGame(), target));
    }

    // The four figures each put on its own postument (prepared through the click road).
    void PlaceAllFigures(TLocationK& location)
    {
        const char* const figures[] = {"HO_Fire", "HO_Fish", "HO_Bird", "HO_Human"};
        for (int n = 0; n < 4; ++n)
            ASSERT_TRUE(UseOn(location, Take(location, figures[n]), "K1Postument" + std::to_string(n + 1)))
                << figures[n];
    }
};

} // namespace LocationKTest
