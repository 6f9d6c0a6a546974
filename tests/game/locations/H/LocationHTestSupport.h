#pragma once

// Location H inside the real game application on the generated sample data: the packs, the
// common resources, H's groups loaded through the resource manager, the real HUD and a player
// profile with a file name of the test's own.

#include "framework/scene/Scene.h"
#include "game/core/ActiveObject.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/locations/H/TLocationH.h"

#include "tests/game/locations/LocationTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace LocationHTest
{

class LocationHFixture : public GameAppTest::LocationFixture
{
protected:
    LocationHFixture() : LocationFixture({"MacroHGame"}, "LocationH_") {}

    // Location H made by the factory (as location G's hand-over makes it), pushed and built as in
    // the game.
    boost::shared_ptr<TLocationH> EnterH() { return EnterLocation<TLocationH>("TLocationH", 60); }

    static boost::shared_ptr<ActiveObject> Find(const TakeUseGamesBase::sSubGame& subGame, const std::string& name)
    {
        return ObjectIn(subGame, name);
    }

    // The small key picked up in H3 and used on H1's chest, which it opens (H1 is shown after).
    void OpenTheChestWithTheSmallKey(TLocationH& location)
    {
        location.SwitchSubScene(&location.GetH3());
        const boost::shared_ptr<Item> smallKey = location.mpSmallKey;
        ASSERT_TRUE(smallKey && location.PickUpItem(smallKey));
        Updates(300);
        location.SwitchSubScene(&location.GetH1());
        ASSERT_TRUE(DropOn(location, smallKey, Find(location.GetH1(), "Chest")));
    }

    static boost::shared_ptr<Item> InInventory(const TLocationH& location, const std::string& name)
    {
        return CarriedBy(location, name);
    }
};

} // namespace LocationHTest
