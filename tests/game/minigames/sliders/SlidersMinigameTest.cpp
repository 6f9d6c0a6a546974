// The sliding-blocks screen, headless, on the sample data's scene and levels: a stand-in location
// launches it, its stages are played to the win by pressing the arrows of the solver's moves, a
// copy is skipped through the HUD's end button, and the stage reached lives in the profile.
#include "tests/game/minigames/common/MinigameTestSupport.h"
#include "tests/game/screens/CutsceneTestSupport.h"

#include "framework/base/Log.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/SceneServices.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/widgets/ButtonEx.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/minigames/sliders/SliderSolver.h"
#include "game/minigames/sliders/SlidersMinigame.h"
#include "tools/sampledata/minigames/SlidersData.h"

#include <filesystem>
#include <fstream>

namespace
{
using MinigameTest::MinigameFixture;

class SlidersMinigameTest : public MinigameFixture
{
protected:
    void SetUp() override
    {
        MinigameFixture::SetUp();
        // The sample data's files under the data folder's "properties".
        for (const auto& [name, bytes] : SlidersPropertyFiles())
        {
            std::string file = name;
            std::replace(file.begin(), file.end(), '\\', '/');
            const std::filesystem::path path = folder.Path() / "properties" / file;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << bytes;
        }
        for (const char* id : {"IMAGE_MINIGAME_SLIDERS_BACKGROUND", "IMAGE_MINIGAME_SLIDERS_STAGE_COUNTER_1",
                               "IMAGE_MINIGAME_SLIDERS_STAGE_COUNTER_2",
                               "IMAGE_MINIGAME_SLIDERS_STAGE_COUNTER_3", "IMAGE_MINIGAME_SLIDERS_ARROW"})
            services.AddPicture(id, 64, 64, 0xFF406080u);
        SetSceneServices(&services);
        for (const char* sound : {"SOUND_SLIDERS_MOVING_BLOCK", "SOUND_SLIDERS_KEYBLOCK_TO_CUBBY",
                                  "SND_COMMON_MG_FINISH", "SND_COMMON_MG_START"})
            stack.soundIds[sound] = 100 + int(stack.soundIds.size());
        // The tutorial was seen: no prompts.
        MarkGameCompleted(SlidersMinigame::kClassName);
    }
    void TearDown() override
    {
        MinigameFixture::TearDown();
        SetSceneServices(nullptr);
    }

    boost::shared_ptr<SlidersMinigame> Launch(const std::string& instance)
    {
        return LaunchNew<SlidersMinigame>(instance);
    }
    // Presses the arrow of the move, as the button's press reports it.
    static void Press(SlidersMinigame& game, const SliderMove& move)
    {
        const auto& view = game.GetBlockViews().at(std::size_t(move.block));
        const auto& button = move.forward ? view.forward : view.back;
        ASSERT_TRUE(button);
        game.OnButtonDown(button->GetId(), 0, 1);
    }
    // Plays the current stage by the solver's moves; returns how many were pressed.
    int SolveStage(SlidersMinigame& game)
    {
        const SliderSolution solution = FindSliderSolution(*game.GetBoard());
        EXPECT_TRUE(solution.found);
        for (const SliderMove& move : solution.moves)
        {
            Press(game, move);
            Updates(80);
        }
        return int(solution.moves.size());
    }
    int Played(const std::string& sound) const
    {
        int count = 0;
        for (const auto& played : stack.played)
            count += played.id == stack.soundIds.at(sound) ? 1 : 0;
        return count;
    }

    CutsceneTest::TestSceneServices services;
};

TEST_F(SlidersMinigameTest, ThreeStagesPlayedByTheirArrowsWinOnceAndLeave)
{
    const auto game = Launch("First");
    ASSERT_EQ(stack.stack.back().get(), game.get());
    EXPECT_EQ(stack.groupsAsked, std::vector<std::string>{"SlidersGame"});
    for (int stage = 1; stage <= 3; ++stage)
    {
        ASSERT_TRUE(game->GetBoard()) << "stage " << stage;
        EXPECT_EQ(game->GetStage(), stage);
        EXPECT_EQ(game->GetLevelPath(),
                  "properties\\MinigameInstances\\SlidersMinigameLevels\\SlidersMinigameLevel_First_" +
                      std::to_string(stage) + ".xml");
        EXPECT_GT(SolveStage(*game), 1);
        EXPECT_TRUE(game->GetBoard()->IsKeyOut());
        EXPECT_EQ(Played("SOUND_SLIDERS_KEYBLOCK_TO_CUBBY"), stage);
        EXPECT_EQ(wins, 0);
        // The counters' fade, then the next stage half a second later.
        Updates(300);
    }
    EXPECT_EQ(wins, 1);
    EXPECT_TRUE(game->IsWon());
    EXPECT_TRUE(game->IsEnded());
    EXPECT_EQ(Played("SND_COMMON_MG_FINISH"), 1);
    Updates(100);
    EXPECT_FALSE(OnStack(game.get()));
    EXPECT_EQ(stack.stack.back().get(), location.get());
    EXPECT_EQ(profile->GetVarInt("SlidersMinigameFirst_LAST_STAGE", 0), 3) << "after a win the stage stays 3";
}

TEST_F(SlidersMinigameTest, SkippedThroughTheHudAfterAStageItReopensThere)
{
    const auto game = Launch("Third");
    SolveStage(*game);
    Updates(300);
    ASSERT_EQ(game->GetStage(), 2);
    Click(HudOf(*game).GetEndButton());
    EXPECT_EQ(wins, 1) << "a skip calls the launcher back as a win does";
    EXPECT_FALSE(game->IsWon());
    Updates(100);
    EXPECT_FALSE(OnStack(game.get()));
    EXPECT_EQ(profile->GetVarInt("SlidersMinigameThird_LAST_STAGE", 0), 2);

    // A new copy of the same instance starts at stage 2 and shows one stage counter.
    const auto again = Launch("Third");
    EXPECT_EQ(again->GetStage(), 2);
    Scene& scene = *again->GetSubGame().mScene;
    const auto counter1 = scene.FindContentAs<Plox::TImageExRenderable>("_root.StageCounter1.im");
    const auto counter2 = scene.FindContentAs<Plox::TImageExRenderable>("_root.StageCounter2.im");
    ASSERT_TRUE(counter1 && counter2);
    EXPECT_TRUE(counter1->IsVisible());
    EXPECT_FALSE(counter2->IsVisible());
}

// The third stage's win comes 2 s after its key has left (the counters' fade). The HUD's end
// button, and the in-game menu's exit, pressed at the worst moment (within the leave's fade of
// 0.4 s before that win, or in the leave's fade after it) neither call the launcher a second time
// nor leave a second time. (The test's stack only counts a pop to the bottom and keeps the screen
// updating, so there the posted win still comes after the menu's exit.)
TEST_F(SlidersMinigameTest, TheLastStagesWinAndASkipOrAnExitAroundItEndTheGameOnce)
{
    struct Case
    {
        const char* name;
        bool afterTheWin; // else 0.4 s before it
        bool exitAndSave; // else the end button's skip
    };
    const Case cases[] = {
        {"a skip 0.3 s before the posted win", false, false},
        {"the menu's exit 0.3 s before the posted win", false, true},
        {"a skip in the leave's fade", true, false},
        {"the menu's exit in the leave's fade", true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        wins = 0;
        stack.removed.clear();
        stack.popsToBottom = 0;
        profile->SetVarInt("SlidersMinigameZero_LAST_STAGE", 3);
        const int finishSounds = Played("SND_COMMON_MG_FINISH");
        const auto game = Launch("Zero");
        ASSERT_EQ(game->GetStage(), 3);
        SolveStage(*game);
        for (int i = 0; i < 300 && !game->IsEnded(); ++i)
            Updates(1);
        ASSERT_TRUE(game->IsEnded()) << "the stage was solved";
        if (c.afterTheWin)
        {
            for (int i = 0; i < 300 && wins == 0; ++i)
                Updates(1);
            ASSERT_EQ(wins, 1);
            Updates(10);
        }
        else
        {
            Updates(170);
            ASSERT_EQ(wins, 0) << "the win is still to come";
        }
        if (c.exitAndSave)
            game->ExitAndSave();
        else
            game->ResetGame();
        Updates(400);
        EXPECT_EQ(wins, 1);
        EXPECT_EQ(Played("SND_COMMON_MG_FINISH") - finishSounds, 1);
        const int removals = int(std::count(stack.removed.begin(), stack.removed.end(), game.get()));
        EXPECT_EQ(removals + stack.popsToBottom, 1) << "left once";
        // The test's stack only counts a pop to the bottom: the screen goes here.
        if (OnStack(game.get()))
        {
            EXPECT_TRUE(c.exitAndSave);
            stack.pending.push_back(game.get());
            stack.RunDeferred();
        }
        EXPECT_TRUE(StaysWhenShownAgain(game)) << "a second leave was under way";
    }
}

TEST_F(SlidersMinigameTest, ABlockedArrowMovesNothingAndPlaysNothing)
{
    const auto game = Launch("Zero");
    // Stage 1: the key is at the top; its -1 arrow meets the wall.
    const int key = game->GetBoard()->FindKeySlider();
    const SliderGrid before = game->GetBoard()->GetGrid();
    Press(*game, SliderMove{key, false, 0});
    Updates(50);
    EXPECT_EQ(game->GetBoard()->GetGrid(), before);
    EXPECT_EQ(Played("SOUND_SLIDERS_MOVING_BLOCK"), 0);
}

TEST_F(SlidersMinigameTest, APressDuringAMoveWaitsForIt)
{
    const auto game = Launch("Zero");
    const int bar = 1;
    // The bar slides left one cell; at once the key is pressed down.
    Press(*game, SliderMove{bar, false, 0});
    Press(*game, SliderMove{game->GetBoard()->FindKeySlider(), true, 0});
    EXPECT_TRUE(game->IsBusy());
    EXPECT_FALSE(game->GetBoard()->IsKeyOut()) << "the key's press waits";
    Updates(100);
    EXPECT_TRUE(game->GetBoard()->IsKeyOut()) << "and is not lost";
}

TEST_F(SlidersMinigameTest, ResetRestartsTheStageAndReportsAFailure)
{
    const auto stats = ListenToStats();
    const auto game = Launch("Zero");
    Press(*game, SliderMove{1, false, 0});
    Updates(50);
    const SlidersBoard* moved = game->GetBoard();
    ASSERT_EQ(moved->GetBlocks()[1].column, 1);
    game->OnResetClick();
    Updates(100);
    ASSERT_TRUE(game->GetBoard());
    EXPECT_EQ(game->GetBoard()->GetBlocks()[1].column, 2) << "the stage from its file";
    EXPECT_EQ(game->GetStage(), 1);
    EXPECT_EQ(stats->events, std::vector<std::string>{"level failed"});
}

TEST_F(SlidersMinigameTest, TheHintShowsTheFirstMovesOfASolution)
{
    const auto game = Launch("Zero");
    EXPECT_TRUE(game->HasHint());
    EXPECT_EQ(game->GetHintArrowCount(), 1) << "two moves show one arrow";
}
} // namespace

namespace
{
class SlidersTutorialTest : public SlidersMinigameTest
{
protected:
    void SetUp() override
    {
        SlidersMinigameTest::SetUp();
        // A fresh profile: the tutorial was never seen.
        profile.reset(new PlayerProfile);
        SetCurrentProfile(profile);
        for (const char* id : {"SLIDERS_TUT_LAUNCH", "SLIDERS_TUT_MOVE_BLOCK"})
            stack.texts[id] = L"Slide the blocks.";
    }
    static bool TimerStarted(SlidersMinigame& game)
    {
        const MinigameTimer& timer = HudOf(game).GetTimer();
        return timer.IsFilling() || timer.IsCounting();
    }
};

TEST_F(SlidersTutorialTest, TheFirstVisitShowsTheTutorialAndHoldsTheTimer)
{
    const auto game = Launch("Zero");
    EXPECT_TRUE(game->IsMessageBoxShowing() || game->IsMessageShowing());
    Updates(250);
    EXPECT_FALSE(TimerStarted(*game)) << "the countdown waits for the tutorial";
    EXPECT_FALSE(IsGameCompleted(SlidersMinigame::kClassName));
}

TEST_F(SlidersTutorialTest, TheTempCopyHasNoTutorial)
{
    const auto game = Launch("TEMP");
    EXPECT_TRUE(game->IsTempInstance());
    EXPECT_FALSE(game->IsMessageBoxShowing() || game->IsMessageShowing());
}

TEST_F(SlidersMinigameTest, WithTheTutorialSeenTheTimerStarts)
{
    const auto game = Launch("Zero");
    // The HUD's switch to the minigame bar takes two seconds.
    Updates(250);
    const MinigameTimer& timer = HudOf(*game).GetTimer();
    EXPECT_TRUE(timer.IsFilling() || timer.IsCounting());
    EXPECT_EQ(HudOf(*game).GetHudMode(), 2);
}

TEST_F(SlidersMinigameTest, AMissingLevelFileShowsNoBoardAndLogsWhy)
{
    std::filesystem::remove(folder.Path() / "properties" / "MinigameInstances" / "SlidersMinigameLevels" /
                            "SlidersMinigameLevel_Second_1.xml");
    log.clear();
    const auto game = Launch("Second");
    EXPECT_EQ(game->GetBoard(), nullptr);
    EXPECT_FALSE(game->HasHint());
    bool logged = false;
    for (const std::string& line : log)
        logged = logged || line.find("Nie mozna otworzyc pliku") != std::string::npos;
    EXPECT_TRUE(logged);
    // The HUD still skips it.
    Click(HudOf(*game).GetEndButton());
    Updates(100);
    EXPECT_EQ(wins, 1);
    EXPECT_FALSE(OnStack(game.get()));
}

TEST_F(SlidersMinigameTest, AfterTheKeyIsOutTheHintShowsNoArrow)
{
    const auto game = Launch("Zero");
    EXPECT_TRUE(game->HasHint());
    SolveStage(*game);
    EXPECT_TRUE(game->HasHint()) << "nothing is needed any more";
    EXPECT_EQ(game->GetHintArrowCount(), 0);
}

// Every stage of every copy in the sample data can be won.
TEST(SlidersSampleLevels, EveryStageOfEveryCopyHasASolution)
{
    PloxTest::TempDir folder;
    int levels = 0;
    for (const auto& [name, bytes] : SlidersPropertyFiles())
    {
        if (name.find("SlidersMinigameLevel_") == std::string::npos)
            continue;
        const std::filesystem::path file = folder.Path() / "level.xml";
        std::ofstream(file, std::ios::binary) << bytes;
        SlidersBoardBuilder builder;
        ASSERT_TRUE(LoadSlidersLevel(file.string(), builder)) << name;
        ASSERT_TRUE(builder.Board()) << name;
        const SliderSolution solution = FindSliderSolution(*builder.Board());
        EXPECT_TRUE(solution.found) << name;
        EXPECT_FALSE(solution.moves.empty()) << name;
        ++levels;
    }
    EXPECT_EQ(levels, 18);
}
} // namespace

namespace
{
TEST_F(SlidersMinigameTest, AMalformedTuningValueStopsTheSetUpWithALogLine)
{
    std::string scene;
    for (const auto& [name, bytes] : SlidersPropertyFiles())
        if (name == "SceneSlidersMinigame.xml")
            scene = bytes;
    const std::string good = "name=\"BoardSize\" value=\"450\"";
    ASSERT_NE(scene.find(good), std::string::npos);
    scene.replace(scene.find(good), good.size(), "name=\"BoardSize\" value=\"wide\"");
    std::ofstream(folder.Path() / "properties" / "SceneSlidersMinigame.xml", std::ios::binary) << scene;
    log.clear();
    const auto game = Launch("Zero");
    EXPECT_EQ(game->GetBoard(), nullptr);
    EXPECT_NE(std::find(log.begin(), log.end(), "Brak wartości 'BoardSize' w scenie"), log.end());
}
} // namespace

namespace
{
// The generated sample pack holds the scene and every stage of every copy under the names the
// screen reads.
TEST(SlidersSamplePack, HoldsTheSceneAndEveryStageOfEveryCopy)
{
    ASSERT_TRUE(MenuTest::MountSampleProperties());
    std::vector<std::string> log;
    SetLogSink([&log](const char* line) { log.emplace_back(line); });
    CutsceneTest::TestSceneServices services;
    SetSceneServices(&services);
    const boost::shared_ptr<Scene> scene = Scene::Create();
    EXPECT_TRUE(scene->LoadScene(SlidersMinigame::kSceneFile)) << (log.empty() ? "" : log.back());
    EXPECT_TRUE(scene->GetClipAs("_root.Board"));
    EXPECT_EQ(scene->GetWideString("BoardSize", L""), L"450");
    for (const char* instance : {"Zero", "First", "Second", "Third", "Fourth", "TEMP"})
        for (int stage = 1; stage <= SlidersMinigame::kStages; ++stage)
        {
            SlidersBoardBuilder builder;
            EXPECT_TRUE(LoadSlidersLevel(SlidersLevelPath(instance, stage), builder)) << instance << stage;
        }
    SetSceneServices(nullptr);
    SetLogSink({});
    GetPakInterface()->UnmountAll();
}
} // namespace
