/*
 * Checks how a slot takes, swaps, judges and gives up items. The fixture's two callbacks write
 * into one list, so a test can compare the order of plain and "correct" events across a whole
 * swap. PutItem works on the caller's pointer: it empties it, or fills it with the item swapped
 * out. The tests therefore keep a second pointer to each item they want to inspect afterwards.
 */
#include "ObjectTestSupport.h"

#include "game/core/Item.h"
#include "game/core/ItemCondition.h"
#include "game/core/ItemSlot.h"

namespace
{
using ObjectTest::ObjectFixture;

class ItemSlotTest : public ObjectFixture
{
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        slot = ItemSlot::Create("Socket", nullptr, {});
        slot->SetOwner(owner.get());
        slot->SetPosition(200.0f, 100.0f);
        // Both callbacks add to the same list, which is what makes their relative order visible.
        // The flag is true for a put and false for a take.
        slot->SetCallback([this](ItemSlot&, boost::shared_ptr<Item>& item, bool in)
                          { calls.push_back(std::string(in ? "put " : "take ") + item->msName); });
        slot->SetCorrectItemCallback(
            [this](ItemSlot&, boost::shared_ptr<Item>& item, bool in)
            { calls.push_back(std::string(in ? "correct put " : "correct take ") + item->msName); });
    }
    void TearDown() override
    {
        // The slot was given a raw pointer to the owner, so it is released before the base fixture
        // is torn down.
        slot.reset();
        ObjectFixture::TearDown();
    }

    boost::shared_ptr<Item> MakeItem(const char* name, const char* type = "")
    {
        boost::shared_ptr<Item> item = Item::Create(name, nullptr, {}, image, image, image, "", "");
        // The type is set after creation and defaults to empty; only the conditions test passes
        // one, for ItemTypeCondition to look at.
        item->msType = type;
        item->SetOwner(owner.get());
        return item;
    }

    boost::shared_ptr<ItemSlot> slot;
    std::vector<std::string> calls;
    // Made while the fixture is constructed, so before SetUp runs. One picture serves for all
    // three item images, as size plays no part here.
    Plox::MemoryImage* image = MakeImage(8, 8);
};

TEST_F(ItemSlotTest, SwapRunsTheTakeCallbacksBeforeThePutCallbacks)
{
    slot->mbSwap = true;
    slot->mbSnapItem = true;
    slot->mItemShift = Plox::PloxVector2(3.0f, -2.0f);
    const boost::shared_ptr<Item> a = MakeItem("A");
    const boost::shared_ptr<Item> b = MakeItem("B");
    // A separate pointer is handed over because PutItem empties its argument; a still reaches the
    // item.
    boost::shared_ptr<Item> held = a;
    ASSERT_TRUE(slot->PutItem(held));
    EXPECT_FALSE(held);
    EXPECT_EQ(a->GetState(), eItemInSlot);
    EXPECT_EQ(a->GetContainer(), slot);
    // The slot's place plus the shift: 200 + 3 and 100 - 2.
    EXPECT_EQ(a->mpTransform->GetAbsolutePosition(), Plox::PloxVector2(203.0f, 98.0f));

    // Drops the events of the first put, so the list below holds the swap alone.
    calls.clear();
    held = b;
    ASSERT_TRUE(slot->PutItem(held));
    EXPECT_EQ(held, a) << "the caller now holds A";
    EXPECT_EQ(a->GetState(), eItemHeld);
    EXPECT_FALSE(a->GetContainer());
    EXPECT_EQ(slot->GetItem(), b);
    // No correct condition is set, so both items count as correct and all four events come. In
    // each pair the correct callback runs before the plain one.
    EXPECT_EQ(calls, (std::vector<std::string>{"correct take A", "take A", "correct put B", "put B"}));

    // A snapped item follows the slot, without the shift.
    slot->SetPosition(10.0f, 10.0f);
    EXPECT_EQ(b->mpTransform->GetAbsolutePosition(), Plox::PloxVector2(10.0f, 10.0f));
}

TEST_F(ItemSlotTest, ConditionsDecideAcceptanceAndCorrectness)
{
    // Two separate questions: the type decides whether an item may enter at all, the name whether
    // it is the right one. BlueCrystal passes the first and fails the second.
    slot->mpAcceptCondition.reset(new ItemTypeCondition("Crystal"));
    slot->mpCorrectCondition.reset(new ItemNameCondition("RedCrystal"));
    slot->mbSwap = true;

    boost::shared_ptr<Item> stone = MakeItem("Stone", "Rock");
    EXPECT_EQ(slot->UseItem(stone), eUseFailure) << "refused before anything changes";
    EXPECT_TRUE(stone);
    EXPECT_TRUE(calls.empty());

    const boost::shared_ptr<Item> blue = MakeItem("BlueCrystal", "Crystal");
    boost::shared_ptr<Item> held = blue;
    // eUseFailure does not mean that the item was refused: here it went in, and only the plain put
    // callback ran. Compare the stone above, which stayed with the caller.
    EXPECT_EQ(slot->UseItem(held), eUseFailure);
    EXPECT_EQ(slot->GetItem(), blue) << "a wrong crystal stays in the slot";
    EXPECT_FALSE(slot->mbCorrect);
    EXPECT_EQ(calls, std::vector<std::string>{"put BlueCrystal"});

    calls.clear();
    held = MakeItem("RedCrystal", "Crystal");
    EXPECT_EQ(slot->UseItem(held), eUseSuccess);
    EXPECT_TRUE(slot->mbCorrect);
    EXPECT_EQ(held, blue);
    // Blue was never correct, so its leaving brings no "correct take".
    EXPECT_EQ(calls,
              (std::vector<std::string>{"take BlueCrystal", "correct put RedCrystal", "put RedCrystal"}));

    // A callback may veto the put; the item stays in.
    slot->SetCallback([](ItemSlot& s, boost::shared_ptr<Item>&, bool in) { s.mbVetoed = in; });
    // The swap calls the callback with in false for the old crystal, then true for the new one, so
    // the veto is set last. The name fits, yet the use fails.
    held = MakeItem("RedCrystal", "Crystal");
    EXPECT_EQ(slot->UseItem(held), eUseFailure);

    // The accept test is asked too, and the use test answers before the put.
    slot->mAcceptTest = [](const boost::shared_ptr<Item>&) { return false; };
    held = MakeItem("RedCrystal", "Crystal");
    EXPECT_FALSE(slot->PutItem(held));
    // The accept test still refuses this item, so eUseSuccess can only come from the use test.
    slot->mUseTest = [](ActiveObject&, boost::shared_ptr<Item>&) { return eUseSuccess; };
    EXPECT_EQ(slot->UseItem(held), eUseSuccess);
}

TEST_F(ItemSlotTest, LockedSlotRefusesPutsAndTakesButScriptsMayRemove)
{
    const boost::shared_ptr<Item> key = MakeItem("Key");
    boost::shared_ptr<Item> held = key;
    ASSERT_TRUE(slot->PutItem(held));
    slot->mLockSlot(true);
    EXPECT_FALSE(slot->TakeItem());
    EXPECT_FALSE(slot->TakeItemById(key->miId));
    boost::shared_ptr<Item> other = MakeItem("Other");
    EXPECT_FALSE(slot->PutItem(other));
    EXPECT_TRUE(slot->HoldsItem(key->miId));

    calls.clear();
    // Removal by id passes the lock that stopped both takes above. It still clears the container
    // and leaves the item in the held state.
    EXPECT_TRUE(slot->RemoveItemById(key->miId));
    EXPECT_TRUE(calls.empty()) << "no callbacks on removal";
    EXPECT_EQ(key->GetState(), eItemHeld);
    EXPECT_FALSE(key->GetContainer());
    EXPECT_FALSE(slot->HoldsItem(key->miId));

    // An item that already has a container is refused.
    slot->mLockSlot(false);
    boost::shared_ptr<Item> inSlot = MakeItem("Owned");
    boost::shared_ptr<ItemSlot> elsewhere = ItemSlot::Create("Other", nullptr, {});
    // give is emptied by the first put and filled again from inSlot. The slot is now unlocked and
    // empty and has no conditions, so the item's container is the reason left for the refusal.
    boost::shared_ptr<Item> give = inSlot;
    ASSERT_TRUE(elsewhere->PutItem(give));
    give = inSlot;
    EXPECT_FALSE(slot->PutItem(give));
    // Without swap an occupied slot refuses.
    boost::shared_ptr<Item> first = MakeItem("First");
    ASSERT_TRUE(slot->PutItem(first));
    boost::shared_ptr<Item> second = MakeItem("Second");
    EXPECT_FALSE(slot->PutItem(second));
    EXPECT_TRUE(second);
}
} // namespace
