#include "tests/game/story/LocationBStage.h"

#include "game/core/HOSubgame.h"
#include "game/core/ItemSlot.h"
#include "game/core/ObjectsContainer.h"
#include "game/locations/B/TLocationB.h"
#include "game/screens/Cutscene.h"
#include "game/screens/NotebookScreen.h"
#include "game/minigames/sliders/SliderSolver.h"
#include "game/minigames/sliders/SlidersMinigame.h"
#include "game/core/TakeUseHints.h"

#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Story
{
namespace LocationBSteps
{
TLocationB* Entrance(const StoryPlayer& player)
{
    return dynamic_cast<TLocationB*>(player.Top());
}

bool EntranceShown(const StoryPlayer& player)
{
    TLocationB* b = Entrance(player);
    return b != nullptr && b->GetEntranceScene().mScene->IsLoaded() && b->IsSceneReady() &&
           b->GetActiveSubGame() == &b->GetEntranceScene();
}

// An item lying in the scene shown now, by name.
boost::shared_ptr<Item> LyingItem(const StoryPlayer& player, const std::string& name)
{
    TakeUseGamesBase* location = player.Location();
    if (location == nullptr || location->GetActiveSubGame() == nullptr)
        return {};
    for (const auto& object : location->GetActiveSubGame()->mObjects->GetObjects())
        if (const auto item = boost::dynamic_pointer_cast<Item>(object); item && item->msName == name)
            return item;
    return {};
}

// A click on an item lying in the scene: it flies into the inventory.
void PickUp(StoryPlayer& player, const std::string& name)
{
    const boost::shared_ptr<Item> item = LyingItem(player, name);
    ASSERT_TRUE(item) << name << " does not lie in the scene";
    player.ClickWidget(*item->GetButton());
    ASSERT_TRUE(player.PlayUntil([&player, name] { return player.InInventory(name) != nullptr; }, 5.0f))
        << name << " did not come to the inventory";
    player.Play(0.5f);
    player.ExpectInventoryDrawn(name + " picked up");
}

// A click on the inventory bar, where the first item's picture is drawn; a held item goes back.
void ClickInventory(StoryPlayer& player)
{
    {
        const boost::shared_ptr<Item> first = player.InInventory("Machete");
        ASSERT_TRUE(first);
        player.ClickThing(*first);
    }
    player.Play(0.3f);
}

// A player whose first trophy this is (one who came straight to the entrance) is led to the hat,
// which opens the trophy room; Escape comes back. A player who has seen it goes on.
void SeeFirstTrophy(StoryPlayer& player)
{
    if (!player.WaitForText(L"You have won your first trophy! Click the hat to see all of them.", 20.0f))
        return;
    player.ClickWidget(*player.Hud()->GetResetButton());
    ASSERT_TRUE(player.PlayUntil([&player] { return player.TopIs("TTrophyRoom"); }, 10.0f)) << player.StackNames();
    player.Play(2.0f);
    player.PressKey(27);
    ASSERT_TRUE(player.PlayUntil([&player] { return EntranceShown(player); }, 10.0f)) << player.StackNames();
}

// Closes whatever message shows with clicks aside.
void CloseMessages(StoryPlayer& player)
{
    for (int i = 0; i < 5 && !player.Shown().empty(); ++i)
    {
        player.ClickAside();
        player.Play(0.5f);
    }
}

// Each element of the hidden-object search clicked where it is drawn, its tutorial's prompts
// closed by clicks as a new player meets them.
void PlaySearch(StoryPlayer& player, TLocationB& b)
{
    ASSERT_TRUE(player.PlayUntil([&b] { return b.GetHoGame().IsEntered(); }, 5.0f)) << "the search opens";
    std::vector<boost::shared_ptr<Item>> elements;
    for (const auto& object : b.GetHoGame().GetSubGame().mObjects->GetObjects())
        if (const auto item = boost::dynamic_pointer_cast<Item>(object))
            elements.push_back(item);
    ASSERT_EQ(elements.size(), 6u);
    for (const wchar_t* prompt : {L"Find the things on the list.", L"The list shows what is still hidden."})
        if (player.WaitForText(prompt, 3.0f))
        {
            player.Play(0.5f);
            player.ClickGameAt(512, 300);
        }
    player.WaitForText(L"Click the thing the arrow points at.", 3.0f);
    for (const boost::shared_ptr<Item>& element : elements)
    {
        player.ClickWidget(*element->GetButton());
        player.Play(0.3f);
        if (player.Shown() == L"Found! It flies into the list.")
            player.ClickGameAt(512, 300);
    }
    elements.clear();
    ASSERT_TRUE(player.PlayUntil([&b] { return b.mbHoDone; }, 10.0f)) << "the search ends";
}

// The sliding-blocks lock played through its screen: the tutorial's prompts and its pointed
// arrow, then each stage by clicking the arrows of a solution's moves.
void PlaySliders(StoryPlayer& player)
{
    ASSERT_TRUE(player.PlayUntil([&player] { return player.TopIs(SlidersMinigame::kClassName); }, 10.0f))
        << player.StackNames();
    auto* game = dynamic_cast<SlidersMinigame*>(player.Top());
    ASSERT_TRUE(player.PlayUntil([game] { return game->GetBoard() != nullptr; }, 10.0f));
    const auto text = [&player](const char* id) { return player.TextOf(id); };
    ASSERT_TRUE(player.WaitForText(text("SLIDERS_TUT_LAUNCH"), 5.0f)) << testing::PrintToString(player.Shown());
    player.Play(1.0f);
    player.ClickAside();
    const std::wstring moveBlock = text("SLIDERS_TUT_MOVE_BLOCK");
    ASSERT_TRUE(player.WaitForText(moveBlock, 3.0f));
    // Only the arrow the tutorial points at takes the click.
    for (std::size_t i = 0; i < game->GetBlockViews().size() && player.Shown() == moveBlock; ++i)
        for (const auto* arrow : {&game->GetBlockViews()[i].back, &game->GetBlockViews()[i].forward})
            if (*arrow && player.Shown() == moveBlock)
            {
                if (!StoryPlayer::TakesClicks(**arrow))
                    player.ClickRefusedWidget(**arrow);
                else
                    player.ClickWidget(**arrow);
                player.Play(0.8f);
            }
    for (const char* id : {"SLIDERS_TUT_CANTSTOP", "SLIDERS_TUT_CUBBY", "SLIDERS_TUT_RESET"})
    {
        ASSERT_TRUE(player.WaitForText(text(id), 3.0f)) << id << " " << testing::PrintToString(player.Shown());
        player.ClickAside();
    }
    for (int stage = 1; stage <= SlidersMinigame::kStages; ++stage)
    {
        ASSERT_TRUE(player.PlayUntil([game] { return game->GetBoard() != nullptr && !game->IsBusy(); }, 5.0f));
        const SliderSolution solution = FindSliderSolution(*game->GetBoard());
        ASSERT_TRUE(solution.found) << "stage " << stage;
        for (const SliderMove& move : solution.moves)
        {
            const auto& view = game->GetBlockViews().at(std::size_t(move.block));
            player.ClickWidget(move.forward ? *view.forward : *view.back);
            player.Play(0.8f);
        }
        ASSERT_TRUE(game->GetBoard()->IsKeyOut()) << "stage " << stage;
        player.Play(3.0f);
    }
}
} // namespace LocationBSteps

void PlayLocationBCrystals(StoryPlayer& player)
{
    using namespace LocationBSteps;
    ASSERT_TRUE(player.PlayUntil([&player] { return EntranceShown(player); }, 30.0f)) << player.StackNames();
    TLocationB& b = *Entrance(player);

    // --- a new entrance: the green crystal sits locked in its socket ---
    ASSERT_TRUE(b.mEyeGreen && b.mEyeGreen->GetItem());
    EXPECT_TRUE(b.mEyeGreen->mbLocked);
    EXPECT_EQ(b.miStonesInserted, 1);
    EXPECT_EQ(b.miCrystalsInSockets, 1);
    EXPECT_TRUE(player.InInventory("Machete"));
    player.ExpectInventoryDrawn("B on entering");
    player.Play(1.0f);
    CloseMessages(player);

    // --- the things lying about, the statue and the stone under it ---
    for (const char* name : {"BlCrys", "StoneL", "Rock", "Stick"})
    {
        PickUp(player, name);
        if (::testing::Test::HasFatalFailure())
            return;
    }
    player.ClickObject("UseStatue_ShowTooth");
    ASSERT_TRUE(player.PlayUntil([&player] { return LyingItem(player, "StoneK") != nullptr; }, 3.0f));
    player.Play(2.0f);
    PickUp(player, "StoneK");
    if (::testing::Test::HasFatalFailure())
        return;

    // --- the snakes take their stones and open their eye sockets ---
    player.UseItemOn("StoneK", player.Object("Tooth_Place"));
    ASSERT_TRUE(b.mEyeBlue) << "the left snake opens";
    player.UseItemOn("StoneL", player.Object("Scale"));
    ASSERT_TRUE(b.mEyeOrange && b.mEyeWhite) << "the right snake opens";
    player.Play(0.5f);
    CloseMessages(player);
    // An open snake no longer reacts: a click on the middle of its picture shows nothing.
    {
        const auto snake = b.GetEntranceScene().mScene->GetClipAs("_root.Snake_1");
        ASSERT_TRUE(snake);
        const Plox::PloxVector2 at = snake->GetTransform()->GetAbsolutePosition();
        player.ClickGameAt(at.x, at.y);
    }
    player.Play(0.5f);
    EXPECT_EQ(player.Shown(), L"") << "the open snake's click text is gone";

    // --- the trunk's crystal, the hiding place blown open and the white crystal pulled out ---
    player.ClickObject("UseTrunk_ShowOrCrystal");
    PickUp(player, "OrCrys");
    if (::testing::Test::HasFatalFailure())
        return;
    player.UseItemOn("Rock", player.Object("StoneLocker"));
    ASSERT_TRUE(b.mbHoleOpened);
    EXPECT_EQ(player.Object("StoneLocker")->mwsHint, player.TextOf("Holehint2")) << "the hole's click text";
    player.UseItemOn("Stick", player.Object("StoneLocker"));
    PickUp(player, "WhCrys");
    if (::testing::Test::HasFatalFailure())
        return;

    // --- a wrong crystal: it stays in the socket, the pick-up hint comes back; taken out again ---
    player.UseItemOn("OrCrys", player.Object("Eye_White"));
    ASSERT_TRUE(b.mEyeWhite->GetItem());
    EXPECT_EQ(b.mEyeWhite->GetItem()->msName, "OrCrys");
    EXPECT_FALSE(b.mEyeWhite->mbLocked);
    EXPECT_EQ(b.miCrystalsInSockets, 2);
    EXPECT_EQ(b.miStonesInserted, 1);
    EXPECT_EQ(b.mCrystalHintOrange->GetCount(), 9999) << "hint 3 offered again";
    // A click on the crystal takes it out of the socket; a click on the inventory puts it back.
    player.ClickWidget(*b.mEyeWhite->GetItem()->GetButton());
    player.Play(0.3f);
    EXPECT_EQ(b.miCrystalsInSockets, 1);
    ClickInventory(player);
    ASSERT_TRUE(player.PlayUntil([&player] { return player.InInventory("OrCrys") != nullptr; }, 3.0f))
        << "the crystal comes back to the inventory";
    EXPECT_EQ(b.mCrystalHintOrange->GetCount(), 0) << "hint 3 done again";

    // --- the four right crystals: the gate glows and the critical moment shows ---
    player.UseItemOn("BlCrys", player.Object("Eye_Blue"));
    player.UseItemOn("OrCrys", player.Object("Eye_Orange"));
    player.UseItemOn("WhCrys", player.Object("Eye_White"));
    ASSERT_EQ(b.miStonesInserted, 4);
    for (const auto& socket : {b.mEyeGreen, b.mEyeBlue, b.mEyeOrange, b.mEyeWhite})
        EXPECT_TRUE(socket->mbLocked);
    EXPECT_EQ(b.mGate->mwsHint, L"") << "the glowing gate loses its click text";
    // The critical moment's picture, waited out: it hides by itself after five seconds.
    ASSERT_TRUE(player.PlayUntil([&player] { return CriticalMomentShows(player); }, 3.0f)) << "no critical moment";
    player.Play(6.0f);
    EXPECT_FALSE(CriticalMomentShows(player)) << "the critical moment's picture stays";
    CloseMessages(player);
}

void PlayLocationBGate(StoryPlayer& player)
{
    using namespace LocationBSteps;
    ASSERT_TRUE(player.PlayUntil([&player] { return EntranceShown(player); }, 30.0f)) << player.StackNames();
    TLocationB& b = *Entrance(player);
    ClickAwayCriticalMoment(player);
    CloseMessages(player);

    // --- the gate: the hidden-object search behind it ---
    player.ClickObject("GateButt");
    PlaySearch(player, b);
    if (::testing::Test::HasFatalFailure())
        return;
    SeeFirstTrophy(player);
    if (::testing::Test::HasFatalFailure())
        return;
    player.Play(5.0f);
    CloseMessages(player);
    ASSERT_TRUE(player.PlayUntil([&player] { return EntranceShown(player); }, 20.0f)) << player.StackNames();
    ASSERT_TRUE(player.PlayUntil([&b] { return b.mGate->mbActive; }, 6.0f)) << "the risen gate takes clicks";

    // --- the risen gate's sliding-blocks lock, won through its screen ---
    player.ClickObject("GateButt");
    PlaySliders(player);
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(player.PlayUntil([&b] { return b.mbSlidersWon; }, 10.0f));
    ASSERT_TRUE(player.PlayUntil([&player] { return EntranceShown(player); }, 20.0f)) << player.StackNames();
    player.Play(3.0f);
    CloseMessages(player);
    // The open gate invites the player in beside the pointer; a click on it pops no text.
    EXPECT_EQ(b.mGate->mwsContext, player.TextOf("B_ENTER"));
    EXPECT_EQ(b.mGate->mwsHint, L"");

    // --- the open gate: the children's trace, then the notebook tutorial ---
    player.ClickObject("GateButt");
    ASSERT_TRUE(player.WaitForTextOf("ChildrenTrace", 3.0f)) << testing::PrintToString(player.Shown());
    EXPECT_TRUE(b.mbTraceFound);
    player.Play(0.5f);
    player.ClickAside();
    // The trace's message stays its reading time (longer for more words) before the prompt comes.
    ASSERT_TRUE(player.WaitForTextOf("TutorialHint6", 8.0f)) << testing::PrintToString(player.Shown());
    ASSERT_NE(player.Hud(), nullptr);
    player.ClickWidget(*player.Hud()->GetNotebookButton());
    player.Play(0.5f);
    // The notebook the button opened: its own first-time texts read, then closed where it says.
    for (int step = 0; step < 10 && !player.TopIs(TLocationB::kClassName); ++step)
    {
        player.Play(1.0f);
        if (!player.Shown().empty())
            player.ClickAside();
        else if (auto* notebook = dynamic_cast<NotebookScreen*>(player.Top()); notebook && notebook->GetExitArea(0))
            player.ClickWidget(*notebook->GetExitArea(0)->GetButton());
    }
    ASSERT_TRUE(player.TopIs(TLocationB::kClassName)) << player.StackNames();

    // --- through the gate: the second cutscene, then the memo board ---
    ASSERT_TRUE(player.PlayUntil([&player] { return dynamic_cast<Cutscene*>(player.Top()) != nullptr; }, 10.0f)) << player.StackNames();
    ASSERT_TRUE(player.PlayUntil([&player] { return player.TopIs(TLocationB::kNextLocation); }, 30.0f))
        << player.StackNames();
}

void PlayLocationB(StoryPlayer& player)
{
    PlayLocationBCrystals(player);
    if (::testing::Test::HasFatalFailure())
        return;
    PlayLocationBGate(player);
}
} // namespace Story
