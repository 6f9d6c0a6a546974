// The camp as a new player meets it, on the generated sample data through the real application,
// every step a mouse or key event through the window and nothing prepared in code: an empty user
// data folder, the name typed into the first start's name entry, Play, the opening cutscene to its
// end, the tutorial, the excavation's search with its own tutorial (while its arrow points, a
// click on another thing takes nothing) and its list of things to find, the first trophy's
// tutorial pointing at the hat, which opens the trophy room on its list, the way back into a camp
// that runs again (not frozen under the popup), the help hint after half a minute without input,
// and the quit through the in-game menu with Exit and Yes clicked where they are drawn.
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TRenderableString.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/ActiveObject.h"
#include "game/core/GamesBase.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/PlayerProfile.h"
#include "game/core/PointingHint.h"
#include "game/core/TrophyRowArt.h"
#include "game/locations/A/TLocationA.h"
#include "game/minigames/pipes/TRotateGame.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/MinigameTimer.h"
#include "game/screens/TMenuWidget.h"
#include "game/screens/TTrophyRoom.h"

#include "tests/game/app/MinigameSampleFixture.h"
#include "tests/game/app/PlayerTestSupport.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace CampPlayerRun
{

// Location B as the camp hands over to it: a screen without a scene.
class StandInLocationB : public GameAppTest::StandInCamp
{
public:
    using StandInCamp::StandInCamp;
    const char* GetClassName() const override { return "TLocationB"; }
};

class CampPlayerRunTest : public Story::StoryPlayer
{
protected:
    void SetUp() override
    {
        StoryPlayer::SetUp();
        if (HasFatalFailure())
            return;
        // The camp's run ends at the way to B: a stand-in takes B's place only where the program
        // has no B, and the registration found is restored afterwards.
        realLocationB = FindLocationClass("TLocationB");
        if (realLocationB)
            return;
        Plox::PloxAppBase* base = app.get();
        RegisterLocationClass("TLocationB",
                              [base](ScreenHost*) { return boost::shared_ptr<GamesBase>(new StandInLocationB(*base)); });
    }
    void TearDown() override
    {
        if (realLocationB)
            RegisterLocationClass("TLocationB", realLocationB);
        else
            UnregisterLocationClass("TLocationB");
        StoryPlayer::TearDown();
    }

    LocationConstructor realLocationB;

    TLocationA* Camp() const { return dynamic_cast<TLocationA*>(app->GetTopScreen()); }
    bool CampShown() const
    {
        TLocationA* camp = Camp();
        return camp != nullptr && camp->GetCampScene().mScene->IsLoaded() && camp->IsSceneReady();
    }
    bool PipesTimerRuns() const
    {
        TMenuWidget* hud = Hud();
        return hud != nullptr && (hud->GetTimer().IsFilling() || hud->GetTimer().IsCounting());
    }
    // Turns each pipe of the level's path, by clicks where it is drawn, until the oil runs
    // through it.
    void SolvePipesLevel(TRotateGame& game)
    {
        const int columns = game.GetGame().GetGrid().GetColumns();
        for (const PipeCell& cell : game.GetGame().GetLevelDescription().HintPath())
        {
            const std::size_t index = std::size_t(cell.row * columns + cell.column);
            for (int turn = 0; turn < 4 && !game.GetGame().IsLevelDone() && !game.IsOiled(index); ++turn)
            {
                ClickWidget(*game.GetPipeButtons().at(index));
                Play(0.3f);
            }
        }
    }
    // A first start to the end of the excavation's search, the trophy room and the help hint,
    // every step a click or a key.
    void PlayToTheHelpHint()
    {
        // --- a first start: the name, Play, the opening cutscene to its end ---
        StartToMenu();
        CreateFirstPlayer("Ann");
        ClickMenuButton("_root.Menu.button1");
        ASSERT_TRUE(PlayUntil([this] { return app->GetTopScreen() != nullptr && Camp() == nullptr; }, 2.0f));
        ASSERT_TRUE(PlayUntil([this] { return CampShown(); }, 30.0f)) << "the cutscene ends by itself";

        // --- the start message, then the tutorial: the chest, then the excavation ---
        ASSERT_TRUE(WaitForText(L"The camp. Something happened here.", 5.0f));
        Play(1.0f);
        ClickGameAt(512, 300);
        ASSERT_TRUE(WaitForText(L"Open the small chest.", 2.0f)) << testing::PrintToString(Shown());
        ClickWidget(*Camp()->mChest->GetButton());
        ASSERT_TRUE(WaitForText(L"Search the excavation.", 4.0f));
        ClickWidget(*Camp()->mExcavations->GetButton());
        EXPECT_TRUE(GetCurrentProfile()->HasCompletedGame("TLocationA"));

        // --- the excavation's search: its tutorial, its list, every element clicked ---
        TLocationA* camp = Camp();
        ASSERT_TRUE(PlayUntil([camp] { return camp->GetHoGame().IsEntered(); }, 3.0f));
        ASSERT_TRUE(WaitForText(L"Find the things on the list.", 2.0f));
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
        Play(0.5f);
        ClickGameAt(512, 300);
        ASSERT_TRUE(WaitForText(L"The list shows what is still hidden.", 2.0f));
        // The list is drawn once the HUD has switched to its search bar: the things to find.
        {
            const boost::shared_ptr<HiddenObjectsList>& list = camp->GetHoGame().GetList();
            ASSERT_TRUE(list);
            ASSERT_TRUE(PlayUntil([&list] { return list->IsShown() && list->IsActive(); }, 3.0f));
            ASSERT_EQ(list->GetEntries().size(), 5u);
            EXPECT_EQ(list->GetEntries()[1].mText, L"Bone");
            EXPECT_EQ(list->GetEntries()[1].miTotal, 2);
            EXPECT_NE(HiddenObjectsList::GetFont(), nullptr) << "the list has no font to write with";
            EXPECT_GT(list->GetMaxTextWidth(), 0);
        }
        ClickGameAt(512, 300);
        ASSERT_TRUE(WaitForText(L"Click the thing the arrow points at.", 2.0f));
        ASSERT_TRUE(camp->GetHintArrow()->IsShowing());
        // While the arrow points at the first element, a click on another one takes nothing.
        ClickWidget(*elements[3]->GetButton());
        EXPECT_EQ(camp->GetHoGame().GetSubGame().mObjects->GetObjects().size(), 6u);
        for (const boost::shared_ptr<Item>& element : elements)
        {
            ClickWidget(*element->GetButton());
            Play(0.3f);
            if (element == elements.front())
            {
                EXPECT_TRUE(WaitForText(L"Found! It flies into the list.", 1.0f));
                ClickGameAt(512, 300);
            }
        }
        elements.clear();
        ASSERT_TRUE(PlayUntil([camp] { return camp->mbHoCompleted; }, 10.0f));
        ASSERT_TRUE(PlayUntil([this] { return InInventory("ChestKey") != nullptr; }, 5.0f)) << "the chest key";
        EXPECT_EQ(camp->GetActiveSubGame(), &camp->GetCampScene());

        // --- the search earned the first trophy: the tutorial points at the hat, which opens the
        // trophy room on its list ---
        ASSERT_TRUE(WaitForText(L"You have won your first trophy! Click the hat to see all of them.", 20.0f))
            << testing::PrintToString(Shown());
        ClickWidget(*Hud()->GetResetButton());
        ASSERT_TRUE(PlayUntil([this] { return TopIs("TTrophyRoom"); }, 10.0f)) << StackNames();
        Play(2.0f);
        {
            auto* room = dynamic_cast<TTrophyRoom*>(Top());
            ASSERT_TRUE(room->IsListView());
            const TrophyRowArt& art = GetTrophyRowArt();
            EXPECT_NE(art.mBar, nullptr);
            EXPECT_NE(art.mBarBackground, nullptr);
            EXPECT_NE(art.mOkSign, nullptr);
            EXPECT_NE(art.mFailSign, nullptr);
        }
        PressKey(27);
        ASSERT_TRUE(PlayUntil([this] { return CampShown(); }, 10.0f)) << StackNames();
        Play(1.0f);
        // The popup's name is gone and the camp runs again.
        EXPECT_FALSE(Hud()->IsTemporarilyShown()) << "the trophy popup stayed";
        EXPECT_FALSE(Camp()->IsPaused()) << "the camp stayed frozen";

        // --- idle for half a minute: the help hint about the compass ---
        ASSERT_TRUE(WaitForText(L"Stuck? The compass shows a hint.", 32.0f))
            << "shown " << testing::PrintToString(Shown()) << " idle " << Camp()->GetIdleTime() << " paused "
            << Hud()->IsTimerPaused() << " pauses " << Hud()->GetPauseCount() << " popup " << Hud()->IsTemporarilyShown()
            << " done " << Camp()->mbTutorialDone << " given " << Camp()->mbHelpHintShown;
        ClickGameAt(512, 300);
        Play(0.5f);
        EXPECT_EQ(Shown(), L"");
    }
};

TEST_F(CampPlayerRunTest, ANewPlayerPlaysTheSearchMeetsTheTrophyRoomAndTheHelpHintAndQuitsByClicks)
{
    PlayToTheHelpHint();
    if (HasFatalFailure())
        return;

    // --- quit: Escape, then Exit and Yes clicked where they are drawn ---
    QuitThroughInGameMenu();
}

TEST_F(CampPlayerRunTest, ANewPlayerPlaysTheCampByClicksAndItemUsesToTheWayToLocationB)
{
    PlayToTheHelpHint();
    if (HasFatalFailure())
        return;

    // --- the chest key opens the small chest, out of which the machete comes ---
    UseItemOn("ChestKey", Object("Chest"));
    ASSERT_TRUE(PlayUntil([this] { return InInventory("Machete") != nullptr; }, 5.0f))
        << "opened " << Camp()->mbChestOpened << " shown " << testing::PrintToString(Shown());
    EXPECT_EQ(InInventory("ChestKey"), nullptr) << "the key is used up";
    Play(1.0f);

    // --- the casket's pipes game: its tutorial by clicks, then the timed level, won by clicks ---
    ClickWidget(*Camp()->mCasket->GetButton());
    ASSERT_TRUE(PlayUntil([this] { return TopIs(TRotateGame::kClassName); }, 10.0f)) << StackNames();
    auto* pipes = dynamic_cast<TRotateGame*>(Top());
    ASSERT_NE(pipes, nullptr);
    ASSERT_TRUE(WaitForText(L"ROTATE_HINT_1", 10.0f)) << testing::PrintToString(Shown());
    ASSERT_FALSE(pipes->GetPipeButtons().empty());
    ClickAside();
    ASSERT_TRUE(WaitForText(L"ROTATE_HINT_2", 2.0f)) << testing::PrintToString(Shown());
    Play(2.5f);
    EXPECT_FALSE(PipesTimerRuns()) << "no countdown while the tutorial teaches";
    ClickWidget(*pipes->GetPipeButtons().front());
    Play(0.3f);
    for (const wchar_t* text : {L"ROTATE_HINT_3", L"ROTATE_HINT_4", L"ROTATE_HINT_6", L"ROTATE_HINT_7"})
    {
        ASSERT_TRUE(WaitForText(text, 2.0f)) << testing::PrintToString(text) << " shown " << testing::PrintToString(Shown());
        ClickAside();
    }
    EXPECT_EQ(Shown(), L"");
    ASSERT_TRUE(PlayUntil([this] { return PipesTimerRuns(); }, 3.0f)) << "the minute runs after the tutorial";
    SolvePipesLevel(*pipes);
    EXPECT_TRUE(pipes->GetGame().IsLevelDone());
    pipes = nullptr;

    // --- back in the camp: the "Pipe Fitter" trophy, then the open casket's shed key ---
    ASSERT_TRUE(PlayUntil([this] { return TrophyShown() == L"Pipe Fitter"; }, 15.0f))
        << StackNames() << " shown " << testing::PrintToString(TrophyShown());
    ASSERT_TRUE(PlayUntil([this] { return CampShown() && Camp()->mbCasketOpened; }, 15.0f)) << StackNames();
    Play(3.0f);
    ClickGameAt(512, 300);
    ASSERT_TRUE(PlayUntil([this] { return TrophyShown().empty(); }, 5.0f)) << "the popup goes on a click";
    ASSERT_TRUE(PlayUntil([this] { return InInventory("ShedKey") != nullptr; }, 5.0f)) << "the shed key";

    // --- the shed key opens the shed: the pipes game's HUD left nothing over the camp ---
    UseItemOn("ShedKey", Object("shed"));
    ASSERT_TRUE(PlayUntil([this] { return Camp()->mbShedOpened; }, 5.0f)) << StackNames();
    // The picture of the open shed shows; a click closes it and the torch comes to the HUD.
    Play(2.0f);
    ClickGameAt(512, 300);
    ASSERT_TRUE(PlayUntil([this] { return CampShown() && Camp()->mbTorchTaken; }, 10.0f))
        << StackNames() << " shown " << testing::PrintToString(Shown());
    Play(1.0f);

    // --- the machete clears the path ---
    UseItemOn("Machete", Object("path"));
    ASSERT_TRUE(PlayUntil([this] { return Camp()->mbPathCleared; }, 5.0f))
        << StackNames() << " shown " << testing::PrintToString(Shown());
    Play(1.0f);
    ClickGameAt(512, 300);
    ASSERT_TRUE(PlayUntil([this] { return Shown().empty(); }, 5.0f)) << testing::PrintToString(Shown());
}

} // namespace CampPlayerRun
