// The sliding-blocks minigame on the sample data, headless, as the game runs it: a location of the
// running application makes it by its class name and launches it, the application's screen stack takes it,
// its group "SlidersGame" comes in through the group loader before its scene is set up, its blocks show their
// pictures, and its three stages played by clicking the arrows of the solver's moves hand back to the
// location with the win.
#include "framework/base/StringHelpers.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TParticleControler.h"
#include "framework/scene/pfxParticleSystem.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/minigames/sliders/SliderSolver.h"
#include "game/minigames/sliders/SliderState.h"
#include "game/minigames/sliders/SlidersMinigame.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/TMenuWidget.h"
#include "game/screens/TitleScreen.h"

#include "tests/game/app/MinigameSampleFixture.h"
#include "tests/game/app/ScreenLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>

namespace
{
class SlidersSampleTest : public GameAppTest::MinigameSampleFixture
{
protected:
    SlidersSampleTest() : MinigameSampleFixture(SlidersMinigame::kClassName) {}

    // The game made by its class name, as a location makes it, launched from the location and
    // given the time to load and come on top; null when it could not be made.
    boost::shared_ptr<SlidersMinigame> LaunchFromTheLocation()
    {
        RegisterSlidersMinigame();
        MinigameRequest request;
        request.instance = "Zero";
        const boost::shared_ptr<SlidersMinigame> game = boost::dynamic_pointer_cast<SlidersMinigame>(
            ConstructMinigame(SlidersMinigame::kClassName, location->GetHost(), request));
        if (!game)
            return game;
        LaunchMinigame(*location, game);
        Updates(60);
        Plox::WaitForGroupLoader();
        Updates(200);
        return game;
    }
    // The particle system of a part ("par" or "parTail") of the hint's arrow k, if the scene has it.
    static boost::shared_ptr<PFX::pfxParticleSystem> Trail(SlidersMinigame& game, int k, const char* part)
    {
        Scene* const scene = game.SceneControlHelper::GetScene();
        const auto controller = scene != nullptr ? scene->FindContentAs<Plox::TParticleControler>(
                                                       "_root.Hint" + std::to_string(k) + "." + part)
                                                 : boost::shared_ptr<Plox::TParticleControler>();
        return controller ? controller->GetSystem() : boost::shared_ptr<PFX::pfxParticleSystem>();
    }
    // The sparks of the hint's trails alive now.
    static int TrailSparks(SlidersMinigame& game)
    {
        int count = 0;
        for (int k = 1; k <= 4; ++k)
            for (const char* part : {"par", "parTail"})
                if (const auto system = Trail(game, k, part))
                    count += system->GetParticleCount();
        return count;
    }
    // Whether any of the hint's trails still emits.
    static bool AnyTrailEmitting(SlidersMinigame& game)
    {
        for (int k = 1; k <= 4; ++k)
            for (const char* part : {"par", "parTail"})
                if (const auto system = Trail(game, k, part); system && system->IsEmitting())
                    return true;
        return false;
    }
    // Plays the board's solution by clicks on the blocks' arrows, a move every `between` updates (a
    // press during a move waits for it).
    void ClickTheSolution(SlidersMinigame& game, int between = 80)
    {
        const SliderSolution solution = FindSliderSolution(*game.GetBoard());
        ASSERT_TRUE(solution.found);
        for (const SliderMove& move : solution.moves)
        {
            const auto& view = game.GetBlockViews().at(std::size_t(move.block));
            ClickButton(move.forward ? *view.forward : *view.back);
            Updates(between);
        }
    }
};

// Whether the file name of a drawn picture holds `part` (in capitals).
bool NameHas(const Plox::DrawnPicture& drawn, const std::string& part)
{
    std::string name = drawn.name;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return name.find(part) != std::string::npos;
}

bool Inside(const Plox::TRect<float>& rect, float x, float y)
{
    return x >= rect.mX && x < rect.mX + rect.mWidth && y >= rect.mY && y < rect.mY + rect.mHeight;
}

// What the player sees of a board: each block is the picture of its length and carries no words
// (the key's shows the key), an empty cell is dark floor where a block is light, and the help page
// says which way a click moves a block.
TEST_F(SlidersSampleTest, EachBlockShowsItsLengthApartFromTheFloorAndTheHelpSaysHowItMoves)
{
    // The second stage: three blocks besides the key's.
    profile->SetVarInt("SlidersMinigameZero_LAST_STAGE", 2);
    const boost::shared_ptr<SlidersMinigame> game = LaunchFromTheLocation();
    ASSERT_TRUE(game);
    ASSERT_EQ(app->GetTopScreen(), game.get());
    ASSERT_TRUE(game->GetBoard());
    ASSERT_EQ(game->GetStage(), 2);

    const ScreenLayout::DrawnScreen drawn = ScreenLayout::DrawnPicturesAndTexts(*app);
    std::vector<Plox::TRect<float>> blocks;
    std::vector<Plox::TRect<float>> tiles;
    std::multiset<int> drawnLengths;
    for (const Plox::DrawnPicture& picture : drawn.pictures)
        if (NameHas(picture, "SLIDERS_BLOCK_"))
        {
            blocks.push_back(picture.bounds);
            drawnLengths.insert(NameHas(picture, "SLIDERS_BLOCK_2") ? 2 : 3);
        }
        else if (NameHas(picture, "SLIDERS_TILE_"))
            tiles.push_back(picture.bounds);
    ASSERT_EQ(blocks.size(), game->GetBlockViews().size());
    ASSERT_EQ(tiles.size(), 25u);
    std::multiset<int> lengths;
    for (const SliderBlock& block : game->GetBoard()->GetBlocks())
        lengths.insert(block.length);
    EXPECT_EQ(drawnLengths, lengths) << "one picture for each length of block";

    // No words are written over a block.
    for (const Plox::TRect<float>& block : blocks)
        for (const ScreenLayout::TextBox& text : drawn.texts)
            EXPECT_FALSE(Inside(block, float(text.box.mX) + float(text.box.mWidth) / 2.0f,
                                float(text.box.mY) + float(text.box.mHeight) / 2.0f))
                << Plox::WideToNarrow(text.text) << " is written on a block";

    // Floor and blocks: a patch a quarter in from each block's corner (its name lies across its
    // middle), and one in the corner of each empty cell (likewise).
    const ImageLib::ImagePtr frame = DrawnFrame();
    ASSERT_TRUE(frame);
    float darkestBlock = 255.0f;
    for (const Plox::TRect<float>& block : blocks)
        darkestBlock =
            std::min(darkestBlock,
                     Brightness(*frame, Plox::TRect<float>(block.mX + block.mWidth / 4.0f,
                                                           block.mY + block.mHeight / 4.0f, 10.0f, 10.0f)));
    float brightestFloor = 0.0f;
    int empty = 0;
    for (const Plox::TRect<float>& tile : tiles)
    {
        const float x = tile.mX + tile.mWidth / 2.0f;
        const float y = tile.mY + tile.mHeight / 2.0f;
        if (std::any_of(blocks.begin(), blocks.end(),
                        [&](const Plox::TRect<float>& block) { return Inside(block, x, y); }))
            continue;
        ++empty;
        brightestFloor =
            std::max(brightestFloor,
                     Brightness(*frame, Plox::TRect<float>(tile.mX + 6.0f, tile.mY + 6.0f, 10.0f, 10.0f)));
    }
    EXPECT_GT(empty, 10);
    EXPECT_GT(darkestBlock, brightestFloor + 80.0f) << "an empty cell looks like no block";

    // The help page, opened by the HUD's question button.
    ASSERT_TRUE(OpenHelp(*game));
    Updates(150);
    const std::wstring help = ShownWords();
    EXPECT_NE(help.find(L"end"), std::wstring::npos)
        << "the help names the block's end clicked: " << Plox::WideToNarrow(help);
    EXPECT_NE(help.find(L"slides"), std::wstring::npos) << "and says the block slides there";
}

TEST_F(SlidersSampleTest, ALocationLaunchesItAndGetsTheWinAfterThreeStages)
{
    // Made by its class name through the screen factory, as a location makes it.
    int wins = 0;
    RegisterSlidersMinigame();
    MinigameRequest request;
    request.instance = "Zero";
    request.onFinish = [&wins](bool won) { wins += won ? 1 : 0; };
    const boost::shared_ptr<SlidersMinigame> game = boost::dynamic_pointer_cast<SlidersMinigame>(
        ConstructMinigame(SlidersMinigame::kClassName, location->GetHost(), request));
    ASSERT_TRUE(game);
    LaunchMinigame(*location, game);
    Updates(60);
    Plox::WaitForGroupLoader();
    Updates(1);
    // The loading screen shown for the group leaves by itself once the batch is loaded.
    for (const auto& screen : std::vector<GameApp::ScreenPtr>(app->GetScreens()))
        EXPECT_EQ(dynamic_cast<TitleScreen*>(screen.get()), nullptr) << "the loading screen stayed";
    Updates(60);
    ASSERT_EQ(app->GetTopScreen(), game.get());
    ASSERT_TRUE(game->GetGroup());
    EXPECT_TRUE(game->GetGroup().Get()->IsLoaded());
    ASSERT_EQ(game->GetSetupCount(), 1);
    for (int stage = 1; stage <= SlidersMinigame::kStages; ++stage)
    {
        ASSERT_TRUE(game->GetBoard()) << "stage " << stage;
        const auto picture = boost::dynamic_pointer_cast<Plox::TImageExRenderable>(
            boost::dynamic_pointer_cast<Clip>(
                game->GetBlockViews().front().clip->FindChildByPath("SliderImage"))
                ->GetContent());
        ASSERT_TRUE(picture);
        EXPECT_NE(picture->GetImage(), nullptr) << "the block's picture comes from the group";
        ASSERT_NO_FATAL_FAILURE(ClickTheSolution(*game));
        EXPECT_TRUE(game->GetBoard()->IsKeyOut()) << "stage " << stage;
        Updates(300);
    }
    EXPECT_EQ(wins, 1);
    Updates(100);
    EXPECT_EQ(app->GetTopScreen(), location.get());
    EXPECT_EQ(profile->GetVarInt("SlidersMinigameZero_LAST_STAGE", 0), 3);
}
// The hint shows the first moves of a solution as trails of sparks, one a second: each trail
// starts at the end of its block that leads the move and runs the move's way for as long as the
// move is, and stops there. Nothing of the hint is drawn but its sparks, so once they have died
// away nothing is left of it, over the solved board or over the next stage's blocks.
TEST_F(SlidersSampleTest, TheHintDrawsEachMoveAsATrailOfSparksThatStopsWithIt)
{
    const boost::shared_ptr<SlidersMinigame> game = LaunchFromTheLocation();
    ASSERT_TRUE(game);
    ASSERT_EQ(app->GetTopScreen(), game.get());
    ASSERT_TRUE(game->GetBoard());
    Scene* const scene = game->SceneControlHelper::GetScene();
    ASSERT_NE(scene, nullptr);
    const auto trail = [&game](int k, const char* part) { return Trail(*game, k, part); };
    const auto sparks = [&game] { return TrailSparks(*game); };
    const auto emitting = [&game] { return AnyTrailEmitting(*game); };
    // Pictures of arrows drawn (a block's own arrow shows only under the pointer, moved away).
    const auto arrowsDrawn = [this]
    {
        app->GetWidgetManager()->DispatchMouseMotion(2, 2);
        int count = 0;
        for (const Plox::DrawnPicture& picture : ScreenLayout::DrawnPictures(*app))
            count += NameHas(picture, "SLIDERS_ARROW") ? 1 : 0;
        return count;
    };
    ASSERT_NE(trail(1, "par"), nullptr) << "the scene's hint arrows are particle systems";
    ASSERT_EQ(sparks(), 0);
    ASSERT_FALSE(emitting());

    // The HUD's hint button, once the HUD has slid into its minigame place.
    TMenuWidget* hud = dynamic_cast<TMenuWidget*>(game->GetHud().get());
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->GetHintButton());
    const SliderSolution solution = FindSliderSolution(*game->GetBoard());
    ASSERT_TRUE(solution.found);
    ClickButton(*hud->GetHintButton());
    ASSERT_EQ(game->GetHintArrowCount(), SliderHintArrowCount(int(solution.moves.size())));
    ASSERT_GT(game->GetHintArrowCount(), 0);

    // The first trail: from the leading end of its block, the move's way.
    const SliderMove& move = solution.moves.front();
    const SliderBlock& block = game->GetBoard()->GetBlocks()[std::size_t(move.block)];
    const float cell = SlidersMinigame::sBoardSize / float(game->GetBoard()->GetDimension());
    const Plox::PloxVector2 centre =
        game->GetBlockViews()[std::size_t(move.block)].clip->GetAbsolutePosition();
    const float sign = move.forward ? 1.0f : -1.0f;
    const float toEnd = (float(block.length) * 0.5f - 0.5f) * cell;
    const Plox::PloxVector2 way =
        block.horizontal ? Plox::PloxVector2(sign, 0.0f) : Plox::PloxVector2(0.0f, sign);
    const Plox::PloxVector2 start(centre.x + way.x * toEnd, centre.y + way.y * toEnd);
    const float travel = float(move.distance) * cell;
    const auto arrow = scene->GetClipAs("_root.Hint1");
    ASSERT_TRUE(arrow);
    EXPECT_NEAR(arrow->GetAbsolutePosition().x, start.x, 3.0f);
    EXPECT_NEAR(arrow->GetAbsolutePosition().y, start.y, 3.0f);
    Updates(2);
    EXPECT_TRUE(trail(1, "par")->IsEmitting());
    EXPECT_TRUE(trail(1, "parTail")->IsEmitting());
    EXPECT_EQ(arrowsDrawn(), 0) << "the hint draws no picture of its own";
    Updates(10);
    EXPECT_GT(sparks(), 0) << "the trail is drawn";
    // Past the move's time (travel / 200 pixels a second) the trail has run the move and stopped.
    Updates(int(travel / 2.0f) + 20);
    EXPECT_NEAR(arrow->GetAbsolutePosition().x, start.x + way.x * travel, 3.0f);
    EXPECT_NEAR(arrow->GetAbsolutePosition().y, start.y + way.y * travel, 3.0f);
    EXPECT_FALSE(trail(1, "par")->IsEmitting());
    // Every trail has run and its sparks have died away.
    for (int update = 0; update < 1000 && (emitting() || sparks() > 0); update += 10)
        Updates(10);
    EXPECT_FALSE(emitting());
    EXPECT_EQ(sparks(), 0);

    ASSERT_NO_FATAL_FAILURE(ClickTheSolution(*game));
    ASSERT_TRUE(game->GetBoard()->IsKeyOut());
    EXPECT_EQ(sparks(), 0) << "over the solved board";
    for (int update = 0; update < 1000 && game->GetStage() == 1; update += 10)
        Updates(10);
    ASSERT_EQ(game->GetStage(), 2);
    Updates(200);
    EXPECT_EQ(sparks(), 0) << "over the next stage's board";
    EXPECT_EQ(arrowsDrawn(), 0);
}

// A hint pressed again while the earlier hint's trail still runs takes the arrow over: pressed again
// on the same board, once the knocker has set the stage up anew, and once the key is out (when it
// shows no arrow). The earlier trail's moves drive the arrow no more: it runs the later trail's
// move once, from the block's end to the move's end, and emits until that trail's own end, not
// stopped by the earlier trail's; and once the trails have run, nothing of them is left burning.
// (The HUD's compass recharges for a minute after a hint, longer than any trail runs, and for
// every HUD alike: each press goes to the screen's hint as the compass sends it.)
TEST_F(SlidersSampleTest, AHintPressedAgainTakesTheArrowOverAndLeavesNoTrailBurning)
{
    struct Case
    {
        const char* name;
        // What the player does while the first trail runs, before the hint is pressed again.
        std::function<void(SlidersMinigame&)> between;
        // Whether the later hint shows an arrow.
        bool arrowAfter;
    };
    const Case cases[] = {
        {"on the same board", [this](SlidersMinigame&) { Updates(20); }, true},
        {"once the knocker has set the stage up anew",
         [this](SlidersMinigame& game)
         {
             Updates(10);
             ASSERT_TRUE(game.GetResetButton() && game.GetResetButton()->GetButton());
             ClickButton(*game.GetResetButton()->GetButton());
             Updates(10);
         },
         true},
        {"once the key is out",
         [this](SlidersMinigame& game)
         {
             // The solution's arrows pressed one right after the other.
             ASSERT_NO_FATAL_FAILURE(ClickTheSolution(game, 1));
             for (int update = 0; update < 40 && !game.GetBoard()->IsKeyOut(); ++update)
                 Updates(1);
             ASSERT_TRUE(game.GetBoard()->IsKeyOut());
         },
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        profile->SetVarInt("SlidersMinigameZero_LAST_STAGE", 1);
        const boost::shared_ptr<SlidersMinigame> game = LaunchFromTheLocation();
        ASSERT_TRUE(game);
        ASSERT_EQ(app->GetTopScreen(), game.get());
        ASSERT_TRUE(game->GetBoard());
        Scene* const scene = game->SceneControlHelper::GetScene();
        ASSERT_NE(scene, nullptr);
        const auto arrow = scene->GetClipAs("_root.Hint1");
        ASSERT_TRUE(arrow);
        ASSERT_FALSE(AnyTrailEmitting(*game));

        ASSERT_TRUE(game->HasHint());
        ASSERT_EQ(game->GetHintArrowCount(), 1) << "the first stage's two moves show one arrow";
        Updates(2);
        ASSERT_TRUE(Trail(*game, 1, "par")->IsEmitting());
        ASSERT_NO_FATAL_FAILURE(c.between(*game));
        ASSERT_TRUE(game->GetBoard());
        ASSERT_TRUE(Trail(*game, 1, "par")->IsEmitting()) << "the first trail still runs";

        // The later hint's move, as the solver finds it now.
        const SliderSolution solution = FindSliderSolution(*game->GetBoard());
        ASSERT_TRUE(solution.found);
        ASSERT_TRUE(game->HasHint());
        EXPECT_EQ(game->GetHintArrowCount(), c.arrowAfter ? 1 : 0);
        if (c.arrowAfter)
        {
            const SliderMove& move = solution.moves.front();
            const SliderBlock& block = game->GetBoard()->GetBlocks()[std::size_t(move.block)];
            const float cell = SlidersMinigame::sBoardSize / float(game->GetBoard()->GetDimension());
            const float travel = float(move.distance) * cell;
            const float sign = move.forward ? 1.0f : -1.0f;
            const Plox::PloxVector2 way =
                block.horizontal ? Plox::PloxVector2(sign, 0.0f) : Plox::PloxVector2(0.0f, sign);
            const Plox::PloxVector2 start = arrow->GetAbsolutePosition();
            // The trail runs travel / 200 seconds, travel / 2 updates: the earlier trail's end came
            // before this point, which lies before the later trail's.
            const int runs = int(travel / 2.0f);
            Updates(runs - 10);
            EXPECT_TRUE(Trail(*game, 1, "par")->IsEmitting()) << "the earlier trail's end stopped the later trail";
            Updates(30);
            EXPECT_NEAR(arrow->GetAbsolutePosition().x, start.x + way.x * travel, 3.0f)
                << "the arrow runs the later move once";
            EXPECT_NEAR(arrow->GetAbsolutePosition().y, start.y + way.y * travel, 3.0f)
                << "the arrow runs the later move once";
        }
        for (int update = 0; update < 1000 && (AnyTrailEmitting(*game) || TrailSparks(*game) > 0); update += 10)
            Updates(10);
        EXPECT_FALSE(AnyTrailEmitting(*game)) << "a trail burns on";
        EXPECT_EQ(TrailSparks(*game), 0);
        app->RemoveScreen(game.get());
        Updates(1);
    }
}
} // namespace

namespace
{
// The open help page takes every click: one where a block's arrow lies under the page closes the
// page and moves nothing, on the first board, on the next stage's board and on a board set up
// again by the reset (whose arrows are made after the page's catcher).
TEST_F(SlidersSampleTest, AClickOnTheOpenHelpPageClosesItAndMovesNoBlockUnderIt)
{
    struct Case
    {
        const char* name;
        std::function<void(SlidersMinigame&)> before;
    };
    const Case cases[] = {
        {"the first board", [](SlidersMinigame&) {}},
        {"the next stage's board",
         [this](SlidersMinigame& game)
         {
             ASSERT_NO_FATAL_FAILURE(ClickTheSolution(game));
             for (int update = 0; update < 1000 && game.GetStage() == 1; update += 10)
                 Updates(10);
             ASSERT_EQ(game.GetStage(), 2);
             Updates(200);
         }},
        {"a board set up again by the reset",
         [this](SlidersMinigame& game)
         {
             ASSERT_TRUE(game.GetResetButton() && game.GetResetButton()->GetButton());
             ClickButton(*game.GetResetButton()->GetButton());
             Updates(200);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        profile->SetVarInt("SlidersMinigameZero_LAST_STAGE", 1);
        const boost::shared_ptr<SlidersMinigame> game = LaunchFromTheLocation();
        ASSERT_TRUE(game);
        ASSERT_EQ(app->GetTopScreen(), game.get());
        ASSERT_NO_FATAL_FAILURE(c.before(*game));
        ASSERT_TRUE(game->GetBoard());
        const int stage = game->GetStage();

        ASSERT_TRUE(OpenHelp(*game));
        Updates(150);
        Plox::TRect<float> page;
        for (const Plox::DrawnPicture& picture : ScreenLayout::DrawnPictures(*app))
            if (NameHas(picture, "QUESTION_MARK_FRAME"))
                page = picture.bounds;
        ASSERT_GT(page.mWidth, 0.0f) << "the page is drawn";

        // An arrow under the page whose block can slide that way.
        const SlidersBoard& board = *game->GetBoard();
        const Plox::ButtonEx* under = nullptr;
        for (std::size_t i = 0; i < game->GetBlockViews().size() && under == nullptr; ++i)
            for (const int direction : {-1, 1})
            {
                SliderState state = SliderState::FromGrid(board, SliderMove{}, board.GetGrid());
                int distance = 0;
                const auto& view = game->GetBlockViews()[i];
                const auto& arrow = direction < 0 ? view.back : view.forward;
                if (arrow && SliderState::Slide(board, state.cells, state.size, int(i), direction, distance) &&
                    Inside(page, float(arrow->mX) + float(arrow->mWidth) / 2.0f,
                           float(arrow->mY) + float(arrow->mHeight) / 2.0f))
                {
                    under = arrow.get();
                    break;
                }
            }
        ASSERT_NE(under, nullptr) << "a block that could move lies under the page";
        const SliderGrid before = board.GetGrid();
        ClickButton(*under);
        Updates(150);
        auto* hud = dynamic_cast<TMenuWidget*>(game->GetHud().get());
        ASSERT_NE(hud, nullptr);
        EXPECT_FALSE(hud->IsQuestionScreenShown()) << "the click closed the page";
        ASSERT_TRUE(game->GetBoard());
        EXPECT_EQ(game->GetBoard()->GetGrid(), before) << "no block moved under the page";
        EXPECT_EQ(game->GetStage(), stage);
        app->RemoveScreen(game.get());
        Updates(1);
    }
}
} // namespace
