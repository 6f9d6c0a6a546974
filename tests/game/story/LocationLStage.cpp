#include "tests/game/story/LocationLStage.h"
#include "tests/game/story/MinigameStage.h"

#include "game/core/ObjectsContainer.h"
#include "game/locations/L/TLocationL.h"
#include "game/screens/Cutscene.h"
#include "tests/game/app/ScreenLayout.h"

#include <gtest/gtest.h>

namespace Story
{
// The steps of location L; a namespace of their own, since the story's stage files are compiled
// together and each has helpers of the same names.
namespace LocationLSteps
{

bool YardShown(StoryPlayer& player)
{
    TLocationL* l = LocationL(player);
    return l != nullptr && l->GetActiveSubGame() == &l->GetL1() && l->IsSceneReady() && !l->IsPaused();
}

// Clicks messages and trophy popups away until none shows.
void CloseYardMessages(StoryPlayer& player)
{
    player.DismissTrophies();
    for (int i = 0; i < 6 && !player.Shown().empty(); ++i)
        player.ClickAside();
}

// The yard on top and calm: an opening cutscene watched to its end first.
void WaitForYard(StoryPlayer& player)
{
    ASSERT_TRUE(player.PlayUntil([&player] { return YardShown(player); }, 40.0f)) << player.StackNames();
    player.Play(0.5f);
    CloseYardMessages(player);
}

boost::shared_ptr<Item> LyingInYard(StoryPlayer& player, const std::string& name)
{
    TLocationL* l = LocationL(player);
    if (l == nullptr)
        return {};
    for (const auto& object : l->GetL1().mObjects->GetObjects())
        if (const auto item = boost::dynamic_pointer_cast<Item>(object); item && item->msName == name)
            return item;
    return {};
}

// True when a picture whose file names `part` is drawn on the screen now.
bool PictureDrawn(StoryPlayer& player, const std::string& part)
{
    return ScreenLayout::AnyNameHas(ScreenLayout::DrawnPictureNames(player.App()), part);
}

bool Carried(StoryPlayer& player, const std::string& name)
{
    return player.InInventory(name) && player.Location()->GetInventory()->GetFloating().empty();
}

} // namespace LocationLSteps

using namespace LocationLSteps;

TLocationL* LocationL(StoryPlayer& player)
{
    return dynamic_cast<TLocationL*>(player.App().GetTopScreen());
}

void WatchLocationLOpening(StoryPlayer& player)
{
    // A first entry shows cutscene 9 over the yard; it leaves by itself.
    if (dynamic_cast<Cutscene*>(player.App().GetTopScreen()) != nullptr)
    {
        EXPECT_TRUE(player.PlayUntil([&player] { return LocationL(player) != nullptr; }, 30.0f)) << player.StackNames();
    }
    WaitForYard(player);
}

void PlayLocationLYard(StoryPlayer& player)
{
    WatchLocationLOpening(player);
    if (testing::Test::HasFatalFailure())
        return;
    TLocationL& l = *LocationL(player);
    if (player.Object("L1Toolbox") && player.Object("L1Toolbox")->mOnClick)
    {
        player.ClickObject("L1Toolbox");
        ASSERT_TRUE(player.PlayUntil([&player] { return Carried(player, "Pincers"); }, 5.0f)) << "the pincers come";
        CloseYardMessages(player);
    }
    if (player.Object("L1Doormat") && player.Object("L1Doormat")->mbActive)
    {
        player.ClickObject("L1Doormat");
        EXPECT_EQ(player.Shown(), player.TextOf("MatUseHint"));
        CloseYardMessages(player);
    }
    if (LyingInYard(player, "Key"))
    {
        // Clicked where it lies, the player keeping no hold on it (see StoryPlayer::ClickObject).
        player.ClickThing(*LyingInYard(player, "Key"));
        ASSERT_TRUE(player.PlayUntil([&player] { return Carried(player, "Key"); }, 5.0f)) << "the key is picked up";
        player.Play(0.3f);
    }
    if (player.Object("L1Doors") && player.Object("L1Doors")->mbActive)
    {
        // Shut, the doors show their padlocks; the open doorway is not drawn yet.
        EXPECT_TRUE(PictureDrawn(player, "IMAGE_ML_PADLOCK1") && PictureDrawn(player, "IMAGE_ML_DOORS1_CLOSED"));
        EXPECT_FALSE(PictureDrawn(player, "IMAGE_ML_DOORS1_OPEN"));
        player.UseItemOn("Key", player.Object("L1Doors"));
        EXPECT_EQ(player.Shown(), player.TextOf("DoorOpenHint"));
        EXPECT_FALSE(player.InInventory("Key")) << "the key is used up";
        CloseYardMessages(player);
        // What the text says shows: the padlocks and the shut doors are gone, the doorway open.
        player.Play(2.0f);
        for (const char* gone : {"IMAGE_ML_PADLOCK1", "IMAGE_ML_PADLOCK2", "IMAGE_ML_DOORS1_CLOSED"})
            EXPECT_FALSE(PictureDrawn(player, gone)) << gone << " still shows once the doors are open";
        EXPECT_TRUE(PictureDrawn(player, "IMAGE_ML_DOORS1_OPEN")) << "the open doors show";
    }
    if (l.mpL1Fence && l.mpL1Fence->mbActive)
    {
        player.UseItemOn("Pincers", player.Object("L1Fence"));
        EXPECT_FALSE(l.mpL1Fence->mbActive) << "the fence is cut";
        EXPECT_TRUE(l.mpL1Chest->mbActive && l.mpL1Doors2->mbActive);
        CloseYardMessages(player);
    }
}

void PlayLocationLChest(StoryPlayer& player)
{
    WaitForYard(player);
    if (testing::Test::HasFatalFailure() || LocationL(player)->mbChestOpened)
        return;
    player.ClickObject("L1Chest");
    PlayRotatingPipes(player, [&player] { return YardShown(player); });
    if (testing::Test::HasFatalFailure())
        return;
    EXPECT_TRUE(LocationL(player)->mbChestOpened);
    // A trophy's popup holds the yard still until it is clicked away.
    for (int wait = 0; wait < 12 && !Carried(player, "DoorHandle"); ++wait)
    {
        CloseYardMessages(player);
        player.Play(1.0f);
    }
    ASSERT_TRUE(Carried(player, "DoorHandle"))
        << "the door handle comes 2.2 s after the win; floating "
        << player.Location()->GetInventory()->GetFloating().size() << " commands "
        << LocationL(player)->GetScreenCommands().size() << " inventory active "
        << player.Location()->GetInventory()->IsActive() << " levels " << LocationL(player)->miRotateLevels;
    CloseYardMessages(player);
}

void PlayLocationLTrap(StoryPlayer& player)
{
    WaitForYard(player);
    if (testing::Test::HasFatalFailure() || LocationL(player)->mbTrapWon)
        return;
    player.ClickObject("L1Doors2");
    PlayTrapBoard(player, [&player] { return YardShown(player) && LocationL(player)->mbTrapWon; });
    if (testing::Test::HasFatalFailure())
        return;
    player.PlayUntil([&player] { return player.Location()->GetInventory()->IsActive(); }, 5.0f);
    CloseYardMessages(player);
    // The open doors take no more board: a click tells the way is free.
    player.ClickObject("L1Doors2");
    EXPECT_EQ(player.Shown(), player.TextOf("L1_INNER_DOOR"));
    CloseYardMessages(player);
}

void PlayLocationLEnd(StoryPlayer& player)
{
    WaitForYard(player);
    if (testing::Test::HasFatalFailure())
        return;
    TLocationL* l = LocationL(player);
    ASSERT_TRUE(l->mbTrapWon && player.InInventory("DoorHandle"));
    player.UseItemOn("DoorHandle", player.Object("L1Doors2"));
    EXPECT_FALSE(player.InInventory("DoorHandle")) << "the handle is used up";
    ASSERT_TRUE(player.WaitForTextOf("LevelWin", 3.0f));
    const auto showing = [&player](const char* file)
    {
        auto* cutscene = dynamic_cast<Cutscene*>(player.App().GetTopScreen());
        return cutscene != nullptr && cutscene->GetPath() == file;
    };
    ASSERT_TRUE(player.PlayUntil([&] { return showing(TLocationL::kClosingCutscene); }, 15.0f))
        << "cutscene 10; the stack: " << player.StackNames();
    ASSERT_TRUE(player.PlayUntil([&] { return showing(TLocationL::kCreditsCutscene); }, 30.0f))
        << "the credits; the stack: " << player.StackNames();
    // The credits give each part time to be read: about three quarters of a minute in all.
    ASSERT_TRUE(player.PlayUntil([&player] { return player.Menu() != nullptr && player.Menu()->IsSetUp(); }, 90.0f))
        << "back on the main menu; the stack: " << player.StackNames();
    player.Play(1.0f);
}

void PlayLocationL(StoryPlayer& player)
{
    PlayLocationLYard(player);
    if (testing::Test::HasFatalFailure())
        return;
    PlayLocationLChest(player);
    if (testing::Test::HasFatalFailure())
        return;
    PlayLocationLTrap(player);
    if (testing::Test::HasFatalFailure())
        return;
    PlayLocationLEnd(player);
}

} // namespace Story
