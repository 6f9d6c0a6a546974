// Location E's handlers one at a time, each a unit test of one handler on a location set up from
// the sample data: the state a step needs (an item in the hand, a flag) is made in code, as the
// tests say. The player's road through them is the play-through of the story tests.
#include "LocationETestSupport.h"

#include "tests/game/locations/ClickableThings.h"
#include "tests/game/locations/DrawnItems.h"
#include "tests/game/locations/WordlessPictures.h"

#include "game/core/ChangeLocationPtr.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/ItemSlot.h"
#include "game/core/MinigamePointer.h"
#include "game/screens/TMenuWidget.h"

#include "tests/game/locations/CutNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace LocationETest
{
using GameAppTest::kClick;
using GameAppTest::kHover;

// An item made in code for a handler's test, as the location makes its items.
boost::shared_ptr<Item> MadeItem(TLocationE& location, const std::string& name, const std::string& kind)
{
    return location.CreateItem(name, kind, name + "Def");
}

// The stone button: under the lianas a click does nothing; after the machete it goes down for
// 1.5 s and its text follows 1.5 s later; the Rock holds it down until it is taken out.
TEST_F(LocationEFixture, TheButtonGoesDownByHandForAMomentAndWithTheRockUntilItIsTakenOut)
{
    const boost::shared_ptr<TLocationE> e = EnterE();
    ASSERT_TRUE(e);
    ItemSlot& slot = *e->mButtonSlot;
    e->mE1ButtonClick(slot);
    EXPECT_FALSE(e->mbButtonPressed) << "the lianas cover the button";

    boost::shared_ptr<Item> machete = Carried(*e, "Machete");
    EXPECT_EQ(e->mE1TableUse(*e->mTable, machete), eUseSuccess);
    EXPECT_FALSE(e->mbLianasOnTable);
    EXPECT_TRUE(slot.mwsHint.empty());
    e->mE1ButtonClick(slot);
    EXPECT_TRUE(e->mbButtonPressed);
    EXPECT_TRUE(e->mbTableSignsShown);
    Updates(160);
    EXPECT_EQ(Message(*e), TextOf(*e, "ButtonHint2"));
    Updates(200);
    EXPECT_FALSE(e->mbButtonPressed) << "up again after 1.5 s and its way back";
    EXPECT_FALSE(e->mbTableSignsShown);

    boost::shared_ptr<Item> rock = MadeItem(*e, "Rock", "Rock");
    ASSERT_TRUE(rock);
    EXPECT_EQ(slot.UseItem(rock), eUseSuccess);
    EXPECT_FALSE(rock) << "the slot holds the rock";
    EXPECT_TRUE(e->mbButtonPressed);
    EXPECT_FALSE(slot.TakeItem()) << "locked while it goes down";
    Updates(320);
    EXPECT_EQ(Message(*e), TextOf(*e, "ButtonHint3"));
    EXPECT_FALSE(e->mbTableSignsShown) << "the signs fade back after 3 s";
    EXPECT_TRUE(e->mbButtonPressed) << "the rock keeps it down";

    // The BetterRock on a button still down does nothing: a failed use, without a word, and it
    // stays with the player.
    boost::shared_ptr<Item> better = MadeItem(*e, "BetterRock", "Rock");
    ASSERT_TRUE(better);
    e->ClearMessageState();
    ASSERT_TRUE(UpdateUntil([&] { return !e->IsMessageShowing(); }, 300));
    EXPECT_EQ(slot.UseItem(better), eUseFailure) << "the slot holds the rock";
    EXPECT_TRUE(better) << "still held";
    Updates(5);
    EXPECT_FALSE(e->IsMessageShowing()) << testing::PrintToString(Message(*e));
    const boost::shared_ptr<Item> out = slot.TakeItem();
    ASSERT_TRUE(out) << "unlocked after 3 s";
    // The taken rock goes where a player's take puts it: into the inventory (lying on, it would hide the
    // button's pictures).
    EXPECT_TRUE(e->AddItemToInventory(out));
    Updates(10);
    EXPECT_TRUE(e->mbButtonPressed) << "it rises over 3 s";
    Updates(320);
    EXPECT_FALSE(e->mbButtonPressed);

    // Up and free: the BetterRock opens the gates once, and keeps the button down for good.
    EXPECT_EQ(slot.UseItem(better), eUseSuccess);
    EXPECT_TRUE(e->mbButtonPressed);
    EXPECT_TRUE(e->mGatePointer1->IsEnabled());
    EXPECT_TRUE(e->mGatePointer3->IsEnabled());
    EXPECT_FALSE(e->mGatePointer2->IsEnabled());
    EXPECT_TRUE(e->mGate1->mOnClick);
    EXPECT_FALSE(e->mGate1->mUseTest);
    EXPECT_EQ(e->mTable->mwsHint, TextOf(*e, "E1_ACTIVATED_TABLE"));
    Updates(600);
    EXPECT_TRUE(e->mbButtonPressed);
    EXPECT_FALSE(slot.TakeItem()) << "locked for good";
    // The opened gates' signs, the wall signs and the table's signs leave every name clear (the
    // rock lies on the button on purpose).
    EXPECT_EQ(GameAppTest::CutNames(*app, {"IMAGE_SAMPLE_E_ITEM_BETTERROCK"}), std::vector<std::string>());
}

// While the button goes down by hand the slot is locked: a rock is not taken, and the hand's text
// still comes.
TEST_F(LocationEFixture, ARockIsNotTakenWhileTheButtonGoesDownByHand)
{
    const boost::shared_ptr<TLocationE> e = EnterE();
    ASSERT_TRUE(e);
    boost::shared_ptr<Item> machete = Carried(*e, "Machete");
    e->mE1TableUse(*e->mTable, machete);
    e->mE1ButtonClick(*e->mButtonSlot);
    boost::shared_ptr<Item> rock = MadeItem(*e, "Rock", "Rock");
    Updates(50);
    EXPECT_EQ(e->mButtonSlot->UseItem(rock), eUseFailure);
    Updates(110);
    EXPECT_EQ(Message(*e), TextOf(*e, "ButtonHint2"));
}

// The balance: blows 1 to 4 switch the rock's picture and keep the hammer; the fifth uses the
// hammer up, blocks item use until the rock has broken and leaves the BetterRock.
TEST_F(LocationEFixture, FiveHammerBlowsBreakTheRockAndUseTheHammerUp)
{
    const boost::shared_ptr<TLocationE> e = EnterE();
    ASSERT_TRUE(e);
    e->GoToSubScene(&e->GetE2());
    const boost::shared_ptr<ActiveObject> balance = Find(e->GetE2(), "E2Balance");
    ASSERT_TRUE(balance);
    boost::shared_ptr<Item> rock = MadeItem(*e, "Rock", "Rock");
    EXPECT_EQ(e->mE2Balance1Use(*balance, rock), eUseFailure);
    EXPECT_EQ(Message(*e), TextOf(*e, "NoScaleHint"));
    EXPECT_TRUE(rock) << "the rock stays with the player";
    boost::shared_ptr<Item> scale = MadeItem(*e, "Scale", "Scale");
    EXPECT_EQ(e->mE2Balance1Use(*balance, scale), eUseSuccess);
    EXPECT_FALSE(scale);
    EXPECT_EQ(balance->mwsHint, TextOf(*e, "BalanceHint2"));
    EXPECT_EQ(e->mE2Balance1Use(*balance, rock), eUseSuccess);
    EXPECT_TRUE(e->mbRockOnBalance);
    Updates(10);
    // What the screen shows: the balance tipped down by the rock, and the rock's blows to go.
    EXPECT_TRUE(GameAppTest::Drawn(*app, "IMAGE_ME2_BALANCE3"));
    EXPECT_FALSE(GameAppTest::Drawn(*app, "IMAGE_ME2_BALANCE2"));
    EXPECT_TRUE(GameAppTest::Drawn(*app, "IMAGE_ME2_BROCK_1"));

    boost::shared_ptr<Item>& held = e->HeldItemSlot();
    held = Lying(e->GetE2(), "Hammer");
    ASSERT_TRUE(held);
    for (int blow = 1; blow <= 4; ++blow)
    {
        EXPECT_EQ(e->mE2Balance1Use(*balance, held), eUseSuccess);
        Updates(60);
        EXPECT_EQ(e->miHammerHitsLeft, 5 - blow);
        EXPECT_TRUE(held) << "blow " << blow << " keeps the hammer";
        EXPECT_EQ(Message(*e), TextOf(*e, "TooHeavyHint"));
        EXPECT_TRUE(GameAppTest::Drawn(*app, "IMAGE_ME2_BROCK_" + std::to_string(blow + 1))) << "blow " << blow;
        EXPECT_FALSE(GameAppTest::Drawn(*app, "IMAGE_ME2_BROCK_" + std::to_string(blow))) << "blow " << blow;
    }
    EXPECT_EQ(e->mE2Balance1Use(*balance, held), eUseSuccess);
    EXPECT_FALSE(e->IsUseEnabled()) << "no item is used until the rock has broken";
    Updates(60);
    EXPECT_FALSE(held) << "the fifth blow uses the hammer up";
    EXPECT_TRUE(e->IsUseEnabled());
    EXPECT_TRUE(Lying(e->GetE2(), "BetterRock"));
    EXPECT_EQ(Message(*e), TextOf(*e, "WeightOkHint"));
    EXPECT_TRUE(GameAppTest::Drawn(*app, "IMAGE_ME2_BALANCE4")) << "the balance hangs level";
}

// The balance's pictures (the balance in each look, its rope and the rock with its blows to go) are
// the balance: a click on any of them, where it is drawn, answers with the balance's words, and the
// hammer let go over the rock's picture strikes the rock (they lay below the balance's click area,
// and a blow there counted nothing).
TEST_F(LocationEFixture, TheBalancesPicturesTakeItsClicksAndTheHammerOnTheRock)
{
    const boost::shared_ptr<TLocationE> e = EnterE();
    ASSERT_TRUE(e);
    e->GoToSubScene(&e->GetE2());
    Updates(100);
    const boost::shared_ptr<ActiveObject> balance = Find(e->GetE2(), "E2Balance");
    ASSERT_TRUE(balance);
    const auto expectBalanceWords = [&](const std::string& step, const std::vector<std::string>& pictures)
    {
        SCOPED_TRACE(step);
        for (const std::string& picture : pictures)
        {
            const std::vector<Plox::PloxVector2> middles = GameAppTest::DrawnMiddlesOf(*app, picture);
            ASSERT_EQ(middles.size(), 1u) << picture;
            // The message before (a use's own, or the last click's) is put away and gone first.
            e->ClearMessageState();
            ASSERT_TRUE(UpdateUntil([&] { return !e->IsMessageShowing(); }, 300));
            EXPECT_EQ(GameAppTest::WordsOfAClickAt(*app, *e, middles.front(), [this] { Updates(1); }),
                      balance->mwsHint)
                << picture;
            EXPECT_FALSE(balance->mwsHint.empty());
        }
    };
    expectBalanceWords("empty", {"IMAGE_ME2_BALANCE1"});
    boost::shared_ptr<Item> scale = MadeItem(*e, "Scale", "Scale");
    ASSERT_EQ(e->mE2Balance1Use(*balance, scale), eUseSuccess);
    // The use's own message comes first; the clicks below begin when it is up.
    EXPECT_TRUE(UpdateUntil([&] { return e->IsMessageShowing(); }, 300));
    expectBalanceWords("with the scale", {"IMAGE_ME2_BALANCE2"});
    boost::shared_ptr<Item> rock = MadeItem(*e, "Rock", "Rock");
    ASSERT_EQ(e->mE2Balance1Use(*balance, rock), eUseSuccess);
    EXPECT_TRUE(UpdateUntil([&] { return e->IsMessageShowing(); }, 300));
    expectBalanceWords("with the rock", {"IMAGE_ME2_BALANCE3", "IMAGE_ME2_BAL_ROPE", "IMAGE_ME2_BROCK_1"});

    const boost::shared_ptr<Item> hammer = TakeFrom(*e, e->GetE2(), "Hammer");
    ASSERT_TRUE(hammer);
    const std::vector<Plox::PloxVector2> rockAt = GameAppTest::DrawnMiddlesOf(*app, "IMAGE_ME2_BROCK_1");
    ASSERT_EQ(rockAt.size(), 1u);
    ASSERT_TRUE(e->PickUpItem(hammer));
    hammer->MoveTo(rockAt.front().x, rockAt.front().y);
    EXPECT_TRUE(e->ApplyHeldItem());
    Updates(60);
    EXPECT_EQ(e->miHammerHitsLeft, 4) << "the blow on the rock's picture counts";
    EXPECT_TRUE(GameAppTest::Drawn(*app, "IMAGE_ME2_BROCK_2"));
}

// The statues: the two upper parts make a pair, the two lower ones the other, in either order;
// a hand and a bowl alone complete nothing. The second pair lets the figure be taken 4 s later.
TEST_F(LocationEFixture, TheStatuesPairsRaiseTheTableAndFreeTheFigure)
{
    const boost::shared_ptr<TLocationE> e = EnterE();
    ASSERT_TRUE(e);
    e->GoToSubScene(&e->GetE3());
    const boost::shared_ptr<ActiveObject> statue1 = Find(e->GetE3(), "E3Statute1");
    const boost::shared_ptr<ActiveObject> statue2 = Find(e->GetE3(), "E3Statute2");
    ASSERT_TRUE(statue1 && statue2);
    const boost::shared_ptr<Item> figure = e->mFigureItem;
    ASSERT_TRUE(figure);

    boost::shared_ptr<Item> hand = MadeItem(*e, "Statute", "Statute");
    boost::shared_ptr<Item> water = MadeItem(*e, "BowlWater", "BowlWater");
    EXPECT_EQ(e->mE3Statute1Use(*statue1, hand), eUseSuccess);
    EXPECT_EQ(statue1->mwsHint, TextOf(*e, "StatuteHint2"));
    EXPECT_EQ(e->mE3Statute1Use(*statue1, water), eUseSuccess);
    EXPECT_TRUE(statue1->mwsHint.empty());
    EXPECT_EQ(e->miStatuePairsDone, 0) << "hand and bowl alone complete nothing";

    boost::shared_ptr<Item> fruits = MadeItem(*e, "Fruits", "Fruits");
    EXPECT_EQ(e->mE3Statute2Use(*statue2, fruits), eUseSuccess);
    EXPECT_EQ(e->miStatuePairsDone, 1);
    EXPECT_EQ(e->mPedestal->mwsHint, TextOf(*e, "PedestalHint1"));
    boost::shared_ptr<Item> hat = MadeItem(*e, "Hat", "Hat");
    EXPECT_EQ(e->mE3Statute2Use(*statue2, hat), eUseSuccess);
    EXPECT_EQ(Message(*e), TextOf(*e, "HatOkHint1"));
    EXPECT_EQ(e->miStatuePairsDone, 2);
    EXPECT_EQ(e->mPedestal->mwsHint, TextOf(*e, "PedestalHint2"));
    EXPECT_FALSE(figure->mbPickable);
    Updates(420);
    EXPECT_TRUE(figure->mbPickable);
    EXPECT_FALSE(e->mFigureItem);
    // The statues have sunk and the table's halves moved apart: the parts on the statues and the
    // halves leave each other's names clear (the figure stands on the table's centre on purpose).
    EXPECT_EQ(GameAppTest::CutNames(*app, {"IMAGE_SAMPLE_E_ITEM_FIGURE"}), std::vector<std::string>());
}

// The big root: three axe blows, which show no message; item use is blocked between the third and
// the root's end, the axe goes after its last blow, and gate 2 becomes a minigame door; the root's
// picture goes, also from a game continued later.
TEST_F(LocationEFixture, ThreeAxeBlowsCutTheRootAndMakeGateTwoAMinigameDoor)
{
    boost::shared_ptr<TLocationE> e = EnterE();
    ASSERT_TRUE(e);
    boost::shared_ptr<ActiveObject> root = Find(e->GetE1(), "E1Root");
    ASSERT_TRUE(root);
    // The axe from the inventory in the hand, as a player brings it from E4.
    boost::shared_ptr<Item> axe;
    ASSERT_TRUE(e->CreateItemInInventory("Axe", "Axe", "AxeDef", axe));
    Updates(100);
    ASSERT_TRUE(e->PickUpItem(axe));
    boost::shared_ptr<Item>& held = e->HeldItemSlot();
    ASSERT_EQ(held, axe);
    axe.reset();
    Updates(10);
    EXPECT_TRUE(GameAppTest::Drawn(*app, "IMAGE_SAMPLE_E_E1Root"));
    // The blows show no message: the sounds and, at the end, the root's picture going tell them.
    e->ClearMessageState();
    for (int blow = 1; blow <= 2; ++blow)
    {
        EXPECT_EQ(e->mE1RootUse(*root, held), eUseSuccess);
        EXPECT_FALSE(e->IsMessageShowing()) << "blow " << blow << ": " << testing::PrintToString(Message(*e));
        EXPECT_FALSE(root->mbActive);
        Updates(60);
        EXPECT_TRUE(root->mbActive) << "ready for the next blow";
        EXPECT_TRUE(GameAppTest::Drawn(*app, "IMAGE_SAMPLE_E_E1Root")) << "the root still blocks the gate";
    }
    EXPECT_EQ(e->mE1RootUse(*root, held), eUseSuccess);
    EXPECT_FALSE(e->IsMessageShowing()) << testing::PrintToString(Message(*e));
    EXPECT_FALSE(e->IsUseEnabled());
    Updates(105);
    EXPECT_FALSE(held) << "the axe goes after 1 s";
    EXPECT_FALSE(e->IsUseEnabled());
    Updates(20);
    EXPECT_TRUE(e->IsUseEnabled());
    EXPECT_TRUE(e->mGatePointer2->IsEnabled());
    EXPECT_TRUE(e->mGate2->mOnClick);
    EXPECT_FALSE(GameAppTest::Drawn(*app, "IMAGE_SAMPLE_E_E1Root")) << "the cut root's picture goes";

    // ... and stays gone in a game continued later (the old location's objects all gone first:
    // a live one keeps its place in the table of clickable things, which the load refuses to
    // share).
    e->SaveProgress();
    root.reset();
    app->PopScreen();
    e.reset();
    const boost::shared_ptr<TLocationE> back = EnterE();
    ASSERT_TRUE(back);
    EXPECT_TRUE(Logged("Wczytano stan gry!")) << LogText();
    Updates(100);
    EXPECT_FALSE(GameAppTest::Drawn(*app, "IMAGE_SAMPLE_E_E1Root")) << "the cut root's picture after a resume";
    EXPECT_FALSE(Find(back->GetE1(), "E1Root")->mbActive);
}

// A won gate opens once: a second win changes nothing; the HUD goes back to the inventory bar.
TEST_F(LocationEFixture, ASecondWinOfAGateChangesNothing)
{
    const boost::shared_ptr<TLocationE> e = EnterE();
    ASSERT_TRUE(e);
    e->mGatePointer3->mMinigamePointerEnable(true);
    e->mE1WinSliders(2);
    EXPECT_TRUE(e->mbGateOpened[2]);
    EXPECT_FALSE(e->mGatePointer3->IsEnabled());
    EXPECT_EQ(e->mGate3->mwsContext, TextOf(*e, "E1_GOTOE4_CONTEXT"));
    e->mGate3->mwsContext = L"changed";
    e->mE1WinSliders(2);
    EXPECT_EQ(e->mGate3->mwsContext, L"changed") << "the second win does nothing";
    e->mE1WinSliders(7);
    EXPECT_FALSE(e->mbGateOpened[0] || e->mbGateOpened[1]);
    Updates(300);
    auto* hud = dynamic_cast<TMenuWidget*>(e->GetHud().get());
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->GetHudMode(), 0);
    EXPECT_TRUE(e->GetInventory()->mbActive);
}

// E4: the animals cannot be taken before the figure stands on a shelf; either shelf starts the
// search, with the HUD's search bar and the inventory off.
TEST_F(LocationEFixture, TheFigureOnEitherShelfStartsTheE4Search)
{
    const boost::shared_ptr<TLocationE> e = EnterE();
    ASSERT_TRUE(e);
    e->GoToSubScene(&e->GetE4());
    Updates(100);
    const boost::shared_ptr<Item> bat = Lying(e->GetE4(), "Bat2");
    ASSERT_TRUE(bat);
    EXPECT_FALSE(e->PickUpItem(bat));
    EXPECT_FALSE(bat->mwsHint.empty()) << "held back, an animal answers a click in words";
    const std::wstring words = bat->mwsHint;
    boost::shared_ptr<Item> figure = MadeItem(*e, "Figure", "Figure");
    EXPECT_EQ(e->mE4Shelf2Use(*e->mShelf2, figure), eUseSuccess);
    EXPECT_FALSE(figure);
    EXPECT_TRUE(e->mbE4SearchRunning);
    EXPECT_TRUE(e->mE4HiddenItems.empty());
    EXPECT_TRUE(bat->mbPickable);
    EXPECT_EQ(bat->mwsHint, words) << "the figure changes only whether an animal can be taken";
    EXPECT_FALSE(e->GetInventory()->mbActive);
    Updates(300);
    auto* hud = dynamic_cast<TMenuWidget*>(e->GetHud().get());
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->GetHudMode(), 1);
    EXPECT_TRUE(e->mListE4->IsShown());
    // Out of E4 and back: the inventory bar, then the search bar again.
    e->GoToSubScene(&e->GetE1());
    Updates(300);
    EXPECT_EQ(hud->GetHudMode(), 0);
    EXPECT_TRUE(e->GetInventory()->mbActive);
    e->GoToSubScene(&e->GetE4());
    Updates(300);
    EXPECT_EQ(hud->GetHudMode(), 1);
    EXPECT_FALSE(e->GetInventory()->mbActive);
}

// Each object's two texts after each step, as the handlers change them: the clearing's button,
// stones, gates, table (only once the gates open: cutting its lianas leaves its words), lianas and
// root, the stream's balance (the rock on it no longer wanted) and root, the statues and the
// pedestal, and the shelves change their click texts; the cut lianas and each won gate
// change their hover texts (the way on). A unit test of the handlers: the items are made in code and
// handed to each handler as the held item, some counters are set in code, and the gates' wins are
// called as their minigames call them.
TEST_F(LocationEFixture, EachStepChangesTheClickOrTheHoverTextItsDescriptionNames)
{
    const boost::shared_ptr<TLocationE> location = EnterE();
    ASSERT_TRUE(location);
    TLocationE& e = *location;
    // The words of a text id, or the click text of a description record.
    const auto text = [this, &e](const char* id) { return TextOf(e, id); };
    const auto find = [&e](const std::string& name)
    {
        for (TakeUseGamesBase::sSubGame* scene : {&e.GetE1(), &e.GetE2(), &e.GetE3(), &e.GetE4()})
            if (const boost::shared_ptr<ActiveObject> object = Find(*scene, name))
                return object;
        return boost::shared_ptr<ActiveObject>();
    };
    GameAppTest::ExpectObjectTexts("a new location", find,
                                   {{"E1Button", kClick, text("E1ButtonDef")},
                                    {"E1Button", kHover, L""},
                                    {"E1Table", kClick, text("E1TableDef")},
                                    {"E1Stones", kClick, text("E1StonesDef")},
                                    {"E1Lianas", kClick, text("E1LianasDef")},
                                    {"E1Lianas", kHover, L""},
                                    {"E1Gate1", kClick, text("E1Gate1Def")},
                                    {"E1Gate1", kHover, L""},
                                    {"E1Gate2", kClick, text("E1Gate2Def")},
                                    {"E1Gate3", kClick, text("E1Gate3Def")},
                                    {"E2Balance", kClick, text("E2BalanceDef")},
                                    {"E2Root", kClick, text("E2RootDef")},
                                    {"E3Statute1", kClick, text("E3Statute1Def")},
                                    {"E3Statute2", kClick, text("E3Statute2Def")},
                                    {"E3Pedestal", kClick, text("E3PedestalDef")},
                                    {"E4StoneShelf1", kClick, text("E4StoneShelf1Def")},
                                    {"E4StoneShelf2", kClick, text("E4StoneShelf2Def")}});

    boost::shared_ptr<Item> machete = Carried(e, "Machete");
    ASSERT_EQ(e.mE1TableUse(*e.mTable, machete), eUseSuccess);
    e.mE1StonesClick(*find("E1Stones"));
    GameAppTest::ExpectObjectTexts("the lianas cut off the table, the stones taken", find,
                                   {{"E1Button", kClick, L""},
                                    {"E1Button", kHover, L""},
                                    {"E1Table", kClick, text("E1TableDef")},
                                    {"E1Table", kHover, L""},
                                    {"E1Stones", kClick, text("StonesHint1")},
                                    {"E1Stones", kHover, L""}});

    boost::shared_ptr<Item> better = MadeItem(e, "BetterRock", "Rock");
    ASSERT_EQ(e.mButtonSlot->UseItem(better), eUseSuccess);
    GameAppTest::ExpectObjectTexts("the gates opened", find,
                                   {{"E1Gate1", kClick, L""},
                                    {"E1Gate3", kClick, L""},
                                    {"E1Gate2", kClick, text("E1Gate2Def")},
                                    {"E1Table", kClick, text("E1_ACTIVATED_TABLE")},
                                    {"E1Table", kHover, L""}});
    e.mE1WinSliders(0);
    GameAppTest::ExpectObjectTexts(
        "the first gate's game won", find,
        {{"E1Gate1", kClick, L""}, {"E1Gate1", kHover, text("E1_GOTOE3_CONTEXT")}});

    boost::shared_ptr<Item> stick = MadeItem(e, "RootStick", "RootStick");
    ASSERT_EQ(e.mE1BranchUse(*find("E1Branch"), stick), eUseSuccess);
    e.mE1AxeFinal();
    GameAppTest::ExpectObjectTexts("the branch in the lianas, the big root cut", find,
                                   {{"E1Lianas", kClick, L""},
                                    {"E1Lianas", kHover, text("E1_GOTOE5_CONTEXT")},
                                    {"E1Gate2", kClick, L""}});

    // The stream's and the statues' texts come from their own sub-scenes, where the player is.
    e.GoToSubScene(&e.GetE2());
    ActiveObject& balance = *find("E2Balance");
    boost::shared_ptr<Item> scale = MadeItem(e, "Scale", "Scale");
    ASSERT_EQ(e.mE2Balance1Use(balance, scale), eUseSuccess);
    GameAppTest::ExpectObjectTexts("the scale on the balance", find,
                                   {{"E2Balance", kClick, text("BalanceHint2")}, {"E2Balance", kHover, L""}});
    boost::shared_ptr<Item> rock = MadeItem(e, "Rock", "Rock");
    ASSERT_EQ(e.mE2Balance1Use(balance, rock), eUseSuccess);
    GameAppTest::ExpectObjectTexts("the rock on the balance", find,
                                   {{"E2Balance", kClick, text("BalanceHint2")}, {"E2Balance", kHover, L""}});
    e.miHammerHitsLeft = 1;
    boost::shared_ptr<Item> hammer = MadeItem(e, "Hammer", "Hammer");
    ASSERT_EQ(e.mE2Balance1Use(balance, hammer), eUseSuccess);
    boost::shared_ptr<Item> cutter = MadeItem(e, "Machete", "Machete");
    ASSERT_EQ(e.mE2RootUse(*find("E2Root"), cutter), eUseSuccess);
    GameAppTest::ExpectObjectTexts("the last hammer blow, the stream's root cut", find,
                                   {{"E2Balance", kClick, L""},
                                    {"E2Balance", kHover, L""},
                                    {"E2Root", kClick, text("RootUseles")},
                                    {"E2Root", kHover, L""}});

    e.GoToSubScene(&e.GetE3());
    ActiveObject& statue1 = *find("E3Statute1");
    ActiveObject& statue2 = *find("E3Statute2");
    boost::shared_ptr<Item> hand = MadeItem(e, "Statute", "Statute");
    ASSERT_EQ(e.mE3Statute1Use(statue1, hand), eUseSuccess);
    GameAppTest::ExpectObjectTexts(
        "the hand on the first statue", find,
        {{"E3Statute1", kClick, text("StatuteHint2")}, {"E3Statute1", kHover, L""}});
    boost::shared_ptr<Item> water = MadeItem(e, "BowlWater", "BowlWater");
    ASSERT_EQ(e.mE3Statute1Use(statue1, water), eUseSuccess);
    boost::shared_ptr<Item> fruits = MadeItem(e, "Fruits", "Fruits");
    ASSERT_EQ(e.mE3Statute2Use(statue2, fruits), eUseSuccess);
    GameAppTest::ExpectObjectTexts("the bowl on the first statue, the fruits on the second", find,
                                   {{"E3Statute1", kClick, L""},
                                    {"E3Statute2", kClick, text("E3Statute2Def")},
                                    {"E3Statute2", kHover, L""},
                                    {"E3Pedestal", kClick, text("PedestalHint1")},
                                    {"E3Pedestal", kHover, L""}});
    boost::shared_ptr<Item> hat = MadeItem(e, "Hat", "Hat");
    ASSERT_EQ(e.mE3Statute2Use(statue2, hat), eUseSuccess);
    GameAppTest::ExpectObjectTexts(
        "the hat on the second statue", find,
        {{"E3Statute2", kClick, L""}, {"E3Pedestal", kClick, text("PedestalHint2")}});
    // The figure fixed to the table answers in words, and with the same words once it can be taken.
    const boost::shared_ptr<Item> tableFigure = Lying(e.GetE3(), "Figure");
    ASSERT_TRUE(tableFigure);
    EXPECT_EQ(tableFigure->mwsHint, text("FigureDef"));
    EXPECT_NE(tableFigure->mwsHint, L"");
    e.mE3EnableFigure();
    EXPECT_TRUE(tableFigure->mbPickable);
    EXPECT_EQ(tableFigure->mwsHint, text("FigureDef")) << "the table changes only whether it can be taken";

    // Either shelf takes the figure; both empty the first shelf's text.
    boost::shared_ptr<Item> figure = MadeItem(e, "Figure", "Figure");
    ASSERT_EQ(e.mE4Shelf2Use(*find("E4StoneShelf2"), figure), eUseSuccess);
    GameAppTest::ExpectObjectTexts("the figure on the second shelf", find,
                                   {{"E4StoneShelf1", kClick, L""},
                                    {"E4StoneShelf1", kHover, L""},
                                    {"E4StoneShelf2", kClick, text("E4StoneShelf2Def")}});
    e.mE4SpawnAxe();
    GameAppTest::ExpectObjectTexts("the axe brought out", find,
                                   {{"E4StoneShelf2", kClick, L""}, {"E4StoneShelf2", kHover, L""}});
}

// Every green thing of the five sub-scenes answers a click with words at least, and so do the
// things drawn before they can be taken: the figure on E3's table before both statues have their
// gifts, E4's animals before the figure stands on a shelf; the lianas lie drawn over the table
// until the machete cuts them, and then they are gone.
TEST_F(LocationEFixture, EveryGreenThingAnswersAClickAndTheCutLianasGo)
{
    const boost::shared_ptr<TLocationE> e = EnterE();
    ASSERT_TRUE(e);
    GameAppTest::ClickableThingsLooker looker;
    const std::vector<std::string> animals = {"BAT1",    "BAT2",    "BAT3",    "BIRD1",  "BIRD2",  "BIRD3",
                                              "SPIDER1", "SPIDER2", "SPIDER3", "SNAKE1", "SNAKE2", "SNAKE3"};
    std::vector<std::string> animalPictures;
    for (const std::string& animal : animals)
        animalPictures.push_back("IMAGE_SAMPLE_E_ITEM_" + animal);
    const struct
    {
        TakeUseGamesBase::sSubGame* sub;
        std::vector<std::string> notYetTaken;
    } scenes[] = {{&e->GetE1(), {}},
                  {&e->GetE2(), {}},
                  {&e->GetE3(), {"IMAGE_SAMPLE_E_ITEM_FIGURE"}},
                  {&e->GetE4(), animalPictures},
                  {&e->GetE5(), {}}};
    for (const auto& scene : scenes)
    {
        e->GoToSubScene(scene.sub);
        Updates(100);
        EXPECT_EQ(GameAppTest::LookAtTheThings(*app, *e, looker), std::vector<std::string>());
        EXPECT_EQ(GameAppTest::WordlessPictures(*app, *e, scene.notYetTaken, [this] { Updates(1); }),
                  std::vector<std::string>());
    }
    e->GoToSubScene(&e->GetE1());
    Updates(50);
    EXPECT_EQ(looker.NeverAnswered(), std::vector<std::string>());
    EXPECT_TRUE(GameAppTest::Drawn(*app, "IMAGE_MACRO_E_1_LIANAS"));
    boost::shared_ptr<Item> machete = MadeItem(*e, "Machete", "Machete");
    EXPECT_EQ(e->mE1TableUse(*e->mTable, machete), eUseSuccess);
    EXPECT_EQ(Message(*e), TextOf(*e, "LianasCutHint"));
    Updates(100);
    EXPECT_FALSE(GameAppTest::Drawn(*app, "IMAGE_MACRO_E_1_LIANAS")) << "the cut lianas are still drawn";
}

// Each way out's arrow and each gate's pointer, shown where it rests in its sub-scene, leaves the
// names it lies on whole (they lay over the middle of their things' names); so do the pictures of
// the table's and the axe's critical moments.
TEST_F(LocationEFixture, EveryMarkAndEachMomentLeaveTheNamesTheyLieOnWhole)
{
    const boost::shared_ptr<TLocationE> e = EnterE();
    ASSERT_TRUE(e);
    // The gates open (their signs light) and the root is cut: each gate's pointer shows, and then
    // each gate's way on as its game is won.
    boost::shared_ptr<Item> machete = Carried(*e, "Machete");
    ASSERT_EQ(e->mE1TableUse(*e->mTable, machete), eUseSuccess);
    boost::shared_ptr<Item> better = MadeItem(*e, "BetterRock", "Rock");
    ASSERT_EQ(e->mButtonSlot->UseItem(better), eUseSuccess);
    // The table's critical moment over the clearing (the rock lies on the button on purpose).
    ASSERT_TRUE(e->mCriticalSceneE1);
    EXPECT_EQ(GameAppTest::NamesCutByTheMoment(*app, *e, e->mCriticalSceneE1, [this] { Updates(1); },
                                               {"IMAGE_SAMPLE_E_ITEM_BETTERROCK"}),
              std::vector<std::string>())
        << "the table's moment";
    e->mE1AxeFinal();
    const std::vector<std::string> marks = {"IMAGE_SAMPLE_E_POINTER", "IMAGE_SAMPLE_E_ARROW"};
    Updates(600);
    EXPECT_EQ(GameAppTest::NamesUnderMarks(*app, marks), std::vector<std::string>()) << "the gates' pointers";
    for (const boost::shared_ptr<MinigamePointer>& pointer : {e->mGatePointer1, e->mGatePointer2, e->mGatePointer3})
    {
        ASSERT_TRUE(pointer);
        pointer->mMinigamePointerEnable(false);
    }
    for (const boost::shared_ptr<ChangeLocationPtr>& arrow : {e->mArrowE5, e->mArrowG1, e->mArrowG2, e->mArrowG3})
    {
        ASSERT_TRUE(arrow);
        arrow->Enable(true);
    }
    int number = 0;
    for (TakeUseGamesBase::sSubGame* scene : {&e->GetE1(), &e->GetE2(), &e->GetE3(), &e->GetE4(), &e->GetE5()})
    {
        SCOPED_TRACE("E" + std::to_string(++number));
        e->GoToSubScene(scene);
        Updates(600);
        EXPECT_EQ(GameAppTest::NamesUnderMarks(*app, marks), std::vector<std::string>());
    }
    // The axe's critical moment shows where the axe is found.
    e->GoToSubScene(&e->GetE4());
    Updates(100);
    ASSERT_TRUE(e->mCriticalSceneE2);
    EXPECT_EQ(GameAppTest::NamesCutByTheMoment(*app, *e, e->mCriticalSceneE2, [this] { Updates(1); }),
              std::vector<std::string>())
        << "the axe's moment";
}

} // namespace LocationETest
