// The trap screen on scenes the tests write themselves, where the scene lacks what the sample
// data has: a missing clip is logged once and its effect left out, and a scene without a board
// size shows no board, so the keys do nothing while the HUD can still end the set.
#include "tests/game/minigames/common/MinigameTestSupport.h"

#include "game/minigames/common/MinigameLaunch.h"
#include "game/minigames/trap/TrapMiniGame.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"

#include "TrapTestLevel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
using MinigameTest::MinigameFixture;
using Strings = std::vector<std::string>;

// The board's layers, the lever and the arrow places, but no stage posts and no lightning clips.
std::string SceneXml(bool withBoardSize)
{
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"SceneTrap\">\n  <root>\n"
                       "    <clip name=\"tremble\">\n"
                       "      <clip name=\"BoardBlocks\" transx=\"300\" transy=\"300\"/>\n"
                       "      <clip name=\"BoardEffects\" transx=\"300\" transy=\"300\"/>\n"
                       "      <clip name=\"Lever\" transx=\"100\" transy=\"600\"/>\n"
                       "    </clip>\n"
                       "    <clip name=\"Arrows\"><clip name=\"1\" transy=\"-100\"/><clip name=\"2\" transy=\"100\"/>"
                       "<clip name=\"3\" transx=\"-100\"/><clip name=\"4\" transx=\"100\"/></clip>\n"
                       "    <clip name=\"Menu\"/>\n  </root>\n  <variables>\n") +
           (withBoardSize ? "    <var name=\"BoardSize\" value=\"300\"/>\n" : "") +
           "    <var name=\"Restart\" value=\"Restart\"/>\n"
           "    <struct name=\"LeverBtnDef\" ID=\"2004\"/>\n  </variables>\n</scene>\n";
}

class TrapMiniGameTest : public MinigameFixture
{
protected:
    void WriteData(bool withBoardSize, const std::string& pieces = "<Character row=\"2\" col=\"1\"/>\n")
    {
        const std::filesystem::path properties = folder.Path() / "properties";
        std::ofstream(properties / "SceneTrap.xml") << SceneXml(withBoardSize);
        std::filesystem::create_directories(properties / "MinigameInstances" / "Trap");
        // The last stage of set "T" on 3 x 3 cells: two steps right win it.
        std::ofstream(properties / "MinigameInstances" / "Trap" / "TrapMinigameLevel_T_Stage_1.xml")
            << TrapLevelXml(3, pieces, 1);
    }
    boost::shared_ptr<TrapMiniGame> Launch()
    {
        boost::shared_ptr<TrapMiniGame> game(new TrapMiniGame(&stack, "T"));
        game->SetSceneImage(&fadeImage);
        game->mOnWin = [this] { calls.push_back("win"); };
        game->mOnExit = [this] { calls.push_back("exit"); };
        LaunchMinigame(*location, game);
        Updates(120);
        return game;
    }
    int LogLinesWith(const std::string& text) const
    {
        return int(std::count_if(log.begin(), log.end(),
                                 [&text](const std::string& line) { return line.find(text) != std::string::npos; }));
    }

    Strings calls;
};

TEST_F(TrapMiniGameTest, AMissingClipIsLoggedOnceAndItsEffectLeftOut)
{
    WriteData(true);
    const auto game = Launch();
    ASSERT_TRUE(OnStack(game.get()));
    ASSERT_EQ(game->GetArrows().size(), 4u);
    EXPECT_EQ(LogLinesWith("'_root.tremble.stage_3a'"), 1) << "the lightning of the last stage has no posts";

    // The lever loads the stage again; the posts are still missing, and said so once.
    game->OnButtonDown(TrapMiniGame::kLeverId, 0, 1);
    Updates(120);
    ASSERT_EQ(game->GetSetupCount(), 2);
    game->OnKeyPressed(TrapMiniGame::kKeyRight);
    Updates(60);
    game->OnKeyPressed(TrapMiniGame::kKeyRight);
    Updates(60);
    ASSERT_EQ(game->GetBoard().GetCharacter().mX, 2);
    // No walk onto the posts; the set ends all the same.
    Updates(600);
    EXPECT_EQ(calls, (Strings{"win", "exit"}));
    EXPECT_EQ(LogLinesWith("'_root.tremble.stage_3a'"), 1);
    EXPECT_EQ(LogLinesWith("'_root.tremble.stage_3b'"), 1);
    EXPECT_FALSE(OnStack(game.get()));
}

TEST_F(TrapMiniGameTest, WithoutABoardSizeNoBoardIsShownAndTheKeysDoNothing)
{
    WriteData(false);
    const auto game = Launch();
    ASSERT_TRUE(OnStack(game.get()));
    EXPECT_TRUE(game->GetArrows().empty());
    EXPECT_EQ(LogLinesWith("BoardSize"), 1);
    game->OnKeyPressed(TrapMiniGame::kKeyRight);
    Updates(60);
    EXPECT_EQ(game->GetBoard().GetCharacter(), (TrapCell{0, 1}));
    EXPECT_FALSE(game->GetBoard().At(1, 1).kind == kTrapCharacter);
    game->ResetGame();
    Updates(100);
    EXPECT_EQ(calls, (Strings{"win", "exit"}));
}
TEST_F(TrapMiniGameTest, APushIntoADeadEndShowsTheHandAndTheHintAdvisesTheLever)
{
    // A figure that must not end on the border, one push away from it.
    WriteData(true, "<Character row=\"2\" col=\"1\"/>\n<FigureSmall row=\"2\" col=\"2\" not_movable=\"1\"/>\n"
                    "<Hint sx=\"2\" sy=\"2\" dx=\"2\" dy=\"1\"/>\n");
    Plox::MemoryImage handPicture;
    const std::vector<std::uint32_t> pixels(16, 0xFFFFFFFFu);
    handPicture.SetBits(pixels.data(), 4, 4, true);
    stack.images["IMAGE_MINIGAME_TRAP_HAND"] = &handPicture;
    const auto game = Launch();
    Scene* scene = game->GetScene();
    ASSERT_NE(scene, nullptr);
    const auto blocks = scene->GetClipAs("_root.tremble.BoardBlocks");
    ASSERT_TRUE(blocks);
    const int before = blocks->GetChildCount();
    game->OnKeyPressed(TrapMiniGame::kKeyRight);
    Updates(10);
    EXPECT_FALSE(game->GetBoard().IsOnTrack());
    EXPECT_TRUE(game->IsMessageShowing()) << "the advice to restart";
    ASSERT_EQ(blocks->GetChildCount(), before + 1) << "the hand";
    const auto hand = boost::dynamic_pointer_cast<Clip>(blocks->GetChild(before));
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->GetName(), "");
    EXPECT_FLOAT_EQ(hand->GetAbsolutePosition().x, game->CellScreenPos(2, 1).x);
    Updates(60);
    game->HideHints();
    ASSERT_TRUE(game->HasHint());
    EXPECT_TRUE(game->IsMessageShowing()) << "the hint repeats the advice instead of a trail";
    // The lever's new stage takes the hand away and is on track again.
    game->OnButtonDown(TrapMiniGame::kLeverId, 0, 1);
    Updates(120);
    EXPECT_TRUE(game->GetBoard().IsOnTrack());
    EXPECT_EQ(scene->GetClipAs("_root.tremble.BoardBlocks")->GetChildCount(), before);
}
// The last stage won, the character walks off for 5.5 s before the set ends. A skip or the exit
// control during that walk (in its last moment, within the leave's fade), or in the leave's fade
// after the end, neither calls the launcher's win a second time nor leaves a second time.
TEST_F(TrapMiniGameTest, ASkipOrAnExitAroundTheLastStagesEndEndsTheSetOnce)
{
    using MinigameTest::EndPress;
    struct Case
    {
        const char* name;
        EndPress press;
        // Updates from the set's end (which the first case measures) to the press.
        int fromTheEnd;
        Strings calls;
    };
    const Case cases[] = {
        {"nothing pressed", EndPress::Nothing, 0, {"win", "exit"}},
        {"a skip during the win walk", EndPress::Skip, -200, {"win", "exit"}},
        {"a skip at the end of the win walk", EndPress::Skip, -20, {"win", "exit"}},
        {"the exit control at the end of the win walk", EndPress::ExitControl, -20, {"exit"}},
        {"a skip in the leave's fade", EndPress::Skip, 10, {"win", "exit"}},
        {"the exit control in the leave's fade", EndPress::ExitControl, 10, {"win", "exit"}},
    };
    WriteData(true);
    int toTheEnd = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        calls.clear();
        stack.removed.clear();
        const auto game = Launch();
        ASSERT_EQ(game->GetArrows().size(), 4u);
        game->OnKeyPressed(TrapMiniGame::kKeyRight);
        Updates(60);
        game->OnKeyPressed(TrapMiniGame::kKeyRight);
        if (c.press == EndPress::Nothing)
        {
            for (; toTheEnd < 1000 && calls.empty(); ++toTheEnd)
                Updates(1);
            ASSERT_GT(toTheEnd, 500) << "the win walk comes first";
        }
        else
            Updates(toTheEnd + c.fromTheEnd);
        ASSERT_EQ(game->GetBoard().GetCharacter().mX, 2) << "the stage is won";
        ASSERT_EQ(calls.empty(), c.fromTheEnd < 0);
        MinigameTest::PressAtTheEnd(*game, c.press);
        Updates(700);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(std::count(stack.removed.begin(), stack.removed.end(), game.get()), 1) << "left once";
        EXPECT_FALSE(OnStack(game.get()));
        EXPECT_TRUE(StaysWhenShownAgain(game)) << "a second leave was under way";
    }
}

TEST_F(TrapMiniGameTest, OnTheWayOutAnotherLeaveOrASkipDoesNothing)
{
    WriteData(true);
    const auto game = Launch();
    const auto stats = ListenToStats();
    game->ExitToMenu();
    game->ExitToMenu();
    game->ResetGame();
    Updates(100);
    EXPECT_EQ(calls, (Strings{"exit"})) << "left once, and not won";
    EXPECT_EQ(stats->events, (Strings{"level failed"}));
    EXPECT_FALSE(OnStack(game.get()));
}
} // namespace
