#include "tests/game/story/LocationDStage.h"
#include "tests/game/story/TwoMatchingStage.h"
#include "tests/game/story/RiddleStage.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TRenderableString.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/PlayerProfile.h"
#include "game/core/PointingHint.h"
#include "game/locations/D/TLocationD.h"
#include "game/minigames/riddle/RiddleChest.h"
#include "game/minigames/riddle/TRiddleGame.h"
#include "game/minigames/twomatching/TwoMatchingGame.h"
#include "game/minigames/twomatching/TwoMatchingMinigame.h"
#include "game/minigames/wheels/TMinigameWheels2D.h"
#include "game/screens/Cutscene.h"
#include "tools/sampledata/minigames/RiddleData.h"

#include <gtest/gtest.h>

namespace Story
{
namespace
{
// --- what the player sees in location D ---

bool Showing(StoryPlayer& player, const TakeUseGamesBase::sSubGame& subGame)
{
    TLocationD* d = LocationD(player);
    return d != nullptr && d->GetActiveSubGame() == &subGame && d->IsSceneReady() && !d->IsPaused();
}

bool NodeShown(Scene* scene, const std::string& path)
{
    const auto node = scene != nullptr ? scene->FindContentAs<Plox::TImageExRenderable>(path) : nullptr;
    return node && node->IsVisible();
}

// A prompt of the observation tutorial points at the skeleton: the player clicks it.
void FollowTutorial(StoryPlayer& player)
{
    if (player.Shown() == player.TextOf("A_TUTORIAL_HINT_8") && player.Object("Skeleton"))
        player.ClickObject("Skeleton");
}

// Clicks trophies, a critical moment's picture and messages away (and follows the tutorial's
// pointing) until none shows.
void CloseMessages(StoryPlayer& player)
{
    // A trophy's popup holds the location still until a click puts it away; a new player's first
    // trophy leads to the trophy room and back.
    player.PutAwayTrophies([&player] { return LocationD(player) != nullptr && LocationD(player)->IsSceneReady(); });
    ClickAwayCriticalMoment(player);
    for (int i = 0; i < 8 && !player.Shown().empty(); ++i)
    {
        FollowTutorial(player);
        if (!player.Shown().empty())
            player.ClickAside();
    }
}

// What the inventory holds, for failure messages.
std::string DescribeInventory(StoryPlayer& player)
{
        std::string cells;
        const Inventory& inventory = *player.Location()->GetInventory();
        for (int group = 0; group < Inventory::kGroupCount; ++group)
            for (const auto& item : inventory.GetGroup(group).mItems)
                if (item)
                {
                    const auto p = item->GetTransform()->GetAbsolutePosition();
                    const auto c = inventory.GetSlotCentre(group);
                    cells += std::to_string(group) + ":" + item->msName + "@" + std::to_string(int(p.x)) + "," +
                             std::to_string(int(p.y)) + " slot " + std::to_string(int(c.x)) + "; ";
                }
        for (const auto& floating : inventory.GetFloating())
            if (floating.mpItem)
                cells += "floating " + floating.mpItem->msName + " to " + std::to_string(floating.miGroup) + "; ";
        return cells;
    }

// Walks to the sub-scene through its way out, clicked where it is.
void WalkTo(StoryPlayer& player, const char* way, TakeUseGamesBase::sSubGame& target)
{
    CloseMessages(player);
    DropHeldItemInInventory(player);
    ASSERT_TRUE(player.Object(way)) << way;
    ASSERT_TRUE(player.PlayUntil([&player, way] { return player.Object(way)->mbActive; }, 10.0f)) << way;
    player.ClickObject(way);
    ASSERT_TRUE(player.PlayUntil([&player, &target] { return Showing(player, target); }, 5.0f)) << way;
    player.Play(0.5f);
    CloseMessages(player);
}

// Waits for the text, following the observation tutorial when it points meanwhile.
bool WaitForTextPastTutorial(StoryPlayer& player, const std::wstring& text, float seconds)
{
    return player.PlayUntil(
        [&player, &text]
        {
            FollowTutorial(player);
            return player.Shown() == text;
        },
        seconds);
}

// An item of that name used on the thing as a player uses it (UseToolOn); another item in the hand
// goes back first.
void Use(StoryPlayer& player, const std::string& itemName, const std::string& target)
{
    CloseMessages(player);
    const boost::shared_ptr<Item> held = player.Location()->GetHeldItem();
    if (held && held->msName != itemName)
        DropHeldItemInInventory(player);
    UseToolOn(player, itemName, target);
}

// --- the minigames through their screens ---

} // namespace

TLocationD* LocationD(StoryPlayer& player)
{
    return dynamic_cast<TLocationD*>(player.App().GetTopScreen());
}

void PlayLocationDFire(StoryPlayer& player)
{
    ASSERT_TRUE(player.PlayUntil([&player] { return LocationD(player) && Showing(player, LocationD(player)->GetD1()); },
                                 30.0f))
        << player.StackNames();
    player.Play(1.0f);
    TLocationD& d = *LocationD(player);
    CloseMessages(player);

    // The three rubies of the hall, picked up.
    for (const boost::shared_ptr<Item>& ruby : ItemsLyingHere(player, "Ruby"))
    {
        player.ClickWidget(*ruby->GetButton());
        player.Play(0.3f);
    }
    ASSERT_TRUE(player.PlayUntil([&player] { return CountInInventory(player, "Ruby") == 3; }, 5.0f));

    // Two into the fire, where they turn black.
    Use(player, "Ruby", "Fire1");
    Use(player, "Ruby", "Fire2");
    EXPECT_TRUE(player.WaitForTextOf("D1_RUBY_CHANGE_COLOR", 3.0f)) << testing::PrintToString(player.Shown());
    EXPECT_TRUE(NodeShown(d.GetD1().mScene.get(), "_root.Fire1.black"));

    // In D2 the skeleton first: a new player is shown how observations go into the notebook.
    WalkTo(player, "D1GotoD2", d.GetD2());
    player.ClickObject("Skeleton");
    CloseMessages(player);
    player.Play(0.5f);
    CloseMessages(player);
    EXPECT_TRUE(d.mbSkeletonObserved);
    EXPECT_TRUE(IsGameCompleted("ObservationTutorial")) << "the tutorial pointed at the skeleton";

    // The third ruby into the one-eyed mask, which rejects a red ruby: it drops back.
    Use(player, "Ruby", "Face4");
    EXPECT_FALSE(d.mD2GotoD1->mbActive) << "no way back until the ruby is back";
    EXPECT_TRUE(WaitForTextPastTutorial(player, player.TextOf("D2_BAD_RUBY"), 3.0f))
        << testing::PrintToString(player.Shown());
    ASSERT_TRUE(player.PlayUntil([&player] { return CountInInventory(player, "Ruby") == 1; }, 5.0f))
        << "the red ruby comes back";
    EXPECT_FALSE(NodeShown(d.GetD2().mScene.get(), "_root.Face4.red1"));
    EXPECT_EQ(d.mFireSlots[0]->mwsHint, player.TextOf("D1_FIRE_HINT2"));

    // Into the fire with it too, then the machete takes the three black rubies out.
    WalkTo(player, "D2GotoD1", d.GetD1());
    Use(player, "Ruby", "Fire3");
    player.Play(3.5f);
    for (const char* slot : {"Fire1", "Fire2", "Fire3"})
    {
        Use(player, "Machete", slot);
        player.Play(1.5f);
    }
    DropHeldItemInInventory(player);
    ASSERT_TRUE(player.PlayUntil([&player] { return CountInInventory(player, "BlackRuby") == 3; }, 8.0f))
        << "black rubies " << CountInInventory(player, "BlackRuby") << " taken " << d.miBlackRubiesTaken;
    EXPECT_EQ(d.miBlackRubiesTaken, 3);
    EXPECT_TRUE(d.mFireSlots[0]->mwsHint.empty());
}

void PlayLocationDCubbies(StoryPlayer& player)
{
    ASSERT_TRUE(player.PlayUntil([&player] { return LocationD(player) && LocationD(player)->IsSceneReady(); }, 30.0f))
        << player.StackNames();
    TLocationD* d = LocationD(player);
    if (d->GetActiveSubGame() != &d->GetD2())
        WalkTo(player, "D1GotoD2", d->GetD2());
    CloseMessages(player);
    // The chamber's second observation.
    player.ClickObject("Reliefs");
    CloseMessages(player);
    EXPECT_TRUE(d->mbSkeletonObserved);
    EXPECT_TRUE(d->mbReliefsObserved);

    // The black rubies into the masks: the doors open.
    Use(player, "BlackRuby", "Face4");
    Use(player, "BlackRuby", "Face2");
    Use(player, "BlackRuby", "Face2");
    ASSERT_TRUE(player.PlayUntil([d] { return d->mCuby1->mbActive && d->mCuby2->mbActive; }, 8.0f))
        << "the doors open and the cubbies can be opened";
    CloseMessages(player);

    // Cubby 1: the riddle.
    player.ClickObject("Cuby1");
    PlayRiddleChest(player, "D");
    if (testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(player.PlayUntil([&player] { return CountInInventory(player, "Wheel") == 1; }, 20.0f))
        << player.StackNames();
    CloseMessages(player);

    // Cubby 2: the two-matching game.
    player.ClickObject("Cuby2");
    PlayTwoMatchingGame(player);
    if (testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(player.PlayUntil([&player] { return CountInInventory(player, "Wheel") == 2; }, 20.0f))
        << player.StackNames();
    CloseMessages(player);
}

// Once the doors of the hidden place have slid aside, the item behind them is drawn whole,
// clear of the doors' picture: a player sees what there is to take.
void ExpectClearOfDoors(StoryPlayer& player, const Item& item)
{
    const std::vector<std::string> own = StoryPlayer::OwnPictures(item);
    ASSERT_EQ(own.size(), 1u) << item.msName << " shows no picture of its own";
    const std::vector<Plox::DrawnPicture> drawn = ScreenLayout::DrawnPictures(player.App());
    // The first picture drawn whose file names `name` (the scene's, drawn before the inventory's).
    const auto find = [&drawn](const std::string& name)
    {
        return std::find_if(drawn.begin(), drawn.end(), [&name](const Plox::DrawnPicture& picture)
                            { return picture.name.find(name) != std::string::npos; });
    };
    const auto shown = find(own.front());
    const auto doors = find("IMAGE_MD3_HIDDEN_PLACE_DOORS");
    ASSERT_NE(shown, drawn.end()) << item.msName << " (" << own.front() << ") is not drawn";
    ASSERT_NE(doors, drawn.end()) << "the doors are not drawn";
    const Plox::TRect<float> overlap = shown->destination.Intersection(doors->destination);
    EXPECT_TRUE(overlap.mWidth <= 0.0f || overlap.mHeight <= 0.0f)
        << item.msName << " drawn at " << shown->destination.mX << "," << shown->destination.mY << " lies "
        << overlap.mWidth << " x " << overlap.mHeight << " under the open doors at " << doors->destination.mX
        << "," << doors->destination.mY;
}

void PlayLocationDPanel(StoryPlayer& player)
{
    ASSERT_TRUE(player.PlayUntil([&player] { return LocationD(player) && LocationD(player)->IsSceneReady(); }, 30.0f))
        << player.StackNames();
    TLocationD* d = LocationD(player);
    if (d->GetActiveSubGame() == &d->GetD2())
        WalkTo(player, "D2GotoD1", d->GetD1());
    if (d->GetActiveSubGame() != &d->GetD3())
        WalkTo(player, "D1GotoD3", d->GetD3());
    player.ClickObject("Cubby");
    EXPECT_TRUE(player.WaitForTextOf("D3_HO_ACTIVATE", 2.0f)) << testing::PrintToString(player.Shown());
    CloseMessages(player);
    // Any order: the list shows them 1, 8, 5, 9, 3, 7, 2, 4, 6, 10.
    for (int i = 10; i >= 1; --i)
    {
        player.ClickObject("Button" + std::to_string(i));
        CloseMessages(player);
    }
    EXPECT_EQ(d->miButtonsPressed, 10);
    // The list cleared in a minute earns a trophy; its popup holds the room still until a click.
    EXPECT_TRUE(player.PlayUntil([&player] { return !player.TrophyShown().empty(); }, 8.0f));
    CloseMessages(player);
    player.PlayUntil([&player] { return !player.Shown().empty(); }, 3.0f);
    CloseMessages(player);
    ASSERT_FALSE(d->IsPaused()) << testing::PrintToString(player.Shown()) << " " << player.StackNames();
    player.Play(2.5f);
    const std::vector<boost::shared_ptr<Item>> wheels = ItemsLyingHere(player, "Wheel");
    ASSERT_EQ(wheels.size(), 1u) << "the wheel behind the doors";
    ExpectClearOfDoors(player, *wheels.front());
    player.ClickWidget(*wheels.front()->GetButton());
    ASSERT_TRUE(player.PlayUntil([&player] { return CountInInventory(player, "Wheel") == 3; }, 5.0f))
        << DescribeInventory(player) << " held "
        << (player.Location()->GetHeldItem() ? player.Location()->GetHeldItem()->msName : std::string("nothing"))
        << " pickable " << wheels.front()->mbPickable << " paused " << d->IsPaused() << " trophy "
        << testing::PrintToString(player.TrophyShown()) << " commands " << d->GetCommands().GetCommands().size()
        << " lying " << ItemsLyingHere(player, "Wheel").size() << " on "
        << player.StackNames();
    // The third wheel brings the critical moment's picture; a click puts it away.
    player.Play(1.0f);
    player.ClickAside();
    ASSERT_TRUE(player.PlayUntil([d] { return d->IsSceneReady() && !d->IsPaused(); }, 10.0f)) << player.StackNames();
    CloseMessages(player);
}

void PlayLocationDGateAndExit(StoryPlayer& player)
{
    ASSERT_TRUE(player.PlayUntil([&player] { return LocationD(player) && LocationD(player)->IsSceneReady(); }, 30.0f))
        << player.StackNames();
    TLocationD* d = LocationD(player);
    if (d->GetActiveSubGame() != &d->GetD1())
        WalkTo(player, d->GetActiveSubGame() == &d->GetD2() ? "D2GotoD1" : "D3GotoD1", d->GetD1());
    // A wheel where one already turns is refused.
    Use(player, "Wheel", "Axis1");
    EXPECT_EQ(player.Shown(), player.TextOf("D1_WHEEL_ALREADY_INSERTED"));
    for (const char* axis : {"Axis2", "Axis3", "Axis4"})
        Use(player, "Wheel", axis);
    EXPECT_TRUE(d->mbWheelsGameAvailable);
    CloseMessages(player);

    // The wheels' game, won by clicks, raises the gate.
    player.ClickObject("Table");
    PlayWheelsByClicks(player);
    if (testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(player.PlayUntil([d] { return d->mbGateOpened && d->IsSceneReady(); }, 20.0f)) << player.StackNames();
    player.Play(3.5f);
    CloseMessages(player);

    // The exit notes the trace the player did not examine, and leaves once its text has gone.
    player.ClickObject("Exit");
    EXPECT_EQ(player.Shown(), player.TextOf("D1_SCRATCH_HINT"));
    ASSERT_TRUE(player.PlayUntil([&player] { return TopScreenAs<Cutscene>(player) != nullptr; }, 20.0f))
        << player.StackNames();
    ASSERT_TRUE(player.PlayUntil([&player] { return player.TopIs("TLocationE"); }, 30.0f)) << player.StackNames();
}

void PlayLocationD(StoryPlayer& player)
{
    PlayLocationDFire(player);
    if (testing::Test::HasFatalFailure())
        return;
    PlayLocationDCubbies(player);
    if (testing::Test::HasFatalFailure())
        return;
    PlayLocationDPanel(player);
    if (testing::Test::HasFatalFailure())
        return;
    PlayLocationDGateAndExit(player);
}

} // namespace Story
