// The stalactite melody on the sample data, headless, as location H opens it: the screen plays
// each melody stalactite by stalactite, the player repeats it by clicking the stalactites through
// the widget manager, each repeated melody lowers a basin's cover, and after the third the screen
// leaves with the progress callback having heard 3, 2 and 1. A wrong stalactite clears the input
// and plays the melody again, the HUD's end button counts down 3, 2, 1, 0, and a fresh profile
// is walked through the first melody once.
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/GameStatsCollector.h"
#include "game/core/PointingHint.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/minigames/melody/TH1OrderGame.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/TMenuWidget.h"

#include "tests/game/app/MinigameSampleFixture.h"
#include "tests/game/app/ScreenLayout.h"
#include "tests/game/minigames/twomatching/TwoMatchingStatsRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace MelodySampleTest
{
using Strings = std::vector<std::string>;

class MelodySampleTest : public GameAppTest::MinigameSampleFixture
{
protected:
    MelodySampleTest() : MinigameSampleFixture(TH1OrderGame::kClassName) {}
    void SetUp() override
    {
        MinigameSampleFixture::SetUp();
        if (HasFatalFailure())
            return;
        RegisterOrderGame();
        RecordStats(stats);
    }

    // The game as location H opens it, its progress callback recorded.
    boost::shared_ptr<TH1OrderGame> Open()
    {
        const boost::shared_ptr<TH1OrderGame> game(new TH1OrderGame(location->GetHost()));
        game->SetOnWin([this](int remaining) { progress.push_back(remaining); });
        LaunchMinigame(*location, game);
        Updates(60);
        Plox::WaitForGroupLoader();
        Updates(60);
        return game;
    }
    // Waits while the melody is played back; the stalactites struck meanwhile, in order, read from
    // the particles the strikes leave at their picture nodes.
    bool WaitForPlayback(TH1OrderGame& game)
    {
        for (int i = 0; i < 2000 && game.GetGame().IsPlaying(); ++i)
            Updates(1);
        return !game.GetGame().IsPlaying();
    }
    void Strike(TH1OrderGame& game, int stalactite)
    {
        const auto& object = game.GetStalactites().at(std::size_t(stalactite));
        ASSERT_TRUE(object && object->GetButton());
        ClickButton(*object->GetButton());
        Updates(2);
    }
    // Clicks the melody the game expects.
    void Repeat(TH1OrderGame& game)
    {
        const std::vector<MelodyNote> melody = game.GetGame().GetExpected();
        for (const MelodyNote& note : melody)
            Strike(game, note.stalactite);
    }
    // A click on the bare cave: it closes a message and strikes nothing.
    void ClickAside() { ClickAt(1000, 450); }
    bool BasinShown(TH1OrderGame& game, int n)
    {
        const auto basin = game.GetSubGame().mScene->GetClipAs("_root.Stal" + std::to_string(n) + "Bkg");
        return basin && basin->IsVisible();
    }

    // The pixels round a stalactite's picture node (within `reach`) that are clearly red: red above
    // green and blue by far, however a burst lies over the stalactite's green.
    int RedRound(TH1OrderGame& game, int stalactite, float reach)
    {
        const auto node =
            game.GetSubGame().mScene->GetClipAs("_root.Stal" + std::to_string(stalactite + 1) + "Img");
        const ImageLib::ImagePtr frame = DrawnFrame();
        if (!node || !frame)
            return 0;
        const Plox::PloxVector2 at = node->GetAbsolutePosition();
        int red = 0;
        for (int y = std::max(int(at.y - reach), 0); y < std::min(int(at.y + reach), frame->GetHeight()); ++y)
            for (int x = std::max(int(at.x - reach), 0); x < std::min(int(at.x + reach), frame->GetWidth());
                 ++x)
            {
                const std::uint32_t pixel =
                    frame->GetBits()[std::size_t(y) * std::size_t(frame->GetWidth()) + std::size_t(x)];
                const int r = int((pixel >> 16) & 0xFF);
                const int g = int((pixel >> 8) & 0xFF);
                const int b = int(pixel & 0xFF);
                if (r > g + 60 && r > b + 60)
                    ++red;
            }
        return red;
    }
    // Whether the words of the basin the melody fills show: drawn, and no basin's cover lies on them.
    bool BasinWordsShow(int melody)
    {
        const ScreenLayout::DrawnScreen drawn = ScreenLayout::DrawnPicturesAndTexts(*app);
        for (const ScreenLayout::TextBox& text : drawn.texts)
        {
            if (text.text.find(L"Melody " + std::to_wstring(melody)) == std::wstring::npos)
                continue;
            const Plox::TRect<float> box(float(text.box.mX), float(text.box.mY), float(text.box.mWidth),
                                         float(text.box.mHeight));
            return std::none_of(drawn.pictures.begin(), drawn.pictures.end(),
                                [&box](const Plox::DrawnPicture& picture)
                                {
                                    const Plox::TRect<float> both = picture.bounds.Intersection(box);
                                    return picture.name.find("BKG_STAL") != std::string::npos &&
                                           both.mWidth > 0.0f && both.mHeight > 0.0f;
                                });
        }
        return false;
    }

    std::vector<int> progress;
    TwoMatchingTest::StatsRecorder stats;
};

// What the player sees of each strike and each round: a right strike bursts at its stalactite in
// another colour than a wrong one, which bursts red (read from the frame round the stalactite),
// and each melody repeated uncovers the words of the basin it fills, the next basins staying
// covered.
TEST_F(MelodySampleTest, EachStrikeShowsWhetherItWasRightAndEachRoundItsBasin)
{
    const auto game = Open();
    ASSERT_TRUE(WaitForPlayback(*game));
    for (int melody = 1; melody <= 3; ++melody)
        EXPECT_FALSE(BasinWordsShow(melody)) << "no melody repeated yet: basin " << melody << " covered";
    const std::vector<MelodyNote> melody = game->GetGame().GetExpected();
    ASSERT_GE(melody.size(), 2u);
    const int right = melody[0].stalactite;
    // A stalactite away from the first one's burst that is not the melody's second note either.
    int wrong = -1;
    for (int i = 0; i < 8 && wrong < 0; ++i)
        if (std::abs(i - right) >= 2 && i != melody[1].stalactite)
            wrong = i;
    ASSERT_GE(wrong, 0);
    const int redBefore = RedRound(*game, wrong, 60.0f);
    Strike(*game, right);
    Updates(15);
    EXPECT_LT(RedRound(*game, right, 60.0f), 20) << "a right strike does not burst red";
    // The right burst gone.
    Updates(150);
    Strike(*game, wrong);
    Updates(15);
    EXPECT_GT(RedRound(*game, wrong, 60.0f), redBefore + 40) << "a wrong strike bursts red";

    // The melody is played again; repeated, its basin's words show.
    ASSERT_TRUE(WaitForPlayback(*game));
    Repeat(*game);
    Updates(120);
    EXPECT_TRUE(BasinWordsShow(1)) << "the first melody's basin";
    EXPECT_FALSE(BasinWordsShow(2));
    EXPECT_FALSE(BasinWordsShow(3));
}

TEST_F(MelodySampleTest, ThreeMelodiesArePlayedBackAndRepeatedByClicksToTheWin)
{
    const auto game = Open();
    ASSERT_EQ(app->GetTopScreen(), game.get());
    EXPECT_TRUE(game->GetGame().IsPlaying()) << "the first melody plays at once";
    EXPECT_NE(app->GetCursorImageSlot(TH1OrderGame::kCursorSlot), nullptr)
        << "the machete is the pointer's picture";
    // The sample's melodies, each note on a stalactite of the cave: none is dropped.
    const std::vector<std::vector<int>> melodies = {{0, 3, 5}, {1, 2, 7, 4}, {6, 0, 1, 3, 2}};
    for (int m = 0; m < 3; ++m)
    {
        SCOPED_TRACE(m);
        ASSERT_TRUE(WaitForPlayback(*game));
        std::vector<int> expected;
        for (const MelodyNote& note : game->GetGame().GetExpected())
            expected.push_back(note.stalactite);
        EXPECT_EQ(expected, melodies[std::size_t(m)]);
        const float basinY = game->GetSubGame()
                                 .mScene->GetClipAs("_root.Stal" + std::to_string(3 - m) + "Bkg")
                                 ->GetAbsolutePosition()
                                 .y;
        Repeat(*game);
        EXPECT_EQ(progress.back(), 3 - m);
        Updates(110);
        EXPECT_GT(game->GetSubGame()
                      .mScene->GetClipAs("_root.Stal" + std::to_string(3 - m) + "Bkg")
                      ->GetAbsolutePosition()
                      .y,
                  basinY + 90.0f)
            << "the basin's cover sinks";
    }
    EXPECT_EQ(progress, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(game->GetGame().GetRemaining(), 0);
    Updates(300);
    EXPECT_EQ(app->GetTopScreen(), location.get());
    EXPECT_EQ(app->GetCursorNumber(), 0) << "the arrow again";
    EXPECT_EQ(profile->GetVarInt("H1Order", -1), 0);
    EXPECT_EQ(stats.events.back(), "won");
    EXPECT_EQ(std::count(stats.events.begin(), stats.events.end(), "right move"), 3 + 4 + 5);
    EXPECT_EQ(std::count(stats.events.begin(), stats.events.end(), "wrong move"), 0);
}

TEST_F(MelodySampleTest, AWrongStalactiteClearsTheInputAndPlaysTheMelodyAgain)
{
    const auto game = Open();
    ASSERT_TRUE(WaitForPlayback(*game));
    const std::vector<MelodyNote> melody = game->GetGame().GetExpected();
    Strike(*game, melody[0].stalactite);
    EXPECT_EQ(game->GetGame().GetInput(), std::vector<int>{melody[0].stalactite});
    const int wrong = (melody[1].stalactite + 1) % 8;
    Strike(*game, wrong);
    EXPECT_TRUE(game->GetGame().GetInput().empty());
    EXPECT_TRUE(game->GetGame().IsPlaying());
    // Clicks while it plays are not heard.
    Strike(*game, melody[0].stalactite);
    EXPECT_TRUE(game->GetGame().GetInput().empty());
    ASSERT_TRUE(WaitForPlayback(*game));
    Repeat(*game);
    EXPECT_EQ(progress, std::vector<int>{3});
    EXPECT_EQ(stats.events, (Strings{"level shown", "right move", "wrong move", "right move", "right move",
                                     "right move", "level won"}));
}

TEST_F(MelodySampleTest, TheEndButtonCountsDownToZeroAndKeepsTheProgress)
{
    const auto game = Open();
    ASSERT_TRUE(WaitForPlayback(*game));
    Repeat(*game);
    ASSERT_EQ(progress, std::vector<int>{3});
    ASSERT_TRUE(WaitForPlayback(*game));
    TMenuWidget& hud = dynamic_cast<TMenuWidget&>(*game->GetHud());
    ASSERT_TRUE(hud.GetEndButton());
    hud.GetEndButton()->OnMouseUpButton(0, 0, 0, 1);
    EXPECT_EQ(progress, (std::vector<int>{3, 2, 1, 0}));
    Updates(150);
    EXPECT_EQ(app->GetTopScreen(), location.get());
    EXPECT_EQ(profile->GetVarInt("H1Order", -1), 2) << "the skip does not lower it";
    EXPECT_EQ(stats.events.back(), "failed");

    // Opened again, the game goes on with the second melody and one basin filled.
    progress.clear();
    const auto again = Open();
    EXPECT_EQ(again->GetGame().GetRemaining(), 2);
    EXPECT_TRUE(BasinShown(*again, 1));
    EXPECT_TRUE(BasinShown(*again, 2));
    EXPECT_FALSE(BasinShown(*again, 3));
    ASSERT_TRUE(WaitForPlayback(*again));
    EXPECT_EQ(again->GetGame().GetExpected().size(), 4u) << "the second melody";
}

// The last melody repeated, the screen leaves 2 s later. The end button or the exit control just
// before that leave, or in its fade, neither count down again nor leave a second time.
TEST_F(MelodySampleTest, AfterTheLastMelodyASkipOrAnExitNeitherCountsNorLeavesAgain)
{
    struct Case
    {
        const char* name;
        int updatesAfterTheMelody;
        bool skip; // else the exit control
    };
    const Case cases[] = {
        {"the end button just before the leave", 180, true},
        {"the exit control just before the leave", 180, false},
        {"the end button in the leave's fade", 210, true},
        {"the exit control in the leave's fade", 210, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        progress.clear();
        stats.events.clear();
        profile->SetVarInt("H1Order", 1);
        const auto game = Open();
        ASSERT_TRUE(WaitForPlayback(*game));
        Repeat(*game);
        ASSERT_EQ(progress, std::vector<int>{1});
        Updates(c.updatesAfterTheMelody);
        if (c.skip)
            game->ResetGame();
        else
            game->ExitToMenu();
        Updates(300);
        EXPECT_EQ(progress, std::vector<int>{1});
        EXPECT_EQ(app->GetTopScreen(), location.get());
        EXPECT_EQ(std::count(stats.events.begin(), stats.events.end(), "won"), 1) << "reported once";
        EXPECT_EQ(std::count(stats.events.begin(), stats.events.end(), "failed"), 0);
    }
}

TEST_F(MelodySampleTest, AFreshProfileIsWalkedThroughTheFirstMelodyOnce)
{
    profile.reset(new PlayerProfile);
    SetCurrentProfile(profile);
    const auto game = Open();
    EXPECT_FALSE(game->GetGame().IsPlaying()) << "the tutorial waits";
    EXPECT_TRUE(game->IsMessageBoxShowing()) << "the first prompt";
    ClickAside();
    Updates(50);
    ASSERT_TRUE(game->GetHintArrow() && game->GetHintArrow()->IsShowing())
        << "pointing at the first stalactite";
    Strike(*game, 0);
    EXPECT_TRUE(game->GetGame().IsStarted());
    EXPECT_TRUE(game->GetGame().IsPlaying()) << "the click plays the melody";
    EXPECT_TRUE(game->GetGame().GetInput().empty()) << "the starting click is no note";
    ASSERT_TRUE(WaitForPlayback(*game));
    Updates(5);
    ASSERT_TRUE(game->GetHintArrow()->IsShowing()) << "strike the first one";
    Strike(*game, 0);
    EXPECT_EQ(game->GetGame().GetInput(), std::vector<int>{0});
    EXPECT_FALSE(IsGameCompleted(TH1OrderGame::kClassName));
    Updates(50);
    ClickAside();
    Updates(50);
    EXPECT_TRUE(IsGameCompleted(TH1OrderGame::kClassName));
    EXPECT_TRUE(game->IsTutorialDone());
    // The rest of the melody completes it.
    const std::vector<MelodyNote> melody = game->GetGame().GetExpected();
    for (std::size_t i = 1; i < melody.size(); ++i)
        Strike(*game, melody[i].stalactite);
    EXPECT_EQ(progress, std::vector<int>{3});

    // The next game of the profile starts its melody at once.
    TMenuWidget& hud = dynamic_cast<TMenuWidget&>(*game->GetHud());
    hud.GetEndButton()->OnMouseUpButton(0, 0, 0, 1);
    Updates(150);
    ASSERT_EQ(app->GetTopScreen(), location.get());
    const auto again = Open();
    EXPECT_FALSE(again->IsMessageBoxShowing());
    EXPECT_TRUE(again->GetGame().IsPlaying());
}
} // namespace MelodySampleTest
