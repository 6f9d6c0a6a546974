#pragma once

// Location E inside the real game application on the generated sample data: the packs, the
// common resources, E's groups loaded through the resource manager, the real HUD and a player
// profile with a file name of the test's own.

#include "framework/base/Log.h"
#include "framework/scene/Scene.h"
#include "game/core/ActiveObject.h"
#include "game/core/AppScreenHost.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProfileFiles.h"
#include "game/locations/E/TLocationE.h"
#include "game/screens/LocationFactory.h"

#include "tests/game/locations/LocationTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace LocationETest
{

class LocationEFixture : public GameAppTest::LocationFixture
{
protected:
    LocationEFixture() :
        LocationFixture({"MacroEGame", "SlidersGame", "TwoMatchingMinigame", "HiddenMatchingElements"}, "LocationE_")
    {
    }

    // Location E made by the factory, pushed and built as in the game.
    boost::shared_ptr<TLocationE> EnterE() { return EnterLocation<TLocationE>("TLocationE", 60); }

    static boost::shared_ptr<ActiveObject> Find(const TakeUseGamesBase::sSubGame& subGame, const std::string& name)
    {
        return ObjectIn(subGame, name);
    }

    static boost::shared_ptr<Item> Lying(const TakeUseGamesBase::sSubGame& subGame, const std::string& name)
    {
        return LyingIn(subGame, name);
    }

    static boost::shared_ptr<Item> Carried(const TLocationE& location, const std::string& name)
    {
        return CarriedBy(location, name);
    }
};

} // namespace LocationETest
