// Hints of a take-and-use screen and their conditions: which hint shows, which hint counts an
// action, and how conditions chain hints through the done table.

#include "LocationTestSupport.h"

#include "framework/scene/Scene.h"
#include "game/core/HintConditions.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/TakeUseHints.h"

#include <array>

namespace
{
using LocationTest::Location;
using Ptr = TakeUseGamesBase::ConditionPtr;

// A condition that answers as told and counts how often it was asked.
class Spy final : public TakeUseGamesBase::HintCondition
{
public:
    explicit Spy(bool answer) : mAnswer(answer) {}
    bool Evaluate(const std::uint8_t*) const override
    {
        // Evaluate is const, so the counter is mutable; it lets a test tell an operand that was
        // skipped from one that was asked and answered.
        ++mAsked;
        return mAnswer;
    }
    bool mAnswer;
    mutable int mAsked = 0;
};

TEST(HintConditionTest, ConditionsReadTheDoneTableAndShortCircuit)
{
    // One byte per hint id, all zero at first: nothing is done, so the negated condition on hint 7
    // holds until its byte becomes 1.
    std::array<std::uint8_t, TakeUseGamesBase::kHintFlagCount> flags = {};
    const Ptr notSeven = MakeHintNeg(MakeRequiredHint(7));
    EXPECT_TRUE(notSeven->Evaluate(flags.data()));
    flags[7] = 1;
    EXPECT_FALSE(notSeven->Evaluate(flags.data()));
    EXPECT_TRUE(MakeRequiredHint(7)->Evaluate(flags.data()));

    struct Case
    {
        bool first;
        bool isAnd;
        bool expected;
        int secondAsked;
    };
    // The second operand always answers true. "And" with a false first and "or" with a true first
    // are settled already, so it is asked 0 times; in the other two cases the first leaves the
    // result open and it is asked once.
    for (const Case& c : {Case{false, true, false, 0}, Case{true, true, true, 1}, Case{true, false, true, 0},
                          Case{false, false, true, 1}})
    {
        // Both stay typed as Spy instead of Ptr so that mAsked can be read after the node has been
        // evaluated; new ones per case start the count at zero.
        const boost::shared_ptr<Spy> first(new Spy(c.first));
        const boost::shared_ptr<Spy> second(new Spy(true));
        const Ptr node = c.isAnd ? MakeHintAnd(first, second) : MakeHintOr(first, second);
        EXPECT_EQ(node->Evaluate(flags.data()), c.expected) << c.first << c.isAnd;
        EXPECT_EQ(second->mAsked, c.secondAsked) << c.first << c.isAnd;
    }
    // The Required forms put the hint id in the second place.
    flags[9] = 1;
    // Hint 9 is done here and hint 10 is not. Only the false first operand can make this "and"
    // fail, and only the id can make the "or" below succeed.
    EXPECT_FALSE(MakeHintAndRequired(Ptr(new Spy(false)), 9)->Evaluate(flags.data()));
    EXPECT_TRUE(MakeHintAndRequired(Ptr(new Spy(true)), 9)->Evaluate(flags.data()));
    EXPECT_TRUE(MakeHintOrRequired(Ptr(new Spy(false)), 9)->Evaluate(flags.data()));
    EXPECT_FALSE(MakeHintOrRequired(Ptr(new Spy(false)), 10)->Evaluate(flags.data()));
}

TEST(HintConditionTest, IdsOutsideTheTableAndMissingOperandsHoldNothing)
{
    std::array<std::uint8_t, TakeUseGamesBase::kHintFlagCount> flags;
    // With every entry set to done, a false answer below can come only from the id being refused,
    // not from reading a zero entry.
    flags.fill(1);
    for (int id : {-1, 4096, 100000})
        EXPECT_FALSE(MakeRequiredHint(id)->Evaluate(flags.data())) << id;
    EXPECT_TRUE(MakeRequiredHint(4095)->Evaluate(flags.data()));
    // A negation with no operand is false; it does not turn "nothing holds" into true.
    EXPECT_FALSE(MakeHintNeg(Ptr())->Evaluate(flags.data()));
    // Hint 1 is done, so the missing operand alone makes this false, whereas the "or" below passes
    // over its missing operand and takes the answer of the other.
    EXPECT_FALSE(MakeHintAnd(MakeRequiredHint(1), Ptr())->Evaluate(flags.data()));
    EXPECT_TRUE(MakeHintOr(Ptr(), MakeRequiredHint(1))->Evaluate(flags.data()));
}

class HintTest : public LocationTest::LocationFixture
{
protected:
    void SetUp() override
    {
        LocationFixture::SetUp();
        location = Make();
        firstScene = location->first.mScene;
        secondScene = location->second.mScene;
    }

    boost::shared_ptr<Item> PlacedItem(const std::string& name, float x, float y)
    {
        boost::shared_ptr<Item> item = location->CreateItem(name, name + "Type", "KeyDesc");
        // An ASSERT would need a void function, and this one returns the item, so the check is an
        // EXPECT and the code below guards against null itself.
        EXPECT_TRUE(item);
        if (item)
        {
            EXPECT_TRUE(location->PlaceItem(item, x, y, false));
        }
        return item;
    }

    boost::shared_ptr<Item> InventoryItem(const std::string& name)
    {
        boost::shared_ptr<Item> item;
        EXPECT_TRUE(location->CreateItemInInventory(name, name + "Type", "KeyDesc", item));
        return item;
    }

    boost::shared_ptr<ActiveObject> Object(const std::string& name, int x, int y)
    {
        return location->CreateSizedActiveObjectAt("_root", name, x, y, 40, 40, L"", {});
    }

    // Counts the particles of the first sub-game only; a hint shown in the second would not appear
    // here.
    std::size_t Shown() const { return Particles(location->first).size(); }

    boost::shared_ptr<Location> location;
    boost::shared_ptr<Scene> firstScene;
    boost::shared_ptr<Scene> secondScene;
};

TEST_F(HintTest, IdsOutsideTheTableAreLoggedAndTakeTheLastEntry)
{
    struct Case
    {
        int id;
        int kept;
        bool logged;
    };
    // 0 and 4095 are the edges of the range and are kept silently. Ids beyond either edge, such as
    // 5000 and -1, end up at 4095 and leave a log line.
    for (const Case& c : {Case{0, 0, false}, Case{4095, 4095, false}, Case{5000, 4095, true},
                          Case{-1, 4095, true}, Case{-100, 4095, true}})
    {
        // Clearing per case keeps a line logged for an earlier id from satisfying or spoiling this
        // check.
        log.clear();
        const auto hint = location->MakeClickHint(c.id, firstScene, "Door", 1, {});
        EXPECT_EQ(hint->GetId(), c.kept) << c.id;
        EXPECT_EQ(Logged("Hint ID=" + std::to_string(c.id) + " is out of <0,4095> range !"), c.logged) << c.id;
    }
    log.clear();
    const auto exit = location->MakeLocationHint(firstScene, "Exit", {}, {});
    EXPECT_EQ(exit->GetId(), 4095);
    EXPECT_EQ(exit->GetCount(), 99999);
    // Its id is out of the range on purpose (every location hint shares the last entry): no line
    // says it is a fault.
    EXPECT_FALSE(Logged("Hint ID=-100 is out of <0,4095> range !"));
    EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
}

TEST_F(HintTest, TheFirstOpenMatchingHintCountsAnActionAndMirrorsItsDoneFlag)
{
    // Both hints match the same key, so creation order decides. The first pick closes hint 3; the
    // next two take hint 4 from 2 to 1 to 0, and its flag is set only at 0.
    const auto first = location->MakePickHint(3, firstScene, "Key", 1, {});
    const auto second = location->MakePickHint(4, firstScene, "Key", 2, {});
    const auto key = PlacedItem("Key", 100, 100);
    location->NotifyItemPicked(*key);
    EXPECT_TRUE(first->IsDone());
    EXPECT_EQ(location->GetHintDoneFlag(3), 1);
    EXPECT_EQ(second->GetCount(), 2) << "only the first hint counts a pick";

    location->NotifyItemPicked(*key);
    EXPECT_FALSE(second->IsDone()) << "a count of 2 needs two picks";
    EXPECT_EQ(location->GetHintDoneFlag(4), 0);
    location->NotifyItemPicked(*key);
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(location->GetHintDoneFlag(4), 1);

    // The flag follows the count in both directions: a condition that requires hint 4 would stop
    // holding again after this call.
    second->SetCount(1);
    EXPECT_FALSE(second->IsDone()) << "SetCount reopens";
    EXPECT_EQ(location->GetHintDoneFlag(4), 0);
}

TEST_F(HintTest, AHintAcceptsOnlyItsOwnNamesInItsSceneWhileItsConditionHolds)
{
    // No hint with id 11 is made; the test sets that flag by hand, which shows that the condition
    // reads the done table and not a hint object.
    const auto use = location->MakeUseHint(10, firstScene, "Key", "Door", 1, MakeRequiredHint(11));
    const auto elsewhere = location->MakeClickHint(12, secondScene, "Door", 1, {});
    const auto door = Object("Door", 200, 200);
    const auto gate = Object("Gate", 300, 200);

    location->NotifyItemUsed("Key", *door);
    EXPECT_FALSE(use->IsDone()) << "hint 11 is not done yet";
    location->SetHintDoneFlag(11, true);
    location->NotifyItemUsed("Key", *gate);
    location->NotifyItemUsed("Rope", *door);
    EXPECT_FALSE(use->IsDone()) << "other names";
    location->NotifyItemUsed("Key", *door);
    EXPECT_TRUE(use->IsDone());

    location->NotifyObjectClicked(*door);
    EXPECT_FALSE(elsewhere->IsDone()) << "its scene is not shown";
    // The same door now counts, because the scene test depends on which sub-game is active when
    // the action is reported.
    location->SetActiveSubGame(&location->second);
    location->NotifyHints(*door);
    EXPECT_TRUE(elsewhere->IsDone());
}

TEST_F(HintTest, NothingToShowGivesFalse)
{
    EXPECT_FALSE(location->IsHintAvailable()) << "no hints";
    const auto pick = location->MakePickHint(1, firstScene, "Key", 1, {});
    PlacedItem("Key", 100, 100);
    // A count of 0 closes the hint without any pick. The key still lies in the scene, so the false
    // answer below comes from the hint being done, not from a missing item.
    pick->SetCount(0);
    EXPECT_FALSE(location->IsHintAvailable()) << "every hint done";
    EXPECT_EQ(Shown(), 0u);
}

TEST_F(HintTest, PickHintsSkipInventoryItemsAndUseHintsSkipSceneItems)
{
    InventoryItem("Key");
    location->MakePickHint(1, firstScene, "Key", 1, {});
    EXPECT_FALSE(location->IsHintAvailable()) << "the only key is in the inventory";

    PlacedItem("Key", 120, 130);
    EXPECT_TRUE(location->IsHintAvailable());
    ASSERT_EQ(Shown(), 1u);
    // The point sits 10 to the left of the item's position and at the same height: 120 - 10 = 110,
    // with y staying 130.
    EXPECT_EQ(Particles(location->first)[0].x, 110.0f);
    EXPECT_EQ(Particles(location->first)[0].y, 130.0f);

    // The reload clears the earlier hint and its key; had they stayed, the pick hint would still
    // have something to show and the rope check below would not be false.
    location->Unload();
    location->Reload();
    PlacedItem("Rope", 50, 60);
    Object("Door", 200, 220);
    location->MakeUseHint(2, firstScene, "Rope", "Door", 1, {});
    EXPECT_FALSE(location->IsHintAvailable()) << "the rope still lies in the scene";
    const auto rope = InventoryItem("Rope");
    ASSERT_TRUE(location->IsHintAvailable());
    const auto points = Particles(location->first);
    ASSERT_EQ(points.size(), 2u) << "a circle at the item and a spiral at the target";
    // The inventory decides where the rope lies, so the expected point is worked out from its
    // actual position, 35 to the left, instead of from fixed numbers.
    const Plox::PloxVector2 at = rope->GetTransform()->GetAbsolutePosition();
    EXPECT_EQ(points[0].x, at.x - 35.0f);
    EXPECT_EQ(points[1].x, 190.0f);
    EXPECT_EQ(points[1].y, 220.0f);
}

TEST_F(HintTest, AClickHintWithoutItsObjectEndsTheSearchShowingNothing)
{
    // This hint is open and comes first, so the search stops at it: the answer is true with no
    // point drawn, and the door's hint is never reached. A pick hint without a usable item gives
    // false instead.
    location->MakeClickHint(1, firstScene, "Missing", 1, {});
    location->MakeClickHint(2, firstScene, "Door", 1, {});
    Object("Door", 200, 200);
    EXPECT_TRUE(location->IsHintAvailable());
    EXPECT_EQ(Shown(), 0u);
}

TEST_F(HintTest, HintsOfAnotherSceneOrWaitingForOthersAreSkipped)
{
    // The door exists, so hints 1 and 2 are passed over for their scene and for the unset flag 5,
    // not for lack of an object. The gate's hint is left, and its point is at 300 - 10 = 290.
    location->MakeClickHint(1, secondScene, "Door", 1, {});
    location->MakeClickHint(2, firstScene, "Door", 1, MakeRequiredHint(5));
    location->MakeClickHint(3, firstScene, "Gate", 1, {});
    Object("Door", 200, 200);
    Object("Gate", 300, 210);
    EXPECT_TRUE(location->IsHintAvailable());
    ASSERT_EQ(Shown(), 1u);
    EXPECT_EQ(Particles(location->first)[0].x, 290.0f);
}

TEST_F(HintTest, ALocationHintPointsAtTheExitOnlyWhileWorkWaitsBehindIt)
{
    Object("Exit", 500, 400);
    // The location hint and the click hint share one object, and the location hint comes first; it
    // gives way as long as the second scene has no open hint.
    const auto exit = location->MakeLocationHint(firstScene, "Exit", secondScene, {});
    location->MakeClickHint(1, firstScene, "Exit", 1, {});
    EXPECT_TRUE(location->IsHintAvailable()) << "nothing waits in the second scene: the click hint shows";
    EXPECT_EQ(spawner->last->hintsUsed, 0);

    // An open hint in the second scene is enough to make the exit worth showing; no "Lever" object
    // is created.
    const auto there = location->MakeClickHint(2, secondScene, "Lever", 1, {});
    // The click hint's point may still be there, so the next check looks for one more point and
    // not for a fixed number.
    const std::size_t before = Shown();
    // False does not mean that nothing was shown here: the exit gets its point and hintsUsed goes
    // from 0 to 1.
    EXPECT_FALSE(location->IsHintAvailable()) << "a location hint is free";
    EXPECT_EQ(spawner->last->hintsUsed, 1);
    EXPECT_EQ(Shown(), before + 1);

    // Closing the lever's hint leaves no work behind the exit, so the search falls through to the
    // click hint and answers true again.
    there->SetCount(0);
    EXPECT_TRUE(location->IsHintAvailable()) << "the work behind the exit is done";
}
} // namespace
