// The wheels screen on the sample data, headless, as locations D and K open it: the screen
// factory builds the copy, the group "WheelsMinigame2D" comes in through the group loader before
// the set-up, the wheels are turned by clicks through the widget manager on the wheels the hint
// circles, and the win, a leave half-way and a new launch that replays the stored stage go back to
// the launcher as a player meets them.
#include "framework/base/PloxMatrix3.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TTransform.h"
#include "framework/scene/Clip.h"
#include "framework/scene/TParticleControler.h"
#include "framework/scene/pfxParticleSystem.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/ActiveObject.h"
#include "game/core/GameStatsCollector.h"
#include "game/core/PointingHint.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/minigames/wheels/TMinigameWheels2D.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/TMenuWidget.h"

#include "framework/base/ImageLib.h"
#include "tests/game/app/MinigameSampleFixture.h"
#include "tests/game/minigames/common/MinigameTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <utility>

namespace WheelsSampleTest
{
using Strings = std::vector<std::string>;

// The sample scene's tuning: 0.5 s a turn, 1 s for the arms, "MaxWheels" 5.
constexpr int kTurnUpdates = 60;
// From the last click of a stage to the next stage's wheels answering: the turn, 4 s, the arms.
constexpr int kNextStageUpdates = 50 + 400 + 110;

class WheelsSampleTest : public GameAppTest::MinigameSampleFixture
{
protected:
    WheelsSampleTest() : MinigameSampleFixture(TMinigameWheels2D::kClassName) {}
    void SetUp() override
    {
        MinigameSampleFixture::SetUp();
        if (HasFatalFailure())
            return;
        RegisterWheelsMinigame();
        RecordStats(stats);
    }

    // A copy built by the factory as the location names it, with callbacks that note their
    // calls, opened by the location and shown once its group is loaded.
    boost::shared_ptr<TMinigameWheels2D> Launch(const std::string& instance)
    {
        MinigameRequest request;
        request.instance = instance;
        const auto game = boost::dynamic_pointer_cast<TMinigameWheels2D>(
            ConstructMinigame(TMinigameWheels2D::kClassName, location->GetHost(), request));
        if (!game)
            return game;
        game->SetOnWin([this] { calls.push_back("win"); });
        game->SetOnExit([this](int solved) { calls.push_back("exit " + std::to_string(solved)); });
        Show(game);
        return game;
    }
    void Show(const boost::shared_ptr<TMinigameWheels2D>& game)
    {
        LaunchMinigame(*location, game);
        Updates(60);
        Plox::WaitForGroupLoader();
        Updates(120);
    }
    void ClickWheel(const TMinigameWheels2D& game, int wheel)
    {
        const auto& button = game.GetWheelButtons().at(std::size_t(wheel))->GetButton();
        ASSERT_TRUE(button);
        ClickButton(*button);
    }
    // Clicks the wheels the hint circles until the stage is solved, waiting for each turn but
    // the last; returns the clicks. The first hint is asked for through the HUD's hint button, the
    // rest as that button asks the screen (its recharge takes a minute).
    int SolveStage(TMinigameWheels2D& game, bool firstHintFromHud = false)
    {
        int clicks = 0;
        bool first = firstHintFromHud;
        bool solved = false;
        while (!solved && clicks < 60)
        {
            if (first)
            {
                TMenuWidget* hud = dynamic_cast<TMenuWidget*>(game.GetHud().get());
                EXPECT_NE(hud, nullptr);
                if (hud == nullptr || !hud->GetHintButton())
                    return clicks;
                // Once the HUD has slid into its minigame place.
                Updates(200);
                ClickButton(*hud->GetHintButton());
                first = false;
            }
            else if (!game.HasHint())
                break;
            const std::vector<int> hinted = game.GetHintedWheels();
            EXPECT_FALSE(hinted.empty());
            for (const int wheel : hinted)
            {
                ClickWheel(game, wheel);
                ++clicks;
                solved = game.GetRules().IsSolved();
                if (solved)
                    break;
                Updates(kTurnUpdates);
            }
        }
        EXPECT_TRUE(solved);
        return clicks;
    }
    // D's wheels with the first stage solved by clicks on the hint's wheels and the stage change
    // played out: the turn, 4 s to the new wheel, the arms' second and a second more, with frames
    // drawn all along as a window draws them (the scene's faders move as they are drawn).
    boost::shared_ptr<TMinigameWheels2D> LaunchDPastItsFirstStage()
    {
        const auto game = Launch("D");
        if (!game)
            return game;
        EXPECT_GT(SolveStage(*game, true), 0);
        for (int drawn = 0; drawn < (kNextStageUpdates + 100) / 5; ++drawn)
        {
            Updates(5);
            app->DrawFrame();
        }
        return game;
    }
    // The clips of the hint's arrows circling in the scene now, oldest first.
    static std::vector<boost::shared_ptr<Clip>> Arrows(TMinigameWheels2D& game)
    {
        std::vector<boost::shared_ptr<Clip>> arrows;
        const auto root = game.GetScene()->GetClipAs("_root");
        for (int i = 0; root && i < root->GetChildCount(); ++i)
            if (const auto child = boost::dynamic_pointer_cast<Clip>(root->GetChild(i)))
                if (const auto particle = boost::dynamic_pointer_cast<Plox::TParticleControler>(child->GetContent());
                    particle && particle->GetSystem() &&
                    particle->GetSystem()->GetResourceName() == "PARTICLE_WHEELS2D_ARROW")
                    arrows.push_back(child);
        return arrows;
    }
    // Where the arrow spawned last circles now.
    static Plox::PloxVector2 NewestArrow(TMinigameWheels2D& game)
    {
        const auto arrows = Arrows(game);
        return arrows.empty() ? Plox::PloxVector2(-1000.0f, -1000.0f) : arrows.back()->GetAbsolutePosition();
    }
    static float ArmAngle(TMinigameWheels2D& game, int arm)
    {
        const auto transform = game.GetScene()->GetTransform(TMinigameWheels2D::ArmPath(arm));
        const float angle = TMinigameWheels2D::ShownAngle(*transform);
        return angle < 0.0f ? angle + 360.0f : angle;
    }

    // The colour the screen shows on the wheel's quarter nearest the middle of the table: a point
    // inside the wheel's corner that points along its arm, clear of the word across the quarter.
    std::uint32_t ColourTowardsTheMiddle(TMinigameWheels2D& game, int arm)
    {
        app->DrawFrame();
        const std::string shot = app->TakeScreenshot();
        EXPECT_FALSE(shot.empty());
        const ImageLib::ImagePtr frame = ImageLib::ReadPNGImage(shot);
        std::filesystem::remove(shot);
        if (!frame)
            return 0;
        const Plox::PloxVector2 wheel =
            game.GetScene()->GetTransform(TMinigameWheels2D::WheelPath(arm))->GetAbsolutePosition();
        const Plox::PloxVector2 middle = game.GetScene()->GetTransform("_root.Table")->GetAbsolutePosition();
        const float length = std::hypot(middle.x - wheel.x, middle.y - wheel.y);
        const int x = int(std::lround(wheel.x + (middle.x - wheel.x) / length * kTowardsTheMiddle));
        const int y = int(std::lround(wheel.y + (middle.y - wheel.y) / length * kTowardsTheMiddle));
        return frame->GetBits()[y * frame->GetWidth() + x] | 0xFF000000u;
    }
    // The same once it shows the colour, frame after frame for up to two seconds (a new wheel
    // fades in as the frames are drawn); the last colour seen when it never does.
    std::uint32_t ColourShownTowardsTheMiddle(TMinigameWheels2D& game, int arm, std::uint32_t colour)
    {
        std::uint32_t shown = ColourTowardsTheMiddle(game, arm);
        for (int frame = 0; frame < 40 && !Near(shown, colour); ++frame)
        {
            Updates(5);
            shown = ColourTowardsTheMiddle(game, arm);
        }
        return shown;
    }
    // Two colours that a player tells apart as the same: the drawing blends a little.
    static bool Near(std::uint32_t a, std::uint32_t b)
    {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((a >> shift) & 0xFFu) - int((b >> shift) & 0xFFu)) > 16)
                return false;
        return true;
    }
    // Pixels from a wheel's centre towards the middle: in its quarter's corner (the wheel is 112
    // pixels, its corner 79 from its centre).
    static constexpr float kTowardsTheMiddle = 64.0f;

    MinigameTest::RecordingStats stats;
    Strings calls;
};

// What the rules test, a wheel's position against the target, is what a player sees: each wheel
// shows the colour of its position on the quarter it turns towards the middle, whose colour is the
// target's, with four arms at the start and with five once a wheel was added.
TEST_F(WheelsSampleTest, EveryWheelShowsTheColourOfItsPositionTowardsTheMiddle)
{
    const auto game = Launch("D");
    ASSERT_TRUE(game);
    for (const int wheels : {4, 5})
    {
        SCOPED_TRACE(std::to_string(wheels) + " wheels");
        ASSERT_EQ(game->GetWheelCount(), wheels);
        for (int wheel = 0; wheel < wheels; ++wheel)
        {
            const int position = game->GetPositions().at(std::size_t(wheel));
            const std::uint32_t colour = WheelsRules::TargetColor(position);
            const std::uint32_t shown = ColourShownTowardsTheMiddle(*game, wheel + 1, colour);
            EXPECT_TRUE(Near(shown, colour))
                << "wheel " << wheel + 1 << " at position " << position << " shows " << std::hex << shown;
        }
        if (wheels == 5)
            break;
        SolveStage(*game);
        Updates(kNextStageUpdates);
    }
}

TEST_F(WheelsSampleTest, KIsWonByClickingTheHintsMovesAndHandsTheWinBackTwoSecondsLater)
{
    const auto game = Launch("K");
    ASSERT_TRUE(game);
    ASSERT_EQ(app->GetTopScreen(), game.get());
    ASSERT_TRUE(game->GetGroup()) << "built by the factory, the screen holds its group itself";
    EXPECT_TRUE(game->GetGroup().Get()->IsLoaded());
    ASSERT_EQ(game->GetSetupCount(), 1);
    EXPECT_EQ(game->GetMaxWheels(), 5);
    EXPECT_EQ(game->GetWheelCount(), 4);
    EXPECT_EQ(game->GetTarget(), 1);
    EXPECT_EQ(game->GetTargetColor(), 0xFFDC00EFu) << "violet";
    EXPECT_FALSE(game->GetRules().IsSolved());
    ASSERT_EQ(game->GetWheelButtons().size(), 5u);
    // K's lava, not D's fires.
    const auto background = game->GetScene()->GetClipAs("_root.background1");
    ASSERT_TRUE(background);
    EXPECT_FALSE(background->IsVisible());
    // The wheel buttons sit on their wheels.
    for (int arm = 1; arm <= 4; ++arm)
    {
        const Plox::PloxVector2 wheel =
            game->GetScene()->GetTransform(TMinigameWheels2D::WheelPath(arm))->GetAbsolutePosition();
        const Plox::ButtonEx& button = *game->GetWheelButtons()[std::size_t(arm - 1)]->GetButton();
        EXPECT_NEAR(button.mX + float(button.mWidth) / 2.0f, wheel.x, 1.0f) << arm;
        EXPECT_NEAR(button.mY + float(button.mHeight) / 2.0f, wheel.y, 1.0f) << arm;
        EXPECT_FALSE(button.mDisabled) << arm;
        EXPECT_NEAR(ArmAngle(*game, arm), 90.0f * float(arm) - 45.0f, 0.5f) << arm;
    }
    EXPECT_TRUE(game->GetWheelButtons()[4]->GetButton()->mDisabled) << "arm 5 waits for its stage";
    // A wheel at the target shows the target colour.
    for (int wheel = 0; wheel < 4; ++wheel)
    {
        const auto glow = game->GetScene()->FindContentAs<Plox::TImageExRenderable>(
            TMinigameWheels2D::WheelPath(wheel + 1) + ".GoodGlow");
        ASSERT_TRUE(glow);
        EXPECT_EQ(glow->IsVisible(), game->GetPositions()[std::size_t(wheel)] == 1) << wheel;
        if (glow->IsVisible())
        {
            EXPECT_EQ(glow->GetTintedColor().mRed, 220);
        }
    }

    EXPECT_GT(SolveStage(*game, true), 0);
    Updates(kNextStageUpdates);
    ASSERT_EQ(game->GetWheelCount(), 5) << "the stage's wheel is added";
    EXPECT_EQ(game->GetTarget(), 2);
    EXPECT_EQ(profile->GetVarInt("KTMinigameWheels2D_LAST_WHEELS_NR", 0), 0) << "written when the screen goes";
    // The arms spread over five places, the new one at 324 degrees.
    for (int arm = 1; arm <= 5; ++arm)
        EXPECT_NEAR(ArmAngle(*game, arm), 72.0f * float(arm) - 36.0f, 0.5f) << arm;
    EXPECT_FALSE(game->GetWheelButtons()[4]->GetButton()->mDisabled);

    EXPECT_GT(SolveStage(*game), 0);
    // The turn, then 4 s to the stage's end, where the count passes MaxWheels: the finish.
    Updates(50 + 400 + 5);
    EXPECT_TRUE(game->IsWon());
    EXPECT_TRUE(calls.empty()) << "the on-win callback waits for the exit";
    Updates(190);
    EXPECT_TRUE(calls.empty());
    Updates(20);
    EXPECT_EQ(calls, Strings{"win"});
    Updates(100);
    EXPECT_EQ(app->GetTopScreen(), location.get());
    EXPECT_EQ(stats.events, (Strings{"level won", "level won", "won"}));
    EXPECT_EQ(profile->GetVarInt("KTMinigameWheels2D_LAST_WHEELS_NR", 0), 6);
}

TEST_F(WheelsSampleTest, TheHintCirclesUpToFourWheelsOneASecond)
{
    const auto game = Launch("D");
    ASSERT_TRUE(game);
    ASSERT_TRUE(game->HasHint());
    const std::vector<int> hinted = game->GetHintedWheels();
    ASSERT_GE(hinted.size(), 1u);
    EXPECT_LE(hinted.size(), 4u);
    // Arrow j starts on its circle of 13 j + 13 pixels around its wheel, a second after the one
    // before.
    for (std::size_t j = 1; j <= hinted.size(); ++j)
    {
        Updates(j == 1 ? 1 : 100);
        const Plox::PloxVector2 arrow = NewestArrow(*game);
        const Plox::PloxVector2 wheel = game->GetScene()
                                            ->GetTransform(TMinigameWheels2D::WheelPath(hinted[j - 1] + 1))
                                            ->GetAbsolutePosition();
        EXPECT_NEAR(std::hypot(arrow.x - wheel.x, arrow.y - wheel.y), 13.0f * float(j) + 13.0f, 3.0f) << j;
    }
    EXPECT_LE(Arrows(*game).size(), hinted.size());
}

TEST_F(WheelsSampleTest, ARightPressMakesTheNextClickTurnBackward)
{
    const auto game = Launch("D");
    ASSERT_TRUE(game);
    const std::vector<int> before = game->GetPositions();
    const int partner = game->GetPartners().at(0);
    const auto& button = *game->GetWheelButtons()[0]->GetButton();
    const int x = int(button.mX) + button.mWidth / 2;
    const int y = int(button.mY) + button.mHeight / 2;
    app->GetWidgetManager()->DispatchMouseMotion(x, y);
    app->GetWidgetManager()->DispatchMouseDown(x, y, -1);
    app->GetWidgetManager()->DispatchMouseUp(x, y, -1);
    EXPECT_EQ(game->GetPositions(), before) << "the right button turns nothing";
    EXPECT_FALSE(game->IsTurnForward());
    ClickWheel(*game, 0);
    EXPECT_EQ(game->GetPositions()[0], (before[0] + 3) % 4);
    EXPECT_EQ(game->GetPositions()[std::size_t(partner)], (before[std::size_t(partner)] + 3) % 4);
    // A click while the wheels turn does nothing.
    const std::vector<int> turning = game->GetPositions();
    ClickWheel(*game, 1);
    EXPECT_EQ(game->GetPositions(), turning);
    Updates(kTurnUpdates);
    if (game->GetRules().IsSolved())
        return;
    ClickWheel(*game, 0);
    EXPECT_EQ(game->GetPositions()[0], before[0]) << "then forward again";
}

TEST_F(WheelsSampleTest, LeavingHalfWayReportsTheStagesSolvedAndALaunchReplaysThem)
{
    auto game = Launch("D");
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->GetScene()->GetClipAs("_root.background1")->IsVisible()) << "D keeps its fires";
    SolveStage(*game);
    Updates(kNextStageUpdates);
    ASSERT_EQ(game->GetWheelCount(), 5);

    TMenuWidget* hud = dynamic_cast<TMenuWidget*>(game->GetHud().get());
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->GetExitMinigameButton());
    ClickButton(*hud->GetExitMinigameButton());
    EXPECT_EQ(calls, Strings{"exit 1"});
    Updates(100);
    EXPECT_EQ(app->GetTopScreen(), location.get());
    EXPECT_EQ(profile->GetVarInt("DTMinigameWheels2D_LAST_WHEELS_NR", 0), 5);

    // The same screen again: the solved stage is replayed at once, then a fresh stage of five.
    Show(game);
    ASSERT_EQ(app->GetTopScreen(), game.get());
    EXPECT_EQ(game->GetSetupCount(), 2);
    EXPECT_EQ(game->GetWheelCount(), 5);
    EXPECT_EQ(game->GetTarget(), 2) << "blue";
    EXPECT_EQ(game->GetPositions().size(), 5u);
    EXPECT_FALSE(game->GetRules().IsSolved());
    EXPECT_NEAR(ArmAngle(*game, 5), 324.0f, 0.5f);
    EXPECT_FALSE(game->GetWheelButtons()[4]->GetButton()->mDisabled);
    // Once the HUD has slid into its minigame place.
    Updates(200);
    ClickButton(*hud->GetExitMinigameButton());
    Updates(100);
    EXPECT_EQ(calls, (Strings{"exit 1", "exit 1"})) << "stages of earlier visits count";

    // A new screen (the location was built again) replays from the profile.
    calls.clear();
    game = Launch("D");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->GetWheelCount(), 5);
    EXPECT_EQ(game->GetTarget(), 2);
    EXPECT_FALSE(game->IsWon());
}

TEST_F(WheelsSampleTest, AStoredCountPastMaxWheelsWinsAgainWithoutBuildingAFurtherArm)
{
    profile->SetVarInt("KTMinigameWheels2D_LAST_WHEELS_NR", 6);
    const auto game = Launch("K");
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->IsWon());
    EXPECT_EQ(game->GetWheelCount(), 6);
    for (const auto& object : game->GetWheelButtons())
        EXPECT_TRUE(object->GetButton()->mDisabled);
    Updates(100);
    EXPECT_EQ(calls, Strings{"win"});
    Updates(100);
    EXPECT_EQ(app->GetTopScreen(), location.get());
}

TEST_F(WheelsSampleTest, TheResetScramblesAgainWithTheSameCouplingAndReportsAFailedTry)
{
    const auto game = Launch("D");
    ASSERT_TRUE(game);
    const std::vector<int> partners = game->GetPartners();
    ASSERT_TRUE(game->GetResetButton());
    ClickButton(*game->GetResetButton()->GetButton());
    EXPECT_EQ(game->GetPartners(), partners);
    EXPECT_FALSE(game->GetRules().IsSolved());
    EXPECT_TRUE(game->GetWheelButtons()[0]->GetButton()->mDisabled) << "while the wheels spin";
    EXPECT_EQ(stats.events, Strings{"level failed"});
    Updates(140);
    EXPECT_FALSE(game->GetWheelButtons()[0]->GetButton()->mDisabled);
}
TEST_F(WheelsSampleTest, TheHudsEndButtonSkipsAsAWinForTheLocationButNotForTheStatistics)
{
    // The location's callbacks as the factory's request carries them.
    MinigameRequest request;
    request.instance = "K";
    std::vector<bool> finishes;
    int leaves = 0;
    request.onFinish = [&finishes](bool won) { finishes.push_back(won); };
    request.onLeave = [&leaves] { ++leaves; };
    const auto game = boost::dynamic_pointer_cast<TMinigameWheels2D>(
        ConstructMinigame(TMinigameWheels2D::kClassName, location->GetHost(), request));
    ASSERT_TRUE(game);
    Show(game);
    // The HUD's end button, pressed as the HUD's tests press it.
    TMenuWidget& hud = dynamic_cast<TMenuWidget&>(*game->GetHud());
    ASSERT_TRUE(hud.GetEndButton());
    hud.GetEndButton()->OnMouseUpButton(0, 0, 0, 1);
    EXPECT_TRUE(game->IsWon());
    EXPECT_TRUE(finishes.empty()) << "the win goes back with the exit, 2 s later";
    Updates(210);
    EXPECT_EQ(finishes, std::vector<bool>{true});
    EXPECT_EQ(leaves, 0);
    Updates(100);
    EXPECT_EQ(app->GetTopScreen(), location.get());
    EXPECT_EQ(stats.events, (Strings{"level failed", "failed"}));
    EXPECT_EQ(profile->GetVarInt("KTMinigameWheels2D_LAST_WHEELS_NR", 0), 4) << "no stage was solved";
}

// The end button's skip counts as won and the screen leaves 2 s later, handing the win back then.
// The end button again, the exit control just before that leave, or either in its fade, neither
// hand a second win or an unfinished exit back nor leave a second time.
TEST_F(WheelsSampleTest, AfterASkipAnotherSkipOrAnExitNeitherWinsNorLeavesAgain)
{
    struct Case
    {
        const char* name;
        int updatesAfterTheSkip;
        bool skip; // else the exit control
    };
    const Case cases[] = {
        {"the end button again", 10, true},
        {"the exit control just before the leave", 180, false},
        {"the end button in the leave's fade", 210, true},
        {"the exit control in the leave's fade", 210, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        calls.clear();
        stats.events.clear();
        const auto game = Launch("K");
        ASSERT_TRUE(game);
        game->ResetGame();
        Updates(c.updatesAfterTheSkip);
        if (c.skip)
            game->ResetGame();
        else
            game->ExitToMenu();
        Updates(300);
        EXPECT_EQ(calls, Strings{"win"});
        EXPECT_EQ(stats.events, (Strings{"level failed", "failed"}));
        EXPECT_EQ(app->GetTopScreen(), location.get());
        EXPECT_TRUE(StaysWhenShownAgain(game)) << "a second leave was under way";
    }
}

TEST_F(WheelsSampleTest, AFreshProfileIsShownTheWheelAndTheResetOnce)
{
    profile.reset(new PlayerProfile);
    SetCurrentProfile(profile);
    const auto game = Launch("D");
    ASSERT_TRUE(game);
    ASSERT_TRUE(game->IsMessageBoxShowing()) << "the launch prompt";
    const auto closeMessage = [this]
    {
        ClickAt(900, 500);
        Updates(50);
    };
    closeMessage();
    ASSERT_TRUE(game->GetHintArrow() && game->GetHintArrow()->IsShowing()) << "pointing at the first wheel";
    const std::vector<int> before = game->GetPositions();
    ClickWheel(*game, 0);
    EXPECT_NE(game->GetPositions(), before) << "the wheel pointed at turns";
    Updates(kTurnUpdates);
    EXPECT_FALSE(IsGameCompleted(TMinigameWheels2D::kClassName)) << "the reset is shown next";
    closeMessage();
    EXPECT_TRUE(IsGameCompleted(TMinigameWheels2D::kClassName));

    // The next launch goes straight to the game.
    ClickButton(*dynamic_cast<TMenuWidget*>(game->GetHud().get())->GetExitMinigameButton());
    Updates(100);
    const auto again = Launch("D");
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->IsMessageBoxShowing());
}
// After a stage is won the stage change plays to its end by itself, with no click: the new centre
// colour fades in and stays, the flashes of the solved stage go out, the new wheel fades in whole,
// and the next stage shows steady wheels. Frames are drawn all along, as a window draws them (the
// scene's faders move as they are drawn).
TEST_F(WheelsSampleTest, AfterAStageTheChangePlaysToItsEndAndTheNextStageStandsStill)
{
    const auto game = LaunchDPastItsFirstStage();
    ASSERT_TRUE(game);
    ASSERT_EQ(game->GetWheelCount(), 5) << "the stage's wheel is added";
    ASSERT_EQ(game->GetTarget(), 2) << "blue";
    Scene& scene = *game->GetScene();
    const auto fader = [&scene](const std::string& path) { return scene.FindContentAs<Plox::TFaderInf>(path); };
    const auto shownInFull = [](const Plox::TFaderInf& picture)
    { return picture.IsEnabled() && !picture.IsRunning() && picture.GetAlpha() >= picture.GetMaxAlpha(); };
    const auto gone = [](const Plox::TFaderInf& picture)
    { return !picture.IsEnabled() || (!picture.IsRunning() && picture.GetAlpha() <= picture.GetMinAlpha()); };
    // A pulse takes a second: the state is read over two, a quarter of a second apart.
    std::vector<std::uint32_t> centre;
    for (int look = 0; look < 8; ++look)
    {
        SCOPED_TRACE("look " + std::to_string(look));
        for (int arm = 1; arm <= 5; ++arm)
        {
            const auto wheel = fader(TMinigameWheels2D::WheelPath(arm) + ".WheelFader");
            ASSERT_TRUE(wheel) << arm;
            EXPECT_TRUE(shownInFull(*wheel)) << "wheel " << arm << " is drawn whole, alpha " << wheel->GetAlpha();
        }
        const auto blue = fader("_root.Table.CenterWheel3");
        ASSERT_TRUE(blue);
        EXPECT_TRUE(shownInFull(*blue)) << "the new centre stays, alpha " << blue->GetAlpha();
        for (int colour = 1; colour <= 4; ++colour)
            for (const std::string flash : {"_root.Table.CenterGlow", "_root.Eyes"})
            {
                const auto picture = fader(flash + std::to_string(colour));
                ASSERT_TRUE(picture) << flash << colour;
                EXPECT_TRUE(gone(*picture)) << flash << colour << " has gone out, alpha " << picture->GetAlpha();
            }
        const ImageLib::ImagePtr frame = DrawnFrame();
        ASSERT_TRUE(frame);
        // A corner of the centre square, clear of its word.
        const Plox::PloxVector2 middle = scene.GetTransform("_root.Table")->GetAbsolutePosition();
        const int x = int(std::lround(middle.x)) - 50;
        const int y = int(std::lround(middle.y)) - 50;
        centre.push_back(frame->GetBits()[y * frame->GetWidth() + x] | 0xFF000000u);
        EXPECT_TRUE(Near(centre.back(), game->GetTargetColor()))
            << std::hex << "the centre shows 0x" << centre.back() << ", not blue 0x" << game->GetTargetColor();
        Updates(25);
    }
    EXPECT_FALSE(game->GetWheelButtons()[4]->GetButton()->mDisabled) << "the next stage answers clicks";
}

// A wheel glows where it stands, as a player sees it in the second stage of D's wheels: one at the
// target and one under the pointer each glow round their edge, and neither glow lies over the
// wheel's own quarters, which keep their colours out to the edge (a glow over them showed the
// wheel once more, lighter and a little apart).
TEST_F(WheelsSampleTest, AGlowingWheelGlowsRoundItsEdgeAndKeepsItsOwnColours)
{
    const auto game = LaunchDPastItsFirstStage();
    ASSERT_TRUE(game);
    ASSERT_EQ(game->GetWheelCount(), 5);
    // A wheel at the target (one is turned there when the scramble left none).
    const auto atTarget = [&game]
    {
        for (int wheel = 0; wheel < game->GetWheelCount(); ++wheel)
            if (game->GetPositions().at(std::size_t(wheel)) == game->GetTarget())
                return wheel;
        return -1;
    };
    for (int click = 0; click < 3 && atTarget() < 0; ++click)
    {
        ClickWheel(*game, 0);
        Updates(kTurnUpdates);
    }
    const int good = atTarget();
    ASSERT_GE(good, 0);
    const int hovered = (good + 2) % game->GetWheelCount();
    Updates(150);
    Scene& scene = *game->GetScene();
    const auto world = [&scene](int wheel)
    { return scene.GetTransform(TMinigameWheels2D::WheelPath(wheel + 1))->GetWorldMatrix(); };
    const Plox::PloxVector2 pointer = world(hovered).TransformPoint(0.0f, 0.0f);
    app->GetWidgetManager()->DispatchMouseMotion(int(pointer.x), int(pointer.y));
    Updates(5);
    const ImageLib::ImagePtr frame = DrawnFrame();
    ASSERT_TRUE(frame);
    const auto shownAt = [&frame](const Plox::PloxVector2& at)
    { return frame->GetBits()[int(std::lround(at.y)) * frame->GetWidth() + int(std::lround(at.x))] | 0xFF000000u; };

    for (const int wheel : {good, hovered})
    {
        SCOPED_TRACE(wheel == good ? "the wheel at the target" : "the wheel under the pointer");
        const Plox::PloxMatrix3 matrix = world(wheel);
        // The outer corner of each quarter of the wheel picture (112 pixels, centred on its clip),
        // 5 pixels inside both edges and clear of the quarter's word: a quarter's own colour.
        for (const float x : {-51.0f, 51.0f})
            for (const float y : {-51.0f, 51.0f})
            {
                const std::uint32_t shown = shownAt(matrix.TransformPoint(x, y));
                bool own = false;
                for (int position = 0; position < 4; ++position)
                    own = own || Near(shown, WheelsRules::TargetColor(position));
                EXPECT_TRUE(own) << "at (" << x << ", " << y << ") of wheel " << wheel + 1 << " 0x" << std::hex
                                 << shown;
            }
        // Just outside the middle of each side the glow shows against the floor further out.
        for (const auto& [x, y] : {std::pair{0.0f, -1.0f}, std::pair{1.0f, 0.0f}, std::pair{0.0f, 1.0f},
                                   std::pair{-1.0f, 0.0f}})
        {
            const std::uint32_t lit = shownAt(matrix.TransformPoint(61.0f * x, 61.0f * y));
            const std::uint32_t floor = shownAt(matrix.TransformPoint(95.0f * x, 95.0f * y));
            EXPECT_FALSE(Near(lit, floor)) << "outside side (" << x << ", " << y << ") of wheel " << wheel + 1
                                           << ": 0x" << std::hex << lit << " on the floor's 0x" << floor;
        }
    }
}

} // namespace WheelsSampleTest

