// The trap board on the sample data, headless, as the game runs it: a location of the running
// application opens it for a level set, its group "TrapMiniGame" comes in through the group
// loader before the scene is set up, and its stages are played by arrow keys sent through the
// widget manager (and by clicks on its arrow buttons and lever) until it hands the win back.
#include "framework/base/StringHelpers.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/scene/Clip.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/pfxParticleManager.h"
#include "framework/scene/pfxParticleSystem.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/GameStatsCollector.h"
#include "game/core/PointingHint.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/minigames/trap/TrapMiniGame.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/TMenuWidget.h"

#include "tests/game/app/MinigameSampleFixture.h"
#include "tests/game/app/ScreenLayout.h"
#include "tests/game/minigames/common/MinigameTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwctype>
#include <set>
#include <string>
#include <vector>

namespace
{
using Strings = std::vector<std::string>;

// A key that wins part of a sample stage, after a wait in seconds (a crystal burning down and
// the board's tremble).
struct Step
{
    int key;
    float waitBefore;
};
constexpr int kUp = TrapMiniGame::kKeyUp;
constexpr int kRight = TrapMiniGame::kKeyRight;
constexpr int kDown = TrapMiniGame::kKeyDown;
// The keys that win the sample data's three stages (the same in every set).
const std::vector<Step> kSolutions[3] = {
    // Up, push the rock into the fire, down and through.
    {{kUp, 0}, {kRight, 0}, {kDown, 0}, {kRight, 0}, {kRight, 0}, {kRight, 0}},
    // Push the figure into the fire; once the barrier burnt and the board stood still, through.
    {{kRight, 0}, {kUp, 0}, {kRight, 3.0f}, {kRight, 0}, {kRight, 0}},
    // Round the obstacles, push the rock into the fire above the exit, then down and out.
    {{kUp, 0}, {kUp, 0}, {kRight, 0}, {kRight, 0}, {kRight, 0}, {kDown, 0}, {kRight, 0}},
};

class TrapSampleTest : public GameAppTest::MinigameSampleFixture
{
protected:
    TrapSampleTest() : MinigameSampleFixture(TrapMiniGame::kClassName) {}
    void SetUp() override
    {
        MinigameSampleFixture::SetUp();
        if (HasFatalFailure())
            return;
        RegisterTrapMiniGame();
        RecordStats(stats);
    }

    // A new screen for the set with callbacks that note their calls, opened by the location
    // and shown once its group is loaded.
    boost::shared_ptr<TrapMiniGame> Launch(const std::string& levelSet)
    {
        boost::shared_ptr<TrapMiniGame> game(new TrapMiniGame(location->GetHost(), levelSet));
        game->mOnWin = [this] { calls.push_back("win"); };
        game->mOnExit = [this] { calls.push_back("exit"); };
        Show(game);
        return game;
    }
    // Set L at the stage, launched, with the keys pressed one after another.
    boost::shared_ptr<TrapMiniGame> LaunchAtStageAfterKeys(int stage, const std::vector<int>& keys)
    {
        profile->SetVarInt("LTrapMiniGame", stage);
        const boost::shared_ptr<TrapMiniGame> game = Launch("L");
        for (const int key : keys)
        {
            Press(key);
            Updates(60);
        }
        return game;
    }
    void Show(const boost::shared_ptr<TrapMiniGame>& game)
    {
        LaunchMinigame(*location, game);
        Updates(60);
        Plox::WaitForGroupLoader();
        Updates(120);
    }
    void Press(int key)
    {
        Plox::WidgetManager* manager = app->GetWidgetManager();
        manager->DispatchKeyDown(key);
        manager->DispatchKeyUp(key);
    }
    // Plays the sample stage by its keys, each followed by the move's time.
    void PlayStage(int stage)
    {
        for (const Step& step : kSolutions[stage - 1])
        {
            Updates(int(step.waitBefore * 100.0f));
            Press(step.key);
            Updates(60);
        }
    }
    // The first keys of a sample stage.
    void PlayStagePart(int stage, std::size_t keys)
    {
        for (std::size_t i = 0; i < keys; ++i)
        {
            Press(kSolutions[stage - 1][i].key);
            Updates(60);
        }
    }
    // From a won stage to the next board (or the leave): the walk, the collapse and the set-up.
    void WaitForNextStage() { Updates(760); }
    // The particle systems of that effect the screen runs now.
    static int ParticlesNamed(TrapMiniGame& game, const std::string& name, std::vector<Plox::PloxVector2>* at = nullptr)
    {
        int count = 0;
        PFX::pfxParticleManager& particles = game.GetParticles();
        for (int i = 0; i < particles.GetCount(); ++i)
            if (const auto& system = particles.GetSystem(i); system && system->GetResourceName() == name)
            {
                ++count;
                if (at != nullptr)
                {
                    float x = 0.0f;
                    float y = 0.0f;
                    system->GetPosition(x, y);
                    at->emplace_back(x, y);
                }
            }
        return count;
    }

    // The resource name of the floor picture drawn under a cell ("" when none is drawn there).
    static std::string FloorDrawnAt(const std::vector<Plox::DrawnPicture>& pictures, Plox::PloxVector2 at)
    {
        for (const std::string floor : {"IMAGE_MINIGAME_TRAP_BLOCK_RED", "IMAGE_MINIGAME_TRAP_BLOCK_WHITE",
                                        "IMAGE_MINIGAME_TRAP_END_RED", "IMAGE_MINIGAME_TRAP_END_WHITE"})
            for (const Plox::DrawnPicture& drawn : pictures)
            {
                const Plox::TRect<float>& box = drawn.bounds;
                if (at.x >= box.mX && at.y >= box.mY && at.x < box.mX + box.mWidth &&
                    at.y < box.mY + box.mHeight && drawn.name.find(floor + ".") != std::string::npos)
                    return floor;
            }
        return "";
    }
    // Every cell shows the floor it was built with: the exit column's pictures in the last column,
    // the stone's elsewhere, red where column and row add up to an even number.
    void ExpectTheBuiltFloor(TrapMiniGame& game)
    {
        const std::vector<Plox::DrawnPicture> pictures = ScreenLayout::DrawnPictures(*app);
        const int n = game.GetBoard().GetDimension();
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y)
            {
                const std::string expected = std::string("IMAGE_MINIGAME_TRAP_") +
                                             (x == n - 1 ? "END_" : "BLOCK_") +
                                             ((x + y) % 2 == 0 ? "RED" : "WHITE");
                EXPECT_EQ(FloorDrawnAt(pictures, game.CellScreenPos(x, y)), expected)
                    << "cell " << x << "," << y;
            }
    }
    // The crystal beams drawn on the board (the stage posts' lightnings beside it are the same
    // picture): where each lies.
    std::vector<Plox::TRect<float>> BeamsDrawn(TrapMiniGame& game)
    {
        const int n = game.GetBoard().GetDimension();
        const float left = game.CellScreenPos(0, 0).x;
        const float right = game.CellScreenPos(n - 1, 0).x;
        std::vector<Plox::TRect<float>> beams;
        for (const Plox::DrawnPicture& drawn : ScreenLayout::DrawnPictures(*app))
        {
            const float middle = drawn.bounds.mX + drawn.bounds.mWidth / 2.0f;
            if (drawn.name.find("IMAGE_LIGHTNING") != std::string::npos && middle > left && middle < right)
                beams.push_back(drawn.bounds);
        }
        return beams;
    }
    // The board's move arrows drawn now, by where they land.
    std::vector<Plox::TRect<float>> ArrowsDrawn()
    {
        std::vector<Plox::TRect<float>> arrows;
        for (const Plox::DrawnPicture& drawn : ScreenLayout::DrawnPictures(*app))
            if (drawn.name.find("IMAGE_MINIGAME_TRAP_ARROW.") != std::string::npos)
                arrows.push_back(drawn.bounds);
        return arrows;
    }

    MinigameTest::RecordingStats stats;
    Strings calls;
};

// The floor never changes: each cell keeps the picture the board was built with, before and after
// a rock is pushed into the fire and before and after a crystal barrier burns down. What burns is
// shown by the fire figure's flame and by the beam between the crystals, which goes with them.
TEST_F(TrapSampleTest, TheFloorKeepsItsPicturesAndTheFlameAndBeamShowWhatBurns)
{
    const auto game = Launch("I");
    ExpectTheBuiltFloor(*game);
    EXPECT_EQ(ParticlesNamed(*game, "PARTICLE_TRAP_FIRE_ON_FIGURE"), 1) << "the fire figure's flame";
    // The rock pushed into the fire.
    PlayStagePart(1, 2);
    ASSERT_EQ(game->GetBoard().At(2, 1).kind, kTrapFigureWithRock);
    ExpectTheBuiltFloor(*game);
    for (std::size_t i = 2; i < kSolutions[0].size(); ++i)
    {
        Press(kSolutions[0][i].key);
        Updates(60);
    }
    WaitForNextStage();
    ASSERT_EQ(game->GetStage(), 2);
    ExpectTheBuiltFloor(*game);
    // The beam lies along the barrier, between the crystal at the top of column 4 and the one at
    // the bottom.
    const std::vector<Plox::TRect<float>> beams = BeamsDrawn(*game);
    ASSERT_EQ(beams.size(), 1u);
    const Plox::PloxVector2 middle = game->CellScreenPos(3, 2);
    EXPECT_GT(beams[0].mHeight, beams[0].mWidth) << "along the column";
    EXPECT_NEAR(beams[0].mX + beams[0].mWidth / 2.0f, middle.x, 2.0f);
    EXPECT_NEAR(beams[0].mY + beams[0].mHeight / 2.0f, middle.y, 2.0f);
    // The figure pushed into the fire makes it burst and burn the barrier down.
    PlayStagePart(2, 2);
    Updates(300);
    ASSERT_EQ(game->GetBoard().At(3, 0).kind, kTrapEmpty) << "the crystal pair is gone";
    ExpectTheBuiltFloor(*game);
    EXPECT_TRUE(BeamsDrawn(*game).empty()) << "the beam goes with the crystals";
}

// The explorer and the fire figure, which the board turns the way they face, show their words
// upright in every pose the board draws them in: as each sample stage of set H is played key by
// key, the explorer walking up, right and down, after each move and through the turns, the
// screens check reads the names of every picture of the board (a name drawn turned must have a
// line written for that turn).
TEST_F(TrapSampleTest, TheExplorerAndTheFireFigureReadUprightInEveryPoseTheBoardTurnsThemTo)
{
    static const ScreenLayout::NameList names =
        ScreenLayout::ReadNameList(GameAppTest::SampleDataFolder() + "/PictureNames.txt");
    const auto game = Launch("H");
    std::set<int> explorerTurns;
    std::set<int> fireTurns;
    const auto look = [&](const std::string& when)
    {
        std::vector<Plox::DrawnPicture> board;
        for (const Plox::DrawnPicture& drawn : ScreenLayout::DrawnPictures(*app))
            if (drawn.name.find("IMAGE_MINIGAME_TRAP_") != std::string::npos)
            {
                board.push_back(drawn);
                const int turn = int(std::lround(drawn.turn)) % 360;
                if (drawn.name.find("_ANIM.") != std::string::npos)
                    explorerTurns.insert(turn);
                if (drawn.name.find("STATUE_4.") != std::string::npos)
                    fireTurns.insert(turn);
            }
        EXPECT_EQ(ScreenLayout::NameFaults(board, names), std::vector<std::string>()) << when;
    };
    look("at the start");
    for (int stage = 1; stage <= 3; ++stage)
    {
        for (const Step& step : kSolutions[stage - 1])
        {
            Updates(int(step.waitBefore * 100.0f));
            Press(step.key);
            // Through the turn and the step.
            for (int update = 0; update < 60; update += 12)
            {
                Updates(12);
                look("stage " + std::to_string(stage) + ", key " + std::to_string(step.key));
            }
        }
        WaitForNextStage();
    }
    EXPECT_GE(explorerTurns.size(), 3u) << "the explorer is seen facing three ways";
    EXPECT_FALSE(fireTurns.empty()) << "the fire figure is seen";
}

// A move arrow shows only where its step stays on the board: none is drawn off the board beside
// the character in the first column, nor below it in the last row.
TEST_F(TrapSampleTest, OnlyTheArrowsOfStepsOnTheBoardAreDrawn)
{
    const auto game = Launch("L");
    const Plox::PloxVector2 first = game->CellScreenPos(0, 0);
    const Plox::PloxVector2 last = game->CellScreenPos(4, 4);
    const float half = (game->CellScreenPos(1, 0).x - first.x) / 2.0f;
    const auto onBoard = [&](const Plox::TRect<float>& arrow)
    {
        const float x = arrow.mX + arrow.mWidth / 2.0f;
        const float y = arrow.mY + arrow.mHeight / 2.0f;
        return x > first.x - half && x < last.x + half && y > first.y - half && y < last.y + half;
    };
    const auto expectArrows = [&](std::size_t count)
    {
        const std::vector<Plox::TRect<float>> arrows = ArrowsDrawn();
        EXPECT_EQ(arrows.size(), count);
        for (const Plox::TRect<float>& arrow : arrows)
            EXPECT_TRUE(onBoard(arrow)) << "an arrow at " << arrow.mX << "," << arrow.mY;
    };
    // The first column: no step left.
    ASSERT_EQ(game->GetBoard().GetCharacter(), (TrapCell{0, 2}));
    expectArrows(3);
    Press(kUp);
    Updates(60);
    ASSERT_EQ(game->GetBoard().GetCharacter(), (TrapCell{0, 1}));
    expectArrows(3);
    // The stage that starts in the corner: no step left nor down.
    game->ExitToMenu();
    Updates(100);
    profile->SetVarInt("LTrapMiniGame", 3);
    const auto third = Launch("L");
    ASSERT_EQ(third->GetStage(), 3);
    ASSERT_EQ(third->GetBoard().GetCharacter(), (TrapCell{0, 4}));
    // Nor right, onto the wall.
    expectArrows(1);
}

// A move arrow is drawn only for a step the rules take (a walk onto a safe cell or a push):
// none onto fire, a crystal barrier or a wall, nor against a figure with no room behind it. A
// key for such a step is still answered: a step into the fire says why it is refused.
TEST_F(TrapSampleTest, ArrowsAreDrawnOnlyForStepsTheRulesTake)
{
    enum Arrow { kArrowUp = 1, kArrowDown = 2, kArrowLeft = 4, kArrowRight = 8 };
    struct Case
    {
        const char* where;
        int stage;
        std::vector<int> keys;
        TrapCell character;
        int arrows;
    };
    const Case cases[] = {
        {"beside the fire, the rock above", 1, {kRight}, {1, 2}, kArrowUp | kArrowDown | kArrowLeft},
        {"beside the crystal barrier, a figure above", 2, {kRight, kRight}, {2, 2},
         kArrowUp | kArrowDown | kArrowLeft},
        {"in the corner, the wall on the right", 3, {}, {0, 4}, kArrowUp},
        {"under a figure at the top row", 3, {kUp, kUp, kRight, kRight, kUp}, {2, 1},
         kArrowDown | kArrowLeft | kArrowRight},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.where);
        const auto game = LaunchAtStageAfterKeys(c.stage, c.keys);
        ASSERT_EQ(game->GetStage(), c.stage);
        ASSERT_EQ(game->GetBoard().GetCharacter(), c.character);
        // Each arrow drawn lies on the neighbour cell of its step.
        const Plox::PloxVector2 at = game->CellScreenPos(c.character.mX, c.character.mY);
        const float cell = game->CellScreenPos(1, 0).x - game->CellScreenPos(0, 0).x;
        int drawn = 0;
        for (const Plox::TRect<float>& arrow : ArrowsDrawn())
        {
            const float dx = (arrow.mX + arrow.mWidth / 2.0f - at.x) / cell;
            const float dy = (arrow.mY + arrow.mHeight / 2.0f - at.y) / cell;
            const int step = dy < -0.5f  ? kArrowUp
                             : dy > 0.5f ? kArrowDown
                             : dx < -0.5f ? kArrowLeft
                             : dx > 0.5f ? kArrowRight
                                          : 0;
            EXPECT_NE(step, 0) << "an arrow on the character at " << arrow.mX << "," << arrow.mY;
            drawn |= step;
        }
        EXPECT_EQ(drawn, c.arrows);
        game->ExitToMenu();
        Updates(100);
    }

    // The key for a step into the fire: the character stays, and the refusal's words show.
    profile->SetVarInt("LTrapMiniGame", 1);
    const auto game = Launch("L");
    Press(kRight);
    Updates(60);
    Press(kRight);
    Updates(20);
    const std::wstring refusal = TextOf(*game, "BadMove");
    ASSERT_FALSE(refusal.empty());
    bool shown = false;
    for (const ScreenLayout::TextBox& text : ScreenLayout::DrawnTexts(*app))
        shown = shown || text.text.find(refusal.substr(0, 10)) != std::wstring::npos;
    EXPECT_TRUE(shown) << "the words of the refused step";
    Updates(100);
    EXPECT_EQ(game->GetBoard().GetCharacter(), (TrapCell{1, 2}));
    const Plox::PloxVector2 home = game->CellScreenPos(1, 2);
    const auto character = game->BlockClip(1, 2);
    ASSERT_TRUE(character);
    EXPECT_NEAR(character->GetAbsolutePosition().x, home.x, 1.0f) << "drawn back on its cell";
}

TEST_F(TrapSampleTest, SetHIsWonByArrowKeysAndHandsTheWinBackBeforeTheExit)
{
    const auto game = Launch("H");
    ASSERT_EQ(app->GetTopScreen(), game.get());
    ASSERT_TRUE(game->GetGroup());
    EXPECT_TRUE(game->GetGroup().Get()->IsLoaded());
    ASSERT_EQ(game->GetSetupCount(), 1);
    ASSERT_EQ(game->GetArrows().size(), 4u);
    ASSERT_TRUE(game->GetLever());
    EXPECT_EQ(game->GetLever()->GetId(), TrapMiniGame::kLeverId);
    const auto character = game->BlockClip(0, 2);
    ASSERT_TRUE(character) << "the character's block is named by its cell";
    ASSERT_TRUE(game->BlockClip(0, 0) == nullptr) << "floor tiles carry no name";

    for (int stage = 1; stage <= 3; ++stage)
    {
        ASSERT_EQ(game->GetStage(), stage);
        EXPECT_EQ(game->GetStagesLeft(), 4 - stage);
        PlayStage(stage);
        EXPECT_EQ(game->GetBoard().GetCharacter().mX, 4) << "stage " << stage << " ends in the exit column";
        EXPECT_TRUE(game->IsInputLocked());
        EXPECT_TRUE(game->GetArrows().empty()) << "the arrows go with the won stage";
        WaitForNextStage();
    }
    EXPECT_EQ(calls, (Strings{"win", "exit"}));
    Updates(100);
    EXPECT_EQ(app->GetTopScreen(), location.get());
    EXPECT_EQ(profile->GetVarInt("HTrapMiniGame", 0), 1);
    EXPECT_EQ(stats.events, (Strings{"level won", "level won", "level won", "won"}));
}

TEST_F(TrapSampleTest, TheLeverRestartsTheStageWhichThenCountsAsNotWon)
{
    const auto game = Launch("I");
    ASSERT_EQ(game->GetArrows().size(), 4u);
    // The arrow buttons stand around the character; the first is "up".
    ClickButton(*game->GetArrows().front());
    Updates(60);
    ASSERT_EQ(game->GetBoard().GetCharacter(), (TrapCell{0, 1}));
    ClickButton(*game->GetLever());
    Updates(120);
    EXPECT_EQ(game->GetSetupCount(), 2);
    EXPECT_EQ(game->GetBoard().GetCharacter(), (TrapCell{0, 2})) << "the stage starts again";
    EXPECT_FALSE(game->IsCleanStage());
    EXPECT_EQ(game->GetStage(), 1);

    PlayStage(1);
    WaitForNextStage();
    EXPECT_EQ(game->GetStage(), 2);
    EXPECT_TRUE(game->IsCleanStage()) << "the next stage starts clean";
    EXPECT_EQ(stats.events, (Strings{"level failed"}));
}

TEST_F(TrapSampleTest, LeavingKeepsTheStageAndALaterLaunchResumesThere)
{
    const auto game = Launch("L");
    PlayStage(1);
    WaitForNextStage();
    ASSERT_EQ(game->GetStage(), 2);
    // The HUD's exit control.
    TMenuWidget& hud = dynamic_cast<TMenuWidget&>(*game->GetHud());
    ASSERT_TRUE(hud.GetExitMinigameButton());
    game->ExitToMenu();
    Updates(100);
    EXPECT_EQ(app->GetTopScreen(), location.get());
    EXPECT_EQ(calls, (Strings{"exit"}));
    EXPECT_EQ(profile->GetVarInt("LTrapMiniGame", 0), 2);
    EXPECT_EQ(stats.events, (Strings{"level won", "level failed"})) << "a set left unfinished reports no end";

    // A new screen for the set starts where the profile says.
    const boost::shared_ptr<TrapMiniGame> again(new TrapMiniGame(location->GetHost(), "L"));
    EXPECT_EQ(again->GetStage(), 2);
    Show(again);
    ASSERT_EQ(app->GetTopScreen(), again.get());
    EXPECT_EQ(again->GetStagesLeft(), 2);
    PlayStage(2);
    EXPECT_EQ(again->GetBoard().GetCharacter().mX, 4);
}

TEST_F(TrapSampleTest, SkippingWinsTheSetButNotCleanly)
{
    MinigameRequest request;
    request.instance = "I";
    std::vector<bool> finishes;
    int leaves = 0;
    request.onFinish = [&finishes](bool won) { finishes.push_back(won); };
    request.onLeave = [&leaves] { ++leaves; };
    const auto game =
        boost::dynamic_pointer_cast<TrapMiniGame>(ConstructMinigame("TrapMiniGame", location->GetHost(), request));
    ASSERT_TRUE(game);
    Show(game);
    ASSERT_EQ(app->GetTopScreen(), game.get());
    // The HUD's end button, pressed as the HUD's tests press it.
    TMenuWidget& hud = dynamic_cast<TMenuWidget&>(*game->GetHud());
    ASSERT_TRUE(hud.GetEndButton());
    hud.GetEndButton()->OnMouseUpButton(0, 0, 0, 1);
    EXPECT_EQ(finishes, std::vector<bool>{true});
    Updates(100);
    EXPECT_EQ(app->GetTopScreen(), location.get());
    EXPECT_EQ(leaves, 0) << "a skipped set is finished, not left";
    EXPECT_EQ(profile->GetVarInt("ITrapMiniGame", 0), 1);
    EXPECT_EQ(stats.events, (Strings{"level failed", "failed"}));
}

// The HUD's time bar shows the time left: drawn shorter as the time goes. When it ran out in the
// second stage, the end button came up; the third stage shows that button again ("Finish it for
// me") beside a bar that shows no more time than in the last second before the time ran out.
TEST_F(TrapSampleTest, TheTimeBarShowsTheTimeLeftAndNoneBesideTheEndButtonOfTheNextStage)
{
    profile->SetVarInt("LTrapMiniGame", 2);
    const auto game = Launch("L");
    ASSERT_TRUE(game);
    TMenuWidget& hud = dynamic_cast<TMenuWidget&>(*game->GetHud());
    // How long the time bar is drawn; 0 when it is not.
    const auto barDrawn = [this]
    {
        float width = 0.0f;
        for (const Plox::DrawnPicture& drawn : ScreenLayout::DrawnPictures(*app))
            if (drawn.name.find("IMAGE_TIME_PROGRESSBAR") != std::string::npos)
                width = drawn.bounds.mWidth;
        return width;
    };
    Updates(300);
    const float full = barDrawn();
    ASSERT_GT(full, 0.0f) << "the time bar shows";
    Updates(3000);
    EXPECT_LT(barDrawn(), full - 20.0f) << "half a minute later the bar is shorter";
    float lastSecond = full;
    for (int second = 0; second < 45 && !hud.IsEndButtonShown(); ++second)
    {
        if (const float drawn = barDrawn(); drawn > 0.0f)
            lastSecond = drawn;
        Updates(100);
    }
    ASSERT_TRUE(hud.IsEndButtonShown()) << "the time ran out";

    PlayStage(2);
    WaitForNextStage();
    ASSERT_EQ(game->GetStage(), 3);
    Updates(100);
    EXPECT_TRUE(hud.IsEndButtonShown());
    EXPECT_NE(ShownWords().find(L"Finish it for me"), std::wstring::npos) << Plox::WideToNarrow(ShownWords());
    const float third = barDrawn();
    EXPECT_LE(third, lastSecond) << "the bar shows no more time than in the last second before";
    EXPECT_LT(third, full - 100.0f) << "far from a full bar";
}

TEST_F(TrapSampleTest, KeysDuringAMoveOrAShakeAreDroppedAndTheHintWaits)
{
    const auto game = Launch("H");
    // Stage 1: the second key falls into the first step's half second and is not kept.
    Press(TrapMiniGame::kKeyUp);
    Press(TrapMiniGame::kKeyRight);
    EXPECT_FALSE(game->HasHint()) << "no hint while a piece moves";
    Updates(30);
    Press(TrapMiniGame::kKeyRight);
    Updates(60);
    EXPECT_EQ(game->GetBoard().GetCharacter(), (TrapCell{0, 1}));
    EXPECT_EQ(game->GetBoard().At(1, 1).kind, kTrapFigureWithRock) << "the rock did not move";
    for (std::size_t i = 1; i < kSolutions[0].size(); ++i)
    {
        Press(kSolutions[0][i].key);
        Updates(60);
    }
    WaitForNextStage();
    ASSERT_EQ(game->GetStage(), 2);

    // Stage 2: the figure pushed into the fire burns the crystal barrier, and the board trembles.
    const std::vector<Step>& steps = kSolutions[1];
    for (std::size_t i = 0; i < 2; ++i)
    {
        Press(steps[i].key);
        Updates(60);
    }
    Updates(60);
    ASSERT_TRUE(game->IsShaking());
    EXPECT_EQ(game->GetBoard().At(3, 0).kind, kTrapEmpty) << "the crystal pair is gone";
    EXPECT_FALSE(game->HasHint()) << "no hint while the board shakes";
    const TrapCell before = game->GetBoard().GetCharacter();
    Press(TrapMiniGame::kKeyRight);
    Updates(60);
    EXPECT_EQ(game->GetBoard().GetCharacter(), before) << "the key pressed during the shake is dropped";
    Updates(200);
    ASSERT_FALSE(game->IsShaking());
    Press(TrapMiniGame::kKeyRight);
    Updates(60);
    EXPECT_EQ(game->GetBoard().GetCharacter(), (TrapCell{before.mX + 1, before.mY}));
}

TEST_F(TrapSampleTest, TheHintShowsTheNextPlannedPushAsATrail)
{
    const auto game = Launch("I");
    ASSERT_TRUE(game->HasHint());
    Updates(1);
    std::vector<Plox::PloxVector2> trail;
    EXPECT_EQ(ParticlesNamed(*game, "PARTICLE_TRAP_HINT", &trail), 1) << "the first at once";
    Updates(55);
    trail.clear();
    ASSERT_EQ(ParticlesNamed(*game, "PARTICLE_TRAP_HINT", &trail), 2) << "the next half a second later";
    // The rock's push from cell (1, 1) to (2, 1).
    const Plox::PloxVector2 from = game->CellScreenPos(1, 1);
    const Plox::PloxVector2 to = game->CellScreenPos(2, 1);
    EXPECT_FLOAT_EQ(trail[0].x, from.x);
    EXPECT_FLOAT_EQ(trail[0].y, from.y);
    EXPECT_FLOAT_EQ(trail[1].x, to.x);
    EXPECT_FLOAT_EQ(trail[1].y, to.y);
}
TEST_F(TrapSampleTest, TheFirstMeetingTeachesOnceAndKeysWaitForIt)
{
    // A profile that has not seen the board yet.
    profile->GetStats()->SetMainListener(nullptr);
    profile.reset(new PlayerProfile);
    SetCurrentProfile(profile);
    const auto game = Launch("H");
    ASSERT_TRUE(game->IsTutorialRun());
    EXPECT_TRUE(game->IsMessageBoxShowing()) << "the opening prompt";
    Press(TrapMiniGame::kKeyUp);
    Updates(60);
    EXPECT_EQ(game->GetBoard().GetCharacter(), (TrapCell{0, 2})) << "keys wait for the tutorial";

    const auto click = [this](const Plox::Widget& button)
    {
        ClickButton(button);
        Updates(60);
    };
    const auto clickAway = [this]
    {
        Plox::WidgetManager* manager = app->GetWidgetManager();
        manager->DispatchMouseMotion(512, 100);
        manager->DispatchMouseDown(512, 100, 1);
        manager->DispatchMouseUp(512, 100, 1);
        Updates(60);
    };
    clickAway();
    EXPECT_FALSE(game->IsMessageBoxShowing());
    // Stage 1 by the arrow buttons: up, push right (the second pointing), down, right to the end.
    const std::vector<int> stage1 = {0, 3, 1, 3, 3, 3};
    for (std::size_t i = 0; i < stage1.size(); ++i)
    {
        if (game->IsMessageShowing())
            clickAway();
        ASSERT_FALSE(game->GetArrows().empty());
        if (i > 0)
        {
            click(*game->GetArrows().at(std::size_t(stage1[i])));
            continue;
        }
        // The first pointing's click brings the second, which aims one cell of the board above the
        // right arrow, where that arrow is when the pointing begins.
        ClickButton(*game->GetArrows().at(std::size_t(stage1[i])));
        const Plox::Widget& right = *game->GetArrows().at(3);
        const Plox::TPoint<int> at = right.GetScreenPos();
        const float cell = game->CellScreenPos(1, 0).x - game->CellScreenPos(0, 0).x;
        ASSERT_TRUE(game->GetHintArrow());
        EXPECT_FLOAT_EQ(game->GetHintArrow()->GetTargetX(), float(at.mX + right.mWidth / 2));
        EXPECT_FLOAT_EQ(game->GetHintArrow()->GetTargetY(), float(at.mY + right.mHeight / 2) - cell)
            << "a cell is " << cell;
        Updates(60);
    }
    EXPECT_EQ(game->GetBoard().GetCharacter().mX, 4);
    WaitForNextStage();
    ASSERT_EQ(game->GetStage(), 2);
    EXPECT_TRUE(game->IsMessageBoxShowing()) << "the second stage's prompt";
    clickAway();
    clickAway();
    // Stage 2: the burnt barrier brings the lever's advice and the last words.
    for (const int arrow : {3, 0})
    {
        if (game->IsMessageShowing())
            clickAway();
        click(*game->GetArrows().at(std::size_t(arrow)));
    }
    Updates(120);
    EXPECT_TRUE(game->IsMessageShowing()) << "the lever's advice";
    clickAway();
    EXPECT_TRUE(IsGameCompleted(TrapMiniGame::kClassName));
    EXPECT_FALSE(game->IsTutorialRun());
    Updates(300);
    if (game->IsMessageShowing())
        clickAway();
    Press(TrapMiniGame::kKeyRight);
    Updates(60);
    EXPECT_EQ(game->GetBoard().GetCharacter(), (TrapCell{2, 1})) << "keys work once the tutorial is over";

    // The same profile meets the board again: no tutorial.
    game->ExitToMenu();
    Updates(100);
    const auto again = Launch("H");
    EXPECT_FALSE(again->IsTutorialRun());
    EXPECT_FALSE(again->IsMessageBoxShowing());
}

// A figure pushed into the crystal barrier is seen standing in it, then lost as the rules have it:
// it fades where it stands, the words say the stage can no longer be won and how to start again,
// and a hand blinks on the cell where it was.
TEST_F(TrapSampleTest, AFigurePushedIntoTheBarrierIsSeenThereAndItsLossIsSaid)
{
    profile->SetVarInt("LTrapMiniGame", 2);
    const auto game = Launch("L");
    ASSERT_EQ(game->GetStage(), 2);
    // Up and right, beside the figure; then the figure is pushed right into the barrier.
    for (const int key : {kUp, kRight})
    {
        Press(key);
        Updates(60);
    }
    ASSERT_EQ(game->GetBoard().GetCharacter(), (TrapCell{1, 1}));
    ASSERT_EQ(game->GetBoard().At(2, 1).kind, kTrapSmallFigure);
    const Plox::PloxVector2 barrier = game->CellScreenPos(3, 1);
    const auto drawnOn = [this](const Plox::PloxVector2& at, const std::string& part)
    {
        for (const Plox::DrawnPicture& drawn : ScreenLayout::DrawnPictures(*app))
            if (drawn.name.find(part) != std::string::npos && drawn.bounds.mX <= at.x &&
                at.x < drawn.bounds.mX + drawn.bounds.mWidth && drawn.bounds.mY <= at.y &&
                at.y < drawn.bounds.mY + drawn.bounds.mHeight)
                return true;
        return false;
    };
    Press(kRight);
    Updates(45);
    EXPECT_TRUE(drawnOn(barrier, "TRAP_STATUE")) << "the figure stands in the barrier";
    const std::wstring restart = TextOf(*game, "Restart");
    ASSERT_FALSE(restart.empty());
    EXPECT_NE(ShownWords().find(restart.substr(0, 20)), std::wstring::npos)
        << "the words say the way is lost: " << Plox::WideToNarrow(ShownWords());
    for (int update = 0; update < 300 && game->GetBoard().At(3, 1).kind != kTrapEmpty; update += 10)
        Updates(10);
    ASSERT_EQ(game->GetBoard().At(3, 1).kind, kTrapEmpty) << "the figure is lost";
    Updates(100);
    EXPECT_FALSE(drawnOn(barrier, "TRAP_STATUE")) << "and drawn no more";
    EXPECT_TRUE(drawnOn(barrier, "TRAP_HAND")) << "a hand shows where it was lost";
}

// The help has two pages whatever board is played: on the third board its title counts its pages
// and no text counts boards up to two. The words written where the page button lies say that a
// click there turns the page, and a click on them shows the second page.
TEST_F(TrapSampleTest, TheHelpCountsItsPagesOnEveryBoardAndItsWordsTurnThePage)
{
    profile->SetVarInt("LTrapMiniGame", 3);
    const auto game = Launch("L");
    ASSERT_EQ(game->GetStage(), 3);
    ASSERT_TRUE(OpenHelp(*game));
    Updates(60);
    const auto lower = [](std::wstring text)
    {
        for (wchar_t& c : text)
            c = wchar_t(std::towlower(c));
        return text;
    };
    const ScreenLayout::TextBox* turn = nullptr;
    std::vector<ScreenLayout::TextBox> texts = ScreenLayout::DrawnTexts(*app);
    for (const ScreenLayout::TextBox& text : texts)
    {
        const std::wstring words = lower(text.text);
        EXPECT_FALSE(words.find(L"board") != std::wstring::npos && words.find(L'2') != std::wstring::npos)
            << "a board count on the third board: " << Plox::WideToNarrow(text.text);
        if (words.find(L"next page") != std::wstring::npos)
            turn = &text;
    }
    EXPECT_NE(ShownWords().find(L"page 1 of 2"), std::wstring::npos) << Plox::WideToNarrow(ShownWords());
    ASSERT_NE(turn, nullptr) << "no words say how to turn the page: " << Plox::WideToNarrow(ShownWords());
    ClickAt(turn->box.mX + turn->box.mWidth / 2, turn->box.mY + turn->box.mHeight / 2);
    Updates(30);
    EXPECT_NE(ShownWords().find(L"page 2 of 2"), std::wstring::npos) << Plox::WideToNarrow(ShownWords());
}
} // namespace
