// The labyrinth on the sample data, headless, as a location opens it between two locations: the
// screen factory builds it with level "1.bin", the location gives it the next location and pushes
// it; arrows placed by clicks on the field lead the character over the keys to the exit, and the
// win shows the next location. A run into a wall walks back; the hint and the skip are the HUD's.
#include "framework/base/StringHelpers.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/scene/GameClock.h"
#include "framework/widgets/ButtonEx.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/minigames/labyrinth/LabLevelFile.h"
#include "game/minigames/labyrinth/TLabirynth.h"
#include "game/minigames/labyrinth/cLabLevel.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/TMenuWidget.h"

#include "tests/game/app/MinigameSampleFixture.h"
#include "tests/game/app/ScreenLayout.h"
#include "tests/game/core/ShownMessage.h"
#include "tests/game/minigames/common/MinigameTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <utility>

namespace LabyrinthSample
{
// The location the labyrinth leads to.
class NextLocation : public GameAppTest::StandInCamp
{
public:
    using StandInCamp::StandInCamp;
    const char* GetClassName() const override { return "Next"; }
};

class LabyrinthSampleTest : public GameAppTest::MinigameSampleFixture
{
protected:
    LabyrinthSampleTest() : MinigameSampleFixture(TLabirynth::kClassName) {}
    void SetUp() override
    {
        MinigameSampleFixture::SetUp();
        RegisterLabirynth();
        TLabirynth::ResetKeysMessageTime();
    }

    // The labyrinth as the location opens it: level 1, the next location, pushed after the
    // location's fade and set up once its group is in.
    boost::shared_ptr<TLabirynth> Open(const std::string& levelFile = "1.bin")
    {
        MinigameRequest request;
        request.instance = levelFile;
        request.onFinish = [this](bool won) { finishes.push_back(won); };
        request.onLeave = [this] { ++leaves; };
        const auto game = boost::dynamic_pointer_cast<TLabirynth>(
            ConstructMinigame(TLabirynth::kClassName, location->GetHost(), request));
        if (!game)
            return game;
        next.reset(new NextLocation(*app));
        game->SetNextLocation(next);
        LaunchMinigame(*location, game);
        Updates(60);
        Plox::WaitForGroupLoader();
        Updates(120);
        return game;
    }
    // A click on the middle of a half-cell of the field.
    void ClickHalfCell(const TLabirynth& game, int x, int y)
    {
        const cLabLevel& level = *game.GetLevel();
        ClickAt(int(level.GetOriginX()) + 40 * x + 20, int(level.GetOriginY()) + 40 * y + 20);
        Updates(2);
    }
    std::pair<int, int> Cell(const TLabirynth& game) const
    {
        const cLabCharacter& character = game.GetLevel()->GetCharacter();
        return {character.GetCellX(), character.GetCellY()};
    }
    // Updates one at a time until the condition holds; false when it never does.
    bool UpdateUntil(const std::function<bool()>& condition, int limit = 3000)
    {
        for (int i = 0; i < limit && !condition(); ++i)
            Updates(1);
        return condition();
    }
    TMenuWidget& Hud(const TLabirynth& game) { return dynamic_cast<TMenuWidget&>(*game.GetHud()); }

    void TearDown() override
    {
        next.reset();
        MinigameSampleFixture::TearDown();
    }

    std::vector<bool> finishes;
    int leaves = 0;
    boost::shared_ptr<NextLocation> next;
};

TEST_F(LabyrinthSampleTest, ArrowsLeadOverTheKeysToTheExitAndTheNextLocationIsShown)
{
    const auto game = Open();
    ASSERT_TRUE(game);
    ASSERT_EQ(app->GetTopScreen(), game.get());
    ASSERT_TRUE(game->GetGroup() && game->GetGroup().Get()->IsLoaded());
    cLabLevel* const level = game->GetLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->GetWidth(), 6) << "level 1 of the sample data";
    EXPECT_EQ(level->GetKeysLeft(), 2);
    ASSERT_TRUE(game->GetStartButton());
    EXPECT_TRUE(game->IsStartClickable());

    // Clicks on the border and on a wall place nothing; on the two turning points they do.
    ClickHalfCell(*game, 3, 2);
    ClickHalfCell(*game, 5, 3);
    ClickHalfCell(*game, 7, 2);
    ClickHalfCell(*game, 7, 7);
    EXPECT_EQ(level->GetArrow(3, 2), nullptr) << "within the left border";
    EXPECT_EQ(level->GetArrow(5, 3), nullptr) << "a wall";
    ASSERT_NE(level->GetArrow(7, 2), nullptr);
    ASSERT_NE(level->GetArrow(7, 7), nullptr);
    EXPECT_EQ(level->GetArrow(7, 2)->mDirection, kLabDown);
    EXPECT_EQ(level->GetArrow(7, 7)->mDirection, kLabLeft) << "turned on to its only open side";

    ClickButton(*game->GetStartButton());
    Updates(1);
    EXPECT_FALSE(game->IsStartClickable());
    EXPECT_FALSE(level->IsInputEnabled());
    ASSERT_TRUE(UpdateUntil([&] { return !finishes.empty(); }));
    EXPECT_EQ(finishes, std::vector<bool>{true});
    EXPECT_EQ(Cell(*game), std::make_pair(2, 7));
    EXPECT_EQ(level->GetKeysLeft(), 0);
    EXPECT_FALSE(level->HasKey(5, 2));
    EXPECT_FALSE(level->HasKey(7, 5));

    Updates(200);
    EXPECT_EQ(app->GetTopScreen(), next.get()) << "the next location is shown";
    EXPECT_EQ(game->GetParent(), nullptr) << "the labyrinth is removed";
    EXPECT_EQ(finishes, std::vector<bool>{true}) << "once";
    EXPECT_EQ(leaves, 0);
}

// After the start button, what the player sees until the win: the field stays drawn (no dark
// frame) while the explorer's picture walks along the corridor, one place after another, to the
// exit; only then does the screen fade to the next location.
TEST_F(LabyrinthSampleTest, AfterTheStartTheExplorerIsSeenWalkingToTheExitBeforeTheFade)
{
    const auto game = Open();
    ASSERT_TRUE(game);
    cLabLevel* const level = game->GetLevel();
    ASSERT_NE(level, nullptr);
    ClickHalfCell(*game, 7, 2);
    ClickHalfCell(*game, 7, 7);
    const Plox::TRect<float> field(level->GetOriginX(), level->GetOriginY(), 80.0f * float(level->GetWidth()),
                                   80.0f * float(level->GetHeight()));
    const auto explorer = [this]
    {
        for (const Plox::DrawnPicture& drawn : ScreenLayout::DrawnPictures(*app))
            if (drawn.name.find("IMAGE_LAB_CHAR") != std::string::npos)
                return std::make_pair(int(drawn.bounds.mX), int(drawn.bounds.mY));
        return std::make_pair(-1, -1);
    };
    const ImageLib::ImagePtr before = DrawnFrame();
    ASSERT_TRUE(before);
    const float lit = Brightness(*before, field);
    ASSERT_GT(lit, 40.0f);
    const std::pair<int, int> start = explorer();
    ASSERT_NE(start.first, -1) << "the explorer is drawn at the start";

    ClickButton(*game->GetStartButton());
    std::vector<std::pair<int, int>> places;
    for (int update = 0; update < 3000 && finishes.empty(); update += 50)
    {
        Updates(50);
        if (!finishes.empty())
            break;
        const ImageLib::ImagePtr frame = DrawnFrame();
        ASSERT_TRUE(frame);
        EXPECT_GT(Brightness(*frame, field), lit - 20.0f)
            << "the field is drawn after " << update << " updates";
        const std::pair<int, int> at = explorer();
        ASSERT_NE(at.first, -1) << "the explorer is drawn after " << update << " updates";
        if (places.empty() || places.back() != at)
            places.push_back(at);
    }
    ASSERT_EQ(finishes, std::vector<bool>{true});
    EXPECT_GT(places.size(), 6u) << "seen at many places on the way";
    EXPECT_LT(places.back().first, start.first + 100) << "back at the left, where the exit is";
    EXPECT_GT(places.back().second, start.second + 150) << "four half-cells lower";
}

// Where the exit lies is told by the rock over the field, not by a picture of the field's own:
// in both levels the walls round the exit carry its mark (the sign on its left, red stone above
// and below), no other wall does, and nothing is drawn on the exit's half-cell but its floor.
TEST_F(LabyrinthSampleTest, TheRockRoundTheExitMarksItAndTheFieldDrawsNothingOnIt)
{
    for (const char* file : {"1.bin", "2.bin"})
    {
        SCOPED_TRACE(file);
        const auto game = Open(file);
        ASSERT_TRUE(game);
        const cLabLevel& level = *game->GetLevel();
        const int exitX = level.GetExitX();
        const int exitY = level.GetExitY();
        const ImageLib::ImagePtr frame = DrawnFrame();
        ASSERT_NE(frame, nullptr);
        // The corner of a half-cell as drawn, clear of any word written across its middle.
        const auto red = [&](int x, int y)
        {
            const int px = int(level.GetOriginX()) + 40 * x + 4;
            const int py = int(level.GetOriginY()) + 40 * y + 4;
            const std::uint32_t p = frame->GetBits()[py * frame->GetWidth() + px];
            return ((p >> 16) & 0xFFu) > 0xA0u && ((p >> 8) & 0xFFu) < 0x60u && (p & 0xFFu) < 0x60u;
        };
        std::set<std::pair<int, int>> marked;
        for (int y = 0; y < 2 * level.GetHeight(); ++y)
            for (int x = 0; x < 2 * level.GetWidth(); ++x)
                if (red(x, y))
                {
                    EXPECT_FALSE(level.IsOpen(x, y)) << "red floor at " << x << "," << y;
                    marked.insert({x, y});
                }
        const std::set<std::pair<int, int>> expected = {
            {exitX - 2, exitY}, {exitX - 1, exitY}, {exitX, exitY - 1}, {exitX, exitY + 1}};
        EXPECT_EQ(marked, expected);
        for (const Plox::DrawnPicture& drawn : ScreenLayout::DrawnPictures(*app))
        {
            const float x = drawn.bounds.mX + drawn.bounds.mWidth / 2.0f - level.GetOriginX();
            const float y = drawn.bounds.mY + drawn.bounds.mHeight / 2.0f - level.GetOriginY();
            EXPECT_FALSE(x >= 40.0f * float(exitX) && x < 40.0f * float(exitX + 1) &&
                         y >= 40.0f * float(exitY) && y < 40.0f * float(exitY + 1))
                << drawn.name << " is drawn on the exit";
        }
        game->ExitToMenu();
        Updates(100);
    }
}

// The second level, which location J opens, played by what its screen shows: each key is drawn
// where it lies; arrows on the two turns lead the run over the three keys to the exit.
TEST_F(LabyrinthSampleTest, TheSecondLevelShowsItsKeysAndIsWonByArrowsOnItsTurns)
{
    const auto game = Open("2.bin");
    ASSERT_TRUE(game);
    cLabLevel* const level = game->GetLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->GetWidth(), 7) << "level 2 of the sample data";
    ASSERT_EQ(level->GetKeysLeft(), 3);
    int keys = 0;
    for (const Plox::DrawnPicture& drawn : ScreenLayout::DrawnPictures(*app))
        if (drawn.bounds.mX + drawn.bounds.mWidth / 2.0f >= level->GetOriginX() &&
            drawn.name.find("IMAGE_LAB_KEY") != std::string::npos)
            ++keys;
    EXPECT_EQ(keys, 3);

    // The turns: the end of the top corridor, then the foot of the way down.
    ClickHalfCell(*game, 9, 2);
    ClickHalfCell(*game, 9, 7);
    ASSERT_NE(level->GetArrow(9, 2), nullptr);
    ASSERT_NE(level->GetArrow(9, 7), nullptr);
    ClickButton(*game->GetStartButton());
    ASSERT_TRUE(UpdateUntil([&] { return !finishes.empty(); }));
    EXPECT_EQ(finishes, std::vector<bool>{true});
    EXPECT_EQ(Cell(*game), std::make_pair(level->GetExitX(), level->GetExitY()));
    EXPECT_EQ(level->GetKeysLeft(), 0);
}

// The run to the exit with both keys, and the end button or the exit control pressed while the
// character walks there or in the leave's fade after it: the launcher hears one finish, the next
// location is shown once, and no unfinished leave is reported.
TEST_F(LabyrinthSampleTest, AroundTheRunsEndASkipOrAnExitFinishesAndLeavesOnce)
{
    using MinigameTest::EndPress;
    struct Case
    {
        const char* name;
        EndPress press;
        // Updates from the start to the press, counted from the exit (which the first case
        // measures).
        int fromTheExit;
    };
    const Case cases[] = {
        {"nothing pressed", EndPress::Nothing, 0},
        {"a skip while the character walks to the exit", EndPress::Skip, -30},
        {"a skip in the leave's fade", EndPress::Skip, 10},
        {"the exit control in the leave's fade", EndPress::ExitControl, 10},
    };
    int toTheExit = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        finishes.clear();
        leaves = 0;
        const auto game = Open();
        ASSERT_TRUE(game);
        ClickHalfCell(*game, 7, 2);
        ClickHalfCell(*game, 7, 7);
        ClickButton(*game->GetStartButton());
        if (c.press == EndPress::Nothing)
        {
            for (; toTheExit < 3000 && finishes.empty(); ++toTheExit)
                Updates(1);
            ASSERT_EQ(finishes, std::vector<bool>{true});
        }
        else
            Updates(toTheExit + c.fromTheExit);
        ASSERT_EQ(finishes.empty(), c.fromTheExit < 0);
        MinigameTest::PressAtTheEnd(*game, c.press);
        Updates(300);
        EXPECT_EQ(finishes, std::vector<bool>{true});
        EXPECT_EQ(leaves, 0);
        EXPECT_EQ(app->GetTopScreen(), next.get());
        EXPECT_EQ(std::count(app->GetScreens().begin(), app->GetScreens().end(), next), 1) << "shown once";
        EXPECT_EQ(game->GetParent(), nullptr);
        app->RemoveScreen(next.get());
        Updates(1);
    }
}

TEST_F(LabyrinthSampleTest, ARunIntoAWallWalksBackOnThe101stUpdateAlongTheCornerPoints)
{
    const auto game = Open();
    ASSERT_TRUE(game);
    cLabLevel* const level = game->GetLevel();
    ASSERT_NE(level, nullptr);
    ClickButton(*game->GetStartButton());
    // No arrow: the run goes right over the first key and stops at the wall after (7, 2).
    // The update that stops it counts as the first: the stop timer takes its first step in it.
    ASSERT_TRUE(UpdateUntil([&] { return level->GetStopTimer() >= 0.0f; }));
    EXPECT_EQ(level->GetStopTimer(), 1.0f - 0.01f);
    EXPECT_EQ(Cell(*game), std::make_pair(7, 2));
    EXPECT_EQ(level->GetKeysLeft(), 1);
    Updates(99);
    EXPECT_FALSE(level->GetCharacter().IsFollowingPath()) << "still waiting after 100 updates";
    Updates(1);
    EXPECT_TRUE(level->GetCharacter().IsFollowingPath()) << "the 101st update walks back";
    EXPECT_FALSE(game->IsStartClickable());

    // The route back is a straight corridor: the finder's two corner points, so the character
    // stays on row 2 all the way.
    const boost::shared_ptr<cFinalPath> route = FindLabPath(level->GetWallGrid(), 7, 2, 2, 2);
    ASSERT_TRUE(route);
    EXPECT_EQ(route->GetCount(), 2);
    ASSERT_TRUE(UpdateUntil(
        [&]
        {
            EXPECT_EQ(level->GetCharacter().GetCellY(), 2);
            return !level->GetCharacter().IsFollowingPath();
        }));
    EXPECT_EQ(Cell(*game), std::make_pair(2, 2));
    EXPECT_TRUE(level->HasKey(5, 2)) << "the key is back";
    EXPECT_EQ(level->GetKeysLeft(), 2) << "and counted again";
    EXPECT_TRUE(level->IsInputEnabled());
    EXPECT_TRUE(game->IsStartClickable()) << "only once the walk back has ended";
    EXPECT_TRUE(finishes.empty());
}

// A run that stops at a wall says nothing: the explorer waits and walks back without a message,
// and no words come on the screen that were not there before the start.
TEST_F(LabyrinthSampleTest, ARunStoppedByAWallWalksBackWithoutAWord)
{
    const auto game = Open();
    ASSERT_TRUE(game);
    cLabLevel* const level = game->GetLevel();
    ASSERT_NE(level, nullptr);
    const auto drawnTexts = [this]
    {
        std::set<std::wstring> texts;
        for (const ScreenLayout::TextBox& text : ScreenLayout::DrawnTexts(*app))
            texts.insert(text.text);
        return texts;
    };
    const std::set<std::wstring> before = drawnTexts();
    ClickButton(*game->GetStartButton());
    ASSERT_TRUE(UpdateUntil([&] { return level->GetStopTimer() >= 0.0f; }));
    for (int update = 0; update < 100 && !level->GetCharacter().IsFollowingPath(); update += 10)
    {
        EXPECT_EQ(ShownMessageText(*game), L"") << "update " << update << " after the stop";
        for (const std::wstring& text : drawnTexts())
            EXPECT_EQ(before.count(text), 1u) << "new words on the screen: " << Plox::WideToNarrow(text);
        Updates(10);
    }
    ASSERT_TRUE(UpdateUntil([&] { return level->GetCharacter().IsFollowingPath(); }));
    EXPECT_EQ(ShownMessageText(*game), L"") << "on the way back";
}

// The field as a player sees it: the open floor is plain (no tile numbers on it), and a laid arrow
// is an arrow shape whose tip shows the way it sends the explorer.
TEST_F(LabyrinthSampleTest, TheFieldShowsPlainFloorAndArrowsThatPointTheirWay)
{
    const auto game = Open();
    ASSERT_TRUE(game);
    const cLabLevel& level = *game->GetLevel();
    const ImageLib::ImagePtr frame = DrawnFrame();
    ASSERT_NE(frame, nullptr);
    const auto pixel = [](const ImageLib::Image& image, int x, int y)
    { return image.GetBits()[y * image.GetWidth() + x] & 0xFFFFFFu; };
    // Every open half-cell that holds nothing (no key, no explorer, no exit) is one colour inside.
    for (int y = 0; y < 2 * level.GetHeight(); ++y)
        for (int x = 0; x < 2 * level.GetWidth(); ++x)
        {
            const bool start = x == level.GetStartX() && y == level.GetStartY();
            const bool exit = x == level.GetExitX() && y == level.GetExitY();
            if (!level.IsOpen(x, y) || level.HasKey(x, y) || start || exit)
                continue;
            const int left = int(level.GetOriginX()) + 40 * x;
            const int top = int(level.GetOriginY()) + 40 * y;
            const std::uint32_t floor = pixel(*frame, left + 20, top + 20);
            int others = 0;
            for (int py = top + 4; py < top + 36; ++py)
                for (int px = left + 4; px < left + 36; ++px)
                    others += pixel(*frame, px, py) != floor ? 1 : 0;
            EXPECT_EQ(others, 0) << "marks on the floor of half-cell " << x << "," << y;
        }

    // The first dead end's arrow sends the explorer down: its tip is at the bottom, where the
    // floor shows beside it, and its tail at the top fills the width.
    ClickHalfCell(*game, 7, 2);
    Updates(10);
    const int left = int(level.GetOriginX()) + 40 * 7;
    const int top = int(level.GetOriginY()) + 40 * 2;
    Plox::TRect<float> arrow;
    for (const Plox::DrawnPicture& drawn : ScreenLayout::DrawnPictures(*app))
        if (drawn.name.find("IMAGE_LAB_ARROW") != std::string::npos && drawn.bounds.mX > float(left - 40) &&
            drawn.bounds.mX < float(left + 40) && drawn.bounds.mY > float(top - 40) && drawn.bounds.mY < float(top + 40))
            arrow = drawn.bounds;
    ASSERT_GT(arrow.mWidth, 0.0f) << "the arrow is drawn on its half-cell";
    const ImageLib::ImagePtr withArrow = DrawnFrame();
    ASSERT_NE(withArrow, nullptr);
    const auto red = [&](float x, float y)
    {
        const std::uint32_t p = pixel(*withArrow, int(x), int(y));
        return (p >> 16) > 0xA0u && ((p >> 8) & 0xFFu) < 0x60u && (p & 0xFFu) < 0x60u;
    };
    const float x0 = arrow.mX + 4.0f;
    const float x1 = arrow.mX + arrow.mWidth - 5.0f;
    const float y0 = arrow.mY + 4.0f;
    const float y1 = arrow.mY + arrow.mHeight - 5.0f;
    EXPECT_TRUE(red(x0, y0) && red(x1, y0)) << "the tail's corners";
    EXPECT_FALSE(red(x0, y1) || red(x1, y1)) << "beside the tip";
    EXPECT_TRUE(red(arrow.mX + arrow.mWidth / 2.0f, y1)) << "the tip";
}

TEST_F(LabyrinthSampleTest, TheHintRunsToTheExitAndTheSkipShowsTheNextLocation)
{
    const auto game = Open();
    ASSERT_TRUE(game);
    cLabLevel* const level = game->GetLevel();
    ASSERT_NE(level, nullptr);
    TMenuWidget& hud = Hud(*game);
    ASSERT_TRUE(hud.GetHintButton());
    hud.GetHintButton()->OnMouseUpButton(0, 0, 0, 1);
    Updates(1);
    ASSERT_NE(level->GetHint(), nullptr) << "the sparkle runs";
    const float startX = level->GetHint()->GetX();
    Updates(30);
    ASSERT_NE(level->GetHint(), nullptr);
    EXPECT_GT(level->GetHint()->GetX(), startX) << "along the corridor to the right";
    ASSERT_TRUE(UpdateUntil([&] { return level->GetHint() == nullptr || level->GetHint()->IsDone(); }));
    EXPECT_EQ(Cell(*game), std::make_pair(2, 2)) << "the character stays";

    ASSERT_TRUE(hud.GetEndButton());
    hud.GetEndButton()->OnMouseUpButton(0, 0, 0, 1);
    EXPECT_EQ(finishes, std::vector<bool>{true});
    EXPECT_TRUE(game->IsSkipped());
    ClickHalfCell(*game, 7, 2);
    EXPECT_EQ(level->GetArrow(7, 2), nullptr) << "no input after a skip";
    Updates(200);
    EXPECT_EQ(app->GetTopScreen(), next.get());
    EXPECT_EQ(game->GetParent(), nullptr);
    EXPECT_EQ(leaves, 0) << "a skip is a finish, not a leave";
}

TEST_F(LabyrinthSampleTest, AFreshProfileIsShownTheKeyTheArrowAndTheStartOnceThenTheMinuteRuns)
{
    profile.reset(new PlayerProfile);
    SetCurrentProfile(profile);
    const auto game = Open();
    ASSERT_TRUE(game);
    cLabLevel* const level = game->GetLevel();
    ASSERT_NE(level, nullptr);
    const auto closeMessage = [this]
    {
        ClickAt(900, 120);
        Updates(30);
    };
    ASSERT_EQ(ShownMessageText(*game), TextOf(*game, "LABIRYNTH_HINT_1"));
    // A click on the field closes the prompt but places nothing.
    ClickHalfCell(*game, 7, 7);
    Updates(30);
    EXPECT_EQ(level->GetArrow(7, 7), nullptr) << "the field waits for the tutorial";
    for (const char* text : {"LABIRYNTH_HINT_2", "LABIRYNTH_HINT_3"})
    {
        ASSERT_EQ(ShownMessageText(*game), TextOf(*game, text));
        closeMessage();
    }
    ASSERT_NE(level->GetArrow(7, 2), nullptr) << "the tutorial placed the first arrow";
    ASSERT_EQ(ShownMessageText(*game), TextOf(*game, "LABIRYNTH_HINT_4"));
    EXPECT_FALSE(Hud(*game).GetTimer().IsCounting()) << "no countdown while the tutorial teaches";
    closeMessage();
    EXPECT_TRUE(IsGameCompleted(TLabirynth::kClassName));
    Updates(250);
    EXPECT_TRUE(Hud(*game).GetTimer().IsFilling() || Hud(*game).GetTimer().IsCounting());
    ClickHalfCell(*game, 7, 7);
    EXPECT_NE(level->GetArrow(7, 7), nullptr) << "the field takes clicks again";
}
// A level whose exit lies before its only key: every run reaches the exit with the key left.
TEST_F(LabyrinthSampleTest, TheExitWithAKeyLeftWalksBackEveryTimeAndSaysSoAtMostEvery2Seconds)
{
    LabLevelFile file;
    file.width = 6;
    file.height = 2;
    const std::string rows[] = {"############", "#S.E...K...#", "############", "############"};
    for (const std::string& row : rows)
        for (const char c : row)
        {
            file.walls.push_back(c == '#' ? 1 : 0);
            file.content.push_back(c == 'K' ? 1 : 0);
        }
    file.startX = 1;
    file.startY = 1;
    file.exitX = 3;
    file.exitY = 1;
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("LabyrinthKeyLeft" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".bin");
    {
        const std::vector<std::uint8_t> bytes = file.Serialize();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    const auto game = Open(path.string());
    std::filesystem::remove(path);
    ASSERT_TRUE(game);
    cLabLevel* const level = game->GetLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->GetWidth(), 6) << "the level file written by the test";

    // A run: start, reach the exit, walk back; returns the game clock at the exit.
    const auto run = [&]
    {
        ClickButton(*game->GetStartButton());
        EXPECT_TRUE(UpdateUntil([&] { return level->IsAtExit(); }));
        const float atExit = Plox::GetGameTimeSeconds();
        EXPECT_TRUE(UpdateUntil([&] { return game->IsStartClickable(); })) << "walked back";
        EXPECT_EQ(Cell(*game), std::make_pair(1, 1));
        return atExit;
    };
    Updates(300);
    const float first = run();
    EXPECT_EQ(TLabirynth::LastKeysMessageTime(), first) << "the message shows";
    EXPECT_EQ(ShownMessageText(*game), TextOf(*game, "LABIRYNTH_NOT_ENOUGH_KEYS"));
    const float second = run();
    ASSERT_LT(second - first, TLabirynth::kMessageInterval);
    EXPECT_EQ(TLabirynth::LastKeysMessageTime(), first) << "not again within 2 s";
    Updates(250);
    const float third = run();
    EXPECT_EQ(TLabirynth::LastKeysMessageTime(), third) << "again after 2 s";
    EXPECT_EQ(level->GetKeysLeft(), 1);
    EXPECT_TRUE(finishes.empty());
}
} // namespace LabyrinthSample
