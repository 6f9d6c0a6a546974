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
#include "tests/game/app/ScreenLayout.h"
#include "tests/game/story/SearchListCheck.h"

#include <gtest/gtest.h>

#include <cmath>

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

// The item of the inventory carried to the very middle of the thing's click area and dropped
// there, as a player aims at the middle of what is drawn.
void DropAtMiddle(StoryPlayer& player, const std::string& itemName, const std::string& target)
{
    CloseMessages(player);
    PutBackHeldItem(player);
    ASSERT_TRUE(player.PlayUntil([&player] { return player.Location()->GetInventory()->GetFloating().empty(); }, 5.0f));
    const boost::shared_ptr<Item> item = player.InInventory(itemName);
    ASSERT_TRUE(item) << itemName << " is not in the inventory";
    player.ClickThing(*item);
    player.Play(0.3f);
    ASSERT_EQ(player.Location()->GetHeldItem(), item) << itemName << " is not picked up";
    const boost::shared_ptr<ActiveObject> thing = player.Object(target);
    ASSERT_TRUE(thing && thing->GetButton()) << target;
    const Plox::PloxVector2 middle = StoryPlayer::MiddleOf(*thing->GetButton());
    for (int step = 4; step >= 0; --step)
    {
        player.HoverGameAt(middle.x + float(step * 8), middle.y);
        player.Play(0.02f);
    }
    player.ClickGameAt(middle.x, middle.y);
    player.Play(0.5f);
}

// Where a picture whose file names `part` is drawn now; false when none is.
bool DrawnAt(StoryPlayer& player, const std::string& part, Plox::PloxVector2& middle)
{
    for (const Plox::DrawnPicture& picture : ScreenLayout::DrawnPictures(player.App()))
        if (picture.name.find(part) != std::string::npos)
        {
            middle = Plox::PloxVector2(picture.destination.mX + picture.destination.mWidth / 2.0f,
                                       picture.destination.mY + picture.destination.mHeight / 2.0f);
            return true;
        }
    return false;
}

// True when the point lies in the thing's click area.
bool InClickArea(StoryPlayer& player, const std::string& name, const Plox::PloxVector2& at)
{
    const boost::shared_ptr<ActiveObject> thing = player.Object(name);
    if (!thing || !thing->GetButton())
        return false;
    const Plox::Widget& button = *thing->GetButton();
    return at.x >= float(button.mX) && at.x <= float(button.mX + button.mWidth) && at.y >= float(button.mY) &&
           at.y <= float(button.mY + button.mHeight);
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

    // The crank into the wheel's axis, then the wheel's button (the wheel the crank sets there):
    // the slots open.
    Use(player, "Crank", "Slot");
    EXPECT_TRUE(player.WaitForTextOf("CrankOkHint", 2.0f)) << testing::PrintToString(player.Shown());
    EXPECT_FALSE(player.InInventory("Crank")) << "the crank stays in the axis";
    ASSERT_TRUE(g.mpWheelButton->mbActive);
    CloseMessages(player);
    player.ClickObject("Button");
    EXPECT_TRUE(player.WaitForTextOf("CrankMovedHint", 2.0f)) << testing::PrintToString(player.Shown());
    // The axle and the button sleep once used.
    EXPECT_FALSE(g.mpWheelButton->mbActive);
    EXPECT_FALSE(player.Object("Slot")->mbActive);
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
    // Both rows read whole: no entry runs into the frame along the bar's bottom edge, which the bar
    // draws over the list.
    {
        float barBottom = 0.0f;
        for (const Plox::DrawnPicture& picture : ScreenLayout::DrawnPictures(player.App()))
            if (picture.name.find("IMAGE_GUI_BACKGROUND1") != std::string::npos)
                barBottom = picture.destination.mY + picture.destination.mHeight;
        for (const ScreenLayout::TextBox& text : ScreenLayout::DrawnTexts(player.App()))
            for (const HiddenObjectsList::sHiddenType& entry : g.mpHOList->GetEntries())
            {
                if (text.text == entry.mDisplay)
                {
                    EXPECT_LE(float(text.box.mY + text.box.mHeight), barBottom - 4.0f)
                        << ScreenLayout::Describe(text) << " runs into the bar's frame";
                }
            }
    }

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

    // The rock is drawn where it is clicked; the lever's place shows nothing yet.
    Plox::PloxVector2 at;
    ASSERT_TRUE(DrawnAt(player, "IMAGE_DUNGEON_STONE", at)) << "the rock is drawn";
    EXPECT_TRUE(InClickArea(player, "StoneTrigg", at)) << "the rock takes clicks where it is drawn";
    EXPECT_FALSE(DrawnAt(player, "IMAGE_DUNGEON_LEVER_OK", at)) << "no lever before it is set";
    // The lever into the rock's crack: it shows there, and is pushed where it shows.
    Use(player, "Lever", "StoneTrigg");
    EXPECT_TRUE(player.WaitForTextOf("RockMovedHint", 2.0f)) << testing::PrintToString(player.Shown());
    ASSERT_TRUE(g.mpLeverOk->mbActive);
    CloseMessages(player);
    ASSERT_TRUE(DrawnAt(player, "IMAGE_DUNGEON_LEVER_OK", at)) << "the lever shows in the rock";
    EXPECT_TRUE(InClickArea(player, "LeverOk", at)) << "the lever takes clicks where it is drawn";
    player.ClickObject("LeverOk");
    EXPECT_TRUE(g.mbStoneMoved);
    player.Play(1.0f);
    // The rock has slid off its place, and the planks' text says the way is free.
    ASSERT_TRUE(DrawnAt(player, "IMAGE_DUNGEON_STONE", at)) << "the rock is drawn";
    EXPECT_FALSE(g.mpLeverOk->mbActive);
    EXPECT_GT(std::abs(at.x - 300.0f) + std::abs(at.y - 330.0f), 60.0f) << "the rock has moved aside";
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
    // A wrong figure sits in a slot without counting; the right one, dropped on the middle of the
    // slot where the wrong one sits, takes its place and the wrong one comes back to the hand.
    DropAtMiddle(player, "FigureSpider", "BirdSlot");
    EXPECT_FALSE(player.InInventory("FigureSpider")) << "the spider sits in the bird's slot";
    EXPECT_EQ(g.miFiguresPlaced, 0);
    DropAtMiddle(player, "FigureBird", "BirdSlot");
    EXPECT_EQ(g.miFiguresPlaced, 1) << "the bird dropped on the middle of its slot is taken";
    PutBackHeldItem(player);
    ASSERT_TRUE(player.PlayUntil([&player] { return player.InInventory("FigureSpider") != nullptr; }, 5.0f));
    DropAtMiddle(player, "FigureSpider", "SpiderSlot");
    EXPECT_EQ(g.miFiguresPlaced, 2) << "the spider dropped on the middle of its slot is taken";
    Use(player, "FigureTurtle", "TurtleSlot");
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
