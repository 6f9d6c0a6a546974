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
        for (const boost::shared_ptr<ActiveObject>& object : subGame.mActiveObjects)
            if (object && object->GetName() == name)
                return object;
        return {};
    }

    static boost::shared_ptr<Item> Lying(const TakeUseGamesBase::sSubGame& subGame, const std::string& name)
    {
        for (const auto& object : subGame.mObjects->GetObjects())
            if (const auto item = boost::dynamic_pointer_cast<Item>(object); item && item->msName == name)
                return item;
        return {};
    }

    static boost::shared_ptr<Item> Carried(const TLocationE& location, const std::string& name)
    {
        for (int group = 0; group < Inventory::kGroupCount; ++group)
            for (const auto& item : location.GetInventory()->GetGroup(group).mItems)
                if (item && item->msName == name)
                    return item;
        return {};
    }

    // The message shown now, "" when none.
    static std::wstring Message(const TLocationE& location)
    {
        return location.IsMessageShowing() ? location.GetMessageHint()->GetText() : std::wstring();
    }
};

} // namespace LocationETest
