#pragma once

// Location J inside the real game application on the generated sample data: the packs, the
// common resources, J's groups loaded through the resource manager, the real HUD and a player
// profile with a file name of the test's own. The tests here drive single handlers (each says
// where a step is prepared in code); the player's path through the real widgets is the story
// program's test.

#include "framework/scene/Scene.h"
#include "game/core/ActiveObject.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ObjectsContainer.h"
#include "game/locations/J/TLocationJ.h"
#include "game/screens/OverlayScreenFactory.h"

#include "tests/game/locations/LocationTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace LocationJTest
{

class LocationJFixture : public GameAppTest::LocationFixture
{
protected:
    LocationJFixture() : LocationFixture({TLocationJ::kLabyrinthGroup, TLocationJ::kSceneGroup}, "LocationJ_") {}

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

    // Location J made by the factory, pushed and built as in the game.
    boost::shared_ptr<TLocationJ> EnterJ() { return EnterLocation<TLocationJ>(TLocationJ::kClassName, 60); }

    static boost::shared_ptr<ActiveObject> Find(const TakeUseGamesBase::sSubGame& subGame, const std::string& name)
    {
        return ObjectIn(subGame, name);
    }

    // The item of that name lying in J1.
    static boost::shared_ptr<Item> Lying(TLocationJ& location, const std::string& name)
    {
        return LyingIn(location.GetJ1(), name);
    }

    static boost::shared_ptr<Item> Carried(TLocationJ& location, const std::string& name)
    {
        return CarriedBy(location, name);
    }

    // The item of that name in the inventory, picked up first when it lies in J1.
    boost::shared_ptr<Item> Take(TLocationJ& location, const std::string& name)
    {
        return TakeFrom(location, location.GetJ1(), name);
    }

    // The item taken from the inventory into the hand and dropped on the thing, as the click
    // road applies a held item; true when the thing or the scene took it.
    static bool UseOn(TLocationJ& location, const boost::shared_ptr<Item>& item, const std::string& target)
    {
        return DropOn(location, item, Find(location.GetJ1(), target));
    }
};

} // namespace LocationJTest
