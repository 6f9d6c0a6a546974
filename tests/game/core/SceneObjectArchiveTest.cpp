// Scene objects, item slots, the objects container and the inventory written to the binary save
// archive and read back, and the damage that ends such a load.

#include "ObjectTestSupport.h"

#include "framework/archive/BinaryIArchive.h"
#include "framework/archive/BinaryOArchive.h"
#include "framework/archive/FunctionInfo.h"
#include "framework/archive/StoredPointer.h"
#include "framework/scene/SceneServices.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemCondition.h"
#include "game/core/ItemSlot.h"
#include "game/core/ItemsUseAnimations.h"
#include "game/core/ObjectsContainer.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/bind/bind.hpp>
#include <boost/serialization/extended_type_info.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <cstring>
#include <map>
#include <sstream>

namespace
{
using ObjectTest::ObjectFixture;

// Images found again by name when records are read.
class NamedImages : public SceneServices
{
public:
    Plox::Image* FindImage(const std::string& id) override
    {
        const auto found = images.find(id);
        return found != images.end() ? found->second : nullptr;
    }
    Plox::Font* FindFont(const std::string&) override { return nullptr; }
    bool LookupText(const std::string&, std::wstring&) override { return false; }
    std::map<std::string, Plox::Image*> images;
};

class SceneObjectArchiveTest : public ObjectFixture
{
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        SetSceneServices(&services);
        lay = Named("IMAGE_LAY", 10, 10);
        icon = Named("IMAGE_ICON", 8, 8);
        tex = Named("IMAGE_TEX", 12, 12);
        Update(1); // the owner becomes the current screen
    }
    void TearDown() override
    {
        SetSceneServices(nullptr);
        ClearStoredPointers();
        ObjectFixture::TearDown();
    }

    Plox::MemoryImage* Named(const char* name, int w, int h)
    {
        Plox::MemoryImage* image = MakeImage(w, h);
        image->mName = name;
        services.images[name] = image;
        return image;
    }

    boost::shared_ptr<Item> MakeItem(const char* name)
    {
        boost::shared_ptr<Item> item =
            Item::Create(name, nullptr, {}, lay, icon, tex, "SND_PICK", "SND_DROP");
        item->SetOwner(owner.get());
        item->CreateButton();
        return item;
    }

    template <class... T> std::string Write(const T&... values)
    {
        std::ostringstream out;
        {
            Plox::BinaryOArchive ar(out);
            (ar << ... << values);
        }
        return out.str();
    }

    template <class... T> void Read(const std::string& bytes, T&... values)
    {
        Plox::BinaryIArchive ar(bytes.data(), bytes.size());
        (ar >> ... >> values);
    }

    NamedImages services;
    Plox::MemoryImage* lay = nullptr;
    Plox::MemoryImage* icon = nullptr;
    Plox::MemoryImage* tex = nullptr;
};

std::size_t FindBytes(const std::string& haystack, const std::string& needle, std::size_t from = 0)
{
    return haystack.find(needle, from);
}

std::string Le32(std::uint32_t value)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

std::string FloatBytes(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    return Le32(bits);
}

TEST_F(SceneObjectArchiveTest, RoundTripRestoresLinksStatesTableAndCallbacks)
{
    boost::shared_ptr<ObjectsContainer> container(new ObjectsContainer);
    boost::shared_ptr<Inventory> inventory = Inventory::Create();

    const boost::shared_ptr<ActiveObject> door = ActiveObject::Create("Door", "_root.Room", {});
    door->SetOwner(owner.get());
    door->SetPosition(300.0f, 200.0f);
    door->CreateButton(40, 60);
    door->mwsHint = L"Zamknięte.";
    door->msClickSound = "SND_COMMON_CLICK";
    door->mOnMouseEnter = boost::bind(&BaseObject::mSetActive, static_cast<BaseObject*>(door.get()), false);

    const boost::shared_ptr<ItemSlot> slot = ItemSlot::Create("Socket", nullptr, {});
    slot->SetOwner(owner.get());
    slot->CreateButton(20, 20);
    slot->mpAcceptCondition.reset(new ItemTypeCondition("Crystal"));
    slot->mpCorrectCondition.reset(new ItemNameCondition("Red"));
    boost::shared_ptr<Item> red = MakeItem("Red");
    red->msType = "Crystal";
    ASSERT_TRUE(slot->PutItem(red));

    const boost::shared_ptr<Item> lying = MakeItem("Hammer");
    lying->SetPosition(50.0f, 60.0f);
    lying->SetUseAnimation(
        boost::bind(&ItemsUseAnimations::mHammerAnim, boost::placeholders::_1, boost::placeholders::_2));
    container->AddObject(door);
    container->AddObject(slot);
    container->AddObject(lying);

    for (const char* name : {"Key", "Key", "Gem"})
    {
        boost::shared_ptr<Item> item = MakeItem(name);
        ASSERT_TRUE(inventory->AddItem(item));
    }
    boost::shared_ptr<Item> flying = MakeItem("Coin");
    ASSERT_TRUE(inventory->PutItem(flying));

    const int doorId = door->miId;
    const int slotId = slot->miId;
    const int hammerId = lying->miId;
    const std::string bytes = Write(container, inventory);

    // Everything saved goes away before the load, freeing the table.
    const_cast<boost::shared_ptr<ActiveObject>&>(door).reset();
    const_cast<boost::shared_ptr<ItemSlot>&>(slot).reset();
    const_cast<boost::shared_ptr<Item>&>(lying).reset();
    container.reset();
    inventory.reset();
    for (int i = 0; i < kClicableMapSize; ++i)
        ASSERT_EQ(GetObjectById(static_cast<unsigned>(i)), nullptr) << i;

    boost::shared_ptr<ObjectsContainer> loaded;
    boost::shared_ptr<Inventory> loadedInventory;
    {
        StoredPointerScope scope;
        Read(bytes, loaded, loadedInventory);
    }
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->GetObjects().size(), 3u);

    const auto loadedDoor = boost::dynamic_pointer_cast<ActiveObject>(loaded->GetObjects()[0]);
    const auto loadedSlot = boost::dynamic_pointer_cast<ItemSlot>(loaded->GetObjects()[1]);
    const auto loadedHammer = boost::dynamic_pointer_cast<Item>(loaded->GetObjects()[2]);
    ASSERT_TRUE(loadedDoor && loadedSlot && loadedHammer);
    EXPECT_EQ(GetObjectById(static_cast<unsigned>(doorId)), loadedDoor.get());
    EXPECT_EQ(GetObjectById(static_cast<unsigned>(slotId)), loadedSlot.get());
    EXPECT_EQ(GetObjectById(static_cast<unsigned>(hammerId)), loadedHammer.get());

    // The door: texts, place, a new button on the current screen, its callback by name.
    EXPECT_EQ(loadedDoor->msName, "Door");
    EXPECT_EQ(loadedDoor->msPath, "_root.Room");
    EXPECT_EQ(loadedDoor->mwsHint, L"Zamknięte.");
    EXPECT_EQ(loadedDoor->msClickSound, "SND_COMMON_CLICK");
    EXPECT_EQ(loadedDoor->mpTransform->GetPosition(), Plox::PloxVector2(300.0f, 200.0f));
    EXPECT_EQ(loadedDoor->GetOwner(), owner.get());
    ASSERT_TRUE(loadedDoor->GetButton());
    EXPECT_EQ(loadedDoor->GetButton()->GetId(), 1000 + doorId);
    EXPECT_EQ(loadedDoor->GetButton()->mWidth, 40);
    EXPECT_EQ(loadedDoor->LockSelfAs<ActiveObject>(), loadedDoor);
    ASSERT_FALSE(loadedDoor->mOnMouseEnter.empty());
    loadedDoor->mOnMouseEnter();
    EXPECT_FALSE(loadedDoor->mbActive) << "the callback is bound to the loaded door";

    // The slot holds its crystal and links it; its conditions kept their kinds.
    ASSERT_TRUE(loadedSlot->GetItem());
    EXPECT_EQ(loadedSlot->GetItem()->msName, "Red");
    EXPECT_EQ(loadedSlot->GetItem()->GetState(), eItemInSlot);
    EXPECT_EQ(loadedSlot->GetItem()->GetContainer(), loadedSlot);
    EXPECT_TRUE(loadedSlot->mbCorrect);
    ASSERT_TRUE(loadedSlot->mpAcceptCondition);
    EXPECT_TRUE(loadedSlot->mpAcceptCondition->Test(loadedSlot->GetItem()));
    EXPECT_TRUE(boost::dynamic_pointer_cast<ItemNameCondition>(loadedSlot->mpCorrectCondition));
    EXPECT_EQ(loadedSlot->msCorrectParticle, "PARTICLE_COMMON_ITEM_PICK_UP");

    // The lying item keeps its pictures by name and its use animation by name.
    EXPECT_EQ(loadedHammer->GetState(), eItemInScene);
    ASSERT_TRUE(loadedHammer->mpLayImage);
    EXPECT_EQ(loadedHammer->mpLayImage->GetImage(), lay);
    EXPECT_EQ(loadedHammer->GetCurrentImage(), loadedHammer->mpLayImage);
    EXPECT_EQ(loadedHammer->msPickSound, "SND_PICK");
    ASSERT_FALSE(loadedHammer->mUseAnimation.empty());
    loadedHammer->RunUseAnimation();
    EXPECT_EQ(loadedHammer->mpTransform->GetChildCount(), 1u);
    EXPECT_FALSE(loadedHammer->GetContainer());

    // The inventory: cells, counts, the flight, and every item's container is the loaded one.
    ASSERT_TRUE(loadedInventory);
    EXPECT_EQ(loadedInventory->GetGroup(0).msName, "Key");
    EXPECT_EQ(loadedInventory->GetGroup(0).mItems.size(), 2u);
    EXPECT_EQ(loadedInventory->GetGroup(1).msName, "Gem");
    EXPECT_EQ(loadedInventory->GetGroup(2).msName, "Coin");
    ASSERT_EQ(loadedInventory->GetFloating().size(), 1u);
    EXPECT_EQ(loadedInventory->GetFloating()[0].miGroup, 2);
    for (int g = 0; g < Inventory::kGroupCount; ++g)
        for (const auto& item : loadedInventory->GetGroup(g).mItems)
        {
            EXPECT_EQ(item->GetContainer(), loadedInventory);
            EXPECT_EQ(item->GetState(), eItemInInventory);
            EXPECT_FALSE(item->GetCurrentImage()->mSmooth);
        }
    EXPECT_EQ(loadedInventory->GetFloating()[0].mpItem->GetContainer(), loadedInventory);
    EXPECT_FALSE(loadedInventory->GetGroup(0).mItems[1]->mbActive) << "only the first of a cell is active";
}

TEST_F(SceneObjectArchiveTest, NewInventoryWritesItsFieldsInOrder)
{
    const boost::shared_ptr<Inventory> inventory = Inventory::Create();
    const std::string bytes = Write(inventory);
    // After the base parts: the spacing 60.0f, the locked and active bytes, the origin object
    // (its class header, then 0.0f and 0.0f), 720 and 64.
    const std::string fields = FloatBytes(60.0f) + std::string("\x00\x01", 2) + std::string(5, '\0') +
                               FloatBytes(0.0f) + FloatBytes(0.0f) + Le32(720) + Le32(64);
    const std::size_t at = FindBytes(bytes, fields);
    ASSERT_NE(at, std::string::npos);
    // Then the self reference, twelve groups with an empty item list and an empty name each, and
    // the empty floating list. A group is its item count 0, the item version of the list's
    // elements and the name's length 0 (the class headers go before the first one).
    const std::string rest = bytes.substr(at + fields.size());
    const std::string laterGroup = Le32(0) + Le32(1) + Le32(0);
    std::string laterGroups;
    for (int i = 0; i < 12; ++i)
        laterGroups += laterGroup;
    const std::size_t groups = rest.find(laterGroups);
    ASSERT_NE(groups, std::string::npos);
    EXPECT_EQ(rest.find(laterGroups + laterGroup), std::string::npos) << "twelve groups, no more";
    const std::string floating = rest.substr(groups + laterGroups.size());
    // The floating list: its class header, the count 0 and the item version.
    EXPECT_EQ(floating, std::string(13, '\0'));

    // Read back, it is a new inventory again.
    boost::shared_ptr<Inventory> loaded;
    Read(bytes, loaded);
    ASSERT_TRUE(loaded);
    EXPECT_FLOAT_EQ(loaded->mfSlotWidth, 60.0f);
    EXPECT_FALSE(loaded->mbLocked);
    EXPECT_TRUE(loaded->mbActive);
    EXPECT_EQ(loaded->miAreaWidth, 720);
    EXPECT_EQ(loaded->miAreaHeight, 64);
    EXPECT_EQ(loaded->mSelf.lock(), loaded);
}

TEST_F(SceneObjectArchiveTest, DamagedRecordsEndTheLoadAsArchiveErrors)
{
    using Exception = boost::archive::archive_exception;

    // An id outside the table (other than -1).
    {
        boost::shared_ptr<ActiveObject> object = ActiveObject::Create("Far", nullptr, {});
        ClicableMap[object->miId] = nullptr;
        object->miId = 200;
        const std::string bytes = Write(object);
        boost::shared_ptr<ActiveObject> loaded;
        EXPECT_THROW(Read(bytes, loaded), Exception);
        EXPECT_FALSE(loaded);
    }
    // -1 is an object without entry: it loads and takes none.
    {
        boost::shared_ptr<ActiveObject> object = ActiveObject::Create("Loose", nullptr, {});
        ClicableMap[object->miId] = nullptr;
        object->miId = -1;
        const std::string bytes = Write(object);
        boost::shared_ptr<ActiveObject> loaded;
        Read(bytes, loaded);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->miId, -1);
        EXPECT_FALSE(BaseObject::FindByName("Loose").IsValid());
    }
    // An entry taken by a live object: the live one stays.
    {
        const boost::shared_ptr<ActiveObject> live = ActiveObject::Create("Live", nullptr, {});
        const std::string bytes = Write(live);
        boost::shared_ptr<ActiveObject> loaded;
        EXPECT_THROW(Read(bytes, loaded), Exception);
        EXPECT_EQ(GetObjectById(static_cast<unsigned>(live->miId)), live.get());
    }
    // An item state outside 0..3.
    {
        boost::shared_ptr<Item> item = MakeItem("Odd");
        item->miState = 7;
        const std::string bytes = Write(item);
        item.reset();
        boost::shared_ptr<Item> loaded;
        EXPECT_THROW(Read(bytes, loaded), Exception);
    }
    // A bad section guard (the first one of the record).
    {
        boost::shared_ptr<ActiveObject> object = ActiveObject::Create("Guarded", nullptr, {});
        std::string bytes = Write(object);
        object.reset();
        const std::size_t guard = bytes.find(Le32(0x12345678u));
        ASSERT_NE(guard, std::string::npos);
        bytes[guard] = 0x79;
        boost::shared_ptr<ActiveObject> loaded;
        EXPECT_THROW(Read(bytes, loaded), Exception);
    }
    for (int i = 0; i < kClicableMapSize; ++i)
    {
        if (BaseObject* left = GetObjectById(static_cast<unsigned>(i)))
        {
            EXPECT_EQ(left->msName, "Live") << "failed loads leave nothing in the table";
        }
    }
}

TEST_F(SceneObjectArchiveTest, FloatingItemAimingBeyondTheStripLandsInTheLastCell)
{
    const boost::shared_ptr<Inventory> inventory = Inventory::Create();
    boost::shared_ptr<Item> coin = MakeItem("Coin");
    ASSERT_TRUE(inventory->PutItem(coin));
    std::string bytes = Write(inventory);
    // The record ends with the only floating entry's cell.
    ASSERT_EQ(bytes.substr(bytes.size() - 4), Le32(0));
    bytes.replace(bytes.size() - 4, 4, Le32(40));
    inventory->Clear();

    boost::shared_ptr<Inventory> loaded;
    {
        // The saved coin's entry is free again only once the original is gone.
        const boost::shared_ptr<Inventory> keep = inventory;
        ClearClicableMap();
        Read(bytes, loaded);
    }
    ASSERT_EQ(loaded->GetFloating().size(), 1u);
    EXPECT_EQ(loaded->GetFloating()[0].miGroup, 11);
}

// An item resting in a cell is saved with its own size, its picture's, whatever the size of the
// cell; a save from before, which held a smaller size for a picture larger than its cell, loads,
// and the item takes its picture's size again.
TEST_F(SceneObjectArchiveTest, AnItemInACellIsSavedAndLoadedWithItsPicturesSize)
{
    Plox::MemoryImage* wide = Named("IMAGE_WIDE_ICON", 190, 40);
    const auto Le16 = [](int value) { return std::string{char(value & 0xFF), char((value >> 8) & 0xFF)}; };
    const struct
    {
        const char* what;
        // The size the record holds, as an older save wrote it (0: as the item has it).
        int savedWidth;
        int savedHeight;
    } cases[] = {{"saved now", 0, 0}, {"an older save with a smaller size", 60, 13}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const boost::shared_ptr<Inventory> inventory = Inventory::Create();
        boost::shared_ptr<Item> item = Item::Create("Wide", nullptr, {}, lay, wide, tex, "", "");
        item->SetOwner(owner.get());
        const boost::shared_ptr<Item> kept = item;
        ASSERT_TRUE(inventory->AddItem(item));
        EXPECT_EQ(kept->miWidth, 190);
        EXPECT_EQ(kept->miHeight, 40);
        if (c.savedWidth != 0)
        {
            kept->miWidth = std::int16_t(c.savedWidth);
            kept->miHeight = std::int16_t(c.savedHeight);
        }
        const std::string bytes = Write(inventory);
        const int width = c.savedWidth != 0 ? c.savedWidth : 190;
        const int height = c.savedHeight != 0 ? c.savedHeight : 40;
        EXPECT_NE(FindBytes(bytes, Le16(width) + Le16(height)), std::string::npos);

        boost::shared_ptr<Inventory> loaded;
        {
            const boost::shared_ptr<Inventory> keep = inventory;
            ClearClicableMap();
            StoredPointerScope scope;
            Read(bytes, loaded);
        }
        ASSERT_TRUE(loaded);
        ASSERT_EQ(loaded->GetGroup(0).mItems.size(), 1u);
        const boost::shared_ptr<Item>& back = loaded->GetGroup(0).mItems[0];
        EXPECT_EQ(back->miWidth, 190);
        EXPECT_EQ(back->miHeight, 40);
        ASSERT_TRUE(back->GetButton());
        EXPECT_EQ(back->GetButton()->mWidth, 190);
        EXPECT_EQ(back->GetButton()->mHeight, 40);
        inventory->Clear();
        ClearStoredPointers();
    }
}
} // namespace

namespace
{
// The names scene scripts bind and the keys the location state writes are all registered.
TEST(SceneObjectRegistrationsTest, EveryNameAndKeyIsRegistered)
{
    for (const char* name : {"BaseObject::mSetActive", "Inventory::mSetActive", "ItemSlot::mLockSlot",
                             "ItemsUseAnimations::mHammerAnim", "ItemsUseAnimations::mMacheteAnim"})
        EXPECT_NE(nsFunctionInfo::FindFunctionInfoByName(name), nullptr) << name;
    for (const char* key :
         {"BaseObject", "BaseObject::BaseRenderDelegate", "ActiveObject", "Item", "ItemSlot", "Inventory",
          "ObjectsContainer", "ItemNameCondition", "ItemTypeCondition", "ItemStringCondition"})
    {
        const auto* type = boost::serialization::extended_type_info::find(key);
        ASSERT_NE(type, nullptr) << key;
        EXPECT_STREQ(type->get_key(), key);
    }
}
} // namespace
