#pragma once

// The temple entrance inside the real game application on the generated sample data: the packs,
// the common resources, the entrance's groups, the real HUD and a player profile with a file name
// of the test's own. The tests here drive single handlers (the fixture says so where a step is
// prepared in code); the player's path through the real widgets is the story program's test.

#include "framework/base/Log.h"
#include "framework/resources/ResourceManager.h"
#include "framework/scene/Scene.h"
#include "game/core/AppScreenHost.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemSlot.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProfileFiles.h"
#include "game/locations/B/TLocationB.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/OverlayScreenFactory.h"

#include "tests/game/locations/LocationTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace EntranceTest
{

class EntranceFixture : public GameAppTest::LocationFixture
{
protected:
    EntranceFixture() : LocationFixture({TLocationB::kSceneGroup, TLocationB::kSlidersGroup}, "Entrance_") {}

    void SetUp() override
    {
        OverlayScreenFactory::Install();
        LocationFixture::SetUp();
    }

    void TearDown() override
    {
        entrance.reset();
        LocationFixture::TearDown();
        SetOverlayFactory({});
    }

    // An entrance made by the factory, pushed and built as in the game.
    boost::shared_ptr<TLocationB> Enter() { return EnterLocation<TLocationB>("TLocationB", 100); }

    // The item of that name lying in the entrance's scene.
    boost::shared_ptr<Item> Lying(const std::string& name) const
    {
        for (const auto& object : entrance->GetEntranceScene().mObjects->GetObjects())
            if (const auto item = boost::dynamic_pointer_cast<Item>(object); item && item->msName == name)
                return item;
        return {};
    }

    boost::shared_ptr<ActiveObject> Object(const std::string& name) const
    {
        for (const boost::shared_ptr<ActiveObject>& object : entrance->GetEntranceScene().mActiveObjects)
            if (object && object->GetName() == name)
                return object;
        return {};
    }

    // Prepared in code: the item picked up from the scene or the inventory into the hand.
    void Hold(const std::string& name)
    {
        boost::shared_ptr<Item> item = Lying(name);
        if (item)
        {
            ASSERT_TRUE(entrance->PickUpItem(item));
            if (entrance->GetHeldItem())
                return;
            // It flies into the inventory first.
            for (int wait = 0; wait < 50 && !InInventory(name); ++wait)
                Updates(10);
        }
        if (const boost::shared_ptr<Item> kept = InInventory(name))
        {
            ASSERT_TRUE(entrance->PickUpItem(kept));
        }
        ASSERT_TRUE(entrance->GetHeldItem()) << name;
        ASSERT_EQ(entrance->GetHeldItem()->msName, name);
    }

    boost::shared_ptr<Item> InInventory(const std::string& name) const
    {
        const Inventory& inventory = *entrance->GetInventory();
        for (int group = 0; group < Inventory::kGroupCount; ++group)
            for (const boost::shared_ptr<Item>& item : inventory.GetGroup(group).mItems)
                if (item && item->msName == name)
                    return item;
        return {};
    }

    // Prepared in code: the held item dropped on the middle of the object, as a click there does.
    void UseHeldOn(const boost::shared_ptr<ActiveObject>& object)
    {
        ASSERT_TRUE(object);
        const Plox::PloxVector2 at = object->GetTransform()->GetAbsolutePosition();
        entrance->GetHeldItem()->SetPosition(at.x, at.y);
        entrance->ApplyHeldItem();
    }

    boost::shared_ptr<TLocationB> entrance;
};

} // namespace EntranceTest
