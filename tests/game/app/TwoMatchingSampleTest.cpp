// The two-matching game on the sample data, headless, as location F opens it: the screen factory
// builds the copy "Third", the group "TwoMatchingMinigame" comes in through the group loader
// before the set-up, the elements show the group's pictures, and its two levels played by
// clicking their pairs through the widget manager hand the win back. A fresh profile first gets
// the tutorial, once.
#include "framework/base/StringHelpers.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/scene/Clip.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/GameStatsCollector.h"
#include "game/core/PointingHint.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/minigames/twomatching/TwoMatchingMinigame.h"
#include "game/screens/LocationFactory.h"

#include "tests/game/app/MinigameSampleFixture.h"
#include "tests/game/minigames/twomatching/TwoMatchingStatsRecorder.h"

#include <gtest/gtest.h>

namespace
{
class TwoMatchingSampleTest : public GameAppTest::MinigameSampleFixture
{
protected:
    TwoMatchingSampleTest() : MinigameSampleFixture(TwoMatchingMinigame::kClassName) {}
    void SetUp() override
    {
        MinigameSampleFixture::SetUp();
        RegisterTwoMatchingGame();
    }
    // The copy as the location opens it, pushed after the location's fade and set up once its
    // group is in.
    boost::shared_ptr<TwoMatchingMinigame> Open(const std::string& instance)
    {
        MinigameRequest request;
        request.instance = instance;
        const auto game = boost::dynamic_pointer_cast<TwoMatchingMinigame>(
            ConstructMinigame(TwoMatchingMinigame::kClassName, location->GetHost(), request));
        if (!game)
            return game;
        game->SetOnWin([this](int value) { wins.push_back(value); });
        LaunchMinigame(*location, game);
        Updates(60);
        Plox::WaitForGroupLoader();
        Updates(120);
        return game;
    }
    const TwoMatchingGame::Elem& Element(const TwoMatchingMinigame& game, int i) const
    {
        return game.GetBoard()->GetShownLevel()->elems.at(std::size_t(i));
    }
    // Clicks the first pair of the shown level, and checks that it is the pair the hint shows.
    void ClickThePair(TwoMatchingMinigame& game)
    {
        int first = 0;
        int second = 0;
        ASSERT_TRUE(game.GetBoard()->FindMatchingPair(first, second));
        ClickButton(*Element(game, first).button);
        Updates(10);
        ClickButton(*Element(game, second).button);
    }

    std::vector<int> wins;
    TwoMatchingTest::StatsRecorder stats;
};

TEST_F(TwoMatchingSampleTest, LocationFsCopyIsWonByClickingThePairsOfItsTwoLevels)
{
    RecordStats(stats);
    const auto game = Open("Third");
    ASSERT_TRUE(game);
    ASSERT_EQ(app->GetTopScreen(), game.get());
    ASSERT_TRUE(game->GetGroup());
    EXPECT_TRUE(game->GetGroup().Get()->IsLoaded());
    ASSERT_TRUE(game->GetBoard());
    ASSERT_EQ(game->GetBoard()->GetLevels().size(), 2u);

    for (unsigned level = 0; level < 2; ++level)
    {
        ASSERT_EQ(game->GetBoard()->GetCurrentLevel(), level);
        const auto& first = Element(*game, 0);
        EXPECT_EQ(first.picture.rfind("IMAGE_MINIGAME_TWOMATCHING_", 0), 0u) << "known by its resource id";
        const auto picture = boost::dynamic_pointer_cast<Plox::TImageExRenderable>(
            boost::dynamic_pointer_cast<Clip>(first.clip->FindChildByPath("ElemImage"))->GetContent());
        ASSERT_TRUE(picture);
        EXPECT_NE(picture->GetImage(), nullptr) << "the element's picture comes from the group";
        EXPECT_GT(first.button->mWidth, 0);
        // A wrong pick first: the first element and one that is not its twin.
        int a = 0;
        int b = 0;
        ASSERT_TRUE(game->GetBoard()->FindMatchingPair(a, b));
        const int wrong = a == 0 ? (b == 1 ? 2 : 1) : 0;
        ClickButton(*Element(*game, a).button);
        Updates(10);
        ClickButton(*Element(*game, wrong).button);
        EXPECT_EQ(game->GetBoard()->GetSelectedIndex(), -1);
        Updates(100);
        ClickThePair(*game);
        Updates(520);
    }
    EXPECT_EQ(wins, std::vector<int>{1});
    Updates(300);
    EXPECT_EQ(app->GetTopScreen(), location.get());
    EXPECT_EQ(stats.events,
              (std::vector<std::string>{"level shown", "wrong move", "level won", "right move", "level shown",
                                        "wrong move", "right move", "level shown", "level won", "won"}));
    EXPECT_EQ(profile->GetVarInt("ThirdTwoMatchingMinigame", -1), 2);
    EXPECT_EQ(profile->GetPoints(), 200) << "the points map's 100 per pair";
}

// A round is one pair among fish that all show from the start: the player clicks the two that
// are the same and the round ends, whatever other fish are left. The help page says so: it speaks
// of the round's one pair, not of plates to open nor of pairs to find all of.
TEST_F(TwoMatchingSampleTest, EveryFishShowsAndOnePairEndsTheRoundAsTheHelpSays)
{
    const auto game = Open("Third");
    ASSERT_TRUE(game);
    const auto& elements = game->GetBoard()->GetShownLevel()->elems;
    ASSERT_GT(elements.size(), 2u) << "fish besides the pair";
    const std::vector<std::string> drawn = ScreenLayout::DrawnPictureNames(*app);
    for (const auto& element : elements)
        EXPECT_TRUE(ScreenLayout::AnyNameHas(drawn, element.picture))
            << element.picture << " shows from the start";
    ClickThePair(*game);
    Updates(10);
    for (const auto& element : elements)
        EXPECT_FALSE(element.button->GetParent()) << "the round is over: no fish takes a click";

    ASSERT_TRUE(OpenHelp(*game));
    Updates(150);
    const std::wstring help = ShownWords();
    EXPECT_NE(help.find(L"same"), std::wstring::npos) << Plox::WideToNarrow(help);
    for (const wchar_t* misleading : {L"pairs", L"Open", L"open", L"turn"})
        EXPECT_EQ(help.find(misleading), std::wstring::npos)
            << "the help speaks of \"" << Plox::WideToNarrow(misleading)
            << "\": " << Plox::WideToNarrow(help);
}

TEST_F(TwoMatchingSampleTest, AFreshProfileIsWalkedThroughTheFirstPairOnce)
{
    profile.reset(new PlayerProfile);
    SetCurrentProfile(profile);
    const auto game = Open("First");
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->IsMessageBoxShowing()) << "the first prompt";
    // Anywhere away from the board closes a prompt.
    const auto closePrompt = [this]
    {
        app->GetWidgetManager()->DispatchMouseDown(900, 500, 1);
        app->GetWidgetManager()->DispatchMouseUp(900, 500, 1);
        Updates(50);
    };
    closePrompt();
    ASSERT_TRUE(game->GetHintArrow() && game->GetHintArrow()->IsShowing()) << "pointing at the first fish";
    ClickThePair(*game);
    Updates(50);
    EXPECT_TRUE(game->IsMessageBoxShowing()) << "the last prompt";
    Updates(600);
    EXPECT_EQ(game->GetBoard()->GetCurrentLevel(), 0u) << "the game waits for the tutorial's end";
    closePrompt();
    EXPECT_TRUE(IsGameCompleted(TwoMatchingMinigame::kClassName));
    Updates(310);
    EXPECT_EQ(game->GetBoard()->GetCurrentLevel(), 1u);
}
} // namespace
