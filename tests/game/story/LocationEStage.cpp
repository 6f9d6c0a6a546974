#include "tests/game/story/LocationEStage.h"
#include "tests/game/locations/DrawnItems.h"
#include "tests/game/story/MinigameStage.h"
#include "tests/game/story/SearchListCheck.h"
#include "tests/game/story/TwoMatchingStage.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/ItemSlot.h"
#include "game/core/NewTrophyQueue.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/PointingHint.h"
#include "game/core/PlayerProfile.h"
#include "game/locations/E/TLocationE.h"
#include "game/minigames/twomatching/TwoMatchingGame.h"
#include "game/minigames/twomatching/TwoMatchingMinigame.h"
#include "game/screens/Cutscene.h"

#include <gtest/gtest.h>


namespace Story
{
// The helpers of this stage, in a namespace of their own: other stages have helpers of the same
// names, and a unity build compiles them together.
namespace EStage
{
using SubGame = TakeUseGamesBase::sSubGame;

// --- what the player sees in location E ---

bool ShowingE(StoryPlayer& player, const SubGame& subGame)
{
    TLocationE* e = LocationE(player);
    return e != nullptr && e->GetActiveSubGame() == &subGame && e->IsSceneReady() && !e->IsPaused();
}

// Clicks away what holds the location still: a trophy's popup, a critical moment's picture, a
// message.
void ClearTheView(StoryPlayer& player)
{
    // A trophy just won (the fruits' search) waits a moment in the queue before its popup shows:
    // a player sees it come and puts it away before reaching for the next item.
    if (!NewTrophyQueue().empty())
        player.PlayUntil([&player] { return NewTrophyQueue().empty() || !player.TrophyShown().empty(); }, 3.0f);
    // A new player's first trophy: the hat shows the trophy room, Escape leads back.
    player.PutAwayTrophies([&player] { return LocationE(player) != nullptr; });
    ClickAwayCriticalMoment(player);
    for (int i = 0; i < 4 && LocationE(player) != nullptr && LocationE(player)->IsPaused(); ++i)
    {
        player.ClickAside();
        player.Play(0.5f);
    }
    for (int i = 0; i < 8 && !player.Shown().empty(); ++i)
        player.ClickAside();
}

// A held item goes back: a click on the inventory, over which it is dropped back.
void PutItemBack(StoryPlayer& player)
{
    const boost::shared_ptr<Item> held = player.Location()->GetHeldItem();
    if (!held)
        return;
    player.RightClickGameAt(600, 300);
    player.PlayUntil([&player] { return player.Location()->GetInventory()->GetFloating().empty(); }, 3.0f);
    EXPECT_FALSE(player.Location()->GetHeldItem()) << "the held item goes back to the inventory";
}

// Walks through the way out, clicked where it is, to the sub-scene.
void Walk(StoryPlayer& player, const char* way, const SubGame& target)
{
    ClearTheView(player);
    PutItemBack(player);
    ASSERT_TRUE(player.Object(way)) << way;
    player.ClickObject(way);
    // A trophy may hold the location still on arrival: it is clicked away after.
    ASSERT_TRUE(player.PlayUntil([&player, &target] { return LocationE(player) && LocationE(player)->GetActiveSubGame() == &target; },
                                 5.0f))
        << way << ": showing " << (LocationE(player) ? LocationE(player)->GetActiveSubGameIndex() : -1) << ", paused "
        << (LocationE(player) && LocationE(player)->IsPaused()) << ", message " << testing::PrintToString(player.Shown())
        << ", stack " << player.StackNames();
    player.Play(0.5f);
    ClearTheView(player);
}

// An item of that name used on the thing as a player uses it (UseToolOn); another item in the hand
// goes back first.
void UseOn(StoryPlayer& player, const std::string& itemName, const std::string& target)
{
    ClearTheView(player);
    const boost::shared_ptr<Item> held = player.Location()->GetHeldItem();
    if (held && held->msName != itemName)
        PutItemBack(player);
    UseToolOn(player, itemName, target);
}

// Picks up the item lying in the sub-scene shown by a click on it.
void Pick(StoryPlayer& player, const std::string& name)
{
    ClearTheView(player);
    PutItemBack(player);
    const boost::shared_ptr<Item> item = LyingHere(player, name);
    ASSERT_TRUE(item) << name << " does not lie here";
    const int before = CountInInventory(player, name);
    player.ClickWidget(*item->GetButton());
    player.Play(0.3f);
    // Outside a search the item flies into the inventory.
    if (player.Location()->GetInventory()->mbActive)
    {
        EXPECT_TRUE(player.PlayUntil([&player, &name, before] { return CountInInventory(player, name) > before; }, 5.0f))
            << name;
    }
}

// A click on a thing with empty hands.
void ClickThing(StoryPlayer& player, const std::string& name)
{
    ClearTheView(player);
    PutItemBack(player);
    player.ClickObject(name);
}

// An item the location makes goes straight into the inventory.
void ExpectCarried(StoryPlayer& player, const std::string& name)
{
    EXPECT_TRUE(player.PlayUntil([&player, &name] { return CountInInventory(player, name) > 0; }, 5.0f))
        << name << " is not in the inventory";
}

// A gate's minigame won: the location is back with the gate open.
void BackWithGateOpen(StoryPlayer& player, int gate)
{
    ASSERT_TRUE(player.PlayUntil(
        [&player, gate]
        { return LocationE(player) != nullptr && LocationE(player)->mbGateOpened[gate] && LocationE(player)->IsSceneReady(); },
        30.0f))
        << player.StackNames() << " message " << testing::PrintToString(player.Shown()) << " trophy "
        << testing::PrintToString(player.TrophyShown());
    player.Play(3.5f);
    ClearTheView(player);
}

void ResumeIn(StoryPlayer& player)
{
    ASSERT_TRUE(player.PlayUntil([&player] { return LocationE(player) && LocationE(player)->IsSceneReady(); }, 30.0f))
        << player.StackNames();
    player.Play(0.5f);
    ClearTheView(player);
}

void WalkToE1(StoryPlayer& player)
{
    TLocationE& e = *LocationE(player);
    const char* const ways[] = {"", "E2GotoE1", "E3GotoE1", "E4GotoE1", "E5GotoE1"};
    const SubGame* const all[] = {&e.GetE1(), &e.GetE2(), &e.GetE3(), &e.GetE4(), &e.GetE5()};
    for (int i = 1; i < 5; ++i)
        if (e.GetActiveSubGame() == all[i])
            Walk(player, ways[i], e.GetE1());
}


void ButtonPhase(StoryPlayer& player)
{
    ASSERT_TRUE(player.PlayUntil([&player] { return LocationE(player) && ShowingE(player, LocationE(player)->GetE1()); },
                                 30.0f))
        << player.StackNames();
    player.Play(1.0f);
    TLocationE& e = *LocationE(player);
    ClearTheView(player);

    // The button is under the lianas: a click does nothing; the machete cuts them.
    ClickThing(player, "E1Button");
    EXPECT_FALSE(e.mbButtonPressed);
    UseOn(player, "Machete", "E1Table");
    EXPECT_FALSE(e.mbLianasOnTable);
    EXPECT_EQ(player.Shown(), player.TextOf("LianasCutHint"));
    // Pressed by hand, the button goes down for 1.5 s.
    ClickThing(player, "E1Button");
    EXPECT_TRUE(e.mbButtonPressed);
    EXPECT_TRUE(player.WaitForTextOf("ButtonHint2", 3.0f)) << testing::PrintToString(player.Shown());
    EXPECT_TRUE(player.PlayUntil([&e] { return !e.mbButtonPressed; }, 5.0f));

    Pick(player, "Statute");
    Pick(player, "Scale");
    ClickThing(player, "E1Stones");
    ExpectCarried(player, "Rock");
    ASSERT_EQ(CountInInventory(player, "Rock"), 1);

    // The stream: the balance takes the scale, then the rock, then five hammer blows.
    Walk(player, "E1GotoE2", e.GetE2());
    Pick(player, "Hammer");
    Pick(player, "Hat");
    UseOn(player, "Rock", "E2Balance");
    EXPECT_EQ(player.Shown(), player.TextOf("NoScaleHint"));
    EXPECT_EQ(CountInInventory(player, "Rock") + (player.Location()->GetHeldItem() ? 1 : 0), 1) << "the rock stays held";
    UseOn(player, "Scale", "E2Balance");
    EXPECT_TRUE(e.mbScaleOnBalance);
    UseOn(player, "Rock", "E2Balance");
    EXPECT_TRUE(e.mbRockOnBalance);
    for (int blow = 1; blow <= 5; ++blow)
    {
        UseOn(player, "Hammer", "E2Balance");
        player.Play(0.8f);
        EXPECT_EQ(e.miHammerHitsLeft, 5 - blow);
    }
    ASSERT_TRUE(player.PlayUntil([&player] { return LyingHere(player, "BetterRock") != nullptr; }, 5.0f));
    EXPECT_EQ(CountInInventory(player, "Hammer"), 0) << "the fifth blow uses the hammer up";
    EXPECT_FALSE(player.Location()->GetHeldItem());
    Pick(player, "BetterRock");

    // The root gives the stick for the branch.
    UseOn(player, "Machete", "E2Root");
    EXPECT_TRUE(e.mbE2RootCut);
    ExpectCarried(player, "RootStick");

    Walk(player, "E2GotoE1", e.GetE1());
    UseOn(player, "RootStick", "E1Branch");
    EXPECT_TRUE(e.mLianas->mOnClick) << "the lianas lead to E5";
    // The BetterRock keeps the button down: gates 1 and 3 become minigame doors.
    UseOn(player, "BetterRock", "E1Button");
    EXPECT_TRUE(e.mbButtonPressed);
    EXPECT_TRUE(e.mGatePointer1->IsEnabled());
    EXPECT_TRUE(e.mGatePointer3->IsEnabled());
    EXPECT_FALSE(e.mGatePointer2->IsEnabled());
    player.Play(2.0f);
    ClearTheView(player);
}

void StatuesPhase(StoryPlayer& player)
{
    ResumeIn(player);
    TLocationE* e = LocationE(player);
    WalkToE1(player);

    // Gate 1: the two-matching game; won, the gate leads to E3.
    ClickThing(player, "E1Gate1");
    PlayTwoMatchingGame(player);
    if (testing::Test::HasFatalFailure())
        return;
    BackWithGateOpen(player, 0);
    if (testing::Test::HasFatalFailure())
        return;
    e = LocationE(player);
    EXPECT_FALSE(e->mGatePointer1->IsEnabled());
    Walk(player, "E1Gate1", e->GetE3());
    Pick(player, "Bowl");
    UseOn(player, "Statute", "E3Statute1");
    UseOn(player, "Hat", "E3Statute2");
    EXPECT_EQ(e->miStatuePairsDone, 1);

    // The stream fills the bowl.
    Walk(player, "E3GotoE1", e->GetE1());
    Walk(player, "E1GotoE2", e->GetE2());
    UseOn(player, "Bowl", "E2Stream");
    ExpectCarried(player, "BowlWater");
    Walk(player, "E2GotoE1", e->GetE1());

    // E5: the search bar while its sixteen things are found, then the fruits.
    Walk(player, "E1Lianas", e->GetE5());
    EXPECT_FALSE(e->GetInventory()->mbActive) << "the search bar instead of the inventory";
    ASSERT_TRUE(player.PlayUntil([e] { return e->mListE5->IsActive(); }, 5.0f));
    for (const char* name : {"R1", "R2", "R3", "R4", "RR1", "RR2", "RR3", "RR4", "G1", "G2", "G3", "G4", "Y1", "Y2",
                             "Y3", "Y4"})
    {
        const boost::shared_ptr<Item> item = LyingHere(player, name);
        ASSERT_TRUE(item) << name;
        player.ClickWidget(*item->GetButton());
        player.Play(0.6f);
    }
    ASSERT_TRUE(player.PlayUntil([e] { return e->mbE5SearchDone; }, 10.0f));
    ExpectCarried(player, "Fruits");
    Walk(player, "E5GotoE1", e->GetE1());

    // The second pair: the table centre rises and the figure can be taken.
    Walk(player, "E1Gate1", e->GetE3());
    UseOn(player, "BowlWater", "E3Statute1");
    UseOn(player, "Fruits", "E3Statute2");
    EXPECT_EQ(e->miStatuePairsDone, 2);
    ASSERT_TRUE(player.PlayUntil([&player] { return LyingHere(player, "Figure") && LyingHere(player, "Figure")->mbPickable; },
                                 6.0f));
    Pick(player, "Figure");
    ASSERT_EQ(CountInInventory(player, "Figure"), 1);
}

void AxePhase(StoryPlayer& player)
{
    ResumeIn(player);
    WalkToE1(player);
    ClickThing(player, "E1Gate3");
    // The player lets this board's time run out (the bar's effect then runs) and plays on.
    PlayHiddenMatchingBoard(player, [&player] { return LocationE(player) != nullptr; }, MinigameClock::RunsOut);
    if (testing::Test::HasFatalFailure())
        return;
    BackWithGateOpen(player, 2);
    if (testing::Test::HasFatalFailure())
        return;
    TLocationE* e = LocationE(player);
    Walk(player, "E1Gate3", e->GetE4());
    EXPECT_TRUE(e->GetInventory()->mbActive) << "no search yet";
    // An animal is not taken before the figure stands on a shelf.
    const boost::shared_ptr<Item> bat = LyingHere(player, "Bat1");
    ASSERT_TRUE(bat);
    player.ClickWidget(*bat->GetButton());
    player.Play(0.5f);
    EXPECT_FALSE(player.Location()->GetHeldItem());

    UseOn(player, "Figure", "E4StoneShelf2");
    EXPECT_TRUE(e->mbE4SearchRunning);
    EXPECT_EQ(player.Shown(), player.TextOf("StartHOHint"));
    // Out and back in during the search: the search bar comes back.
    Walk(player, "E4GotoE1", e->GetE1());
    EXPECT_TRUE(player.PlayUntil([e] { return e->GetInventory()->mbActive; }, 3.0f));
    Walk(player, "E1Gate3", e->GetE4());
    EXPECT_FALSE(e->GetInventory()->mbActive);
    ASSERT_TRUE(e->mListE4);
    ExpectSearchListInItsBar(player, *e->mListE4);
    for (const char* name : {"Bat1", "Bat2", "Bat3", "Bird1", "Bird2", "Bird3", "Spider1", "Spider2", "Spider3",
                             "Snake1", "Snake2", "Snake3"})
    {
        const boost::shared_ptr<Item> item = LyingHere(player, name);
        ASSERT_TRUE(item) << name;
        player.ClickWidget(*item->GetButton());
        player.Play(0.6f);
    }
    ASSERT_TRUE(player.PlayUntil([e] { return !e->mbE4SearchRunning; }, 10.0f));
    ASSERT_TRUE(player.PlayUntil([&player] { return LyingHere(player, "Axe") != nullptr; }, 5.0f));
    player.Play(1.0f);
    Pick(player, "Axe");
    EXPECT_TRUE(e->mbAxeHintShown) << "the axe's critical moment";
    player.Play(1.0f);
    ClearTheView(player);
}

void ExitPhase(StoryPlayer& player)
{
    ResumeIn(player);
    WalkToE1(player);
    TLocationE* e = LocationE(player);
    // The blows say nothing of their own (what shows is at most the axe's words, which taking it
    // in hand brings); the root stands in sight until the third.
    const boost::shared_ptr<Item> axe =
        player.Location()->GetHeldItem() && player.Location()->GetHeldItem()->msName == "Axe"
            ? player.Location()->GetHeldItem()
            : player.InInventory("Axe");
    ASSERT_TRUE(axe);
    const std::wstring axeWords = axe->mwsHint;
    for (int blow = 1; blow <= 3; ++blow)
    {
        EXPECT_TRUE(GameAppTest::Drawn(player.App(), "IMAGE_SAMPLE_E_E1Root")) << "blow " << blow;
        UseOn(player, "Axe", "E1Root");
        player.Play(0.8f);
        EXPECT_TRUE(player.Shown().empty() || player.Shown() == axeWords)
            << "blow " << blow << ": " << testing::PrintToString(player.Shown());
        EXPECT_EQ(e->miRootAxeHits, blow);
    }
    ASSERT_TRUE(player.PlayUntil([e] { return e->mGatePointer2->IsEnabled(); }, 5.0f));
    EXPECT_FALSE(GameAppTest::Drawn(player.App(), "IMAGE_SAMPLE_E_E1Root")) << "the cut root's picture goes";
    EXPECT_EQ(CountInInventory(player, "Axe"), 0);

    ClickThing(player, "E1Gate2");
    PlaySlidingBlocks(player, [&player] { return LocationE(player) != nullptr; });
    if (testing::Test::HasFatalFailure())
        return;
    BackWithGateOpen(player, 1);
    if (testing::Test::HasFatalFailure())
        return;
    e = LocationE(player);
    // The footprints were not examined: gate 2 notes the trace first, and E is left once its
    // message is closed.
    EXPECT_FALSE(e->mbFootprintsFound);
    ClickThing(player, "E1Gate2");
    EXPECT_TRUE(e->mbFootprintsFound);
    EXPECT_EQ(player.Shown(), player.TextOf("FootprintsHint"));
    EXPECT_TRUE(LocationE(player) != nullptr) << "still in E while the trace shows";
    player.ClickAside();
    ASSERT_TRUE(player.PlayUntil([&player] { return TopScreenAs<Cutscene>(player) != nullptr; }, 20.0f))
        << player.StackNames();
    ASSERT_TRUE(player.PlayUntil([&player] { return player.TopIs("TLocationF"); }, 30.0f)) << player.StackNames();
    player.Play(0.5f);
    const std::string stack = player.StackNames();
    EXPECT_EQ(stack.find("TLocationE"), std::string::npos) << stack;
    EXPECT_EQ(stack.find("Cutscene"), std::string::npos) << stack;
}

} // namespace EStage

TLocationE* LocationE(StoryPlayer& player)
{
    return dynamic_cast<TLocationE*>(player.App().GetTopScreen());
}

void PlayLocationEButton(StoryPlayer& player)
{
    EStage::ButtonPhase(player);
}

void PlayLocationEStatues(StoryPlayer& player)
{
    EStage::StatuesPhase(player);
}

void PlayLocationEAxe(StoryPlayer& player)
{
    EStage::AxePhase(player);
}

void PlayLocationEExit(StoryPlayer& player)
{
    EStage::ExitPhase(player);
}

void PlayLocationE(StoryPlayer& player)
{
    PlayLocationEButton(player);
    if (testing::Test::HasFatalFailure())
        return;
    PlayLocationEStatues(player);
    if (testing::Test::HasFatalFailure())
        return;
    PlayLocationEAxe(player);
    if (testing::Test::HasFatalFailure())
        return;
    PlayLocationEExit(player);
}

} // namespace Story
