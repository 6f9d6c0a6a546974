#pragma once

// Location D inside the real game application on the generated sample data: the packs, the
// common resources, D's groups loaded through the resource manager, the real HUD and a player
// profile with a file name of the test's own.

#include "framework/base/Log.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/resources/ResourceManager.h"
#include "framework/scene/Scene.h"
#include "game/core/ActiveObject.h"
#include "game/core/AppScreenHost.h"
#include "game/core/Hint.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProfileFiles.h"
#include "game/locations/D/TLocationD.h"
#include "game/screens/LocationFactory.h"

#include "tests/game/locations/LocationTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace LocationDTest
{

class LocationDFixture : public GameAppTest::LocationFixture
{
protected:
    LocationDFixture() : LocationFixture({"MacroDGame"}, "LocationD_") {}

    // Location D made by the factory, pushed and built as in the game.
    boost::shared_ptr<TLocationD> EnterD() { return EnterLocation<TLocationD>("TLocationD", 60); }

    static boost::shared_ptr<ActiveObject> Find(const TakeUseGamesBase::sSubGame& subGame, const std::string& name)
    {
        return ObjectIn(subGame, name);
    }
};

} // namespace LocationDTest
