#pragma once

// Location I inside the real game application on the generated sample data: the packs, the
// common resources, I's group loaded through the resource manager, the real HUD and a player
// profile with a file name of the test's own.

#include "framework/resources/ResourceGroupLoader.h"
#include "framework/scene/Scene.h"
#include "game/core/ActiveObject.h"
#include "game/core/AppScreenHost.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProfileFiles.h"
#include "game/locations/I/TLocationI.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/OverlayScreenFactory.h"

#include "tests/game/locations/LocationTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace LocationITest
{

class LocationIFixture : public GameAppTest::LocationFixture
{
protected:
    LocationIFixture() : LocationFixture({"MacroIGame"}, "LocationI_") {}

    void SetUp() override
    {
        LocationFixture::SetUp();
        // The game's overlays, as the menus layer installs them: the critical-moment scenes show.
        OverlayScreenFactory::Install();
        TLocationI::ResetAmbientFirstRun();
    }

    // Location I made by the factory, pushed and built as in the game.
    boost::shared_ptr<TLocationI> EnterI() { return EnterLocation<TLocationI>("TLocationI", 60); }

    static boost::shared_ptr<ActiveObject> Find(const TakeUseGamesBase::sSubGame& subGame, const std::string& name)
    {
        return ObjectIn(subGame, name);
    }

    // A stone made in code (a unit test of the barrel's use test) crushes I1's barrel; the barrel's
    // object is given back.
    boost::shared_ptr<ActiveObject> CrushTheBarrel(TLocationI& location)
    {
        const boost::shared_ptr<ActiveObject> barrel = Find(location.GetI1(), "Barrel");
        boost::shared_ptr<Item> stone = location.CreateItem("Stone", "Stone", "StoneDef");
        EXPECT_TRUE(barrel && stone) << LogText();
        if (!barrel || !stone || barrel->mUseTest(*barrel, stone) != eUseSuccess)
        {
            ADD_FAILURE() << "the stone crushes the barrel";
            return nullptr;
        }
        return barrel;
    }

    static int CountLying(const TakeUseGamesBase::sSubGame& subGame, const std::string& name)
    {
        int count = 0;
        for (const auto& object : subGame.mObjects->GetObjects())
            if (const auto item = boost::dynamic_pointer_cast<Item>(object))
                count += item->msName == name ? 1 : 0;
        return count;
    }

    static boost::shared_ptr<Item> InInventory(const TLocationI& location, const std::string& name)
    {
        return CarriedBy(location, name);
    }
};

} // namespace LocationITest
