#include "tests/game/story/LocationIStage.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/HOSubgame.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/OverlayScreens.h"
#include "game/locations/I/TLocationI.h"
#include "game/screens/Cutscene.h"

#include "tests/game/story/MinigameStage.h"

#include <gtest/gtest.h>

namespace Story
{
// The steps of location I; a namespace of their own, since the story's stage files are compiled
// together and each has helpers of the same names.
namespace LocationISteps
{
// --- what the player sees in location I ---

bool BackInI(StoryPlayer& player)
{
    return LocationI(player) != nullptr && LocationI(player)->IsSceneReady();
}

bool HintSceneShows(const TLocationI& i)
{
    return i.GetMajorHintScreen() && i.GetMajorHintScreen()->IsVisible();
}

// Picks up every item of that name lying in the sub-scene shown, by clicks.
void PickUpAll(StoryPlayer& player, const std::string& name)
{
    CloseLocationMessages(player);
    ASSERT_FALSE(ItemsLyingHere(player, name).empty()) << name << " lies nowhere here";
    // A click that a message swallowed is made again.
    for (int pass = 0; pass < 3 && !ItemsLyingHere(player, name).empty(); ++pass)
        for (const boost::shared_ptr<Item>& item : ItemsLyingHere(player, name))
        {
            ASSERT_TRUE(item->GetButton()) << name;
            player.ClickWidget(*item->GetButton());
            player.Play(0.5f);
            CloseLocationMessages(player);
        }
    const std::vector<boost::shared_ptr<Item>> left = ItemsLyingHere(player, name);
    EXPECT_TRUE(left.empty()) << name << " is not picked up; the click went to "
                              << (left.empty() ? std::string()
                                               : player.WidgetUnder(StoryPlayer::MiddleOf(*left.front()->GetButton()).x,
                                                                    StoryPlayer::MiddleOf(*left.front()->GetButton()).y));
    player.PlayUntil([&player] { return player.Location()->GetInventory()->GetFloating().empty(); }, 3.0f);
}

// Clicks the thing, once the picture has faded in and its messages are away, and waits for
// `done`.
void ClickUntil(StoryPlayer& player, const char* thing, const std::function<bool()>& done)
{
    WaitForFadeIn(player);
    CloseLocationMessages(player);
    ASSERT_TRUE(player.Object(thing)) << thing;
    const Plox::PloxVector2 at = StoryPlayer::MiddleOf(*player.Object(thing)->GetButton());
    const std::string under = player.WidgetUnder(at.x, at.y);
    player.ClickObject(thing);
    ASSERT_TRUE(player.PlayUntil(done, 3.0f)) << thing << ": the click went to " << under;
}

// A click on the thing, once the picture has faded in, opens a minigame after the fade.
void OpenMinigame(StoryPlayer& player, const char* thing)
{
    TLocationI* i = LocationI(player);
    ASSERT_NE(i, nullptr) << player.StackNames();
    WaitForFadeIn(player);
    CloseLocationMessages(player);
    DropHeldItemInInventory(player);
    ASSERT_TRUE(player.Object(thing)) << thing;
    const Plox::PloxVector2 at = StoryPlayer::MiddleOf(*player.Object(thing)->GetButton());
    const std::string under = player.WidgetUnder(at.x, at.y);
    player.ClickObject(thing);
    ASSERT_TRUE(player.PlayUntil([&player, i] { return player.Top() != i; }, 5.0f))
        << thing << " opens nothing; the click went to " << under << "; message "
        << testing::PrintToString(player.Shown()) << " paused " << i->IsPaused();
}

// A click on the thing (or a held item used on it), once the picture has faded in, opens the
// search after the fade.
void OpenSearch(StoryPlayer& player, const std::function<void()>& act, HOSubgame& search)
{
    WaitForFadeIn(player);
    CloseLocationMessages(player);
    act();
    ASSERT_TRUE(player.PlayUntil([&search] { return search.IsEntered(); }, 5.0f))
        << "the search does not open; message " << testing::PrintToString(player.Shown());
}

bool WaitForI(StoryPlayer& player)
{
    return player.PlayUntil([&player] { return BackInI(player); }, 30.0f);
}

const std::function<bool()> BackTo(StoryPlayer& player)
{
    return [&player] { return BackInI(player); };
}

void PlayHall(StoryPlayer& player)
{
    ASSERT_TRUE(player.PlayUntil([&player] { return LocationI(player) && SubSceneShowing(player, LocationI(player)->GetI1()); },
                                 30.0f))
        << player.StackNames();
    player.Play(1.0f);
    TLocationI& i = *LocationI(player);
    CloseLocationMessages(player);
    EXPECT_EQ(CountInInventory(player, "Machete"), 1) << "the machete comes along into I";

    // Before the trap the trace only hints, and the doors and stalactites do nothing.
    player.ClickObject("I1Trace");
    EXPECT_EQ(player.Shown(), player.TextOf("Trace1Hint1"));
    EXPECT_FALSE(i.mbTraceFound);
    CloseLocationMessages(player);
    player.ClickObject("I2Door");
    player.ClickObject("BrokenStals");
    player.Play(1.0f);
    EXPECT_EQ(player.Top(), &i) << "nothing opens before the trap";

    OpenMinigame(player, "M1");
    PlayTrapBoard(player, BackTo(player));
    if (testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(player.PlayUntil([&i] { return i.mbTrapWon && i.IsSceneReady(); }, 20.0f));
    EXPECT_FALSE(i.mpI1GamePtrs[0]->IsEnabled());
    EXPECT_TRUE(i.mpI1GamePtrs[1]->IsEnabled());
    EXPECT_TRUE(i.mpI1GamePtrs[2]->IsEnabled());

    // Each door's minigame opens it and shows its arrow.
    const char* const doors[] = {"I2Door", "I3Door"};
    for (int door = 0; door < 2; ++door)
    {
        SCOPED_TRACE(doors[door]);
        CloseLocationMessages(player);
        OpenMinigame(player, doors[door]);
        if (door == 0)
            PlaySlidingBlocks(player, BackTo(player));
        else
            PlayRotatingPipes(player, BackTo(player));
        if (testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(player.PlayUntil([&i, door] { return i.mbDoorOpened[door]; }, 10.0f));
        EXPECT_FALSE(i.mpI1GamePtrs[door + 1]->IsEnabled());
        ASSERT_TRUE(i.mpDoorArrows[door]);
        EXPECT_TRUE(i.mpDoorArrows[door]->GetArrow() && i.mpDoorArrows[door]->GetArrow()->IsVisible());
    }

    // The stalactites' search; the stalactites come into the inventory two seconds after it.
    OpenSearch(player, [&player] { player.ClickObject("BrokenStals"); }, i.GetStalactitesSearch());
    if (testing::Test::HasFatalFailure())
        return;
    PlayHiddenObjectSearch(player, i.GetStalactitesSearch(), [&i] { return i.mbStalsHOWon; });
    if (testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(player.PlayUntil([&player] { return SubSceneShowing(player, LocationI(player)->GetI1()); }, 10.0f));
    // A message of the search's end may hold the hall still until it is closed.
    for (int wait = 0; wait < 10 && CountInInventory(player, "StalsAll") == 0; ++wait)
    {
        CloseLocationMessages(player);
        player.Play(0.5f);
    }
    ASSERT_EQ(CountInInventory(player, "StalsAll"), 1)
        << "the stalactites arrive; held " << (i.GetHeldItem() ? i.GetHeldItem()->msName : std::string("nothing"))
        << " message " << testing::PrintToString(player.Shown()) << " paused " << i.IsPaused() << " floating "
        << i.GetInventory()->GetFloating().size();
    CloseLocationMessages(player);
}

void PlayIsland(StoryPlayer& player)
{
    ASSERT_TRUE(WaitForI(player)) << player.StackNames();
    TLocationI& i = *LocationI(player);
    if (i.GetActiveSubGame() != &i.GetI1() && i.GetActiveSubGame() != &i.GetI3())
        WalkToSubScene(player, "Shelf", i.GetI1());
    if (i.GetActiveSubGame() == &i.GetI1())
    {
        // The opened door to I3 before the trace was found shows the trace first, silently, and
        // leads into I3 once its message is closed.
        CloseLocationMessages(player);
        const bool traceFound = i.mbTraceFound;
        player.ClickObject("I3Door");
        if (!traceFound)
        {
            EXPECT_TRUE(i.mbTraceFound);
            EXPECT_EQ(player.Shown(), player.TextOf("Trace1Hint2"));
            EXPECT_EQ(i.GetActiveSubGame(), &i.GetI1()) << "the message shows first";
        }
        CloseLocationMessages(player);
        ASSERT_TRUE(player.PlayUntil([&player, &i] { return SubSceneShowing(player, i.GetI3()); }, 5.0f));
        player.Play(0.5f);
        CloseLocationMessages(player);
    }

    PickUpAll(player, "Stone");
    EXPECT_EQ(CountInInventory(player, "Stone"), 1);
    UseItemOnThing(player, "Machete", "RootTrigg");
    EXPECT_EQ(player.Shown(), player.TextOf("RootPickup"));
    ASSERT_TRUE(player.PlayUntil([&player] { return CountInInventory(player, "ThickRoot") == 1; }, 3.0f));
    DropHeldItemInInventory(player);
    EXPECT_EQ(CountInInventory(player, "Machete"), 1) << "the machete is not used up";

    OpenSearch(player, [&player] { UseItemOnThing(player, "ThickRoot", "I3Island"); }, i.GetIslandSearch());
    if (testing::Test::HasFatalFailure())
        return;
    PlayHiddenObjectSearch(player, i.GetIslandSearch(), [&i] { return i.mbIslandHOWon; });
    if (testing::Test::HasFatalFailure())
        return;
    const std::wstring won = player.TextOf("HOWin");
    ASSERT_TRUE(player.PlayUntil(
        [&player, &i, &won] { return SubSceneShowing(player, i.GetI3()) || player.Shown() == won; }, 10.0f));
    CloseLocationMessages(player);
    ASSERT_TRUE(player.Object("Island2"));
    EXPECT_TRUE(player.Object("Island2")->mbActive) << "the raft's island shows";

    UseItemOnThing(player, "StalsAll", "Island2");
    EXPECT_EQ(i.meRaftStage, TLocationI::RaftStalactites);
    EXPECT_EQ(CountInInventory(player, "StalsAll"), 0);
    CloseLocationMessages(player);
}

void PlayBridge(StoryPlayer& player)
{
    ASSERT_TRUE(WaitForI(player)) << player.StackNames();
    TLocationI& i = *LocationI(player);
    if (i.GetActiveSubGame() == &i.GetI3())
        WalkToSubScene(player, "I1Trigg", i.GetI1());
    else if (i.GetActiveSubGame() == &i.GetI2())
        WalkToSubScene(player, "Shelf", i.GetI1());
    ASSERT_EQ(i.GetActiveSubGame(), &i.GetI1());

    // The stone on the barrel gives exactly three boards.
    UseItemOnThing(player, "Stone", "Barrel");
    EXPECT_TRUE(i.mbBarrelCrushed);
    EXPECT_EQ(ItemsLyingHere(player, "Board").size(), 3u);
    ASSERT_TRUE(player.Object("BigRockTrigg"));
    EXPECT_TRUE(player.Object("BigRockTrigg")->mbActive);
    PickUpAll(player, "Board");
    EXPECT_EQ(CountInInventory(player, "Board"), 3);

    WalkToSubScene(player, "I2Door", i.GetI2());
    // The long plank waits under the broken bridge until the boards are laid.
    EXPECT_TRUE(i.mpPlankTrigg->mbActive);
    UseItemOnThing(player, "Machete", "Roots");
    EXPECT_EQ(player.Shown(), player.TextOf("RootsPickup"));
    ASSERT_TRUE(player.PlayUntil([&player] { return CountInInventory(player, "ThinRoots") == 1; }, 3.0f));
    for (int board = 1; board <= 3; ++board)
        UseItemOnThing(player, "Board", "Bridge");
    EXPECT_EQ(i.miBoardsPlaced, 3);
    EXPECT_EQ(player.Shown(), player.TextOf("AllBoardOK"));
    EXPECT_FALSE(i.mpPlankTrigg->mbActive);
    PickUpAll(player, "LongPlank");
    EXPECT_EQ(CountInInventory(player, "LongPlank"), 1);
    WalkToSubScene(player, "Shelf", i.GetI1());
}

void PlayRaft(StoryPlayer& player)
{
    ASSERT_TRUE(WaitForI(player)) << player.StackNames();
    TLocationI& i = *LocationI(player);
    if (i.GetActiveSubGame() == &i.GetI2())
        WalkToSubScene(player, "Shelf", i.GetI1());
    if (i.GetActiveSubGame() == &i.GetI1())
        WalkToSubScene(player, "I3Door", i.GetI3());
    ASSERT_EQ(i.GetActiveSubGame(), &i.GetI3());

    // Before the crossing the relief is too far to make out: a click shows what it is, no more.
    CloseLocationMessages(player);
    player.ClickObject("Relief");
    EXPECT_NE(player.Shown(), player.TextOf("Reliefhint2"));
    EXPECT_TRUE(player.Object("Relief")->mOnClick);

    // The thin roots tie the raft; it waits for its plank.
    UseItemOnThing(player, "ThinRoots", "Island2");
    EXPECT_EQ(i.meRaftStage, TLocationI::RaftTied);
    EXPECT_EQ(player.Shown(), player.TextOf("RaftFinished"));
    EXPECT_EQ(player.Object("Island2")->mwsHint, player.TextOf("RaftStickNeeded"));
    player.Play(1.0f);
    EXPECT_FALSE(HintSceneShows(i));
    // A click on the raft before its plank does nothing.
    CloseLocationMessages(player);
    player.ClickObject("Island2");
    EXPECT_FALSE(i.mbRaftSailed);

    // The plank finishes it: the critical moment shows, once (where the application shows the
    // game's overlays, as the program does).
    UseItemOnThing(player, "LongPlank", "Island2");
    EXPECT_TRUE(i.mbRaftStickSet);
    if (i.GetMajorHintScreen())
    {
        ASSERT_TRUE(player.PlayUntil([&i] { return HintSceneShows(i); }, 3.0f)) << "the raft's critical moment";
    }
    CloseLocationMessages(player);
    player.Play(1.0f);
    EXPECT_FALSE(HintSceneShows(i));

    ClickUntil(player, "Island2", [&i] { return i.mbRaftSailed; });
    EXPECT_FALSE(i.mpI1Trigg->mbActive) << "I3 no longer leads back to I1";
    ASSERT_TRUE(i.mpArrowI1FromI3);
    const boost::shared_ptr<Clip> arrow = i.GetI3().mScene->GetClipAs(i.mpArrowI1FromI3->GetClipPath());
    ASSERT_TRUE(arrow);
    EXPECT_FALSE(arrow->IsVisible()) << "its arrow is off";
    EXPECT_TRUE(i.mpMovedRaft->mbActive);
    ASSERT_TRUE(i.mpGateGamePtr);
    EXPECT_TRUE(i.mpGateGamePtr->IsEnabled());

    // Across the water the relief can be looked at.
    ClickUntil(player, "Relief", [&player] { return player.Shown() == player.TextOf("Reliefhint2"); });
    EXPECT_FALSE(player.Object("Relief")->mOnClick) << "the relief is observed once";
    CloseLocationMessages(player);
}

void PlayGate(StoryPlayer& player)
{
    ASSERT_TRUE(WaitForI(player)) << player.StackNames();
    TLocationI& i = *LocationI(player);
    if (i.GetActiveSubGame() != &i.GetI3())
    {
        if (i.GetActiveSubGame() != &i.GetI1())
            WalkToSubScene(player, "Shelf", i.GetI1());
        WalkToSubScene(player, "I3Door", i.GetI3());
    }
    ASSERT_TRUE(i.mbRaftSailed);
    OpenMinigame(player, "I3Gate");
    PlayHiddenMatchingBoard(player, BackTo(player));
    if (testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(player.PlayUntil([&i] { return !i.mpGateGamePtr->IsEnabled(); }, 10.0f)) << "the gate is won";
    ASSERT_TRUE(i.mpArrowJ);
    EXPECT_TRUE(i.mpArrowJ->GetArrow() && i.mpArrowJ->GetArrow()->IsVisible());
    CloseLocationMessages(player);

    // The gate now leads on: cutscene 7, then location J in I's place.
    player.ClickObject("I3Gate");
    ASSERT_TRUE(player.PlayUntil([&player] { return dynamic_cast<Cutscene*>(player.App().GetTopScreen()) != nullptr; },
                                 20.0f))
        << player.StackNames();
    ASSERT_TRUE(player.PlayUntil([&player] { return player.TopIs(TLocationI::kNextLocation); }, 60.0f))
        << player.StackNames();
    EXPECT_EQ(player.StackNames().find(TLocationI::kClassName), std::string::npos) << player.StackNames();
}

} // namespace LocationISteps

TLocationI* LocationI(StoryPlayer& player)
{
    return dynamic_cast<TLocationI*>(player.App().GetTopScreen());
}

void PlayLocationIHall(StoryPlayer& player)
{
    LocationISteps::PlayHall(player);
}

void PlayLocationIIsland(StoryPlayer& player)
{
    LocationISteps::PlayIsland(player);
}

void PlayLocationIBridge(StoryPlayer& player)
{
    LocationISteps::PlayBridge(player);
}

void PlayLocationIRaft(StoryPlayer& player)
{
    LocationISteps::PlayRaft(player);
}

void PlayLocationIGate(StoryPlayer& player)
{
    LocationISteps::PlayGate(player);
}

void PlayLocationI(StoryPlayer& player)
{
    PlayLocationIHall(player);
    if (testing::Test::HasFatalFailure())
        return;
    PlayLocationIIsland(player);
    if (testing::Test::HasFatalFailure())
        return;
    PlayLocationIBridge(player);
    if (testing::Test::HasFatalFailure())
        return;
    PlayLocationIRaft(player);
    if (testing::Test::HasFatalFailure())
        return;
    PlayLocationIGate(player);
}

} // namespace Story
