// The rotating-pipes game on the sample data, headless, as the camp opens it: the screen factory
// builds it for the casket's scene with the short two-level run, the group "RotateGame" comes in
// through the group loader before the set-up, the board shows the group's pictures, and level 1
// played by clicking the pipes of its path through the widget manager hands the finish back. A
// profile that never played it is taught first, by clicks, in messages numbered as the player meets
// them, and only then does the minute run. Each level's board shows where the oil comes in and where
// it must go: a picture lies where its start pipe and its end pipe are.
#include "framework/base/StringHelpers.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/scene/Clip.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/PlayerProfile.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/minigames/pipes/TRotateGame.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/MinigameTimer.h"
#include "game/screens/TMenuWidget.h"

#include "tests/game/app/MinigameSampleFixture.h"
#include "tests/game/app/ScreenLayout.h"
#include "tests/game/core/ShownMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>

namespace
{
class PipesSampleTest : public GameAppTest::MinigameSampleFixture
{
protected:
    PipesSampleTest() : MinigameSampleFixture(TRotateGame::kClassName) {}
    void SetUp() override
    {
        MinigameSampleFixture::SetUp();
        RegisterRotateGame();
    }
    // The casket's game as the camp opens it (its short run, 2 levels asked for), or the scene's
    // whole run (0), launched and shown after its group came in.
    boost::shared_ptr<TRotateGame> LaunchCasket(std::vector<bool>& finishes, int levels = 2)
    {
        MinigameRequest request;
        request.instance = "properties/SceneA_Rotate.xml";
        request.levels = levels;
        request.onFinish = [&finishes](bool won) { finishes.push_back(won); };
        return Launch(request, 120);
    }
    // The game of the request launched, its group come in, then `settle` updates more.
    boost::shared_ptr<TRotateGame> Launch(const MinigameRequest& request, int settle)
    {
        const auto game = boost::dynamic_pointer_cast<TRotateGame>(
            ConstructMinigame("TRotateGame", location->GetHost(), request));
        if (!game)
            return game;
        LaunchMinigame(*location, game);
        Updates(60);
        Plox::WaitForGroupLoader();
        Updates(settle);
        return game;
    }
    // Turns each pipe of the level's path until the oil runs through it.
    void SolveLevel(TRotateGame& game)
    {
        const int columns = game.GetGame().GetGrid().GetColumns();
        for (const PipeCell& cell : game.GetGame().GetLevelDescription().HintPath())
        {
            const std::size_t index = std::size_t(cell.row * columns + cell.column);
            for (int turn = 0; turn < 4 && !game.GetGame().IsLevelDone() && !game.IsOiled(index); ++turn)
            {
                ClickButton(*game.GetPipeButtons().at(index));
                Updates(30);
            }
        }
    }
    // Waits (a bounded number of updates) for the board after the solved one to be laid.
    bool NextBoardLaid(TRotateGame& game, int solvedLevel)
    {
        for (int update = 0; update < 3000; ++update)
        {
            Updates(1);
            if (game.GetGame().GetLevel() != solvedLevel && !game.GetGame().IsLevelDone())
            {
                return true;
            }
        }
        return false;
    }
    static std::wstring Shown(const TRotateGame& game) { return ShownMessageText(game); }
    // A click away from the board and the HUD, as a player closes a message.
    void ClickAside()
    {
        ClickAt(900, 120);
        Updates(30);
    }
    // The number a tutorial message gives itself ("Pipes tutorial 3 of 6: ...", "4 of 6: ..."), the
    // digits before its first " of "; 0 without one.
    static int StepNumber(const std::wstring& text)
    {
        std::size_t start = text.find(L" of ");
        if (start == std::wstring::npos)
            return 0;
        while (start > 0 && std::iswdigit(text[start - 1]))
            --start;
        int number = 0;
        for (std::size_t i = start; i < text.size() && std::iswdigit(text[i]); ++i)
            number = number * 10 + int(text[i] - L'0');
        return number;
    }
    // Where the centre of a frame point of the board (a start or end pipe) is drawn: one cell
    // beyond the board's cells.
    static Plox::PloxVector2 FramePointOnScreen(const TRotateGame& game, PipeFramePoint point)
    {
        const int columns = game.GetGame().GetGrid().GetColumns();
        const auto& clips = game.GetPipeClips();
        const Plox::PloxVector2 first = clips.front()->GetAbsolutePosition();
        const float stepX = clips.at(1)->GetAbsolutePosition().x - first.x;
        const float stepY = clips.at(std::size_t(columns))->GetAbsolutePosition().y - first.y;
        return Plox::PloxVector2(first.x + float(point.x - 1) * stepX, first.y + float(point.y - 1) * stepY);
    }
    // The pictures the screen draws in the cell around a point, but for the board's own (the
    // background, the cells, their pipes and wheels) and the HUD's.
    std::vector<std::string> PicturesAround(const TRotateGame& game, Plox::PloxVector2 at)
    {
        const auto& clips = game.GetPipeClips();
        const float half =
            (clips.at(1)->GetAbsolutePosition().x - clips.front()->GetAbsolutePosition().x) / 2.0f;
        std::vector<std::string> found;
        for (const Plox::DrawnPicture& picture : ScreenLayout::DrawnPictures(*app))
        {
            const auto& box = picture.destination;
            const bool board = picture.name.find("IMAGE_ROTATE_LAYER01") != std::string::npos ||
                               picture.name.find("IMAGE_ROTATE_PIPE") != std::string::npos ||
                               picture.name.find("IMAGE_ROTATE_BASE.") != std::string::npos ||
                               picture.name.find("IMAGE_ROTATE_WHEEL") != std::string::npos ||
                               picture.name.find("IMAGE_GUI_") != std::string::npos;
            if (!board && box.mX < at.x + half && box.mX + box.mWidth > at.x - half && box.mY < at.y + half &&
                box.mY + box.mHeight > at.y - half)
                found.push_back(picture.name);
        }
        return found;
    }
    static bool TimerRuns(TRotateGame& game)
    {
        const auto* hud = dynamic_cast<TMenuWidget*>(game.GetHud().get());
        return hud != nullptr && (hud->GetTimer().IsFilling() || hud->GetTimer().IsCounting());
    }
};

TEST_F(PipesSampleTest, TheCasketsGameIsWonByTurningThePipesOfItsPath)
{
    std::vector<bool> finishes;
    const auto game = LaunchCasket(finishes);
    ASSERT_TRUE(game);
    ASSERT_EQ(app->GetTopScreen(), game.get());
    ASSERT_TRUE(game->GetGroup());
    EXPECT_TRUE(game->GetGroup().Get()->IsLoaded());
    ASSERT_EQ(game->GetGame().GetLevel(), 1) << "level 1 of the casket's scene";
    ASSERT_EQ(game->GetPipeClips().size(),
              std::size_t(game->GetGame().GetGrid().GetColumns() * game->GetGame().GetGrid().GetRows()));
    const auto picture =
        boost::dynamic_pointer_cast<Plox::TImageExRenderable>(game->GetPipeClips().front()->GetContent());
    ASSERT_TRUE(picture);
    EXPECT_NE(picture->GetImage(), nullptr) << "the pipe's picture comes from the group";

    SolveLevel(*game);
    EXPECT_TRUE(game->GetGame().IsLevelDone());
    Updates(450);
    EXPECT_EQ(finishes, std::vector<bool>{true});
    Updates(100);
    EXPECT_EQ(app->GetTopScreen(), location.get());
}

TEST_F(PipesSampleTest, AFreshProfileIsTaughtOnceByClicksAndThenPlaysAgainstTheMinute)
{
    // A profile that never played the pipes game.
    profile.reset(new PlayerProfile);
    SetCurrentProfile(profile);
    std::vector<bool> finishes;
    const auto game = LaunchCasket(finishes);
    ASSERT_TRUE(game);
    ASSERT_EQ(app->GetTopScreen(), game.get());
    ASSERT_FALSE(game->GetPipeButtons().empty());

    // Every message is words, and they are numbered 1, 2, ... in the order the player meets them.
    std::vector<std::wstring> taught{Shown(*game)};
    ClickAside();
    taught.push_back(Shown(*game));
    Updates(250);
    EXPECT_FALSE(TimerRuns(*game)) << "no countdown while the tutorial teaches";
    ClickButton(*game->GetPipeButtons().front());
    Updates(30);
    for (int step = 0; step < 8 && !Shown(*game).empty(); ++step)
    {
        taught.push_back(Shown(*game));
        ClickAside();
    }
    ASSERT_EQ(taught.size(), 6u) << "the chain shows six messages";
    for (std::size_t i = 0; i < taught.size(); ++i)
    {
        SCOPED_TRACE(Plox::WideToNarrow(taught[i]));
        EXPECT_NE(taught[i].find(L' '), std::wstring::npos) << "not words";
        EXPECT_EQ(StepNumber(taught[i]), int(i) + 1) << "the messages' numbers do not run on";
    }
    EXPECT_EQ(Shown(*game), L"");
    EXPECT_TRUE(IsGameCompleted(TRotateGame::kClassName));
    Updates(250);
    EXPECT_TRUE(TimerRuns(*game)) << "the 60 s minute runs after the tutorial";
    EXPECT_EQ(MinigameTimer::kTotalSeconds, 60.0f);

    SolveLevel(*game);
    EXPECT_TRUE(game->GetGame().IsLevelDone());
    Updates(450);
    EXPECT_EQ(finishes, std::vector<bool>{true});
    Updates(100);
    ASSERT_EQ(app->GetTopScreen(), location.get());

    // The next game of the same profile teaches nothing and runs the minute.
    std::vector<bool> again;
    const auto second = LaunchCasket(again);
    ASSERT_TRUE(second);
    EXPECT_EQ(Shown(*second), L"");
    Updates(250);
    EXPECT_EQ(Shown(*second), L"") << "no tutorial the second time";
    EXPECT_TRUE(TimerRuns(*second));
}

// Where the oil comes in and where it must go: each level of the scene draws a picture at its start
// pipe, one cell out from the board, and one at its end pipe (the spout, and the final tube under
// the hinge the level oils).
TEST_F(PipesSampleTest, EachLevelShowsWhereTheOilComesInAndWhereItMustGo)
{
    for (const int levels : {0, 2})
    {
        SCOPED_TRACE(levels == 0 ? "the first level of the whole run" : "the casket's level");
        std::vector<bool> finishes;
        const auto game = LaunchCasket(finishes, levels);
        ASSERT_TRUE(game);
        ASSERT_EQ(app->GetTopScreen(), game.get());
        ASSERT_GE(game->GetGame().GetGrid().GetColumns(), 2);
        ASSERT_GE(game->GetGame().GetGrid().GetRows(), 2);
        const PipeLevel& level = game->GetGame().GetLevelDescription();
        EXPECT_FALSE(PicturesAround(*game, FramePointOnScreen(*game, level.start)).empty())
            << "nothing shows where the oil comes in";
        EXPECT_FALSE(PicturesAround(*game, FramePointOnScreen(*game, level.end)).empty())
            << "nothing shows where the oil must go";
        app->RemoveScreen(game.get());
        Updates(10);
    }
}

// Location I's door game plays its levels one after another, each set up anew: the next level
// shows the minigame's own bar with its time bar, as the first did, not the inventory's bar with
// the time bar over it (a player reads the pictures drawn).
TEST_F(PipesSampleTest, TheNextLevelShowsTheMinigamesBarAgain)
{
    MinigameRequest request;
    request.instance = "properties/SceneI_Rotate.xml";
    const auto game = Launch(request, 300);
    ASSERT_TRUE(game);
    ASSERT_EQ(app->GetTopScreen(), game.get());
    ASSERT_GE(game->GetGame().GetLevelCount(), 2);
    const auto* hud = dynamic_cast<TMenuWidget*>(game->GetHud().get());
    ASSERT_NE(hud, nullptr);
    const auto barsDrawn = [this]
    {
        const std::vector<std::string> names = ScreenLayout::DrawnPictureNames(*app);
        return std::make_pair(ScreenLayout::AnyNameHas(names, "IMAGE_GUI_BACKGROUND2"),
                              ScreenLayout::AnyNameHas(names, "IMAGE_GUI_STUFFS"));
    };
    EXPECT_EQ(barsDrawn(), std::make_pair(true, false)) << "the first level";

    const int first = game->GetGame().GetLevel();
    SolveLevel(*game);
    ASSERT_TRUE(game->GetGame().IsLevelDone());
    ASSERT_TRUE(NextBoardLaid(*game, first)) << "the next level is set up";
    Updates(300);
    ASSERT_EQ(app->GetTopScreen(), game.get());
    ASSERT_FALSE(hud->IsSwitching());
    EXPECT_EQ(hud->GetHudMode(), 2);
    EXPECT_EQ(barsDrawn(), std::make_pair(true, false)) << "the next level";
}
// Each hinge of the mechanism is oiled by the board that pours into it: once the last board of a
// run is done, before the screen leaves, every hinge drawn shows oiled and no rusty one is left
// (the rust stayed drawn over a hinge its board had just oiled, and the chests showed a third
// hinge that no board of their run oils). The camp's casket plays its short run, the chests of L,
// H and I the scene's whole run.
TEST_F(PipesSampleTest, EveryHingeShowsOiledBeforeTheWonGameLeaves)
{
    const struct
    {
        const char* scene;
        int levels;
    } kRuns[] = {{"properties/SceneA_Rotate.xml", 2},
                 {"properties/SceneL_Rotate.xml", 0},
                 {"properties/SceneH_Rotate1.xml", 0},
                 {"properties/SceneI_Rotate.xml", 0}};
    for (const auto& run : kRuns)
    {
        SCOPED_TRACE(run.scene);
        MinigameRequest request;
        request.instance = run.scene;
        request.levels = run.levels;
        const auto game = Launch(request, 300);
        ASSERT_TRUE(game);
        ASSERT_EQ(app->GetTopScreen(), game.get());
        for (int board = 0; board < 5; ++board)
        {
            const int level = game->GetGame().GetLevel();
            SolveLevel(*game);
            ASSERT_TRUE(game->GetGame().IsLevelDone()) << "board " << board;
            if (game->GetGame().IsAllDone())
                break;
            ASSERT_TRUE(NextBoardLaid(*game, level)) << "the next board is laid";
            Updates(100);
        }
        ASSERT_TRUE(game->GetGame().IsAllDone());
        std::vector<std::string> drawn;
        bool oiled = false;
        for (int update = 0; update < 1000 && !oiled && app->GetTopScreen() == game.get(); ++update)
        {
            Updates(1);
            drawn = ScreenLayout::DrawnPictureNames(*app);
            oiled = ScreenLayout::AnyNameHas(drawn, "IMAGE_ROTATE_HINGE") &&
                    !ScreenLayout::AnyNameHas(drawn, "IMAGE_ROTATE_RUST_HINGE");
        }
        EXPECT_TRUE(oiled) << testing::PrintToString(drawn);
        if (app->GetTopScreen() == game.get())
            app->RemoveScreen(game.get());
        Updates(10);
    }
}
} // namespace
