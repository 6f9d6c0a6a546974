// The hidden-matching game on the sample data, headless, as a location opens it: the screen
// factory builds it, the group "HiddenMatchingElements" comes in through the group loader before
// the set-up, the sample level file gives a 2 x 2 board and then a 3 x 3 one, and the pairs are
// opened by clicks through the widget manager until the game hands the win back. A skip, a
// finished game started again, the hint and a new player's tutorial are played the same way.
#include "framework/base/Log.h"
#include "framework/base/StringHelpers.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/scene/Clip.h"
#include "framework/scene/PfxRandom.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/pfxParticleManager.h"
#include "framework/scene/pfxParticleSystem.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/GameStatsCollector.h"
#include "game/core/PointingHint.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/minigames/hiddenmatching/HiddenMatchingElements.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/MinigameTimer.h"
#include "game/screens/TMenuWidget.h"

#include "tests/game/app/MinigameSampleFixture.h"
#include "tests/game/app/ScreenLayout.h"
#include "tests/game/core/ShownMessage.h"
#include "tests/game/minigames/common/MinigameTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace HiddenMatchingSampleTest
{
using Game = HiddenMatchingElements;

class HiddenMatchingSampleTest : public GameAppTest::MinigameSampleFixture
{
protected:
    HiddenMatchingSampleTest() : MinigameSampleFixture(Game::kClassName) {}
    void SetUp() override
    {
        MinigameSampleFixture::SetUp();
        if (HasFatalFailure())
            return;
        RegisterHiddenMatchingElements();
        RecordStats(stats);
        profile->SetCurrentLocation("TLocationE");
        // The deal and the hint draw from the particle engine's seeded generator.
        PFX::RandomSeed(1234u);
    }
    void TearDown() override
    {
        SetLogSink({});
        MinigameSampleFixture::TearDown();
    }
    // The game as a location opens it, shown once its group is loaded and its fade has ended.
    boost::shared_ptr<Game> Open()
    {
        MinigameRequest request;
        request.onFinish = [this](bool won) { wins.push_back(won); };
        const auto game = boost::dynamic_pointer_cast<Game>(
            ConstructMinigame(Game::kClassName, location->GetHost(), request));
        if (!game)
            return game;
        LaunchMinigame(*location, game);
        Updates(60);
        Plox::WaitForGroupLoader();
        Updates(120);
        return game;
    }
    // The game with its first board cleared by clicks and the second one fallen into place.
    boost::shared_ptr<Game> OpenAtTheSecondBoard()
    {
        const auto game = Open();
        if (!game)
            return game;
        Updates(700);
        ClearBoard(*game);
        Updates(600);
        return game;
    }
    void ClickElement(const Game& game, int index)
    {
        ClickButton(*game.GetElements().at(std::size_t(index))->mButton);
    }
    // The unmatched elements by kind.
    static std::map<int, std::vector<int>> Unmatched(const Game& game)
    {
        std::map<int, std::vector<int>> byKind;
        for (std::size_t i = 0; i < game.GetElements().size(); ++i)
            if (!game.GetElements()[i]->mbMatched)
                byKind[game.GetElements()[i]->miKind].push_back(int(i));
        return byKind;
    }
    // Two unmatched elements of one kind.
    static std::pair<int, int> APair(const Game& game)
    {
        for (const auto& [kind, indexes] : Unmatched(game))
            if (indexes.size() >= 2)
                return {indexes[0], indexes[1]};
        return {-1, -1};
    }
    // An element after the first of the same kind as the first one, or of another; -1 when none.
    static int OtherThanFirst(const Game& game, bool sameKind)
    {
        const auto& elements = game.GetElements();
        for (std::size_t i = 1; i < elements.size(); ++i)
            if ((elements[i]->miKind == elements[0]->miKind) == sameKind)
                return int(i);
        return -1;
    }
    // Opens every pair of the board by clicks, each after the last one's check.
    void ClearBoard(const Game& game)
    {
        for (auto pair = APair(game); pair.first >= 0; pair = APair(game))
        {
            ClickElement(game, pair.first);
            Updates(20);
            ClickElement(game, pair.second);
            Updates(160);
        }
    }
    int ParticlesNamed(Game& game, const std::string& name, std::vector<Plox::PloxVector2>* at = nullptr)
    {
        int count = 0;
        PFX::pfxParticleManager& particles = game.GetParticles();
        for (int i = 0; i < particles.GetCount(); ++i)
            if (const auto& system = particles.GetSystem(i); system && system->GetResourceName() == name)
            {
                ++count;
                float x = 0.0f;
                float y = 0.0f;
                system->GetPosition(x, y);
                if (at != nullptr)
                    at->emplace_back(x, y);
            }
        return count;
    }
    // A counter's lit part shows: its clip is visible and so is its picture, where it has one of
    // its own (the sample's counter holds its picture and its words as children).
    static bool CounterLit(const Game& game, int stage)
    {
        const auto clip =
            game.GetScene()->GetClipAs("_root.StageCounter." + std::to_string(stage) + ".image");
        if (!clip || !clip->IsVisible())
            return false;
        const auto image = boost::dynamic_pointer_cast<Plox::TImageExRenderable>(clip->GetContent());
        return !clip->GetContent() || (image && image->IsVisible());
    }
    // The words the screen shows that speak of a stage.
    std::vector<std::wstring> StageWords()
    {
        std::vector<std::wstring> words;
        for (const ScreenLayout::TextBox& text : ScreenLayout::DrawnTexts(*app))
        {
            std::wstring lower = text.text;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](wchar_t c) { return wchar_t(std::towlower(c)); });
            if (lower.find(L"stage") != std::wstring::npos)
                words.push_back(lower);
        }
        return words;
    }
    static bool TimerRuns(const Game& game)
    {
        const auto* hud = dynamic_cast<TMenuWidget*>(game.GetHud().get());
        return hud != nullptr && (hud->GetTimer().IsFilling() || hud->GetTimer().IsCounting());
    }
    // A click away from the board and the HUD, as a player closes a message.
    void ClickAside()
    {
        ClickAt(980, 600);
        Updates(30);
    }

    std::vector<bool> wins;
    MinigameTest::RecordingStats stats;
    std::vector<std::string> log;
};

TEST_F(HiddenMatchingSampleTest, BothBoardsArePlayedByClicksToTheWin)
{
    const auto game = Open();
    ASSERT_TRUE(game);
    ASSERT_EQ(app->GetTopScreen(), game.get());
    EXPECT_TRUE(game->GetGroup().Get()->IsLoaded());

    // 2 x 2: five cells, the centre piece in the middle line, two pairs.
    ASSERT_EQ(game->GetElements().size(), 4u);
    EXPECT_EQ(game->GetPairsLeft(), 2);
    EXPECT_EQ(game->GetScene()->GetClipAs("_root.Board")->GetChildCount(), 4 * 3 + 1);
    const auto& first = *game->GetElements().front();
    const auto plate = game->GetPlate(first.miCol, first.miRow);
    ASSERT_TRUE(plate);
    EXPECT_NE(plate->GetImage(), nullptr) << "the plate's picture comes from the group";
    EXPECT_FALSE(CounterLit(*game, 1));
    EXPECT_FALSE(CounterLit(*game, 2));
    // Every piece has fallen onto its cell 2.5 s after the stage start.
    Updates(300);
    EXPECT_NEAR(first.mPlate->GetAbsolutePosition().y, game->CellCenter(first.miCol, first.miRow).y, 0.5f);

    ClearBoard(*game);
    Updates(600);
    EXPECT_EQ(game->GetStage(), 1);
    EXPECT_TRUE(CounterLit(*game, 1));
    // 3 x 3: thirteen cells, the centre piece the seventh, six pairs.
    ASSERT_EQ(game->GetElements().size(), 12u);
    EXPECT_EQ(game->GetPairsLeft(), 6);
    ClearBoard(*game);
    EXPECT_TRUE(wins.empty()) << "the win waits for the board to be thrown away";
    Updates(700);
    EXPECT_EQ(wins, std::vector<bool>{true});
    EXPECT_EQ(app->GetTopScreen(), location.get());
    EXPECT_TRUE(stats.events.empty()) << "the game sends no statistics";
    EXPECT_EQ(profile->GetVarInt("TLocationEHiddenMatchingElements", -1), 2);
    // The points map gives 10 a pair: 2 x for each pair of the first board, 3 x for the second,
    // the last pair of each board included.
    EXPECT_EQ(profile->GetPoints(), 2 * 2 * 10 + 6 * 3 * 10);
}

// The board shows closed plates and no symbol until a plate is opened: the help page speaks of
// plates that open onto symbols, not of symbols to be found on the board as it lies.
TEST_F(HiddenMatchingSampleTest, TheHelpSpeaksOfPlatesThatOpenOntoTheirSymbols)
{
    const auto game = Open();
    ASSERT_TRUE(game);
    Updates(300);
    const std::vector<std::string> drawn = ScreenLayout::DrawnPictureNames(*app);
    EXPECT_TRUE(ScreenLayout::AnyNameHas(drawn, "GOLDEN_PLATE"));
    EXPECT_FALSE(ScreenLayout::AnyNameHas(drawn, "SYMBOL_")) << "no symbol shows before a plate opens";

    ASSERT_TRUE(OpenHelp(*game));
    Updates(150);
    const std::wstring help = ShownWords();
    for (const wchar_t* said : {L"plate", L"open"})
        EXPECT_NE(help.find(said), std::wstring::npos)
            << "the help says \"" << Plox::WideToNarrow(said) << "\": " << Plox::WideToNarrow(help);
    EXPECT_EQ(help.find(L"match the plate"), std::wstring::npos) << Plox::WideToNarrow(help);
}

// What the board says of its stages, as it is drawn: nothing while the first board is played and
// once its points have landed; on the second board, the first stage's counter lit, and nothing
// of the second stage once the points of the first board's last pair have landed.
TEST_F(HiddenMatchingSampleTest, TheBoardsStageWordsFollowTheStage)
{
    const auto game = Open();
    ASSERT_TRUE(game);
    Updates(300);
    EXPECT_EQ(StageWords(), std::vector<std::wstring>{}) << "the first board: no stage done";
    const auto pair = APair(*game);
    ClickElement(*game, pair.first);
    Updates(20);
    ClickElement(*game, pair.second);
    Updates(600);
    EXPECT_EQ(StageWords(), std::vector<std::wstring>{}) << "a pair's points landed: still no stage done";
    ClearBoard(*game);
    Updates(600);
    ASSERT_EQ(game->GetStage(), 1);
    ASSERT_EQ(game->GetElements().size(), 12u) << "the second board";
    const std::vector<std::wstring> words = StageWords();
    ASSERT_EQ(words.size(), 1u) << "one counter lit";
    EXPECT_NE(words[0].find(L"1"), std::wstring::npos) << Plox::WideToNarrow(words[0]);
    EXPECT_EQ(words[0].find(L"2"), std::wstring::npos) << Plox::WideToNarrow(words[0]);
}

// The counters' words stay true all through a game, read every tenth of a second from the first
// pick to the leave: a counter blinks while a pair's points land on it and stays lit once its
// stage is done, so none says that a stage is done while it is still played, and none names a
// stage past the one in play.
TEST_F(HiddenMatchingSampleTest, NoCounterSaysAStageIsDoneWhileItIsPlayed)
{
    const auto game = Open();
    ASSERT_TRUE(game);
    Updates(300);
    int looks = 0;
    const auto look = [&]
    {
        ++looks;
        for (const std::wstring& words : StageWords())
        {
            const std::size_t digit = words.find_first_of(L"12");
            ASSERT_NE(digit, std::wstring::npos) << Plox::WideToNarrow(words);
            const int named = int(words[digit] - L'0');
            EXPECT_LE(named, game->GetStage() + 1) << Plox::WideToNarrow(words) << " in stage " << game->GetStage();
            if (words.find(L"done") != std::wstring::npos)
            {
                EXPECT_LE(named, game->GetStage())
                    << "\"" << Plox::WideToNarrow(words) << "\" while stage " << game->GetStage() + 1 << " is played";
            }
        }
    };
    for (int board = 0; board < 2; ++board)
    {
        for (auto pair = APair(*game); pair.first >= 0; pair = APair(*game))
        {
            ClickElement(*game, pair.first);
            Updates(20);
            ClickElement(*game, pair.second);
            for (int update = 0; update < 160; update += 10)
            {
                look();
                Updates(10);
            }
        }
        for (int update = 0; update < 600 && app->GetTopScreen() == game.get(); update += 10)
        {
            look();
            Updates(10);
        }
    }
    EXPECT_GT(looks, 100);
    EXPECT_EQ(wins, std::vector<bool>{true});
}

TEST_F(HiddenMatchingSampleTest, AWrongPairClosesAfterTwoSecondsAndPicksWaitForIt)
{
    const auto game = OpenAtTheSecondBoard();
    ASSERT_TRUE(game);
    ASSERT_EQ(game->GetElements().size(), 12u);
    // Two elements of different kinds.
    const auto byKind = Unmatched(*game);
    ASSERT_GE(byKind.size(), 2u) << "the seeded deal has more than one kind";
    const int a = byKind.begin()->second.front();
    const int b = std::next(byKind.begin())->second.front();
    const auto& ea = *game->GetElements()[std::size_t(a)];
    ClickElement(*game, a);
    ClickElement(*game, a);
    EXPECT_TRUE(game->IsFirstShown()) << "the same plate twice changes nothing";
    Updates(60);
    EXPECT_TRUE(ea.mSymbol->IsVisible()) << "the symbol shows 0.5 s after the press";
    ClickElement(*game, b);
    EXPECT_TRUE(game->IsBusy());
    ASSERT_TRUE(game->GetPlate(ea.miCol, ea.miRow));
    EXPECT_FALSE(game->GetPlate(ea.miCol, ea.miRow)->mReverse);
    // Presses during the check change nothing.
    const int other = byKind.rbegin()->second.back();
    ClickElement(*game, other);
    Updates(195);
    EXPECT_TRUE(game->IsBusy());
    EXPECT_FALSE(game->GetPlate(ea.miCol, ea.miRow)->mReverse);
    Updates(10);
    EXPECT_FALSE(game->IsBusy());
    EXPECT_TRUE(game->GetPlate(ea.miCol, ea.miRow)->mReverse) << "both plates close";
    EXPECT_FALSE(game->IsFirstShown());
    EXPECT_EQ(game->GetPairsLeft(), 6);
}

TEST_F(HiddenMatchingSampleTest, SkipShowsEverySymbolAndWinsAfterFourAndAHalfSeconds)
{
    const auto game = Open();
    ASSERT_TRUE(game);
    auto* hud = dynamic_cast<TMenuWidget*>(game->GetHud().get());
    ASSERT_NE(hud, nullptr);
    game->ResetGame();
    game->ResetGame();
    Updates(60);
    for (const auto& element : game->GetElements())
        EXPECT_TRUE(element->mSymbol->IsVisible());
    ClickElement(*game, 0);
    EXPECT_FALSE(game->IsFirstShown()) << "no pick while the symbols show";
    Updates(385);
    EXPECT_TRUE(wins.empty());
    Updates(10);
    EXPECT_EQ(wins, std::vector<bool>{true}) << "one win, however often the button is pressed";
    Updates(100);
    EXPECT_EQ(app->GetTopScreen(), location.get());
    EXPECT_EQ(profile->GetVarInt("TLocationEHiddenMatchingElements", -1), 0) << "a skip keeps the stage";
    EXPECT_TRUE(stats.events.empty());
}

// The last pair of the last board found, its effects play, the board ends 2 s after the match
// and is thrown away before the win. A skip meanwhile, however the posted win and the skip's own
// win meet, hands the win back once. The exit control leaves at once, before the win.
TEST_F(HiddenMatchingSampleTest, ASkipOrAnExitDuringTheLastPairsEffectsWinsOnce)
{
    using MinigameTest::EndPress;
    struct Case
    {
        const char* name;
        EndPress press;
        // Updates from the last pair's second click to the press, counted from the win (which the
        // first case measures).
        int fromTheWin;
        std::vector<bool> wins;
        // The screen is shown again afterwards: a skip taken while the board's end throws it
        // away must leave no win of its own waiting in the screen's commands.
        bool showAgain;
    };
    const Case cases[] = {
        {"nothing pressed", EndPress::Nothing, 0, {true}, false},
        {"a skip while the pair is checked", EndPress::Skip, -530, {true}, false},
        {"a skip during the pair's effects", EndPress::Skip, -400, {true}, false},
        {"a skip just before the board's end", EndPress::Skip, -260, {true}, false},
        {"a skip just before the win", EndPress::Skip, -20, {true}, false},
        {"the exit control during the pair's effects", EndPress::ExitControl, -400, {}, false},
        {"the exit control just before the win", EndPress::ExitControl, -20, {}, false},
        {"a skip just before the win, the screen shown again", EndPress::Skip, -20, {true}, true},
    };
    int toTheWin = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        wins.clear();
        // The last board, its pieces fallen into place.
        profile->SetVarInt("TLocationEHiddenMatchingElements", 1);
        const auto game = Open();
        ASSERT_TRUE(game);
        Updates(300);
        while (Unmatched(*game).size() > 1)
        {
            const auto pair = APair(*game);
            ClickElement(*game, pair.first);
            Updates(20);
            ClickElement(*game, pair.second);
            Updates(160);
        }
        const auto last = APair(*game);
        ASSERT_GE(last.first, 0);
        ClickElement(*game, last.first);
        Updates(20);
        ClickElement(*game, last.second);
        if (c.press == EndPress::Nothing)
        {
            for (; toTheWin < 2000 && wins.empty(); ++toTheWin)
                Updates(1);
            ASSERT_GT(toTheWin, 540) << "the check, the effects, the board's end and its throw";
        }
        else
            Updates(toTheWin + c.fromTheWin);
        ASSERT_EQ(wins.empty(), c.fromTheWin < 0);
        MinigameTest::PressAtTheEnd(*game, c.press);
        Updates(900);
        EXPECT_EQ(wins, c.wins);
        EXPECT_EQ(app->GetTopScreen(), location.get());
        if (c.showAgain)
        {
            EXPECT_TRUE(StaysWhenShownAgain(game)) << "a second win and leave were waiting";
            EXPECT_EQ(wins, c.wins) << "shown again";
        }
    }
}

TEST_F(HiddenMatchingSampleTest, AStoredProgressOfTwoStartsNoStage)
{
    profile->SetVarInt("TLocationEHiddenMatchingElements", 2);
    const auto game = Open();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->GetStage(), 2);
    EXPECT_TRUE(game->GetElements().empty());
    EXPECT_TRUE(CounterLit(*game, 1));
    EXPECT_TRUE(CounterLit(*game, 2));
    // The HUD's end button still ends it.
    game->ResetGame();
    Updates(500);
    EXPECT_EQ(wins, std::vector<bool>{true});
    EXPECT_EQ(profile->GetVarInt("TLocationEHiddenMatchingElements", -1), 2);

    // A stored value past the table or below 0.
    profile->SetVarInt("TLocationEHiddenMatchingElements", 7);
    EXPECT_EQ(Open()->GetStage(), 2);
    app->RemoveScreen(app->GetTopScreen());
    Updates(10);
    EXPECT_EQ(profile->GetVarInt("TLocationEHiddenMatchingElements", -1), 2);
    profile->SetVarInt("TLocationEHiddenMatchingElements", -4);
    const auto fresh = Open();
    EXPECT_EQ(fresh->GetStage(), 0);
    EXPECT_EQ(fresh->GetElements().size(), 4u);
}

// A unit test of the board's effects on a damaged scene: the counters and the board's clip are
// taken out of the loaded scene in code, which no player can do.
TEST_F(HiddenMatchingSampleTest, ClipsMissingFromTheSceneAreLoggedOnceAndTheirEffectsLeftOut)
{
    SetLogSink([this](const char* line) { log.emplace_back(line); });
    const auto game = Open();
    ASSERT_TRUE(game);
    game->GetScene()->GetClipAs("_root.StageCounter")->Clear();
    Updates(300);
    ClearBoard(*game);
    ClearBoard(*game);
    Updates(600);
    EXPECT_EQ(game->GetStage(), 1);
    EXPECT_EQ(profile->GetPoints(), 2 * 2 * 10) << "the pairs still score";
    game->GetScene()->GetClipAs("_root")->RemoveChild("Board");
    game->ResetGame();
    Updates(500);
    SetLogSink({});
    EXPECT_EQ(wins, std::vector<bool>{true});
    const auto count = [this](const std::string& path)
    {
        int n = 0;
        for (const std::string& line : log)
            n += line.find("no clip '" + path + "'") != std::string::npos ? 1 : 0;
        return n;
    };
    EXPECT_EQ(count("_root.StageCounter.1"), 1);
    EXPECT_EQ(count("_root.StageCounter.1.particle"), 1);
    EXPECT_EQ(count("_root.Board"), 1);
}

// A unit test of the steps posted for a board: the screen is taken off the stack in code during
// a check and the same object is opened again, as a location relaunches it.
TEST_F(HiddenMatchingSampleTest, StepsOfABoardLeftDuringACheckDoNothingOnTheNextBoard)
{
    const auto game = Open();
    ASSERT_TRUE(game);
    Updates(300);
    const auto pair = APair(*game);
    ClickElement(*game, pair.first);
    Updates(20);
    ClickElement(*game, pair.second);
    app->RemoveScreen(game.get());
    Updates(10);
    ASSERT_EQ(app->GetTopScreen(), location.get());
    LaunchMinigame(*location, game);
    Updates(400);
    ASSERT_EQ(app->GetTopScreen(), game.get());
    EXPECT_EQ(game->GetPairsLeft(), 2) << "the first board is dealt afresh";
    for (const auto& element : game->GetElements())
        EXPECT_FALSE(element->mbMatched);
    EXPECT_FALSE(game->IsBusy());
    EXPECT_EQ(profile->GetPoints(), 0);
    ClearBoard(*game);
    Updates(600);
    EXPECT_EQ(game->GetStage(), 1);
}

TEST_F(HiddenMatchingSampleTest, TheHintShowsAnUnmatchedPair)
{
    const auto game = OpenAtTheSecondBoard();
    ASSERT_TRUE(game);
    ASSERT_EQ(game->GetElements().size(), 12u);
    // One pair found first: the hint never shows it.
    const auto found = APair(*game);
    ClickElement(*game, found.first);
    Updates(20);
    ClickElement(*game, found.second);
    Updates(400);
    for (int round = 0; round < 5; ++round)
    {
        for (int i = 0; i < game->GetParticles().GetCount(); ++i)
            game->GetParticles().GetSystem(i)->SetStopped(true);
        std::vector<Plox::PloxVector2> at;
        const int before = ParticlesNamed(*game, "PARTICLE_9NC");
        EXPECT_TRUE(game->HasHint());
        std::vector<Plox::PloxVector2> all;
        ASSERT_EQ(ParticlesNamed(*game, "PARTICLE_9NC", &all), before + 2);
        at.assign(all.end() - 2, all.end());
        // The two places are two unmatched cells of one kind.
        std::vector<int> kinds;
        for (const auto& element : game->GetElements())
            for (const auto& point : at)
            {
                const auto centre = game->CellCenter(element->miCol, element->miRow);
                if (std::fabs(centre.x - point.x) < 0.5f && std::fabs(centre.y - point.y) < 0.5f)
                {
                    EXPECT_FALSE(element->mbMatched);
                    kinds.push_back(element->miKind);
                }
            }
        ASSERT_EQ(kinds.size(), 2u);
        EXPECT_EQ(kinds[0], kinds[1]);
        EXPECT_NE(at[0].x * 10000.0f + at[0].y, at[1].x * 10000.0f + at[1].y);
    }
}

TEST_F(HiddenMatchingSampleTest, ANewPlayerIsTaughtOncePerProfile)
{
    profile.reset(new PlayerProfile);
    profile->SetCurrentLocation("TLocationH");
    SetCurrentProfile(profile);
    const auto game = Open();
    ASSERT_TRUE(game);
    EXPECT_EQ(ShownMessageText(*game), L"");
    Updates(200);
    ASSERT_EQ(ShownMessageText(*game), TextOf(*game, "HIDDEN_MATCH_EL_TUTORIAL_2"));
    ASSERT_TRUE(game->GetHintArrow() && game->GetHintArrow()->IsShowing()) << "pointing at the top left cell";
    EXPECT_FALSE(TimerRuns(*game)) << "no countdown while the tutorial teaches";
    ClickElement(*game, 0);
    Updates(30);
    ASSERT_EQ(ShownMessageText(*game), TextOf(*game, "HIDDEN_MATCH_EL_TUTORIAL_3"));
    const int wrong = OtherThanFirst(*game, false);
    ASSERT_GE(wrong, 0);
    ClickElement(*game, wrong);
    Updates(30);
    ASSERT_EQ(ShownMessageText(*game), TextOf(*game, "HIDDEN_MATCH_EL_TUTORIAL_5")) << "after a mismatch";
    ClickAside();
    ASSERT_EQ(ShownMessageText(*game), TextOf(*game, "HIDDEN_MATCH_EL_TUTORIAL_6"));
    const auto counter = game->GetScene()->GetClipAs("_root.StageCounter.1")->GetAbsolutePosition();
    ASSERT_TRUE(game->GetPointerArrow());
    EXPECT_TRUE(game->GetPointerArrow()->IsShowing());
    EXPECT_FLOAT_EQ(game->GetPointerArrow()->GetTargetX(), counter.x) << "the arrow points at the counter";
    // And the counter is drawn there, as it stands before it lights.
    const std::vector<Plox::DrawnPicture> drawn = ScreenLayout::DrawnPictures(*app);
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                            [&counter](const Plox::DrawnPicture& picture)
                            {
                                const Plox::TRect<float>& box = picture.destination;
                                return !picture.turned && picture.name.find("_COUNTER_1") != std::string::npos &&
                                       box.mX <= counter.x && counter.x < box.mX + box.mWidth &&
                                       box.mY <= counter.y && counter.y < box.mY + box.mHeight;
                            }))
        << "no counter is drawn where the arrow points";
    ClickAside();
    EXPECT_EQ(ShownMessageText(*game), L"");
    EXPECT_TRUE(IsGameCompleted(Game::kClassName));
    Updates(250);
    EXPECT_TRUE(TimerRuns(*game)) << "the minute runs after the tutorial";

    // The next game of the same profile teaches nothing and runs the minute.
    game->ResetGame();
    Updates(500);
    ASSERT_EQ(app->GetTopScreen(), location.get());
    const auto second = Open();
    Updates(300);
    EXPECT_EQ(ShownMessageText(*second), L"");
    EXPECT_TRUE(TimerRuns(*second));
}

TEST_F(HiddenMatchingSampleTest, AMatchingFirstPairIsPraisedInTheTutorial)
{
    profile.reset(new PlayerProfile);
    SetCurrentProfile(profile);
    const auto game = Open();
    ASSERT_TRUE(game);
    Updates(200);
    ASSERT_EQ(ShownMessageText(*game), TextOf(*game, "HIDDEN_MATCH_EL_TUTORIAL_2"));
    ClickElement(*game, 0);
    Updates(30);
    const int twin = OtherThanFirst(*game, true);
    ASSERT_GE(twin, 0);
    ClickElement(*game, twin);
    Updates(30);
    EXPECT_EQ(ShownMessageText(*game), TextOf(*game, "HIDDEN_MATCH_EL_TUTORIAL_4"));
}
} // namespace HiddenMatchingSampleTest
