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
        for (const boost::shared_ptr<ActiveObject>& object : subGame.mActiveObjects)
            if (object && object->GetName() == name)
                return object;
        return {};
    }

    static boost::shared_ptr<Item> InInventory(const TLocationH& location, const std::string& name)
    {
        for (int group = 0; group < Inventory::kGroupCount; ++group)
            for (const auto& item : location.GetInventory()->GetGroup(group).mItems)
                if (item && item->msName == name)
                    return item;
        return {};
    }

    // The message shown now, "" when none.
    static std::wstring Message(const TLocationH& location)
    {
        return location.IsMessageShowing() ? location.GetMessageHint()->GetText() : std::wstring();
    }
};

} // namespace LocationHTest
