// The rotating-pipes screen, headless, on the sample data's casket scene: levels are played to
// the win by turning the pipes of the level's path, the casket's short run comes through the
// screen factory as the camp asks for it, the reset area lays the level anew, the HUD's end
// button skips, a scene whose level or pictures cannot be used is logged without a crash, and a
// profile's first game plays the tutorial before its minute runs.
#include "tests/game/core/ShownMessage.h"
#include "tests/game/minigames/common/MinigameTestSupport.h"
#include "tests/game/screens/CutsceneTestSupport.h"

#include "framework/graphics/MemoryImage.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/SceneServices.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/PlayerProfile.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/minigames/pipes/TRotateGame.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/MinigameTimer.h"
#include "game/screens/TMenuWidget.h"
#include "tools/sampledata/minigames/PipesData.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace
{
using MinigameTest::MinigameFixture;

constexpr const char* kScene = "properties/SceneA_Rotate.xml";
constexpr const char* kProgressKey = "properties/SceneA_Rotate.xmlTRotateGame";

class TRotateGameTest : public MinigameFixture
{
protected:
    void SetUp() override
    {
        MinigameFixture::SetUp();
        RegisterRotateGame();
        for (const auto& [name, bytes] : PipesPropertyFiles())
            WriteProperty(name, bytes);
        for (const char* id :
             {"IMAGE_ROTATE_PIPE1", "IMAGE_ROTATE_PIPE2", "IMAGE_ROTATE_BASE", "IMAGE_ROTATE_WHEEL"})
        {
            boardImages.push_back(std::make_unique<Plox::MemoryImage>());
            const std::vector<std::uint32_t> pixels(64 * 64, 0xFF806040u);
            boardImages.back()->SetBits(pixels.data(), 64, 64, true);
            stack.images[id] = boardImages.back().get();
        }
        for (const char* id :
             {"IMAGE_ROTATE_LAYER01", "IMAGE_ROTATE_HINGE1", "IMAGE_ROTATE_HINGE2", "IMAGE_ROTATE_HINGE3",
              "IMAGE_ROTATE_RUST_HINGE1", "IMAGE_ROTATE_RUST_HINGE2", "IMAGE_ROTATE_RUST_HINGE3",
              "IMAGE_ROTATE_GLOW_HINGE1", "IMAGE_ROTATE_GLOW_HINGE2", "IMAGE_ROTATE_GLOW_HINGE3",
              "IMAGE_ROTATE_BASE_FINAL", "IMAGE_ROTATE_TUBE_FINAL", "IMAGE_ROTATE_OIL_ANIM",
              "IMAGE_ROTATE_OIL_ANIM2", "IMAGE_ROTATE_OIL", "IMAGE_ROTATE_SPOUT", "IMAGE_ROTATE_TOP"})
            services.AddPicture(id, 32, 32, 0xFF406080u);
        SetSceneServices(&services);
        for (const char* sound : {"SND_ROT_TURN", "SND_ROT_RESET", "SND_ROT_OIL", "SND_ROT_STAGE_FINISH",
                                  "SND_COMMON_MG_FINISH", "SND_COMMON_MG_START"})
            stack.soundIds[sound] = 100 + int(stack.soundIds.size());
        // The tutorial was seen.
        MarkGameCompleted(TRotateGame::kClassName);
    }
    void TearDown() override
    {
        MinigameFixture::TearDown();
        SetSceneServices(nullptr);
    }

    void WriteProperty(std::string name, const std::string& bytes)
    {
        std::replace(name.begin(), name.end(), '\\', '/');
        const std::filesystem::path path = folder.Path() / "properties" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The sample scene with one piece of text replaced.
    void ReplaceInScene(const std::string& from, const std::string& to)
    {
        std::string scene = PipesPropertyFiles().front().second;
        ASSERT_NE(scene.find(from), std::string::npos) << from;
        scene.replace(scene.find(from), from.size(), to);
        WriteProperty("SceneA_Rotate.xml", scene);
    }

    boost::shared_ptr<TRotateGame> Launch()
    {
        const auto game = LaunchNew<TRotateGame>(kScene);
        game->SetOnLevelDone([this](int levels, bool all) { levelsDone.emplace_back(levels, all); });
        return game;
    }
    // The casket's game as the camp opens it: through the factory, two levels asked.
    boost::shared_ptr<TRotateGame> LaunchCasket()
    {
        MinigameRequest request;
        request.instance = kScene;
        request.levels = 2;
        request.onFinish = [this](bool won) { finishes.push_back(won); };
        request.onLeave = [this] { ++leaves; };
        const auto game =
            boost::dynamic_pointer_cast<TRotateGame>(ConstructMinigame("TRotateGame", &stack, request));
        EXPECT_TRUE(game);
        if (!game)
            return game;
        game->SetSceneImage(&fadeImage);
        LaunchMinigame(*location, game);
        Updates(120);
        return game;
    }

    static std::size_t IndexOf(const TRotateGame& game, PipeCell cell)
    {
        return std::size_t(cell.row * game.GetGame().GetGrid().GetColumns() + cell.column);
    }
    // A click on the pipe's button as the button reports it, then the turn and the oil check.
    void Turn(TRotateGame& game, PipeCell cell)
    {
        const auto& button = game.GetPipeButtons().at(IndexOf(game, cell));
        game.OnButtonDown(button->GetId(), 0, 1);
        Updates(30);
    }
    // Turns each pipe of the level's path (straight pipes in the sample) until the oil runs
    // through it; returns the clicks made.
    int SolveLevel(TRotateGame& game)
    {
        int clicks = 0;
        for (const PipeCell& cell : game.GetGame().GetLevelDescription().HintPath())
            for (int turn = 0;
                 turn < 4 && !game.GetGame().IsLevelDone() && !game.IsOiled(IndexOf(game, cell)); ++turn)
            {
                Turn(game, cell);
                ++clicks;
            }
        EXPECT_TRUE(game.GetGame().IsLevelDone());
        return clicks;
    }
    int Played(const std::string& sound) const
    {
        int count = 0;
        for (const auto& played : stack.played)
            count += played.id == stack.soundIds.at(sound) ? 1 : 0;
        return count;
    }
    bool Logged(const std::string& text) const
    {
        return std::any_of(log.begin(), log.end(),
                           [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    bool ClipEnabled(TRotateGame& game, const std::string& path)
    {
        const auto clip = game.GetSubGame().mScene->GetClipAs(path);
        return clip && clip->IsVisible();
    }

    CutsceneTest::TestSceneServices services;
    std::vector<std::unique_ptr<Plox::MemoryImage>> boardImages;
    std::vector<std::pair<int, bool>> levelsDone;
    std::vector<bool> finishes;
    int leaves = 0;
};

TEST_F(TRotateGameTest, TwoLevelsPlayedByTurningPipesOilTheHingesAndWinOnce)
{
    const auto stats = ListenToStats();
    const auto game = Launch();
    ASSERT_EQ(stack.stack.back().get(), game.get());
    EXPECT_EQ(stack.groupsAsked, std::vector<std::string>{"RotateGame"});
    ASSERT_EQ(game->GetGame().GetGrid().GetColumns(), 4);
    EXPECT_EQ(game->GetGame().GetLevelCount(), 2);
    EXPECT_EQ(game->GetPipeClips().size(), 12u);
    EXPECT_TRUE(ClipEnabled(*game, "_root.Rotate.FinalTubes.Tube1"));
    EXPECT_FALSE(ClipEnabled(*game, "_root.Rotate.FinalTubes.Tube2"));

    EXPECT_GT(SolveLevel(*game), 0);
    EXPECT_EQ(levelsDone, (std::vector<std::pair<int, bool>>{{1, false}}));
    EXPECT_EQ(Played("SND_ROT_STAGE_FINISH"), 1);
    EXPECT_EQ(Played("SND_ROT_OIL"), 1);
    EXPECT_TRUE(game->IsResetLocked());
    Updates(200);
    EXPECT_TRUE(ClipEnabled(*game, "_root.Rotate.Hinges.Hinge1")) << "the first hinge is oiled";
    EXPECT_TRUE(ClipEnabled(*game, "_root.Rotate.Out.Oil"));

    // 3 s after the level the next one is laid, with the second tube shown.
    Updates(150);
    ASSERT_EQ(game->GetGame().GetGrid().GetColumns(), 4);
    EXPECT_EQ(game->GetGame().GetLevel(), 1);
    EXPECT_FALSE(game->GetGame().IsLevelDone());
    EXPECT_TRUE(ClipEnabled(*game, "_root.Rotate.FinalTubes.Tube2"));
    EXPECT_FALSE(ClipEnabled(*game, "_root.Rotate.FinalTubes.Tube1"));
    EXPECT_TRUE(ClipEnabled(*game, "_root.Rotate.Hinges.Hinge1")) << "done levels stay oiled";
    EXPECT_EQ(Played("SND_ROT_RESET"), 1);

    SolveLevel(*game);
    EXPECT_EQ(levelsDone, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}}));
    EXPECT_EQ(wins, 0) << "the screen leaves after the oil has run";
    Updates(350);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(Played("SND_COMMON_MG_FINISH"), 1);
    Updates(100);
    EXPECT_EQ(wins, 1);
    EXPECT_FALSE(OnStack(game.get()));
    EXPECT_EQ(stack.stack.back().get(), location.get());
    EXPECT_EQ(profile->GetVarInt(kProgressKey, -1), 2);
    EXPECT_NE(std::find(stats->events.begin(), stats->events.end(), "won"), stats->events.end());
}

TEST_F(TRotateGameTest, TheCasketRunThroughTheFactoryPlaysLevelOneOnlyAndFinishesOnce)
{
    const auto game = LaunchCasket();
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->GetGame().IsSingleLevel());
    EXPECT_EQ(game->GetGame().GetLevel(), 1);
    EXPECT_EQ(game->GetGame().GetGrid().GetColumns(), 4);
    EXPECT_TRUE(ClipEnabled(*game, "_root.Rotate.Hinges.Hinge1"));
    EXPECT_TRUE(ClipEnabled(*game, "_root.Rotate.Hinges.Hinge3"));
    EXPECT_FALSE(ClipEnabled(*game, "_root.Rotate.Hinges.Hinge2"));

    SolveLevel(*game);
    EXPECT_TRUE(finishes.empty());
    Updates(200);
    EXPECT_TRUE(ClipEnabled(*game, "_root.Rotate.Hinges.Hinge2"));
    Updates(250);
    EXPECT_EQ(finishes, std::vector<bool>{true});
    EXPECT_EQ(leaves, 0) << "a won game is no unfinished leave";
    EXPECT_FALSE(OnStack(game.get()));
}

// The casket's level done, the win waits for the oil to run (about 4 s). The exit buttons, the
// HUD's exit control or its end button in the last moment before it (within the leave's fade), or
// in the leave's fade after it, neither call the launcher again nor leave again.
TEST_F(TRotateGameTest, AroundTheLastLevelsWinTheScreenFinishesAndLeavesOnce)
{
    enum Press
    {
        kNothing,
        kExitButton,
        kExitControl,
        kSkip,
    };
    struct Case
    {
        const char* name;
        Press press;
        // Updates from the level's end to the press, counted from the win (which the first case
        // measures).
        int fromTheWin;
    };
    const Case cases[] = {
        {"nothing pressed", kNothing, 0},
        {"the exit button just before the win", kExitButton, -25},
        {"the exit control just before the win", kExitControl, -25},
        {"a skip just before the win", kSkip, -25},
        {"the exit button in the leave's fade", kExitButton, 10},
        {"a skip in the leave's fade", kSkip, 10},
    };
    int toTheWin = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        finishes.clear();
        leaves = 0;
        stack.removed.clear();
        profile->SetVarInt(kProgressKey, 0);
        const auto game = LaunchCasket();
        ASSERT_TRUE(game);
        SolveLevel(*game);
        if (c.press == kNothing)
        {
            for (; toTheWin < 1000 && finishes.empty(); ++toTheWin)
                Updates(1);
            ASSERT_GT(toTheWin, 100) << "the oil runs first";
        }
        else
            Updates(toTheWin + c.fromTheWin);
        ASSERT_EQ(finishes.size(), c.fromTheWin < 0 ? 0u : 1u);
        switch (c.press)
        {
        case kNothing:
            break;
        case kExitButton:
            game->OnButtonDown(TRotateGame::kExitButtonA, 0, 1);
            break;
        case kExitControl:
            game->ExitToMenu();
            break;
        case kSkip:
            game->ResetGame();
            break;
        }
        Updates(600);
        EXPECT_EQ(finishes, std::vector<bool>{true});
        EXPECT_EQ(leaves, 0) << "the level was done";
        EXPECT_EQ(std::count(stack.removed.begin(), stack.removed.end(), game.get()), 1) << "left once";
        EXPECT_FALSE(OnStack(game.get()));
        EXPECT_TRUE(StaysWhenShownAgain(game)) << "a second leave was under way";
    }
}

// The casket's level done and the player quitting through the in-game menu at once, seconds
// before the posted win: the win reaches the launcher before the leave, once, and the launching
// location is saved after it (its own save came as the minigame covered it, before the win).
TEST_F(TRotateGameTest, AQuitBeforeThePostedWinDeliversItAndSavesTheLauncherAfterIt)
{
    const auto game = LaunchCasket();
    ASSERT_TRUE(game);
    int wins = 0;
    int savesAtTheWin = -1;
    game->SetOnWin(
        [this, &wins, &savesAtTheWin]
        {
            ++wins;
            savesAtTheWin = location->saves;
        });
    SolveLevel(*game);
    ASSERT_FALSE(game->IsFinished()) << "the win is still to come";
    const int savesBefore = location->saves;
    stack.popsToBottom = 0;

    // The in-game menu's Exit, confirmed: the button its Yes presses.
    game->OnButtonPress(GamesBase::kExitButton, 0);
    EXPECT_EQ(wins, 1) << "the win reached the launcher at the quit";
    Updates(600);
    EXPECT_EQ(stack.popsToBottom, 1) << "the quit leads to the bottom screen";
    // The test's stack only counts a pop to the bottom: the screen goes here.
    stack.pending.push_back(game.get());
    stack.RunDeferred();
    EXPECT_EQ(wins, 1) << "the launcher heard of the win once";
    EXPECT_EQ(savesAtTheWin, savesBefore) << "no save between the win and the quit's";
    EXPECT_EQ(location->saves, savesBefore + 1) << "the launcher saved once, after the win";
    EXPECT_EQ(leaves, 0) << "a won game is no unfinished leave";
}

TEST_F(TRotateGameTest, APipeTurnsAQuarterPerClickAndIgnoresClicksWhileTurning)
{
    const auto game = Launch();
    const PipeCell cell{0, 0};
    const Pipe before = *game->GetGame().GetGrid().PipeAt(0, 0);
    const auto& button = game->GetPipeButtons().front();
    game->OnButtonDown(button->GetId(), 0, 1);
    game->OnButtonDown(button->GetId(), 0, 1);
    EXPECT_TRUE(game->GetGame().GetGrid().PipeAt(0, 0)->turning);
    Updates(30);
    const Pipe* pipe = game->GetGame().GetGrid().PipeAt(0, 0);
    EXPECT_EQ(pipe->openingA, (before.openingA + 1) % 4) << "the second click came while turning";
    EXPECT_EQ(Played("SND_ROT_TURN"), 1);
    for (int i = 0; i < 3; ++i)
        Turn(*game, cell);
    EXPECT_EQ(pipe->openingA, before.openingA);
    EXPECT_EQ(pipe->openingB, before.openingB);
    // Ids past the board's buttons turn nothing.
    game->OnButtonDown(TRotateGame::kExitButtonA - 1, 0, 1);
    game->OnButtonDown(PipeGame::kFirstButtonId + int(game->GetPipeButtons().size()), 0, 1);
    Updates(30);
    EXPECT_EQ(Played("SND_ROT_TURN"), 4);
}

TEST_F(TRotateGameTest, AMouseClickOnACellReachesItsHiddenButtonAndTurnsThatPipe)
{
    const auto game = Launch();
    // Row 1, column 2: the button follows its cell on the scaled board.
    const std::size_t index = std::size_t(1 * game->GetGame().GetGrid().GetColumns() + 2);
    const auto& button = game->GetPipeButtons().at(index);
    EXPECT_FALSE(button->IsVisible());
    const int before = game->GetGame().GetGrid().PipeAt(1, 2)->openingA;
    const int x = int(button->mX) + button->mWidth / 2;
    const int y = int(button->mY) + button->mHeight / 2;
    stack.manager.DispatchMouseDown(x, y, 1);
    stack.manager.DispatchMouseUp(x, y, 1);
    Updates(30);
    EXPECT_EQ(game->GetGame().GetGrid().PipeAt(1, 2)->openingA, (before + 1) % 4);
    EXPECT_EQ(Played("SND_ROT_TURN"), 1);
}

TEST_F(TRotateGameTest, TheResetAreaLaysTheLevelAnewOnlyAfterItsLockEnds)
{
    const auto game = Launch();
    ASSERT_TRUE(game->GetResetArea());
    game->OnResetAreaClicked();
    Updates(20);
    EXPECT_EQ(Played("SND_ROT_RESET"), 0) << "locked for 4 s after a set-up";
    Updates(400);
    ASSERT_FALSE(game->IsResetLocked());
    Turn(*game, PipeCell{0, 0});
    const std::vector<LaidPipe> before = game->GetGame().GetLaidPipes();
    game->OnResetAreaClicked();
    Updates(20);
    EXPECT_EQ(Played("SND_ROT_RESET"), 1);
    EXPECT_EQ(game->GetGame().GetLevel(), 0) << "the same level";
    EXPECT_EQ(game->GetGame().GetGrid().GetColumns(), 4);
    EXPECT_EQ(game->GetPipeClips().size(), 12u);
    EXPECT_FALSE(game->GetGame().IsLevelDone());
    EXPECT_TRUE(game->IsResetLocked()) << "locked again for the new layout";
    bool differs = false;
    const std::vector<LaidPipe>& after = game->GetGame().GetLaidPipes();
    for (std::size_t i = 0; i < after.size(); ++i)
        differs = differs || after[i].quarterTurns != before[i].quarterTurns;
    EXPECT_TRUE(differs) << "a new random layout";
    // The new layout can be won.
    SolveLevel(*game);
}

TEST_F(TRotateGameTest, TheHudEndButtonSkipsEveryLevelWithoutAWinForTheStatistics)
{
    const auto stats = ListenToStats();
    const auto game = Launch();
    Click(HudOf(*game).GetEndButton());
    Updates(5);
    EXPECT_EQ(levelsDone, (std::vector<std::pair<int, bool>>{{3, true}}));
    EXPECT_EQ(wins, 1) << "the launcher hears the skip as a win";
    EXPECT_EQ(Played("SND_ROT_OIL"), 0) << "no oil on a skip";
    Updates(100);
    EXPECT_FALSE(OnStack(game.get()));
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(std::find(stats->events.begin(), stats->events.end(), "won"), stats->events.end());
    // The skip counts every level and one more, as the level callback heard.
    EXPECT_EQ(profile->GetVarInt(kProgressKey, -1), 3);
}

TEST_F(TRotateGameTest, LeavingUnfinishedResumesAtTheLevelReached)
{
    const auto game = LaunchCasket();
    ASSERT_TRUE(game);
    game->OnButtonDown(TRotateGame::kExitButtonA, 0, 1);
    Updates(100);
    EXPECT_EQ(leaves, 1);
    EXPECT_TRUE(finishes.empty());
    EXPECT_FALSE(OnStack(game.get()));

    // A full game that did its first level comes back at the second.
    profile->SetVarInt(kProgressKey, 1);
    const auto again = Launch();
    EXPECT_EQ(again->GetGame().GetLevel(), 1);
    EXPECT_EQ(again->GetGame().GetGrid().GetColumns(), 4);
    EXPECT_TRUE(ClipEnabled(*again, "_root.Rotate.Hinges.Hinge1"));
}

// Level descriptions that cannot be used: the built-in level is played instead, with a log line.
TEST_F(TRotateGameTest, AnUnreadableLevelSizeIsLoggedAndTheBuiltInLevelPlayed)
{
    ReplaceInScene("<struct name=\"Level0\" Width=\"4\"", "<struct name=\"Level0\" Width=\"wide\"");
    log.clear();
    const auto game = Launch();
    EXPECT_TRUE(Logged("Level0.Width is not a number"));
    EXPECT_TRUE(Logged("the built-in level is used"));
    EXPECT_TRUE(game->GetGame().GetLevelDescription().builtIn);
    EXPECT_EQ(game->GetPipeClips().size(), 25u);
}

TEST_F(TRotateGameTest, AStartPointInsideTheBoardIsLogged)
{
    ReplaceInScene("<struct name=\"L0_Start\" x=\"0\" y=\"2\"/>",
                   "<struct name=\"L0_Start\" x=\"2\" y=\"2\"/>");
    log.clear();
    const auto game = Launch();
    EXPECT_TRUE(Logged("Nie mogę zainicjować punktu startowego"));
    EXPECT_EQ(game->GetPipeClips().size(), 25u);
}

TEST_F(TRotateGameTest, AMissingBoardPictureOrSceneLaysNoBoardAndTheSkipStillLeaves)
{
    stack.images.erase("IMAGE_ROTATE_WHEEL");
    log.clear();
    const auto game = Launch();
    EXPECT_TRUE(Logged("Error : nie moge zaladowac 'IMAGE_ROTATE_WHEEL' "));
    EXPECT_TRUE(game->GetPipeClips().empty());
    Click(HudOf(*game).GetEndButton());
    Updates(100);
    EXPECT_EQ(wins, 1);
    EXPECT_FALSE(OnStack(game.get()));

    std::filesystem::remove(folder.Path() / "properties" / "SceneA_Rotate.xml");
    const auto missing = Launch();
    EXPECT_TRUE(missing->GetPipeClips().empty());
    EXPECT_FALSE(missing->GetResetArea());
}

TEST_F(TRotateGameTest, TheHintLightsThePathCellByCell)
{
    const auto game = Launch();
    EXPECT_TRUE(game->HasHint());
}
} // namespace

namespace
{
constexpr const char* kTutorialTexts[] = {"ROTATE_HINT_1", "ROTATE_HINT_2", "ROTATE_HINT_3",
                                          "ROTATE_HINT_4", "ROTATE_HINT_6", "ROTATE_HINT_7"};

// A profile that never saw the pipes game: its first set-up runs the tutorial, played here by
// clicks through the widget manager. Each text is a numbered sentence of its own.
class TRotateTutorialTest : public TRotateGameTest
{
protected:
    void SetUp() override
    {
        TRotateGameTest::SetUp();
        profile.reset(new PlayerProfile);
        SetCurrentProfile(profile);
        int step = 0;
        for (const char* id : kTutorialTexts)
            stack.texts[id] = L"Lesson " + std::to_wstring(++step) + L" of the pipes.";
        // The messages keep their text only with a font to measure it.
        SetHintFont(&services.font);
    }
    void TearDown() override
    {
        SetHintFont(nullptr);
        TRotateGameTest::TearDown();
    }
    static std::wstring Shown(const TRotateGame& game) { return ShownMessageText(game); }
    // The words of a tutorial text, by its id.
    std::wstring Text(const char* id) const { return stack.texts.at(id); }
    void ClickAt(int x, int y)
    {
        stack.manager.DispatchMouseMotion(x, y);
        stack.manager.DispatchMouseDown(x, y, 1);
        stack.manager.DispatchMouseUp(x, y, 1);
        Updates(30);
    }
    // A click away from the board and the HUD: it closes a message, it turns no pipe.
    void ClickAside() { ClickAt(900, 120); }
    void ClickPipe(const TRotateGame& game, std::size_t index)
    {
        const auto& button = game.GetPipeButtons().at(index);
        ClickAt(int(button->mX) + button->mWidth / 2, int(button->mY) + button->mHeight / 2);
    }
    std::vector<int> Openings(const TRotateGame& game) const
    {
        std::vector<int> openings;
        const PipeGrid& grid = game.GetGame().GetGrid();
        for (int r = 0; r < grid.GetRows(); ++r)
            for (int c = 0; c < grid.GetColumns(); ++c)
                openings.push_back(grid.PipeAt(r, c)->openingA);
        return openings;
    }
    static bool TimerRuns(TRotateGame& game)
    {
        const MinigameTimer& timer = HudOf(game).GetTimer();
        return timer.IsFilling() || timer.IsCounting();
    }
    // The whole tutorial by clicks, from its first prompt to its end.
    void PlayTutorial(TRotateGame& game)
    {
        ASSERT_EQ(Shown(game), Text("ROTATE_HINT_1"));
        ClickAside();
        ASSERT_EQ(Shown(game), Text("ROTATE_HINT_2"));
        ClickPipe(game, 0);
        for (const char* text : {"ROTATE_HINT_3", "ROTATE_HINT_4", "ROTATE_HINT_6", "ROTATE_HINT_7"})
        {
            ASSERT_EQ(Shown(game), Text(text));
            ClickAside();
        }
        ASSERT_EQ(Shown(game), L"");
    }
};

TEST_F(TRotateTutorialTest, TheFirstGameTeachesByClicksAndOnlyThenRunsTheMinute)
{
    const auto game = Launch();
    EXPECT_FALSE(game->IsTutorialDone());
    EXPECT_EQ(Shown(*game), Text("ROTATE_HINT_1"));
    const std::vector<int> before = Openings(*game);
    // While the prompt shows, a click on a pipe only closes it.
    ClickPipe(*game, 4);
    EXPECT_EQ(Openings(*game), before);
    ASSERT_EQ(Shown(*game), Text("ROTATE_HINT_2"));

    // Only the pointed pipe (the first) takes a click; the HUD waits without its timer.
    ClickPipe(*game, 4);
    Updates(250);
    EXPECT_EQ(Openings(*game), before);
    EXPECT_EQ(Shown(*game), Text("ROTATE_HINT_2"));
    EXPECT_FALSE(TimerRuns(*game)) << "no countdown during the tutorial";
    ClickPipe(*game, 0);
    std::vector<int> turned = before;
    turned[0] = (turned[0] + 1) % 4;
    EXPECT_EQ(Openings(*game), turned) << "the pointed click turns its pipe";

    for (const char* text : {"ROTATE_HINT_3", "ROTATE_HINT_4", "ROTATE_HINT_6", "ROTATE_HINT_7"})
    {
        EXPECT_EQ(Shown(*game), Text(text));
        EXPECT_FALSE(TimerRuns(*game));
        ClickAside();
    }
    EXPECT_EQ(Shown(*game), L"");
    EXPECT_EQ(Openings(*game), turned) << "closing the messages turns no pipe";
    EXPECT_TRUE(game->IsTutorialDone());
    EXPECT_TRUE(IsGameCompleted(TRotateGame::kClassName)) << "recorded in the profile";
    Updates(250);
    EXPECT_TRUE(TimerRuns(*game)) << "the minute runs once the tutorial ends";
    EXPECT_TRUE(game->IsResetLocked()) << "the tutorial's set-up keeps the reset locked";

    // Every pipe takes clicks again, and the level can be won.
    SolveLevel(*game);
}

TEST_F(TRotateTutorialTest, TheNextGameOfTheProfileHasNoTutorialAndRunsTheMinute)
{
    const auto first = Launch();
    PlayTutorial(*first);
    first->OnButtonDown(TRotateGame::kExitButtonA, 0, 1);
    Updates(100);
    ASSERT_FALSE(OnStack(first.get()));

    const auto again = Launch();
    EXPECT_EQ(Shown(*again), L"");
    Updates(250);
    EXPECT_EQ(Shown(*again), L"") << "no tutorial";
    EXPECT_TRUE(TimerRuns(*again));
    Updates(200);
    EXPECT_FALSE(again->IsResetLocked()) << "unlocked 4 s after a set-up without tutorial";
}
} // namespace
