#include "tests/game/story/CampStage.h"

#include "framework/scene/Scene.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/PlayerProfile.h"
#include "game/core/PointingHint.h"
#include "game/core/TrophyRowArt.h"
#include "game/locations/A/TLocationA.h"
#include "game/minigames/pipes/TRotateGame.h"
#include "game/screens/MinigameTimer.h"
#include "game/screens/TTrophyRoom.h"

#include "tests/game/story/StoryPlayer.h"
#include "tests/game/story/StorySteps.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace CampStage
{

using Story::StoryPlayer;

// How far from a thing the compass's spark flies in the first moment after the click: the spark
// at a thing starts a spiral beside it; the one at an item to use circles it 35 px out.
constexpr float kSparkReach = 40.0f;
constexpr float kCirclingSparkReach = 80.0f;

TLocationA* Camp(const StoryPlayer& player)
{
    return dynamic_cast<TLocationA*>(player.App().GetTopScreen());
}

bool CampShown(const StoryPlayer& player)
{
    TLocationA* camp = Camp(player);
    return camp != nullptr && camp->GetCampScene().mScene->IsLoaded() && camp->IsSceneReady();
}

bool PipesTimerRuns(const StoryPlayer& player)
{
    TMenuWidget* hud = player.Hud();
    return hud != nullptr && (hud->GetTimer().IsFilling() || hud->GetTimer().IsCounting());
}

// Turns each pipe of the level's path, by clicks where it is drawn, until the oil runs through it.
void SolvePipesLevel(StoryPlayer& player, TRotateGame& game)
{
    const int columns = game.GetGame().GetGrid().GetColumns();
    for (const PipeCell& cell : game.GetGame().GetLevelDescription().HintPath())
    {
        const std::size_t index = std::size_t(cell.row * columns + cell.column);
        for (int turn = 0; turn < 4 && !game.GetGame().IsLevelDone() && !game.IsOiled(index); ++turn)
        {
            player.ClickWidget(*game.GetPipeButtons().at(index));
            player.Play(0.3f);
        }
    }
}

// The player quits through the in-game menu and continues from the main menu: the camp comes back
// as it was left (`stillThere` holds), and the hint compass points at the next step: a spark flies
// to `nextTarget` (and, for a use, one circles `nextItem` in the inventory).
void QuitAndContinue(StoryPlayer& player, const char* where, const std::function<bool()>& stillThere,
                     const char* nextItem, const char* nextTarget)
{
    Story::QuitAndContinue(player, where);
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(player.PlayUntil([&player] { return CampShown(player) && player.Shown().empty(); }, 10.0f))
        << player.StackNames() << " shown " << testing::PrintToString(player.Shown());
    EXPECT_TRUE(stillThere()) << "the camp did not come back as it was left";

    const std::vector<Plox::PloxVector2> sparks = player.AskTheCompass();
    const boost::shared_ptr<ActiveObject> target = player.Object(nextTarget);
    ASSERT_TRUE(target) << nextTarget;
    EXPECT_TRUE(StoryPlayer::SparkNear(sparks, *target, kSparkReach))
        << "the compass does not point at " << nextTarget << " (" << sparks.size() << " sparks)";
    if (nextItem != nullptr)
    {
        const boost::shared_ptr<Item> item = player.InInventory(nextItem);
        ASSERT_TRUE(item) << nextItem;
        EXPECT_TRUE(StoryPlayer::SparkNear(sparks, *item, kCirclingSparkReach))
            << "the compass does not point at " << nextItem;
    }
    player.Play(1.0f);
}

// The chest key opens the small chest, out of which the machete comes.
void OpenTheChest(StoryPlayer& player)
{
    player.UseItemOn("ChestKey", player.Object("Chest"));
    ASSERT_TRUE(player.PlayUntil([&player] { return player.InInventory("Machete") != nullptr; }, 5.0f))
        << "opened " << Camp(player)->mbChestOpened << " shown " << testing::PrintToString(player.Shown());
    EXPECT_EQ(player.InInventory("ChestKey"), nullptr) << "the key is used up";
    player.Play(1.0f);
}

// The casket's pipes game: its tutorial by clicks, then the timed level, won by clicks.
void PlayThePipesGame(StoryPlayer& player)
{
    player.ClickWidget(*Camp(player)->mCasket->GetButton());
    ASSERT_TRUE(player.PlayUntil([&player] { return player.TopIs(TRotateGame::kClassName); }, 10.0f))
        << player.StackNames();
    auto* pipes = dynamic_cast<TRotateGame*>(player.Top());
    ASSERT_NE(pipes, nullptr);
    ASSERT_TRUE(player.WaitForText(L"Pipes tutorial 1 of 6: turn the pipes so that the oil runs from the "
                                   L"spout to the end.",
                                   10.0f))
        << testing::PrintToString(player.Shown());
    ASSERT_FALSE(pipes->GetPipeButtons().empty());
    player.ClickAside();
    ASSERT_TRUE(
        player.WaitForText(L"Pipes tutorial 2 of 6: click the pipe the arrow points at to turn it.", 2.0f))
        << testing::PrintToString(player.Shown());
    player.Play(2.5f);
    EXPECT_FALSE(PipesTimerRuns(player)) << "no countdown while the tutorial teaches";
    player.ClickWidget(*pipes->GetPipeButtons().front());
    player.Play(0.3f);
    for (const wchar_t* text :
         {L"Pipes tutorial 3 of 6: this button lays the pipes anew.",
          L"4 of 6:\nthis board oils\nthe glowing hinge.",
          L"Pipes tutorial 5 of 6: the question button shows how the game works.",
          L"Pipes tutorial 6 of 6: the bar below counts down your minute, from now on."})
    {
        ASSERT_TRUE(player.WaitForText(text, 2.0f))
            << testing::PrintToString(text) << " shown " << testing::PrintToString(player.Shown());
        player.ClickAside();
    }
    EXPECT_EQ(player.Shown(), L"");
    ASSERT_TRUE(player.PlayUntil([&player] { return PipesTimerRuns(player); }, 3.0f))
        << "the minute runs after the tutorial";
    SolvePipesLevel(player, *pipes);
    EXPECT_TRUE(pipes->GetGame().IsLevelDone());
}

// The won pipes game hands back to the camp: the "Pipe Fitter" trophy shows and the casket is open.
void ThePipesGamesWin(StoryPlayer& player)
{
    ASSERT_TRUE(player.PlayUntil([&player] { return player.TrophyShown() == L"Pipe Fitter"; }, 15.0f))
        << player.StackNames() << " shown " << testing::PrintToString(player.TrophyShown());
    ASSERT_TRUE(player.PlayUntil([&player] { return CampShown(player) && Camp(player)->mbCasketOpened; }, 15.0f))
        << player.StackNames();
}

void PlayTheCasketToItsTrophy(StoryPlayer& player)
{
    PlayThePipesGame(player);
    if (::testing::Test::HasFatalFailure())
        return;
    ThePipesGamesWin(player);
}

// The trophy's popup put away by a click and the shed key from the open casket in the inventory.
void PutAwayThePipesTrophy(StoryPlayer& player)
{
    player.Play(3.0f);
    player.ClickGameAt(512, 300);
    ASSERT_TRUE(player.PlayUntil([&player] { return player.TrophyShown().empty(); }, 5.0f))
        << "the popup goes on a click";
    ASSERT_TRUE(player.PlayUntil([&player] { return player.InInventory("ShedKey") != nullptr; }, 5.0f))
        << "the shed key";
}

void PlayTheCasket(StoryPlayer& player)
{
    PlayTheCasketToItsTrophy(player);
    if (::testing::Test::HasFatalFailure())
        return;
    PutAwayThePipesTrophy(player);
}

// The shed key opens the shed; the picture of the open shed shows, a click closes it and the torch
// comes to the HUD.
void OpenTheShed(StoryPlayer& player)
{
    player.UseItemOn("ShedKey", player.Object("shed"));
    ASSERT_TRUE(player.PlayUntil([&player] { return Camp(player)->mbShedOpened; }, 5.0f)) << player.StackNames();
    player.Play(2.0f);
    player.ClickGameAt(512, 300);
    ASSERT_TRUE(player.PlayUntil([&player] { return CampShown(player) && Camp(player)->mbTorchTaken; }, 10.0f))
        << player.StackNames() << " shown " << testing::PrintToString(player.Shown());
    player.Play(1.0f);
}

// The machete clears the path and goes back into the inventory by a right click; the walk up the
// path finds the second trace, whose message, clicked away, hands the camp over to location B.
void WalkUpThePath(StoryPlayer& player)
{
    player.UseItemOn("Machete", player.Object("path"));
    ASSERT_TRUE(player.PlayUntil([&player] { return Camp(player)->mbPathCleared; }, 5.0f))
        << player.StackNames() << " shown " << testing::PrintToString(player.Shown());
    // Its message says whether the second trace was seen before (the traces lie where a click
    // closing a message may land).
    ASSERT_TRUE(player.PlayUntil(
        [&player, &camp = *Camp(player)]
        {
            return player.Shown() ==
                   (camp.mbSecondTraceFound ? L"The path is clear." : L"The path is clear. Someone went this way.");
        },
        2.0f))
        << testing::PrintToString(player.Shown());
    player.Play(1.0f);
    player.ClickGameAt(512, 300);
    ASSERT_TRUE(player.PlayUntil([&player] { return player.Shown().empty(); }, 5.0f))
        << testing::PrintToString(player.Shown());

    // The machete stays in the hand after the cut; it follows the pointer, and a right click puts
    // it back, as a player returns an item.
    const boost::shared_ptr<Item> machete = player.Location()->GetHeldItem();
    ASSERT_TRUE(machete) << "the machete stays in the hand after the cut";
    ASSERT_EQ(machete->msName, "Machete");
    player.HoverGameAt(300, 420);
    const Plox::PloxVector2 held = machete->GetTransform()->GetAbsolutePosition();
    EXPECT_NEAR(held.x, 300.0f, 1.0f);
    EXPECT_NEAR(held.y, 420.0f, 1.0f);
    player.RightClickGameAt(300, 420);
    ASSERT_FALSE(player.Location()->GetHeldItem()) << "a right click puts the machete back";
    ASSERT_TRUE(player.PlayUntil([&player] { return player.InInventory("Machete") != nullptr; }, 3.0f));

    // The walk up the path: with the second trace not yet seen, the path shows it and the
    // hand-over follows its message; with it seen, the hand-over follows a moment later.
    const bool traceSeen = Camp(player)->mbSecondTraceFound;
    player.ClickObject("path");
    if (!traceSeen)
    {
        ASSERT_TRUE(player.PlayUntil([&player] { return !player.Shown().empty(); }, 3.0f)) << "the second trace";
        player.Play(1.0f);
        player.ClickGameAt(512, 300);
    }
}

// The hand-over the walk up the path set going brings location B.
void TheHandOverToB(StoryPlayer& player)
{
    ASSERT_TRUE(player.PlayUntil([&player] { return player.TopIs("TLocationB"); }, 15.0f))
        << "the camp hands over to location B; the stack: " << player.StackNames();
}

} // namespace CampStage

namespace CampStage
{
namespace
{

// --- a first start: the name, Play; the opening cutscene begins ---
void StartAndPlay(StoryPlayer& player)
{
    player.StartToMenu();
    if (::testing::Test::HasFatalFailure())
        return;
    player.CreateFirstPlayer("Ann");
    if (::testing::Test::HasFatalFailure())
        return;
    player.ClickMenuButton("_root.Menu.button1");
    ASSERT_TRUE(player.PlayUntil(
        [&player] { return player.App().GetTopScreen() != nullptr && Camp(player) == nullptr; }, 2.0f));
}

// The opening cutscene to its end and the camp's start message, clicked away; then the tutorial's
// first prompt, on which the chest is clicked. A camp continued from a save skips the start message:
// its tutorial starts over at the chest.
void TheTutorialsChest(StoryPlayer& player)
{
    ASSERT_TRUE(player.PlayUntil([&player] { return CampShown(player); }, 30.0f)) << "the cutscene ends by itself";
    const std::wstring start = L"The camp. Something happened here.";
    const std::wstring chest = L"Open the small chest.";
    ASSERT_TRUE(player.PlayUntil([&] { return player.Shown() == start || player.Shown() == chest; }, 5.0f))
        << testing::PrintToString(player.Shown());
    if (player.Shown() == start)
    {
        player.Play(1.0f);
        player.ClickGameAt(512, 300);
    }
    ASSERT_TRUE(player.WaitForText(chest, 3.0f)) << testing::PrintToString(player.Shown());
    player.ClickWidget(*Camp(player)->mChest->GetButton());
}

// The tutorial's second prompt, on which the excavation is clicked: the tutorial is done. A camp
// continued from a save starts the tutorial over at the chest, which is clicked again first.
void TheTutorialsExcavation(StoryPlayer& player)
{
    const std::wstring excavation = L"Search the excavation.";
    if (!player.WaitForText(excavation, 4.0f))
    {
        ASSERT_EQ(player.Shown(), L"Open the small chest.") << "neither of the tutorial's prompts";
        player.ClickWidget(*Camp(player)->mChest->GetButton());
        ASSERT_TRUE(player.WaitForText(excavation, 4.0f)) << testing::PrintToString(player.Shown());
    }
    player.ClickWidget(*Camp(player)->mExcavations->GetButton());
    EXPECT_TRUE(GetCurrentProfile()->HasCompletedGame("TLocationA"));
}

// The excavation's search: its tutorial, its list, every element clicked; the chest key comes.
void TheSearch(StoryPlayer& player)
{
    TLocationA* camp = Camp(player);
    ASSERT_NE(camp, nullptr) << player.StackNames();
    ASSERT_TRUE(player.PlayUntil([camp] { return camp->GetHoGame().IsEntered(); }, 3.0f));
    ASSERT_TRUE(player.WaitForText(L"Find the things on the list.", 2.0f));
    std::vector<boost::shared_ptr<Item>> elements;
    struct Forget
    {
        std::vector<boost::shared_ptr<Item>>& held;
        ~Forget() { held.clear(); }
    } forget{elements};
    for (const auto& object : camp->GetHoGame().GetSubGame().mObjects->GetObjects())
        if (const auto item = boost::dynamic_pointer_cast<Item>(object))
            elements.push_back(item);
    ASSERT_EQ(elements.size(), 6u);
    player.Play(0.5f);
    player.ClickGameAt(512, 300);
    ASSERT_TRUE(player.WaitForText(L"The list shows what is still hidden.", 2.0f));
    // The list is drawn once the HUD has switched to its search bar: the things to find.
    {
        const boost::shared_ptr<HiddenObjectsList>& list = camp->GetHoGame().GetList();
        ASSERT_TRUE(list);
        ASSERT_TRUE(player.PlayUntil([&list] { return list->IsShown() && list->IsActive(); }, 3.0f));
        ASSERT_EQ(list->GetEntries().size(), 5u);
        EXPECT_EQ(list->GetEntries()[1].mText, L"Bone");
        EXPECT_EQ(list->GetEntries()[1].miTotal, 2);
        EXPECT_NE(HiddenObjectsList::GetFont(), nullptr) << "the list has no font to write with";
        EXPECT_GT(list->GetMaxTextWidth(), 0);
    }
    player.ClickGameAt(512, 300);
    ASSERT_TRUE(player.WaitForText(L"Click the thing the arrow points at.", 2.0f));
    ASSERT_TRUE(camp->GetHintArrow()->IsShowing());
    // While the arrow points at the first element, a click on another one takes nothing.
    player.ClickRefusedWidget(*elements[3]->GetButton());
    EXPECT_EQ(camp->GetHoGame().GetSubGame().mObjects->GetObjects().size(), 6u);
    for (const boost::shared_ptr<Item>& element : elements)
    {
        player.ClickWidget(*element->GetButton());
        player.Play(0.3f);
        if (element == elements.front())
        {
            EXPECT_TRUE(player.WaitForText(L"Found! It flies into the list.", 1.0f));
            player.ClickGameAt(512, 300);
        }
    }
    elements.clear();
    ASSERT_TRUE(player.PlayUntil([camp] { return camp->mbHoCompleted; }, 10.0f));
    ASSERT_TRUE(player.PlayUntil([&player] { return player.InInventory("ChestKey") != nullptr; }, 5.0f))
        << "the chest key";
    EXPECT_EQ(camp->GetActiveSubGame(), &camp->GetCampScene());
}

// The search earned the first trophy: the tutorial points at the hat, which opens the trophy room
// on its list; back in the camp.
void TheFirstTrophy(StoryPlayer& player)
{
    ASSERT_TRUE(player.WaitForText(L"You have won your first trophy! Click the hat to see all of them.", 20.0f))
        << testing::PrintToString(player.Shown());
    player.ClickWidget(*player.Hud()->GetResetButton());
    ASSERT_TRUE(player.PlayUntil([&player] { return player.TopIs("TTrophyRoom"); }, 10.0f)) << player.StackNames();
    player.Play(2.0f);
    {
        auto* room = dynamic_cast<TTrophyRoom*>(player.Top());
        ASSERT_TRUE(room->IsListView());
        const TrophyRowArt& art = GetTrophyRowArt();
        EXPECT_NE(art.mBar, nullptr);
        EXPECT_NE(art.mBarBackground, nullptr);
        EXPECT_NE(art.mOkSign, nullptr);
        EXPECT_NE(art.mFailSign, nullptr);
    }
    player.PressKey(27);
    ASSERT_TRUE(player.PlayUntil([&player] { return CampShown(player); }, 10.0f)) << player.StackNames();
    player.Play(1.0f);
    // The popup's name is gone and the camp runs again.
    EXPECT_FALSE(player.Hud()->IsTemporarilyShown()) << "the trophy popup stayed";
    EXPECT_FALSE(Camp(player)->IsPaused()) << "the camp stayed frozen";
}

// Idle for half a minute: the help hint about the compass, its arrow on the compass, clicked away.
void TheHelpHint(StoryPlayer& player)
{
    TLocationA* camp = Camp(player);
    ASSERT_NE(camp, nullptr) << player.StackNames();
    TMenuWidget* hud = player.Hud();
    ASSERT_TRUE(player.WaitForText(L"Stuck? The compass shows a hint.", 32.0f))
        << "shown " << testing::PrintToString(player.Shown()) << " idle " << camp->GetIdleTime() << " paused "
        << hud->IsTimerPaused() << " pauses " << hud->GetPauseCount() << " popup " << hud->IsTemporarilyShown()
        << " done " << camp->mbTutorialDone << " given " << camp->mbHelpHintShown;
    // Its arrow shows where the compass is.
    player.ExpectTheArrowOnTheCompass("the camp's help hint");
    player.ClickGameAt(512, 300);
    player.Play(0.5f);
    EXPECT_EQ(player.Shown(), L"");
}

} // namespace
} // namespace CampStage

void PlayTheCampToTheHelpHint(Story::StoryPlayer& player)
{
    using namespace CampStage;
    for (void (*step)(StoryPlayer&) :
         {StartAndPlay, TheTutorialsChest, TheTutorialsExcavation, TheSearch, TheFirstTrophy, TheHelpHint})
    {
        step(player);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

namespace CampStage
{
namespace
{

void ResumeAfterTheSearch(StoryPlayer& player)
{
    QuitAndContinue(
        player, "after the search",
        [&player] { return Camp(player)->mbHoCompleted && player.InInventory("ChestKey") != nullptr; }, "ChestKey",
        "Chest");
}

void ResumeAfterThePipes(StoryPlayer& player)
{
    QuitAndContinue(
        player, "after the pipes game",
        [&player]
        {
            return Camp(player)->mbCasketOpened && player.InInventory("ShedKey") != nullptr &&
                   player.InInventory("Machete") != nullptr;
        },
        "ShedKey", "shed");
}

void ResumeAfterTheShed(StoryPlayer& player)
{
    QuitAndContinue(
        player, "after the shed",
        [&player]
        { return Camp(player)->mbShedOpened && Camp(player)->mbTorchTaken && player.InInventory("ShedKey") == nullptr; },
        "Machete", "path");
}

} // namespace

} // namespace CampStage

namespace Story
{

const std::vector<StoryStep>& CampSteps()
{
    using namespace CampStage;
    static const std::vector<StoryStep> steps = {
        {"A", "the start and Play", StartAndPlay},
        {"A", "the opening and the tutorial's chest", TheTutorialsChest},
        {"A", "the tutorial's excavation", TheTutorialsExcavation},
        {"A", "the search", TheSearch},
        {"A", "the first trophy", TheFirstTrophy},
        {"A", "the help hint", TheHelpHint},
        {"A", "resumed after the search", ResumeAfterTheSearch},
        {"A", "the chest", OpenTheChest},
        {"A", "the casket's pipes game", PlayThePipesGame},
        {"A", "the pipes game's win", ThePipesGamesWin},
        {"A", "the pipes game's trophy put away", PutAwayThePipesTrophy},
        {"A", "resumed after the pipes game", ResumeAfterThePipes},
        {"A", "the shed", OpenTheShed},
        {"A", "resumed after the shed", ResumeAfterTheShed},
        {"A", "up the path", WalkUpThePath},
        {"A", "the hand-over to B", TheHandOverToB},
    };
    return steps;
}

} // namespace Story

void PlayTheCamp(Story::StoryPlayer& player)
{
    Story::PlaySteps(player, Story::CampSteps());
}
