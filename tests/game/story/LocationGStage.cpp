#include "tests/game/story/LocationGStage.h"

#include "framework/scene/Scene.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/ItemSlot.h"
#include "game/core/MinigamePointer.h"
#include "game/core/NotebookInfo.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/TakeUseHints.h"
#include "game/locations/G/TLocationG.h"
#include "game/screens/Cutscene.h"
#include "tests/game/story/RiddleStage.h"
#include "tests/game/story/SearchListCheck.h"

#include <gtest/gtest.h>

namespace Story
{
TLocationG* LocationG(StoryPlayer& player)
{
    return dynamic_cast<TLocationG*>(player.App().GetTopScreen());
}

// The steps live in a namespace of their own: the stage files of a test program may share a
// compile batch, and their helpers have the same names.
namespace LocationGSteps
{
// --- what the player sees in location G ---

bool Showing(StoryPlayer& player, const TakeUseGamesBase::sSubGame& subGame)
{
    TLocationG* g = LocationG(player);
    return g != nullptr && g->GetActiveSubGame() == &subGame && g->IsSceneReady() && !g->IsPaused();
}

// Clicks messages, a trophy's popup and a critical moment's picture away until none shows.
void CloseMessages(StoryPlayer& player)
{
    player.PutAwayTrophies([&player] { return LocationG(player) != nullptr && LocationG(player)->IsSceneReady(); });
    for (int i = 0; i < 8 && (!player.Shown().empty() || (LocationG(player) && LocationG(player)->IsPaused())); ++i)
        player.ClickAside();
}

// A held item goes back to the inventory with a right click.
void PutBackHeldItem(StoryPlayer& player)
{
    if (!player.Location() || !player.Location()->GetHeldItem())
        return;
    player.RightClickGameAt(512, 300);
    EXPECT_FALSE(player.Location()->GetHeldItem()) << "the held item goes back to the inventory";
    player.Play(1.0f);
}

// Walks to the sub-scene through its way out, clicked where it is; its messages are closed.
void WalkTo(StoryPlayer& player, const char* way, TakeUseGamesBase::sSubGame& target)
{
    CloseMessages(player);
    PutBackHeldItem(player);
    ASSERT_TRUE(player.Object(way)) << way;
    player.ClickObject(way);
    ASSERT_TRUE(player.PlayUntil([&player, &target] { return Showing(player, target); }, 5.0f)) << way;
    player.Play(0.5f);
    CloseMessages(player);
}

// An item of the inventory used on the thing shown now, as a player uses it.
void Use(StoryPlayer& player, const std::string& itemName, const std::string& target)
{
    CloseMessages(player);
    PutBackHeldItem(player);
    ASSERT_TRUE(player.PlayUntil([&player] { return player.Location()->GetInventory()->GetFloating().empty(); }, 5.0f));
    player.UseItemOn(itemName, player.Object(target));
}

// A thing lying in the sub-scene shown now, picked up by a click; it flies into the inventory
// (or, during the search, into the list).
void PickUp(StoryPlayer& player, const std::string& name)
{
    const boost::shared_ptr<Item> item = LyingHere(player, name);
    ASSERT_TRUE(item) << name << " does not lie here";
    ASSERT_TRUE(item->mbPickable) << name;
    player.ClickWidget(*item->GetButton());
    player.Play(0.5f);
}

int CountNotesWith(StoryPlayer& player, const std::wstring& text)
{
    const auto notebook = player.App().GetNotebookInfo();
    int count = 0;
    if (notebook)
        for (const auto& note : notebook->GetNotes())
            count += note.text.find(text) != std::wstring::npos ? 1 : 0;
    return count;
}
void Dungeon(StoryPlayer& player)
{
    ASSERT_TRUE(player.PlayUntil([&player] { return LocationG(player) && Showing(player, LocationG(player)->GetG1()); },
                                 30.0f))
        << player.StackNames();
    player.Play(1.0f);
    TLocationG& g = *LocationG(player);
    CloseMessages(player);
    ASSERT_TRUE(g.mpRiddlePointer && g.mpRiddlePointer->IsEnabled()) << "the riddle door's pointer shows";

    // The riddle door: its chest, solved by clicks, gives the crank.
    player.ClickObject("Riddle");
    PlayRiddleChest(player, "G");
    if (testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(player.PlayUntil([&player] { return LocationG(player) && player.InInventory("Crank"); }, 20.0f))
        << player.StackNames();
    CloseMessages(player);
    EXPECT_FALSE(g.mpDoorsRiddle->mbActive) << "the riddle door is done";
    EXPECT_FALSE(g.mpRiddlePointer->IsEnabled());
    EXPECT_EQ(g.mpRiddleHint->GetCount(), 0);

    // The crank into the wheel's axis, then the wheel's button: the slots open.
    Use(player, "Crank", "Slot");
    EXPECT_TRUE(player.WaitForTextOf("CrankOkHint", 2.0f)) << testing::PrintToString(player.Shown());
    EXPECT_FALSE(player.InInventory("Crank")) << "the crank stays in the axis";
    ASSERT_TRUE(g.mpWheelButton->mbActive);
    CloseMessages(player);
    player.ClickObject("Button");
    EXPECT_TRUE(player.WaitForTextOf("CrankMovedHint", 2.0f)) << testing::PrintToString(player.Shown());
    EXPECT_FALSE(g.mpWheelButton->mbActive);
    for (const auto& slot : g.mpFigureSlots)
        EXPECT_FALSE(slot->mbLocked) << slot->GetName();
    player.Play(4.5f);
    CloseMessages(player);
}

void Search(StoryPlayer& player)
{
    ASSERT_TRUE(player.PlayUntil([&player] { return LocationG(player) && LocationG(player)->IsSceneReady(); }, 30.0f))
        << player.StackNames();
    TLocationG& g = *LocationG(player);
    CloseMessages(player);
    // The first visit shows the cenote's start message; closing it starts the search.
    WalkTo(player, "Cenote", g.GetG2());
    ASSERT_TRUE(player.PlayUntil([&g] { return g.mpHOList->IsActive() && g.mpHOList->IsShown(); }, 5.0f))
        << "the search starts with the list in the HUD";
    EXPECT_FALSE(g.mbG2Undiscovered);
    ExpectSearchListInItsBar(player, *g.mpHOList);

    // The lever cannot be taken before the search is done.
    EXPECT_FALSE(LyingHere(player, "Lever")->mbPickable);
    const char* const things[] = {"Elem1", "Elem2", "Elem3", "Elem4", "Elem5",
                                  "Elem6", "Elem7", "Elem8", "Elem9", "Elem10"};
    for (const char* thing : things)
    {
        CloseMessages(player);
        PickUp(player, thing);
    }
    std::string left;
    for (const char* thing : things)
        if (const auto item = LyingHere(player, thing); item && item->mbActive)
            left += std::string(thing) + " under " + player.WidgetUnder(StoryPlayer::MiddleOf(*item->GetButton()).x,
                                                                        StoryPlayer::MiddleOf(*item->GetButton()).y) +
                    "; ";
    ASSERT_TRUE(player.PlayUntil([&g] { return g.mbHOCompleted; }, 10.0f)) << g.mpHOList->GetRemaining() << " " << left;
    // The HUD slides back to the inventory; then the figures lie there and the lever glimmers.
    // A list cleared in a minute earns a trophy, whose popup holds the cenote still until a click.
    player.PlayUntil([&player] { return !player.TrophyShown().empty() || LyingHere(player, "FigureTurtle"); }, 8.0f);
    CloseMessages(player);
    ASSERT_TRUE(player.PlayUntil([&player] { return LyingHere(player, "FigureTurtle") != nullptr; }, 10.0f))
        << testing::PrintToString(player.TrophyShown()) << " " << testing::PrintToString(player.Shown());
    CloseMessages(player);
    EXPECT_TRUE(LyingHere(player, "Lever")->mbPickable);
    for (const char* thing : {"Lever", "FigureBird", "FigureSpider", "FigureTurtle"})
    {
        CloseMessages(player);
        PickUp(player, thing);
    }
    ASSERT_TRUE(player.PlayUntil([&player] { return player.InInventory("Lever") && player.InInventory("FigureTurtle"); },
                                 5.0f));

    // The lever into the stone's crack, then pulled: the stone moves aside.
    Use(player, "Lever", "StoneTrigg");
    EXPECT_TRUE(player.WaitForTextOf("RockMovedHint", 2.0f)) << testing::PrintToString(player.Shown());
    ASSERT_TRUE(g.mpLeverOk->mbActive);
    CloseMessages(player);
    player.ClickObject("LeverOk");
    EXPECT_TRUE(g.mbStoneMoved);
    player.Play(1.0f);
}

void Figures(StoryPlayer& player)
{
    ASSERT_TRUE(player.PlayUntil([&player] { return LocationG(player) && LocationG(player)->IsSceneReady(); }, 30.0f))
        << player.StackNames();
    TLocationG& g = *LocationG(player);
    CloseMessages(player);
    if (g.GetActiveSubGame() != &g.GetG1())
        WalkTo(player, "DungeonDoor", g.GetG1());
    EXPECT_FALSE(g.mbG1Undiscovered) << "the dungeon is in the notebook once the player comes back";
    const char* const figures[][2] = {{"FigureBird", "BirdSlot"}, {"FigureSpider", "SpiderSlot"},
                                      {"FigureTurtle", "TurtleSlot"}};
    for (const auto& [figure, slot] : figures)
        Use(player, figure, slot);
    EXPECT_EQ(g.miFiguresPlaced, 3);
    for (const auto& slot : g.mpFigureSlots)
        EXPECT_TRUE(slot->mbLocked) << slot->GetName();
    // The face opens: the critical moment's picture shows the rope; a click puts it away.
    player.Play(4.5f);
    CloseMessages(player);
    ASSERT_TRUE(player.PlayUntil([&player] { return LyingHere(player, "Rope") != nullptr; }, 5.0f));
    PickUp(player, "Rope");
    ASSERT_TRUE(player.PlayUntil([&player] { return player.InInventory("Rope") != nullptr; }, 5.0f));
    CloseMessages(player);
}

void RaftAndExit(StoryPlayer& player)
{
    ASSERT_TRUE(player.PlayUntil([&player] { return LocationG(player) && LocationG(player)->IsSceneReady(); }, 30.0f))
        << player.StackNames();
    TLocationG& g = *LocationG(player);
    CloseMessages(player);
    if (g.GetActiveSubGame() != &g.GetG2())
        WalkTo(player, "Cenote", g.GetG2());

    // The rope binds the planks into a raft, which goes onto the water.
    Use(player, "Rope", "PlanksTrigg");
    EXPECT_FALSE(player.InInventory("Rope"));
    ASSERT_TRUE(g.mpRaftBorder->mbActive);
    CloseMessages(player);
    EXPECT_FALSE(g.mbTraceFound);
    player.ClickObject("RaftBorder");
    EXPECT_TRUE(g.mbRaftOnWater);
    EXPECT_TRUE(g.mbTraceFound) << "the crossing notes the children's trace";
    EXPECT_EQ(player.Shown(), player.TextOf("ChildrenTrace"));
    EXPECT_EQ(CountNotesWith(player, player.TextOf("G2_CHILDREN_TRACE_NOTE1")), 1);
    EXPECT_TRUE(g.mpRaftWaterButton->mbActive);
    player.Play(2.5f);
    CloseMessages(player);

    // The statue, seen from the raft.
    player.ClickObject("Statute");
    EXPECT_EQ(player.Shown(), player.TextOf("Observation2"));
    CloseMessages(player);

    // The tunnel: cutscene 5, its note in the notebook, then location H and G gone.
    player.ClickObject("Tunnel");
    ASSERT_TRUE(player.PlayUntil([&player] { return dynamic_cast<Cutscene*>(player.App().GetTopScreen()) != nullptr; },
                                 10.0f))
        << player.StackNames();
    EXPECT_EQ(CountNotesWith(player, player.TextOf("CUTSCENE5_TEXT1")), 1);
    EXPECT_EQ(CountNotesWith(player, player.TextOf("CUTSCENE5_TEXT2")), 1)
        << "the note joins every text of the cutscene";
    ASSERT_TRUE(player.PlayUntil([&player] { return player.TopIs("TLocationH"); }, 30.0f)) << player.StackNames();
    player.Play(0.5f);
    EXPECT_EQ(player.StackNames().find("TLocationG"), std::string::npos) << player.StackNames();
    EXPECT_EQ(player.StackNames().find("Cutscene"), std::string::npos) << player.StackNames();
}

} // namespace LocationGSteps

void PlayLocationGDungeon(StoryPlayer& player)
{
    LocationGSteps::Dungeon(player);
}

void PlayLocationGSearch(StoryPlayer& player)
{
    LocationGSteps::Search(player);
}

void PlayLocationGFigures(StoryPlayer& player)
{
    LocationGSteps::Figures(player);
}

void PlayLocationGRaftAndExit(StoryPlayer& player)
{
    LocationGSteps::RaftAndExit(player);
}

void PlayLocationG(StoryPlayer& player)
{
    PlayLocationGDungeon(player);
    if (testing::Test::HasFatalFailure())
        return;
    PlayLocationGSearch(player);
    if (testing::Test::HasFatalFailure())
        return;
    PlayLocationGFigures(player);
    if (testing::Test::HasFatalFailure())
        return;
    PlayLocationGRaftAndExit(player);
}

} // namespace Story
