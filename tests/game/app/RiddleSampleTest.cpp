// The riddle chest on the sample data, headless, as the locations open it: the screen factory
// builds the chest of a riddle table, its four riddles are solved by clicking the letter slots
// on the teeth until the row shows the answer, and the chest opens once and hands back true. A
// wrong word opens nothing, the hint reveals letters, the HUD's end button opens the chest
// without a win, and a fresh profile is walked through its first wheel once.
#include "framework/base/Format.h"
#include "framework/base/ImageLib.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TRenderableString.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/GameStatsCollector.h"
#include "game/core/PointingHint.h"
#include "game/core/ScreenHost.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/minigames/riddle/TRiddleGame.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/TMenuWidget.h"
#include "tools/sampledata/minigames/RiddleData.h"

#include "tests/game/app/MinigameSampleFixture.h"
#include "tests/game/app/ScreenLayout.h"
#include "tests/game/minigames/twomatching/TwoMatchingStatsRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numeric>
#include <utility>
#include <vector>

namespace RiddleSampleTest
{
using Strings = std::vector<std::string>;

class RiddleSampleTest : public GameAppTest::MinigameSampleFixture
{
protected:
    RiddleSampleTest() : MinigameSampleFixture(TRiddleGame::kTutorialFlag) {}
    void SetUp() override
    {
        MinigameSampleFixture::SetUp();
        if (HasFatalFailure())
            return;
        RegisterRiddleGame();
        RecordStats(stats);
    }
    void TearDown() override
    {
        Plox::WaitForGroupLoader();
        // The location's handle goes before the application that holds the group.
        locationGroup.Reset();
        MinigameSampleFixture::TearDown();
    }

    // The chest as its location opens it, pushed after the location's fade and set up once its
    // group is in. Location D holds the chest's group itself; the others leave it to the chest.
    boost::shared_ptr<TRiddleGame> Open(const std::string& table)
    {
        if (table == "Riddle_D" && !locationGroup)
        {
            locationGroup.Assign(location->GetHost()->GetResourceGroup(TRiddleGame::kGroup));
            if (locationGroup.Load())
                Plox::BeginGroupLoading();
            Plox::WaitForGroupLoader();
        }
        MinigameRequest request;
        request.instance = table;
        request.onFinish = [this](bool won) { wins.push_back(won); };
        const auto game = boost::dynamic_pointer_cast<TRiddleGame>(
            ConstructMinigame(TRiddleGame::kClassName, location->GetHost(), request));
        if (!game)
            return game;
        LaunchMinigame(*location, game);
        Updates(60);
        Plox::WaitForGroupLoader();
        Updates(120);
        return game;
    }

    // The letters drawn in the answer row, left to right.
    static std::wstring DrawnRow(TRiddleGame& game)
    {
        std::wstring row;
        const auto clip = game.GetSubGame().mScene->GetClipAs("_root.Answer.Answer");
        if (!clip)
            return row;
        for (int i = 0; i < clip->GetChildCount(); ++i)
            if (const auto letter = boost::dynamic_pointer_cast<Clip>(clip->GetChild(i)))
                if (const auto text =
                        boost::dynamic_pointer_cast<Plox::TRenderableString>(letter->GetContent()))
                    row += text->GetText();
        return row;
    }
    // Clicks a letter's slot until the row shows `letter` there; false when four clicks (a whole
    // turn of the wheel) do not bring it.
    bool TurnTo(TRiddleGame& game, int position, wchar_t letter)
    {
        const auto& button =
            game.GetLetterButtons().at(std::size_t(game.GetChest().GetFirstSlot() + position));
        for (int click = 0; click <= 4; ++click)
        {
            if (DrawnRow(game).at(std::size_t(position)) == letter)
                return true;
            ClickButton(*button);
            Updates(2);
        }
        return false;
    }
    // Spells the answer by clicking the slots, the first letter being given.
    void Spell(TRiddleGame& game, const std::wstring& answer)
    {
        ASSERT_EQ(DrawnRow(game).size(), answer.size());
        EXPECT_EQ(DrawnRow(game)[0], answer[0]) << "the first letter is given";
        for (int p = 1; p < int(answer.size()); ++p)
            ASSERT_TRUE(TurnTo(game, p, answer[std::size_t(p)])) << "letter " << p << " is on its wheel";
    }
    bool SignLit(TRiddleGame& game, int n)
    {
        const auto sign =
            game.GetSubGame().mScene->FindContentAs<Plox::TFaderInf>("_root.Sign" + std::to_string(n));
        return sign && sign->IsEnabled();
    }
    TMenuWidget& Hud(TRiddleGame& game) { return dynamic_cast<TMenuWidget&>(*game.GetHud()); }
    // Where the screen draws the picture whose file name holds `part` (in capitals); empty when
    // it draws none.
    Plox::TRect<float> DrawnAt(const std::string& part)
    {
        for (const Plox::DrawnPicture& drawn : ScreenLayout::DrawnPictures(*app))
        {
            std::string name = drawn.name;
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return char(std::toupper(c)); });
            if (name.find(part) != std::string::npos)
                return drawn.destination;
        }
        return {};
    }
    // The mean brightness of a rectangle of the next frame the player sees.
    float Brightness(const Plox::TRect<float>& rect)
    {
        const ImageLib::ImagePtr frame = DrawnFrame();
        return frame ? MinigameSampleFixture::Brightness(*frame, rect) : 0.0f;
    }

    Plox::ResourceGroupRef locationGroup;
    std::vector<bool> wins;
    TwoMatchingTest::StatsRecorder stats;
};

TEST_F(RiddleSampleTest, LocationDsChestOpensAfterItsFourRiddlesAreSpelledByClicks)
{
    const auto game = Open("Riddle_D");
    ASSERT_TRUE(game);
    ASSERT_EQ(app->GetTopScreen(), game.get());
    ASSERT_EQ(game->GetChest().GetRiddleCount(), 4);
    ASSERT_EQ(game->GetTeeth().size(), 8u) << "the teeth come from the location's group";
    const std::vector<std::wstring> answers = RiddleSampleAnswers("D");
    ASSERT_EQ(answers.size(), 4u);
    for (int riddle = 0; riddle < 4; ++riddle)
    {
        SCOPED_TRACE(riddle);
        EXPECT_EQ(game->GetChest().GetRiddleIndex(), riddle);
        EXPECT_FALSE(SignLit(*game, riddle + 1));
        Spell(*game, answers[std::size_t(riddle)]);
        EXPECT_TRUE(game->GetChest().IsBusy()) << "solved: the wheels rest";
        EXPECT_TRUE(SignLit(*game, riddle + 1));
        if (riddle < 3)
        {
            EXPECT_TRUE(wins.empty());
            Updates(320);
            EXPECT_FALSE(game->GetChest().IsBusy()) << "the next riddle after 3 s";
        }
    }
    EXPECT_EQ(wins, std::vector<bool>{true}) << "the chest opens";
    EXPECT_TRUE(game->GetSubGame().mScene->GetClipAs("_root.ItemClipCopy")) << "its content comes up";
    // The teeth part: the outer pair 47 px, the inner pair 188 px, in 4.5 s.
    const float outerBefore = game->GetTeeth()[0]->GetAbsolutePosition().y;
    const float innerBefore = game->GetTeeth()[3]->GetAbsolutePosition().y;
    Updates(460);
    EXPECT_NEAR(game->GetTeeth()[0]->GetAbsolutePosition().y - outerBefore, 47.0f, 1.5f);
    EXPECT_NEAR(game->GetTeeth()[3]->GetAbsolutePosition().y - innerBefore, 188.0f, 3.0f);
    EXPECT_EQ(app->GetTopScreen(), game.get()) << "the finale lasts 6 s";
    Updates(300);
    EXPECT_EQ(app->GetTopScreen(), location.get());
    EXPECT_EQ(wins, std::vector<bool>{true}) << "once";
    EXPECT_EQ(profile->GetVarInt("DTRiddleGame", -1), 3);
    EXPECT_EQ(stats.events, (Strings{"level shown", "level won", "level shown", "level won", "level shown",
                                     "level won", "level shown", "level won", "won"}));
}

TEST_F(RiddleSampleTest, AWrongWordOpensNothingAndAFullTurnBringsALetterBack)
{
    const auto game = Open("Riddle_F");
    ASSERT_TRUE(game);
    const std::wstring answer = RiddleSampleAnswers("F").at(0);
    const int last = int(answer.size()) - 1;
    const int first = game->GetChest().GetFirstSlot();
    const auto& buttons = game->GetLetterButtons();
    // All letters right but the last two, which show letters of other wheels' places.
    Spell(*game, answer.substr(0, answer.size() - 2) + DrawnRow(*game).substr(answer.size() - 2));
    for (const int p : {last - 1, last})
        if (DrawnRow(*game)[std::size_t(p)] == answer[std::size_t(p)])
            ClickButton(*buttons[std::size_t(first + p)]);
    Updates(5);
    const std::wstring wrong = DrawnRow(*game);
    ASSERT_NE(wrong.substr(answer.size() - 2), answer.substr(answer.size() - 2));
    EXPECT_FALSE(game->GetChest().IsBusy());
    EXPECT_FALSE(SignLit(*game, 1));
    Updates(400);
    EXPECT_TRUE(wins.empty());
    EXPECT_EQ(game->GetChest().GetRiddleIndex(), 0);

    // Four clicks on one slot: its wheel is round again. The given letter's slot and the empty
    // slots beside the word turn nothing.
    for (int click = 0; click < 4; ++click)
        ClickButton(*buttons[std::size_t(first + last)]);
    Updates(2);
    EXPECT_EQ(DrawnRow(*game), wrong);
    ClickButton(*buttons[std::size_t(first)]);
    ClickButton(*buttons[std::size_t(first + last + 1)]);
    if (first > 0)
        ClickButton(*buttons[0]);
    Updates(2);
    EXPECT_EQ(DrawnRow(*game), wrong);
    EXPECT_TRUE(wins.empty());
}

TEST_F(RiddleSampleTest, TheHintRevealsAWrongLetterASecondLaterAndLocksIt)
{
    const auto game = Open("Riddle_G");
    ASSERT_TRUE(game);
    const std::wstring answer = RiddleSampleAnswers("G").at(0);
    // All right but one.
    Spell(*game, answer.substr(0, answer.size() - 1) + DrawnRow(*game).back());
    const int last = int(answer.size()) - 1;
    const auto& slot = *game->GetLetterButtons()[std::size_t(game->GetChest().GetFirstSlot() + last)];
    if (DrawnRow(*game).back() == answer.back())
        ClickButton(slot);
    Updates(2);
    ASSERT_NE(DrawnRow(*game).back(), answer.back());
    TMenuWidget& hud = Hud(*game);
    ASSERT_TRUE(hud.GetHintButton());
    hud.GetHintButton()->OnMouseUpButton(0, 0, 0, 1);
    Updates(50);
    EXPECT_NE(DrawnRow(*game).back(), answer.back()) << "revealed after 1 s";
    Updates(60);
    EXPECT_TRUE(game->GetChest().GetWheels().IsLocked(last));
    EXPECT_EQ(wins, std::vector<bool>{}) << "one riddle of four";
    EXPECT_EQ(game->GetChest().GetRiddleIndex(), 1) << "the revealed letter solved the riddle";
    EXPECT_TRUE(SignLit(*game, 1));
}

TEST_F(RiddleSampleTest, TheEndButtonOpensTheChestWithoutAWin)
{
    const auto game = Open("Riddle_F");
    ASSERT_TRUE(game);
    TMenuWidget& hud = Hud(*game);
    ASSERT_TRUE(hud.GetEndButton());
    hud.GetEndButton()->OnMouseUpButton(0, 0, 0, 1);
    EXPECT_EQ(wins, std::vector<bool>{true}) << "the story goes on";
    Updates(700);
    EXPECT_EQ(app->GetTopScreen(), location.get());
    EXPECT_EQ(wins, std::vector<bool>{true});
    EXPECT_EQ(profile->GetVarInt("FTRiddleGame", -1), 0) << "no riddle was solved";
    EXPECT_EQ(stats.events, (Strings{"level shown", "level failed", "failed"}));
}

// The last riddle solved, the chest opens (the launcher hears it at once) and the screen leaves
// after the 6 s finale. The end button or the exit control during the finale, at its very end or
// in the leave's fade neither open the chest again nor leave a second time.
TEST_F(RiddleSampleTest, AroundTheFinaleASkipOrAnExitOpensAndLeavesOnce)
{
    struct Case
    {
        const char* name;
        int updatesAfterTheOpening;
        bool skip; // else the exit control
    };
    const Case cases[] = {
        {"the end button during the finale", 100, true},
        {"the end button at the finale's end", 580, true},
        {"the exit control at the finale's end", 580, false},
        {"the exit control in the leave's fade", 610, false},
    };
    const std::wstring last = RiddleSampleAnswers("F").at(3);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        wins.clear();
        stats.events.clear();
        profile->SetVarInt("FTRiddleGame", 3);
        const auto game = Open("Riddle_F");
        ASSERT_TRUE(game);
        Spell(*game, last);
        ASSERT_EQ(wins, std::vector<bool>{true}) << "the chest opens";
        Updates(c.updatesAfterTheOpening);
        if (c.skip)
            game->ResetGame();
        else
            game->ExitToMenu();
        Updates(700);
        EXPECT_EQ(wins, std::vector<bool>{true});
        EXPECT_EQ(app->GetTopScreen(), location.get());
        EXPECT_EQ(std::count(stats.events.begin(), stats.events.end(), "won") +
                      std::count(stats.events.begin(), stats.events.end(), "failed"),
                  1)
            << "the end reported once";
        EXPECT_TRUE(StaysWhenShownAgain(game)) << "a second leave was under way";
    }
}

TEST_F(RiddleSampleTest, AFreshProfileIsShownTheFirstWheelOnceForAllChests)
{
    profile.reset(new PlayerProfile);
    SetCurrentProfile(profile);
    const auto game = Open("Riddle_F");
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->IsMessageBoxShowing()) << "the first prompt";
    app->GetWidgetManager()->DispatchMouseDown(900, 700, 1);
    app->GetWidgetManager()->DispatchMouseUp(900, 700, 1);
    Updates(50);
    ASSERT_TRUE(game->GetHintArrow() && game->GetHintArrow()->IsShowing()) << "pointing at the first wheel";
    const std::wstring before = DrawnRow(*game);
    // Only the pointed slot takes a click: the one after it stays.
    const int first = game->GetChest().GetFirstSlot();
    ClickButton(*game->GetLetterButtons()[std::size_t(first + 2)]);
    Updates(5);
    EXPECT_EQ(DrawnRow(*game), before);
    EXPECT_FALSE(IsGameCompleted(TRiddleGame::kTutorialFlag));
    ClickButton(*game->GetLetterButtons()[std::size_t(first + 1)]);
    Updates(5);
    EXPECT_NE(DrawnRow(*game)[1], before[1]) << "the click turns the wheel";
    EXPECT_EQ(DrawnRow(*game).substr(2), before.substr(2));
    EXPECT_TRUE(IsGameCompleted(TRiddleGame::kTutorialFlag));
    EXPECT_FALSE(game->IsTutorialRunning());

    // Another chest of the same profile: no tutorial.
    TMenuWidget& hud = Hud(*game);
    hud.GetEndButton()->OnMouseUpButton(0, 0, 0, 1);
    Updates(700);
    ASSERT_EQ(app->GetTopScreen(), location.get());
    const auto other = Open("Riddle_G");
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->IsMessageBoxShowing());
    EXPECT_FALSE(other->IsTutorialRunning());
}
} // namespace RiddleSampleTest

namespace RiddleSampleTest
{
TEST_F(RiddleSampleTest, AChestLeftAfterTwoRiddlesIsMadeAnewAtTheThirdWithTwoSignsLit)
{
    const auto game = Open("Riddle_G");
    ASSERT_TRUE(game);
    const std::vector<std::wstring> answers = RiddleSampleAnswers("G");
    for (int riddle = 0; riddle < 2; ++riddle)
    {
        Spell(*game, answers[std::size_t(riddle)]);
        Updates(320);
    }
    ASSERT_EQ(game->GetChest().GetRiddleIndex(), 2);
    // The player leaves for the menu: the chest's screen goes, its progress stays in the profile.
    app->RemoveScreen(game.get());
    Updates(5);
    EXPECT_EQ(profile->GetVarInt("GTRiddleGame", -1), 2);
    EXPECT_TRUE(wins.empty());

    const auto anew = Open("Riddle_G");
    ASSERT_TRUE(anew);
    EXPECT_EQ(anew->GetChest().GetRiddleIndex(), 2);
    EXPECT_TRUE(SignLit(*anew, 1));
    EXPECT_TRUE(SignLit(*anew, 2));
    EXPECT_FALSE(SignLit(*anew, 3));
    EXPECT_EQ(DrawnRow(*anew).size(), answers[2].size());
    Spell(*anew, answers[2]);
    Updates(320);
    Spell(*anew, answers[3]);
    EXPECT_EQ(wins, std::vector<bool>{true});
}
} // namespace RiddleSampleTest

namespace RiddleSampleTest
{
// What the player sees of the teeth: each letter of the row stands in the middle of its tooth's
// picture, on the tooth's letter strip, which the tooth shows as the part to click. A click on
// the strip turns that tooth's wheel (four clicks a whole turn); a click on the tooth off its
// strip turns nothing, and the given letter's tooth and the teeth beside the word turn nothing.
TEST_F(RiddleSampleTest, EachToothCarriesItsLetterAndOnlyItsLetterStripTurnsIt)
{
    const auto game = Open("Riddle_F");
    ASSERT_TRUE(game);
    const int first = game->GetChest().GetFirstSlot();
    const std::wstring start = DrawnRow(*game);
    const std::wstring answer = RiddleSampleAnswers("F").at(0);
    ASSERT_GE(std::inner_product(start.begin(), start.end(), answer.begin(), 0, std::plus<>(),
                                 std::not_equal_to<>()),
              2)
        << "one tooth's turn cannot solve the riddle on the way";
    std::vector<Plox::TRect<float>> teeth;
    for (int slot = 0; slot < TRiddleGame::kTeeth; ++slot)
    {
        teeth.push_back(DrawnAt(Plox::FormatText("TOOTH_%02d", slot + 1)));
        ASSERT_GT(teeth.back().mWidth, 0.0f) << "tooth " << slot + 1 << " is drawn";
    }
    const std::vector<ScreenLayout::TextBox> texts = ScreenLayout::DrawnTexts(*app);
    for (int p = 0; p < int(start.size()); ++p)
    {
        const Plox::TRect<float>& tooth = teeth[std::size_t(first + p)];
        const bool onItsTooth =
            std::any_of(texts.begin(), texts.end(),
                        [&](const ScreenLayout::TextBox& text)
                        {
                            return text.text == std::wstring(1, start[std::size_t(p)]) &&
                                   std::fabs(float(text.box.mX) + float(text.box.mWidth) / 2.0f -
                                             (tooth.mX + tooth.mWidth / 2.0f)) <= 4.0f &&
                                   float(text.box.mY) >= tooth.mY &&
                                   float(text.box.mY + text.box.mHeight) <= tooth.mY + tooth.mHeight;
                        });
        EXPECT_TRUE(onItsTooth) << "letter " << p << " stands in the middle of tooth " << first + p + 1;
    }
    const ImageLib::ImagePtr frame = DrawnFrame();
    ASSERT_TRUE(frame);
    const auto green = [&frame](int x, int y)
    {
        const std::uint32_t pixel = frame->GetBits()[std::size_t(y) * std::size_t(frame->GetWidth()) + std::size_t(x)];
        const int r = int((pixel >> 16) & 0xFF);
        const int g = int((pixel >> 8) & 0xFF);
        const int b = int(pixel & 0xFF);
        return g > r + 40 && g > b + 40;
    };
    // The letters drawn in the row after a click; the letter that turned, -1 for none (and -2 for
    // more than one).
    const auto clickAndSeeWhichTurns = [&](int x, int y)
    {
        const std::wstring before = DrawnRow(*game);
        ClickAt(x, y);
        Updates(2);
        const std::wstring after = DrawnRow(*game);
        int turned = -1;
        for (int q = 0; q < int(after.size()) && q < int(before.size()); ++q)
            if (after[std::size_t(q)] != before[std::size_t(q)])
                turned = turned == -1 ? q : -2;
        return turned;
    };
    for (int slot = 0; slot < TRiddleGame::kTeeth; ++slot)
    {
        SCOPED_TRACE("tooth " + std::to_string(slot + 1));
        const int p = slot - first;
        const bool turns = p >= 1 && p < int(start.size());
        const Plox::TRect<float>& tooth = teeth[std::size_t(slot)];
        const Plox::ButtonEx& strip = *game->GetLetterButtons().at(std::size_t(slot));
        const int stripTop = int(strip.mY);
        const int stripBottom = int(strip.mY) + strip.mHeight;
        // The strip lies on the tooth (to a pixel, the picture being drawn centred), drawn as the
        // part of it a player clicks; the rest of the tooth is not drawn so.
        EXPECT_GE(float(strip.mX) + 1.0f, tooth.mX);
        EXPECT_LE(float(strip.mX + strip.mWidth), tooth.mX + tooth.mWidth + 1.0f);
        EXPECT_GE(float(stripTop) + 1.0f, tooth.mY);
        EXPECT_LE(float(stripBottom), tooth.mY + tooth.mHeight + 1.0f);
        for (const int y : {stripTop + 3, (stripTop + stripBottom) / 2, stripBottom - 4})
            for (const int x : {int(strip.mX) + 3, int(strip.mX) + strip.mWidth - 4})
                EXPECT_TRUE(green(x, y)) << "the strip shows where it is clicked, at (" << x << ", " << y << ")";
        for (const int y : {stripTop - 6, stripBottom + 4})
            EXPECT_FALSE(green(int(tooth.mX) + 8, y)) << "the tooth off its strip, at y " << y;

        // Clicks on the tooth's picture off its strip turn nothing.
        const int left = int(tooth.mX) + 3;
        const int right = int(tooth.mX + tooth.mWidth) - 4;
        const int top = int(tooth.mY) + 3;
        std::vector<std::pair<int, int>> offStrip = {{left, top}, {right, top}, {left, stripTop - 4}};
        if (int(tooth.mY + tooth.mHeight) - 4 > stripBottom + 1)
            offStrip.emplace_back(right, int(tooth.mY + tooth.mHeight) - 4);
        for (const auto& [x, y] : offStrip)
            EXPECT_EQ(clickAndSeeWhichTurns(x, y), -1) << "a click at (" << x << ", " << y << ")";

        // Clicks on the strip turn its wheel, four of them a whole turn.
        for (int click = 0; click < 4; ++click)
            EXPECT_EQ(clickAndSeeWhichTurns(int(strip.mX) + strip.mWidth / 2, (stripTop + stripBottom) / 2),
                      turns ? p : -1)
                << "click " << click + 1 << " on the strip";
        EXPECT_EQ(DrawnRow(*game), start) << "four clicks are a whole turn";
    }
    EXPECT_FALSE(game->GetChest().IsBusy());
}

// A riddle spelled, the chest shows it at once: the riddle's sign lights, bright on the chest,
// and stays lit while the next riddle comes.
TEST_F(RiddleSampleTest, ASolvedRiddleLightsItsSignBrightOnTheChest)
{
    const auto game = Open("Riddle_D");
    ASSERT_TRUE(game);
    EXPECT_EQ(DrawnAt("SIGN_01").mWidth, 0.0f) << "no riddle solved yet";
    const Plox::TRect<float> chest = DrawnAt("RIDDLE_LAYER_01");
    ASSERT_GT(chest.mWidth, 0.0f);
    const float behind = Brightness(
        Plox::TRect<float>(chest.mX + chest.mWidth / 2.0f, chest.mY + chest.mHeight - 220.0f, 60.0f, 20.0f));
    Spell(*game, RiddleSampleAnswers("D").at(0));
    ASSERT_TRUE(game->GetChest().IsBusy()) << "solved";
    Plox::TRect<float> sign;
    for (int update = 0; update < 100 && sign.mWidth == 0.0f; update += 5)
    {
        Updates(5);
        sign = DrawnAt("SIGN_01");
    }
    ASSERT_GT(sign.mWidth, 0.0f) << "the first riddle's sign is drawn";
    Updates(60);
    EXPECT_GT(Brightness(sign), behind + 100.0f) << "the lit sign stands out from the chest";
    Updates(320);
    EXPECT_FALSE(game->GetChest().IsBusy()) << "the next riddle";
    EXPECT_GT(Brightness(DrawnAt("SIGN_01")), behind + 100.0f) << "the sign stays lit";
}
} // namespace RiddleSampleTest
