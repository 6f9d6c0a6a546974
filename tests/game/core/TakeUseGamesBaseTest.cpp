/*
 * Tests how a screen lets the player take items, hold them on the cursor and use them on objects,
 * along with the combo score, the hints and the walk between sub-games. The fixture builds a
 * screen over two sub-games, the first loaded from a scene with clips and item descriptions, the
 * second from an empty one. Its helpers put a key into the scene, bring it onto the cursor and
 * create objects with a chosen answer to a use. Tests then call the screen's handlers directly or
 * run updates, and check the item, the recorded calls, the HUD points and the log.
 */
#include "HintTestSupport.h"
#include "ScreenTestSupport.h"
#include "support/TempDir.h"

#include "framework/archive/MemberFunctionInfo.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemSlot.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/OverlayScreens.h"
#include "game/core/TakeUseGamesBase.h"

#include <functional>
#include <memory>
#include <utility>

namespace
{
// A screen that writes down the requests tests look at: sounds by name, loads and saves in order,
// and the outcome of each item use.
class UseScreen : public TakeUseGamesBase
{
public:
    explicit UseScreen(ScreenHost* host) : TakeUseGamesBase(host) {}
    const char* GetClassName() const override { return "UseScreen"; }
    void Reload() override {}
    void Exit() override {}
    // Answers true as if the sound had started, but only records the name, so tests need no sound
    // ids in the host.
    bool PlaySoundNamed(const std::string& name, int, double, bool, float, bool) override
    {
        sounds.push_back({name, clock});
        return true;
    }
    void LoadLocationState() override { steps.push_back("load"); }
    void SaveLocationState() override { steps.push_back("save"); }
    // Each pair is (accepted, returned): (false, false) for an item no object took and that stays
    // held, (false, true) for one that went back to the inventory.
    void OnItemApplied(bool accepted, bool returned) override { applied.push_back({accepted, returned}); }

    struct Sound
    {
        std::string name;
        float at;
    };
    std::vector<Sound> sounds;
    std::vector<std::string> steps;
    std::vector<std::pair<bool, bool>> applied;
    float clock = 0.0f;

    using TakeUseGamesBase::mHeldItem;
};

// "Inv" has no shift and so sits at the origin, while "Spot" lies at (40, 50); the snapping test
// needs both. "NoIconDesc" names an icon the host has no picture for, and the two empty structs
// make the creators fall back to their defaults.
const char* const kScene = R"(<?xml version="1.0" encoding="utf-8"?>
<scene><root><clip name="Inv"/><clip name="Spot" transx="40" transy="50"/>
  <clip name="Arrow"><clip name="OVER"/><clip name="OUT"/></clip></root>
  <variables>
    <var name="DefaultCantUse" value="Tego tu nie uzyje."/>
    <var name="WrongKey" value="Ten klucz nie pasuje."/>
    <var name="LocationStartHint" value="Rozejrzyj sie."/>
    <var name="MajorHintSnd" value="SND_START"/>
    <struct name="KeyDesc" Tex="key.tex" Icon="key.icon" Lay="key.lay" GatherSound="SND_GATHER"/>
    <struct name="NoIconDesc" Tex="key.tex" Icon="missing" Lay="key.lay"/>
    <struct name="EmptyArea"/>
    <struct name="EmptySlot"/>
  </variables></scene>)";

// The fixture owns both sub-games and gives the screen raw pointers to them, so they have to
// outlive the screen.
class TakeUseTest : public ScreenTest::ScreenFixture
{
protected:
    void SetUp() override
    {
        // The base resets the game core state, so it has to run before the font and the overlay
        // factory are installed.
        ScreenTest::ScreenFixture::SetUp();
        SetHintFont(&font);
        factory.reset(new HintTest::FakeOverlayFactory);
        SetOverlayFactory(factory);
        // The combo values are read when a screen is constructed, so they must be in the table
        // before the screen is made; a later change reaches only screens built after it.
        host.intVars = {
            {"COMBO_LENGTH", 0}, {"COMBO_DIVIDER", 3}, {"COMBO_POINTS", 10}, {"CORRECT_ACTION_POINTS", 50}};
        // Registers the three pictures that "KeyDesc" names; without them CreateItem would refuse
        // to make the key.
        host.AddItemPictures("key");
        screen.reset(new UseScreen(&host));
        screen->mSelf = screen;
        screen->SetSceneImage(&fadeImage);
        host.manager.InsertChild(screen.get());
        screen->ClearFade();
        screen->PrepareOverlays(true);
        sub = std::make_unique<TakeUseGamesBase::sSubGame>();
        second = std::make_unique<TakeUseGamesBase::sSubGame>();
        ASSERT_TRUE(sub->mScene->LoadScene(dir.Write("a.xml", kScene)));
        ASSERT_TRUE(second->mScene->LoadScene(dir.Write("b.xml", "<scene><root/></scene>")));
        // Index 0 is the scene with content, index 1 the empty one, and the other three places
        // stay null.
        screen->SetSubGames(sub.get(), second.get(), nullptr, nullptr, nullptr);
        // Activating the sub-game also reads its hint settings from the scene variables, so the
        // scene has to be loaded by now.
        screen->SetActiveSubGame(sub.get());
        // Fixes the inventory's corner at (0, 700), clear of the objects near (300, 300); the test
        // of where a released item goes depends on this place.
        screen->GetInventory()->mPosition = Plox::PloxVector2(0.0f, 700.0f);
    }

    void TearDown() override
    {
        // The manager holds a raw pointer, so the screen leaves it before it is released, and the
        // sub-games go only after the screen that points to them. The base comes last because it
        // resets the state set up first.
        host.manager.DetachChild(screen.get());
        screen.reset();
        sub.reset();
        second.reset();
        ScreenTest::ScreenFixture::TearDown();
    }

    // Reads 0 while no HUD has been spawned, so a test may take a difference from the very start.
    int HudPoints() const { return spawner->last ? spawner->last->points : 0; }

    // An item lying in the scene at (x, y).
    boost::shared_ptr<Item> PlacedKey(int x, int y)
    {
        // The ASSERT macros return without a value and cannot be used in a function that returns
        // one, so failure is reported with EXPECT and the item is checked before it is placed.
        boost::shared_ptr<Item> item = screen->CreateItem("Key", "KeyType", "KeyDesc");
        EXPECT_TRUE(item);
        if (item)
        {
            EXPECT_TRUE(screen->PlaceItem(item, static_cast<float>(x), static_cast<float>(y), false));
        }
        return item;
    }

    // The key held on the cursor at (x, y).
    boost::shared_ptr<Item> HeldKey(float x, float y)
    {
        boost::shared_ptr<Item> item = PlacedKey(100, 100);
        // An active inventory would collect the item on pick-up and score points. Switching it off
        // for this one call leaves the item on the cursor, and it is active again before the test
        // goes on.
        screen->GetInventory()->mSetActive(false);
        EXPECT_TRUE(screen->PickUpItem(item));
        screen->GetInventory()->mSetActive(true);
        EXPECT_EQ(screen->GetHeldItem(), item);
        item->MoveTo(x, y);
        return item;
    }

    // Makes a 100 x 100 object at (x, y) that gives the same answer to each use. With consume set
    // it also empties the item reference it was passed, which is how an object takes the item away
    // from the screen.
    boost::shared_ptr<ActiveObject> Door(int x, int y, eUseResult answer, bool consume)
    {
        boost::shared_ptr<ActiveObject> door =
            screen->CreateSizedActiveObjectAt("_root", "Door", x, y, 100, 100, L"", {});
        // The callback counts into the fixture and so may run only while the fixture exists;
        // answer and consume are copied.
        door->mUseTest = [this, answer, consume](ActiveObject&, boost::shared_ptr<Item>& item)
        {
            ++uses;
            if (consume)
                item.reset();
            return answer;
        };
        return door;
    }

    PloxTest::TempDir dir;
    HintTest::GlyphFont font;
    boost::shared_ptr<HintTest::FakeOverlayFactory> factory;
    boost::shared_ptr<UseScreen> screen;
    std::unique_ptr<TakeUseGamesBase::sSubGame> sub;
    std::unique_ptr<TakeUseGamesBase::sSubGame> second;
    int uses = 0;
};
} // namespace

TEST_F(TakeUseTest, ConstructionReadsTheComboValuesAndAMissingDividerIsTheTableAnswer)
{
    // With the entry gone the host answers -66. A new screen is needed because the fixture's own
    // has already read a divider of 3.
    host.intVars.erase("COMBO_DIVIDER");
    UseScreen other(&host);
    EXPECT_EQ(other.GetCombo(), 0);
    other.SetCombo(66);
    // The quotient is -1, so the bonus takes 10 away from the base of 50.
    EXPECT_EQ(other.ComboPoints(), 40) << "66 / -66 * 10 + 50";
    EXPECT_TRUE(other.GetInventory());
    EXPECT_TRUE(other.IsUseEnabled());
    EXPECT_TRUE(other.IsGlimmerEnabled());
}

// The division is in whole numbers and comes before the multiplication. Combos 0 to 2 give 0 and
// score 50, combos 3 to 5 give 1 and score 60, and combo 6 gives 2 and scores 70. Multiplying
// first would already give 56 at combo 2.
TEST_F(TakeUseTest, ComboPointsDivideFirstAndADividerOfZeroGivesNoBonus)
{
    std::vector<int> points;
    for (int i = 0; i < 7; ++i)
    {
        points.push_back(screen->ComboPoints());
        screen->SetCombo(screen->GetCombo() + 1);
    }
    EXPECT_EQ(points, (std::vector<int>{50, 50, 50, 60, 60, 60, 70}));

    // A zero divider must be caught before the division; the score is then the base of 50 even at
    // combo 100.
    host.intVars["COMBO_DIVIDER"] = 0;
    UseScreen zero(&host);
    zero.SetCombo(100);
    EXPECT_EQ(zero.ComboPoints(), 50);
}

TEST_F(TakeUseTest, TickRunsALoadBeforeASaveAndEachOnce)
{
    // The save is requested first on purpose, so the order checked below comes from the tick and
    // not from the order of the calls. The second update would show a request that was not
    // cleared.
    screen->RequestSaveState();
    screen->RequestLoadState();
    Update(2);
    EXPECT_EQ(screen->steps, (std::vector<std::string>{"load", "save"}));
    EXPECT_FALSE(screen->IsLoadRequested());
    EXPECT_FALSE(screen->IsSaveRequested());
}

// Unloading ends what belongs to the location, namely the held item, the hint flags and the active
// sub-game, while the combo of 5 carries on.
TEST_F(TakeUseTest, UnloadDropsTheHeldItemAndHintFlagsButKeepsTheCombo)
{
    HeldKey(10, 10);
    screen->SetHintDoneFlag(4095, true);
    screen->SetCombo(5);
    screen->Unload();
    EXPECT_FALSE(screen->GetHeldItem());
    EXPECT_EQ(screen->GetHintDoneFlag(4095), 0);
    EXPECT_EQ(screen->GetCombo(), 5);
    EXPECT_EQ(screen->GetActiveSubGame(), nullptr);
    EXPECT_TRUE(screen->GetInventory()->IsActive());
}

TEST_F(TakeUseTest, ClickingAnItemCollectsItWithPointsAndTheGatherSound)
{
    const boost::shared_ptr<Item> item = PlacedKey(200, 200);
    // An item's button id is 1000 plus its own id. The second argument is 0 here for a collecting
    // click, and 1 in the test that gives an item back.
    screen->OnButtonDown(1000 + item->miId, 0, 1);
    EXPECT_FALSE(screen->GetHeldItem());
    EXPECT_EQ(item->GetContainer(), screen->GetInventory());
    EXPECT_EQ(HudPoints(), 50);
    EXPECT_EQ(screen->GetCombo(), 1);
    EXPECT_FLOAT_EQ(screen->GetIdleTime(), 30.0f);
    ASSERT_FALSE(screen->sounds.empty());
    EXPECT_EQ(screen->sounds.back().name, "SND_GATHER");
    // Collecting also takes the item out of the sub-game's object list, so it is not left in the
    // scene as well as in the inventory.
    EXPECT_TRUE(sub->mObjects->GetObjects().empty());
}

TEST_F(TakeUseTest, PickingUpWhileTheInventoryIsInactiveHoldsTheItemWithoutPoints)
{
    const boost::shared_ptr<Item> item = HeldKey(10, 10);
    EXPECT_EQ(item->GetState(), eItemHeld);
    EXPECT_TRUE(item->mbHintSuppressed);
    EXPECT_EQ(HudPoints(), 0);
}

// Points are worked out from the combo before the use raises it: the four uses start at combos 0,
// 1, 2 and 3, which give 50, 50, 50 and 60. Counting the use first would bring the 60 one use
// earlier.
TEST_F(TakeUseTest, SuccessfulUsesScoreTheComboAndAFailureResetsIt)
{
    Door(300, 300, eUseSuccess, true);
    std::vector<int> gained;
    for (int i = 0; i < 4; ++i)
    {
        HeldKey(300, 300);
        // Taken after the key is held, so the difference covers the use alone.
        const int before = HudPoints();
        EXPECT_TRUE(screen->ApplyHeldItem());
        gained.push_back(HudPoints() - before);
        EXPECT_FALSE(screen->GetHeldItem());
    }
    EXPECT_EQ(gained, (std::vector<int>{50, 50, 50, 60}));
    EXPECT_EQ(screen->GetCombo(), 4);

    // Removes the accepting object, so that only the refusing one is left at (300, 300).
    sub->mActiveObjects.clear();
    Door(300, 300, eUseFailure, false);
    HeldKey(300, 300);
    screen->ApplyHeldItem();
    EXPECT_EQ(screen->GetCombo(), 0);
    EXPECT_TRUE(screen->GetHeldItem()) << "a refusing object leaves the item held";
}

// Both objects cover the same square and the one created later lies on top. Their use tests are
// replaced below, so the answers passed to Door do not matter here.
TEST_F(TakeUseTest, TheTopmostObjectIsTriedFirstAndAnIgnoringOnePassesTheItemOn)
{
    std::vector<std::string> order;
    const boost::shared_ptr<ActiveObject> lower = Door(300, 300, eUseSuccess, true);
    const boost::shared_ptr<ActiveObject> upper = Door(300, 300, eUseIgnored, false);
    lower->mUseTest = [&order](ActiveObject&, boost::shared_ptr<Item>& item)
    {
        order.push_back("lower");
        item.reset();
        return eUseSuccess;
    };
    upper->mUseTest = [&order](ActiveObject&, boost::shared_ptr<Item>&)
    {
        order.push_back("upper");
        return eUseIgnored;
    };
    HeldKey(310, 310);
    screen->ApplyHeldItem();
    // The lower object is asked only because the upper one answered that it ignores the item; its
    // success then raises the combo by one.
    EXPECT_EQ(order, (std::vector<std::string>{"upper", "lower"}));
    EXPECT_EQ(screen->GetCombo(), 1) << "an ignoring object leaves the combo alone";
}

TEST_F(TakeUseTest, WhereTheReleasedItemGoesWhenNoObjectTakesIt)
{
    Door(300, 300, eUseIgnored, false);

    // Over an object that ignores it: the scene's "can't use" text, the item stays held.
    HeldKey(300, 300);
    // An object lies under the item, so the outcome is reported even though nothing took it, and
    // the scene's default text is shown.
    screen->ApplyHeldItem();
    ASSERT_TRUE(screen->GetMessageHint());
    EXPECT_EQ(screen->GetMessageHint()->GetText(), L"Tego tu nie uzyje.");
    EXPECT_TRUE(screen->GetHeldItem());
    EXPECT_EQ(screen->applied.back(), std::make_pair(false, false));

    // Over empty space: nothing happens.
    screen->applied.clear();
    // This point is outside the 100 x 100 object at (300, 300) and above the inventory, which
    // starts at y 700. No outcome is reported there.
    screen->GetHeldItem()->MoveTo(600, 100);
    screen->ApplyHeldItem();
    EXPECT_TRUE(screen->GetHeldItem());
    EXPECT_TRUE(screen->applied.empty());

    // Exactly on the inventory's right and bottom edge: back into the inventory.
    screen->GetHeldItem()->MoveTo(720, 764);
    // Measured from the corner at (0, 700) the item is 720 to the right and 64 down, and both
    // limits still count as inside.
    screen->ApplyHeldItem();
    EXPECT_FALSE(screen->GetHeldItem());
    EXPECT_EQ(screen->applied.back(), std::make_pair(false, true));
}

// A held item follows the pointer to where it is now, not to where it was at the last update:
// whether the move reaches an object's button or, after a jump off the item, the screen itself.
TEST_F(TakeUseTest, AHeldItemFollowsThePointerToItsNewPlace)
{
    const boost::shared_ptr<Item> item = HeldKey(10, 10);
    item->MoveTo(300, 200);
    // The target is taken from the item itself after a direct move, so any offset between the
    // pointer and the item's transform is in the expected value too.
    const Plox::PloxVector2 expected = item->GetTransform()->GetAbsolutePosition();
    // The two ways a pointer move can reach the screen; both must leave the item in the same
    // place.
    const std::pair<const char*, std::function<void()>> moves[] = {
        {"over a button", [this] { screen->OnButtonMouseMove(0, 300, 200); }},
        {"over the screen", [this] { screen->OnMouseMove(300, 200); }},
    };
    for (const auto& [where, move] : moves)
    {
        // The screen last saw the pointer at (10, 10), the item with it.
        host.mouseX = 10;
        host.mouseY = 10;
        screen->OnButtonMouseMove(0, 10, 10);
        // The host reports the new place before the handler runs. A handler that used the position
        // remembered from the last move would leave the item at (10, 10).
        host.mouseX = 300;
        host.mouseY = 200;
        move();
        EXPECT_EQ(item->GetTransform()->GetAbsolutePosition(), expected) << where;
    }
}

TEST_F(TakeUseTest, RightClickReturnsTheHeldItemUnlessUseIsDisabled)
{
    const boost::shared_ptr<Item> item = HeldKey(10, 10);
    // With use switched off, the right click and the use itself are both refused and the item
    // stays on the cursor.
    screen->SetUseEnabled(false);
    screen->OnButtonDown(1000 + item->miId, 1, 1);
    EXPECT_TRUE(screen->GetHeldItem());
    EXPECT_FALSE(screen->ApplyHeldItem());

    screen->SetUseEnabled(true);
    screen->OnButtonDown(1000 + item->miId, 1, 1);
    EXPECT_FALSE(screen->GetHeldItem());
    EXPECT_FALSE(item->mbHintSuppressed);
    // The item is back in the inventory and its hint is no longer suppressed, which undoes what
    // picking it up had set.
    EXPECT_EQ(item->GetContainer(), screen->GetInventory());
    EXPECT_FALSE(screen->ReturnHeldItem()) << "nothing held";
}

// Cancelling gets past both the inactive and the locked state, yet leaves the two flags as it
// found them, so a script that closed the inventory still finds it closed.
TEST_F(TakeUseTest, CancelReturnsTheItemEvenFromAnInactiveInventory)
{
    HeldKey(10, 10);
    screen->GetInventory()->mSetActive(false);
    screen->GetInventory()->mbLocked = true;
    screen->CancelHeldItem();
    EXPECT_FALSE(screen->GetHeldItem());
    EXPECT_FALSE(screen->GetInventory()->IsActive());
    EXPECT_TRUE(screen->GetInventory()->mbLocked);
}

// An item a script makes while the inventory takes nothing (locked): a script that takes it in
// itself right after (CancelHeldItem, as the camp's key and F's oil are) leaves no line saying it
// could not be; an item left held is said at the next update, once.
TEST_F(TakeUseTest, AMadeItemThatNeverReachesTheInventoryIsSaidAtTheNextUpdate)
{
    // Locked before the item is made, so the automatic collecting fails and the item remains held.
    // Clearing the log drops whatever the set-up wrote.
    screen->GetInventory()->mbLocked = true;
    log.clear();
    boost::shared_ptr<Item> key;
    ASSERT_TRUE(screen->CreateAndPlaceItem("Key", "KeyType", "KeyDesc", 50, 60, key, false));
    EXPECT_EQ(screen->GetHeldItem(), key) << "the locked inventory took the item";
    screen->CancelHeldItem();
    EXPECT_EQ(key->GetContainer(), screen->GetInventory());
    // Searching backwards from position 0 and comparing with 0 tests whether the line starts with
    // the text, so unrelated log lines do not count.
    const auto saidUnmoved = [this]
    {
        std::vector<std::string> lines;
        for (const std::string& line : log)
            if (line.rfind("Nie mogłem przenieść", 0) == 0)
                lines.push_back(line);
        return lines;
    };
    // The message is due at the update and not at the failed collection, which gives the cancel
    // above time to settle the matter.
    Update(1);
    EXPECT_TRUE(saidUnmoved().empty()) << ::testing::PrintToString(log);

    boost::shared_ptr<Item> coin;
    ASSERT_TRUE(screen->CreateAndPlaceItem("Coin", "CoinType", "KeyDesc", 50, 60, coin, false));
    // Two updates run but one line is expected, so the pending report must be cleared once it is
    // written.
    Update(2);
    EXPECT_EQ(saidUnmoved(), (std::vector<std::string>{"Nie mogłem przenieść przedmiotu 'Coin' do ekwipunku !"}));
}

// The last argument picks what is compared: false the name "Key", true the type "KeyType". The
// comparison is case-sensitive, so "key" does not match, and an empty item gives false with no
// reaction shown.
TEST_F(TakeUseTest, ShowReactionIfNamedComparesNameOrType)
{
    const boost::shared_ptr<Item> item = PlacedKey(10, 10);
    EXPECT_FALSE(screen->ShowReactionIfNamed(item, "KeyType", "WrongKey", false));
    EXPECT_FALSE(screen->ShowReactionIfNamed(item, "key", "WrongKey", false));
    EXPECT_TRUE(screen->ShowReactionIfNamed(item, "KeyType", "WrongKey", true));
    EXPECT_EQ(screen->GetMessageHint()->GetText(), L"Ten klucz nie pasuje.");
    EXPECT_FALSE(screen->ShowReactionIfNamed({}, "Key", "WrongKey", false));
}

TEST_F(TakeUseTest, MakersTakeTheirDefaultsForKeysADescriptionLacks)
{
    // "EmptyArea" has no keys at all, so the size, hint time and click sound checked below are the
    // creator's own defaults.
    const boost::shared_ptr<ActiveObject> area = screen->CreateActiveObject("_root", "Area", "EmptyArea");
    ASSERT_TRUE(area);
    EXPECT_EQ(area->GetWidth(), 32);
    EXPECT_EQ(area->GetHeight(), 32);
    EXPECT_EQ(area->miHintTime, -1);
    EXPECT_EQ(area->msClickSound, "SND_COMMON_CLICK");
    EXPECT_EQ(area->GetHitImage(), nullptr);
    EXPECT_EQ(area->GetOwner(), screen.get());

    const boost::shared_ptr<ItemSlot> slot = screen->CreateItemSlot("_root", "Slot", "EmptySlot", {}, {}, {});
    ASSERT_TRUE(slot);
    EXPECT_TRUE(slot->mbSnapItem);
    EXPECT_EQ(slot->mItemShift, Plox::PloxVector2(0.0f, 0.0f));
    // A slot's default hint time differs from the -1 of a plain object.
    EXPECT_EQ(slot->miHintTime, 6);
    EXPECT_EQ(sub->mItemSlots.size(), 1u);
    // The slot is an active object as well, so it is listed here beside the area and again in the
    // list of slots.
    EXPECT_EQ(sub->mActiveObjects.size(), 2u);
    EXPECT_EQ(sub->mObjects->GetObjects().size(), 2u);

    const boost::shared_ptr<Item> item = screen->CreateItem("Key", "KeyType", "KeyDesc");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->msType, "KeyType");
    EXPECT_EQ(item->msGatherSound, "SND_GATHER");
    // A created item already counts as lying in the scene, although it has not been placed yet.
    EXPECT_EQ(item->GetState(), eItemInScene);
}

// "NoIconDesc" differs from the working description only in its icon, so the single log line has
// to name the icon and the item. The text is compared whole, spaces included.
TEST_F(TakeUseTest, AnItemWithAMissingImageIsNotMadeAndTheLogNamesIt)
{
    log.clear();
    EXPECT_FALSE(screen->CreateItem("Key", "KeyType", "NoIconDesc"));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "Nie mogę załadować teksturek  pItemIco  dla itemu Key");
}

// The loop tries 200 items, well over the 128 the table may hold, and stops at the first refusal.
// The vector keeps the earlier items alive meanwhile, so their places stay taken.
TEST_F(TakeUseTest, AnItemIsRefusedWhileTheObjectTableIsFull)
{
    std::vector<boost::shared_ptr<Item>> items;
    for (int i = 0; i < 200; ++i)
    {
        boost::shared_ptr<Item> item = screen->CreateItem("Key", "KeyType", "KeyDesc");
        if (!item)
            break;
        items.push_back(item);
    }
    EXPECT_LE(items.size(), 128u);
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("'ClicableMap'"), std::string::npos);
}

TEST_F(TakeUseTest, EnteringASubGameShowsTheStartHintOnceThenPlaysTheWalkSound)
{
    // Starts in the other sub-game, so that entering the first one is a real change of scene.
    screen->SetActiveSubGame(second.get());
    screen->SetSceneReady(true);
    // The qualified name calls the base version directly, past any override.
    screen->GamesBase::SetSceneReady(true);
    screen->EnterSubGame(sub.get());
    EXPECT_TRUE(sub->mbStartHintShown);
    ASSERT_TRUE(screen->GetMessageBoxHint());
    EXPECT_EQ(screen->GetMessageBoxHint()->GetText(), L"Rozejrzyj sie.");
    EXPECT_TRUE(screen->sounds.empty()) << "the hint's sound waits 0.1 s";
    // Five updates are 0.05 s, still short of the delay of 0.1 s; the six that follow bring it to
    // 0.11 s and the sound is played.
    Update(5);
    EXPECT_TRUE(screen->sounds.empty());
    Update(6);
    ASSERT_EQ(screen->sounds.size(), 1u);
    EXPECT_EQ(screen->sounds[0].name, "SND_START");

    // The second sub-game has no start hint and the first has already shown its own, so each of
    // these two walks plays the walking sound at once.
    screen->EnterSubGame(second.get());
    screen->EnterSubGame(sub.get());
    ASSERT_EQ(screen->sounds.size(), 3u);
    EXPECT_EQ(screen->sounds[1].name, "SND_COMMON_NEXT_LOCATION");
    EXPECT_EQ(screen->sounds[2].name, "SND_COMMON_NEXT_LOCATION");
}

// A unit test of the walk with a prepared state: the hover text of a thing of the sub-scene left
// (shown while the pointer lay on it, so no leave of the pointer ends it) goes with that scene, as
// its message does.
TEST_F(TakeUseTest, WalkingIntoAnotherSubGameClosesTheHoverTextAndTheMessage)
{
    screen->SetActiveSubGame(second.get());
    screen->ShowObjectCursorText(L"Board", 4);
    screen->ShowTimedMessage(L"A board lies on the floor.", 0.2f);
    ASSERT_TRUE(screen->GetCursorObject()->IsShowing());
    ASSERT_TRUE(screen->IsMessageShowing());
    screen->EnterSubGame(sub.get());
    // The hover text has to be gone right after the walk, before any update; the message is
    // checked after 30 updates, or 0.3 s.
    EXPECT_FALSE(screen->GetCursorObject()->IsShowing());
    Update(30);
    EXPECT_FALSE(screen->IsMessageShowing());
}

// While the scene is not ready, entering neither marks the hint as shown nor plays a sound, so a
// later entry can still present it.
TEST_F(TakeUseTest, EnteringBeforeTheSceneIsReadyKeepsTheStartHintForLater)
{
    screen->GamesBase::SetSceneReady(false);
    screen->EnterSubGame(sub.get());
    EXPECT_FALSE(sub->mbStartHintShown);
    EXPECT_TRUE(screen->sounds.empty());
}

// Index -1 is below the range, 2 is a null place, and 5 and 77 lie past the five places; all of
// them select index 0.
TEST_F(TakeUseTest, SubGameSelectionByIndexFallsBackToTheFirst)
{
    for (int index : {-1, 2, 5, 77})
    {
        // Goes back to the second sub-game each time, so that an index of 0 can only come from the
        // call being tested.
        screen->SetActiveSubGame(second.get());
        screen->SetActiveSubGameByIndex(index);
        EXPECT_EQ(screen->GetActiveSubGameIndex(), 0) << index;
    }
    screen->SetActiveSubGameByIndex(1);
    EXPECT_EQ(screen->GetActiveSubGame(), second.get());
    EXPECT_EQ(screen->GetScene(), second->mScene.get());
}

// The interval is in milliseconds and the clock in seconds: 2.9 s is short of the first 3000,
// while 3.0 s reaches it exactly and counts. The drawn number 5 then gives 10 + 5 = 15 s, and the
// remainder by 8 keeps the wait between 10 and 17 s.
TEST_F(TakeUseTest, GlimmerFallsOnAGlimmeringObjectAndThenWaitsTheDrawnInterval)
{
    std::uint32_t next = 5;
    TakeUseGamesBase::SetGlimmerRandom([&next] { return next; });
    const boost::shared_ptr<ActiveObject> door = Door(300, 300, eUseIgnored, false);
    door->mbGlimmering = true;

    Plox::GameClock::Instance().SetSeconds(2.9f);
    screen->UpdateGlimmer();
    EXPECT_EQ(TakeUseGamesBase::GetGlimmerInterval(), 3000u) << "too early";
    Plox::GameClock::Instance().SetSeconds(3.0f);
    screen->UpdateGlimmer();
    EXPECT_EQ(TakeUseGamesBase::GetGlimmerInterval(), 15000u) << "(10 + 5 % 8) s";
}

TEST_F(TakeUseTest, ArrowsLightWhileTheMouseIsOverTheirObject)
{
    const boost::shared_ptr<ActiveObject> door = Door(300, 300, eUseIgnored, false);
    // Ties the object's enter and leave callbacks to the "OVER" and "OUT" clips below the given
    // path; exactly one of the two shows after each event.
    screen->BindArrowHover(door, "_root.Arrow", sub->mScene.get());
    const boost::shared_ptr<Clip> over = sub->mScene->GetClipAs("_root.Arrow.OVER");
    const boost::shared_ptr<Clip> out = sub->mScene->GetClipAs("_root.Arrow.OUT");
    ASSERT_TRUE(over && out);
    // The callback is invoked directly, so no pointer movement or hit test takes part.
    door->mOnMouseEnter();
    EXPECT_TRUE(over->IsVisible());
    EXPECT_FALSE(out->IsVisible());
    door->mOnMouseLeave();
    EXPECT_FALSE(over->IsVisible());
    EXPECT_TRUE(out->IsVisible());
    screen->mEnableArrow("_root.Missing", true, sub->mScene.get()); // missing clips are skipped
    // The callbacks are stored with the location state by this registered name.
    EXPECT_NE(nsFunctionInfo::FindFunctionInfoByName("TakeUseGamesBase::mEnableArrow"), nullptr);
}

TEST_F(TakeUseTest, ClipPositionsAndSnappingUseOnlyClipsAwayFromTheOrigin)
{
    // The -1 values show that a failed lookup leaves the outputs untouched.
    float x = -1.0f;
    float y = -1.0f;
    EXPECT_FALSE(screen->GetClipPosition("_root.Nowhere", x, y));
    EXPECT_EQ(x, -1.0f);
    EXPECT_TRUE(screen->GetClipPosition("_root.Spot", x, y));
    EXPECT_EQ(Plox::PloxVector2(x, y), Plox::PloxVector2(40.0f, 50.0f));

    // A clip with a position of its own wins over the (5, 6) passed in, and the object is then not
    // drawn by its container.
    const boost::shared_ptr<ActiveObject> spot = screen->CreateActiveObjectAt("_root", "Spot", 5, 6, L"", {});
    EXPECT_EQ(spot->GetTransform()->GetAbsolutePosition(), Plox::PloxVector2(40.0f, 50.0f));
    EXPECT_FALSE(spot->mbDrawnByContainer);
    // The clip exists but lies at the origin, which counts as having no position, so the object
    // keeps (5, 6) and its container draws it.
    const boost::shared_ptr<ActiveObject> inv = screen->CreateActiveObjectAt("_root", "Inv", 5, 6, L"", {});
    EXPECT_EQ(inv->GetTransform()->GetAbsolutePosition(), Plox::PloxVector2(5.0f, 6.0f));
    EXPECT_TRUE(inv->mbDrawnByContainer);
}

TEST_F(TakeUseTest, AStartHintIsReadOnceAndASceneWithoutOneClearsIt)
{
    // The fixture's set-up activated this sub-game, and that is when its settings were read.
    EXPECT_TRUE(sub->mbHintSettingsRead);
    EXPECT_EQ(sub->msLocationStartHint, L"Rozejrzyj sie.");
    EXPECT_EQ(sub->msMajorHintSnd, "SND_START");

    // The second sub-game's scene has no start hint: an earlier text goes.
    second->msLocationStartHint = L"old";
    second->msMajorHintSnd = "SND_OLD";
    // First activation of the second sub-game, so its settings are read now: the start hint is
    // overwritten even when absent, but a missing sound name leaves the old one.
    screen->SetActiveSubGame(second.get());
    EXPECT_EQ(second->msLocationStartHint, L"");
    EXPECT_EQ(second->msMajorHintSnd, "SND_OLD") << "other settings keep their value";
    screen->PlayStartHint();
    EXPECT_TRUE(screen->sounds.empty()) << "no start hint, no sound";
}

TEST_F(TakeUseTest, NewItemsArePlacedAndCollectedOrGoStraightIntoTheInventory)
{
    boost::shared_ptr<Item> placed;
    // Placing goes straight on to a pick-up, and the active inventory takes the item in, so it is
    // not held and scores as a click does.
    EXPECT_TRUE(screen->CreateAndPlaceItem("Key", "KeyType", "KeyDesc", 50, 60, placed, false));
    ASSERT_TRUE(placed);
    EXPECT_FALSE(screen->GetHeldItem());
    EXPECT_EQ(placed->GetContainer(), screen->GetInventory()) << "collected at once";
    EXPECT_EQ(HudPoints(), 50);

    boost::shared_ptr<Item> added;
    EXPECT_TRUE(screen->CreateItemInInventory("Coin", "CoinType", "KeyDesc", added));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->GetContainer(), screen->GetInventory());
    EXPECT_EQ(HudPoints(), 50) << "added items score nothing";

    // A failed creation and an empty item both come back as a plain refusal.
    EXPECT_FALSE(screen->CreatePlacedItem("Key", "KeyType", "NoIconDesc", 0, 0, false));
    EXPECT_FALSE(screen->PlaceOrCollectItem({}, 0, 0, false));

    // Without an active sub-game nothing can be put on the screen.
    screen->Unload();
    // Cleared after the unload, so the log holds only what the refused call writes.
    log.clear();
    EXPECT_FALSE(screen->AddItemToScreen(placed, true));
    EXPECT_EQ(log, (std::vector<std::string>{"Błąd : Nie ma wybranej aktywnej sceny!"}));
}
