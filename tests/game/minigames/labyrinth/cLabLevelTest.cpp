#include "game/minigames/labyrinth/cLabLevel.h"

#include "framework/graphics/MemoryImage.h"
#include "framework/scene/GameClock.h"

#include "LabTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace
{

using LabTest::RecordingEffects;
using Kind = LabTest::RecordingEffects::Kind;

class LabLevelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Plox::GameClock::Instance().Reset();
        level.SetOrigin(100.0f, 50.0f);
        level.Apply(LabTest::SixByFiveLevel());
        level.mOnFinished = [this] { ++finished; };
        level.mOnNotEnoughKeys = [this] { ++notEnoughKeys; };
        level.mOnWalkBackDone = [this] { ++walkBacksDone; };
    }

    // A mouse-up over the middle of a half-cell.
    void Click(int x, int y)
    {
        level.SetMousePosition(100.0f + 40.0f * float(x) + 20.0f, 50.0f + 40.0f * float(y) + 20.0f);
        level.OnCellClicked();
    }

    void Tick()
    {
        ++effects.mTick;
        level.Update();
    }

    // Ticks until the condition holds; false when it never does within the limit.
    bool TickUntil(const std::function<bool()>& condition, int limit = 5000)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (condition())
            {
                return true;
            }
            Tick();
        }
        return condition();
    }

    std::pair<int, int> Cell() const
    {
        return {level.GetCharacter().GetCellX(), level.GetCharacter().GetCellY()};
    }

    RecordingEffects effects;
    cLabLevel level{effects};
    int finished = 0;
    int notEnoughKeys = 0;
    int walkBacksDone = 0;
};

TEST_F(LabLevelTest, LoadsTilesAndKeys)
{
    EXPECT_EQ(level.GetWidth(), 6);
    EXPECT_EQ(level.GetHeight(), 5);
    EXPECT_EQ(level.GetKeysLeft(), 2);
    EXPECT_EQ(Cell(), std::make_pair(2, 2));
    EXPECT_EQ(level.GetCharacter().GetX(), 88.0f);
    EXPECT_EQ(level.GetCharacter().GetDirection(), kLabRight);
    // Cell (1, 3): walls on top; (1, 1): walls below; (0, 0): all walls;
    // (3, 1): only the bottom-left a wall.
    EXPECT_EQ(level.TileOfCell(1, 3), 0);
    EXPECT_EQ(level.TileOfCell(1, 1), 1);
    EXPECT_EQ(level.TileOfCell(0, 0), 12);
    EXPECT_EQ(level.TileOfCell(3, 1), 6);
    EXPECT_EQ(level.TileOfCell(6, 0), 0);
    EXPECT_EQ(level.TileOfCell(-1, 0), 0);
    // Keys load with both bits: lying here and belonging here.
    EXPECT_EQ(level.GetContent(5, 2), 3);
    EXPECT_EQ(level.GetContent(7, 5), 3);
}

TEST(LabTilesTest, EveryWallPatternGivesItsTile)
{
    // Sixteen cells in a row, cell i holding the walls of tile i; a seventeenth
    // with a wall byte of 2 matches no row.
    const int kPatterns[16][4] = {{1, 1, 0, 0}, {0, 0, 1, 1}, {1, 0, 1, 0}, {0, 1, 0, 1},
                                  {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1},
                                  {1, 1, 0, 1}, {1, 1, 1, 0}, {1, 0, 1, 1}, {0, 1, 1, 1},
                                  {1, 1, 1, 1}, {0, 1, 1, 0}, {1, 0, 0, 1}, {0, 0, 0, 0}};
    LabLevelFile file = LabTest::BlankLevel(17, 1, 0);
    for (int i = 0; i < 16; ++i)
    {
        file.walls[std::size_t(2 * i)] = std::uint8_t(kPatterns[i][0]);
        file.walls[std::size_t(2 * i + 1)] = std::uint8_t(kPatterns[i][1]);
        file.walls[std::size_t(34 + 2 * i)] = std::uint8_t(kPatterns[i][2]);
        file.walls[std::size_t(34 + 2 * i + 1)] = std::uint8_t(kPatterns[i][3]);
    }
    file.walls[32] = 2;
    file.walls[33] = 1;
    file.walls[66] = 1;
    file.walls[67] = 1;
    RecordingEffects effects;
    cLabLevel level(effects);
    level.Apply(file);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(level.TileOfCell(i, 0), i);
    }
    EXPECT_EQ(level.TileOfCell(16, 0), 0);
}

TEST(LabKeysTest, OnlyBitsZeroAndOneMakeKeys)
{
    LabLevelFile file = LabTest::MakeLevel({
        "S.......",
        "........",
        "........",
        "........",
    });
    file.content[1] = 1; // a key lying here
    file.content[2] = 2; // a key that belongs here: put on the board
    file.content[3] = 7; // bit 0 and bit 1 among others
    file.content[4] = 4; // no key bit: not a key, not counted
    RecordingEffects effects;
    cLabLevel level(effects);
    level.Apply(file);
    EXPECT_EQ(level.GetKeysLeft(), 3);
    EXPECT_TRUE(level.HasKey(1, 0));
    EXPECT_TRUE(level.HasKey(2, 0));
    EXPECT_TRUE(level.HasKey(3, 0));
    EXPECT_FALSE(level.HasKey(4, 0));
    EXPECT_EQ(level.GetContent(2, 0), 3);
    EXPECT_EQ(level.GetContent(3, 0), 7);
    EXPECT_EQ(level.GetContent(4, 0), 4);
    // Loading shows no particles.
    EXPECT_TRUE(effects.mEvents.empty());
}

TEST(LabOverlayTest, WallBlocksBecomeOpaqueClippedToTheImage)
{
    // The field is 480 x 400 pixels; the image is narrower and taller.
    const int width = 460;
    const int height = 420;
    std::vector<std::uint32_t> pixels(std::size_t(width * height), 0x00123456u);
    Plox::MemoryImage image;
    image.SetBits(pixels.data(), width, height, false);
    const int changes = image.GetBitsChangedCount();

    RecordingEffects effects;
    cLabLevel level(effects);
    level.SetWallOverlay(&image);
    level.Apply(LabTest::SixByFiveLevel());

    const std::uint32_t* bits = image.GetBits();
    auto at = [&](int x, int y) { return bits[std::size_t(y * width + x)]; };
    EXPECT_EQ(at(0, 0), 0xFF123456u); // wall (0, 0)
    EXPECT_EQ(at(39, 39), 0xFF123456u);
    EXPECT_EQ(at(80, 80), 0x00123456u); // open (2, 2)
    EXPECT_EQ(at(119, 119), 0x00123456u);
    EXPECT_EQ(at(120, 80), 0x00123456u);  // open (3, 2)
    EXPECT_EQ(at(320, 80), 0xFF123456u);  // wall (8, 2)
    EXPECT_EQ(at(459, 0), 0xFF123456u);   // half-cell 11, cut by the image edge
    EXPECT_EQ(at(100, 410), 0x00123456u); // below the field: untouched
    EXPECT_GT(image.GetBitsChangedCount(), changes);
}

TEST_F(LabLevelTest, MouseHalfCellIsClampedToTheGridEdges)
{
    struct Case
    {
        float x, y;
        int hx, hy;
    };
    const Case cases[] = {
        {100.0f, 50.0f, 0, 0},    {139.9f, 89.9f, 0, 0},       {140.0f, 90.0f, 1, 1},
        {40.0f, 10.0f, -1, -1},   {2000.0f, 2000.0f, 12, 10},  {579.0f, 449.0f, 11, 9},
        {580.0f, 450.0f, 12, 10}, {-3.0e38f, 3.0e38f, -1, 10},
    };
    for (const Case& c : cases)
    {
        level.SetMousePosition(c.x, c.y);
        EXPECT_EQ(level.GetMouseX(), c.hx) << c.x;
        EXPECT_EQ(level.GetMouseY(), c.hy) << c.y;
    }
}

TEST_F(LabLevelTest, ArrowsArePlacedOnlyOnOpenHalfCellsInside)
{
    // The border (4 on the left, 2 elsewhere) and walls take no arrow.
    for (auto [x, y] : {std::pair{3, 2}, std::pair{10, 7}, std::pair{7, 1}, std::pair{7, 8}, std::pair{8, 2},
                        std::pair{-1, 2}, std::pair{12, 2}})
    {
        Click(x, y);
        EXPECT_EQ(level.GetArrow(x, y), nullptr) << x << ", " << y;
    }
    EXPECT_TRUE(effects.mEvents.empty());

    Plox::GameClock::Instance().SetSeconds(3.5f);
    Click(7, 2);
    const cLabArrow* arrow = level.GetArrow(7, 2);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->mDirection, kLabDown); // down is open
    EXPECT_EQ(arrow->mChangeTime, 3.5f);
    EXPECT_EQ(effects.Count(Kind::Play, "SOUND_LAB_ARROW_SET"), 1);

    // Turning skips directions into walls: down, left, (up, right walls), down.
    Plox::GameClock::Instance().SetSeconds(4.0f);
    Click(7, 2);
    EXPECT_EQ(arrow->mDirection, kLabLeft);
    EXPECT_EQ(arrow->mChangeTime, 4.0f);
    Click(7, 2);
    EXPECT_EQ(arrow->mDirection, kLabDown);
    EXPECT_EQ(effects.Count(Kind::Play, "SOUND_LAB_ARROW_TURN"), 2);

    // Down is a wall at (4, 2): the new arrow turns clockwise to left.
    Click(4, 2);
    ASSERT_NE(level.GetArrow(4, 2), nullptr);
    EXPECT_EQ(level.GetArrow(4, 2)->mDirection, kLabLeft);
    Click(4, 2);
    EXPECT_EQ(level.GetArrow(4, 2)->mDirection, kLabRight);

    // While the character walks, clicks do nothing.
    level.StartWalk();
    Click(6, 2);
    EXPECT_EQ(level.GetArrow(6, 2), nullptr);
}

TEST(LabArrowTest, ArrowWithNoOpenNeighbourKeepsItsDirection)
{
    LabLevelFile file = LabTest::MakeLevel({
        "S.#########.",
        "############",
        "############",
        "#####.######",
        "############",
        "############",
    });
    RecordingEffects effects;
    cLabLevel level(effects);
    level.Apply(file);
    level.SetMousePosition(5 * 40 + 1, 3 * 40 + 1);
    level.OnCellClicked();
    cLabArrow* arrow = level.GetArrow(5, 3);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->mDirection, kLabDown);
    level.OnCellClicked();
    EXPECT_EQ(arrow->mDirection, kLabDown);
}

TEST_F(LabLevelTest, TwoArrowsLeadOverBothKeysToTheExit)
{
    Click(7, 2);
    Click(7, 7);
    ASSERT_EQ(level.GetArrow(7, 7)->mDirection, kLabLeft);
    level.StartWalk();
    EXPECT_FALSE(level.IsInputEnabled());
    EXPECT_EQ(effects.Count(Kind::PlayLooped, "SOUND_LAB_MOVING"), 1);

    ASSERT_TRUE(TickUntil([&] { return finished > 0; }));
    EXPECT_EQ(Cell(), std::make_pair(2, 7));
    EXPECT_TRUE(level.IsAtExit());
    EXPECT_EQ(level.GetKeysLeft(), 0);
    EXPECT_FALSE(level.HasKey(5, 2));
    EXPECT_FALSE(level.HasKey(7, 5));
    EXPECT_EQ(effects.Count(Kind::Play, "SOUND_LAB_KEY_COLLECT"), 2);
    EXPECT_EQ(effects.Count(Kind::Spawn, "PARTICLE_LAB_ARROW_DISAPPEAR"), 2);
    EXPECT_EQ(level.GetArrow(7, 2), nullptr);
    EXPECT_EQ(level.GetArrow(7, 7), nullptr);
    EXPECT_GE(effects.Count(Kind::Stop, "SOUND_LAB_MOVING"), 1);
    EXPECT_EQ(notEnoughKeys, 0);
    EXPECT_TRUE(level.GetCharacter().IsFrozen());

    // The first key's sparkle is at the character: origin + position, 4 lower.
    for (const RecordingEffects::Event& event : effects.mEvents)
    {
        if (event.kind == Kind::Spawn && event.name == "PARTICLE_LAB_KEY_COLLECT")
        {
            EXPECT_EQ(event.x, 100.0f + 5 * 40 + 8);
            EXPECT_EQ(event.y, 50.0f + 2 * 40 + 8 + 4);
            break;
        }
    }

    // The character stays at the exit, and the finished callback ran once.
    const float x = level.GetCharacter().GetX();
    for (int i = 0; i < 300; ++i)
    {
        Tick();
    }
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(level.GetCharacter().GetX(), x);
    EXPECT_EQ(walkBacksDone, 0);
}

TEST_F(LabLevelTest, BlockedRunWalksBackOnThe101stTickAlongTheCorners)
{
    Click(7, 2);
    level.StartWalk();
    ASSERT_TRUE(TickUntil([&] { return effects.Count(Kind::Play, "SOUND_LAB_BAD_MOVE") > 0; }));
    const int stopTick = effects.FirstTick(Kind::Play, "SOUND_LAB_BAD_MOVE");
    EXPECT_EQ(Cell(), std::make_pair(7, 7)); // below the arrow, the wall
    EXPECT_EQ(level.GetKeysLeft(), 0);
    EXPECT_EQ(level.GetStopTimer(), 0.99f);
    EXPECT_EQ(effects.Count(Kind::Stop, "SOUND_LAB_MOVING"), 1);

    // The route back is an L: three corner points.
    const boost::shared_ptr<cFinalPath> route = FindLabPath(level.GetWallGrid(), 7, 7, 2, 2);
    ASSERT_TRUE(route);
    ASSERT_EQ(route->GetCount(), 3);
    EXPECT_EQ(route->GetPoint(1).x / 16, 7);
    EXPECT_EQ(route->GetPoint(1).y / 16, 2);

    ASSERT_TRUE(TickUntil([&] { return effects.Count(Kind::PlayLooped, "SOUND_LAB_RESET") > 0; }));
    // The stop tick is the first of the 101.
    EXPECT_EQ(effects.FirstTick(Kind::PlayLooped, "SOUND_LAB_RESET") - stopTick + 1, 101);
    EXPECT_EQ(level.GetStopTimer(), -1.0f);
    EXPECT_TRUE(level.GetCharacter().IsFollowingPath());
    EXPECT_FALSE(level.IsInputEnabled());

    // It walks up column 7, then left along row 2: through the corner only.
    std::vector<std::pair<int, int>> visited{Cell()};
    ASSERT_TRUE(TickUntil(
        [&]
        {
            if (visited.back() != Cell())
            {
                visited.push_back(Cell());
            }
            return walkBacksDone > 0;
        }));
    std::vector<std::pair<int, int>> expected;
    for (int y = 7; y >= 2; --y)
    {
        expected.emplace_back(7, y);
    }
    for (int x = 6; x >= 2; --x)
    {
        expected.emplace_back(x, 2);
    }
    EXPECT_EQ(visited, expected);

    // At the start: keys back on the board and counted again, input back.
    EXPECT_EQ(walkBacksDone, 1);
    EXPECT_EQ(level.GetCharacter().GetX(), 88.0f);
    EXPECT_EQ(level.GetCharacter().GetY(), 88.0f);
    EXPECT_FALSE(level.GetCharacter().IsMoving());
    EXPECT_EQ(level.GetCharacter().GetDirection(), kLabRight);
    EXPECT_TRUE(level.HasKey(5, 2));
    EXPECT_TRUE(level.HasKey(7, 5));
    EXPECT_EQ(level.GetKeysLeft(), 2);
    EXPECT_TRUE(level.IsInputEnabled());
    EXPECT_EQ(level.GetArrow(7, 2), nullptr);
    EXPECT_EQ(effects.Count(Kind::Spawn, "PARTICLE_LAB_KEY_SPAWN"), 2);
    EXPECT_EQ(effects.Count(Kind::Stop, "SOUND_LAB_RESET"), 1);
    EXPECT_EQ(finished, 0);

    // The level plays again: two arrows win it.
    Click(7, 2);
    Click(7, 7);
    level.StartWalk();
    ASSERT_TRUE(TickUntil([&] { return finished > 0; }));
    EXPECT_EQ(level.GetKeysLeft(), 0);
    EXPECT_EQ(Cell(), std::make_pair(2, 7));
}

TEST(LabExitTest, ExitWithKeysLeftWalksBack)
{
    const LabLevelFile file = LabTest::MakeLevel({
        "##########",
        "#S.....E##",
        "#.########",
        "#K########",
    });
    RecordingEffects effects;
    cLabLevel level(effects);
    level.Apply(file);
    int finished = 0;
    int notEnoughKeys = 0;
    int walkBacksDone = 0;
    level.mOnFinished = [&] { ++finished; };
    level.mOnNotEnoughKeys = [&] { ++notEnoughKeys; };
    level.mOnWalkBackDone = [&] { ++walkBacksDone; };
    level.StartWalk();
    for (int i = 0; i < 2000 && walkBacksDone == 0; ++i)
    {
        level.Update();
    }
    EXPECT_EQ(walkBacksDone, 1);
    EXPECT_GE(notEnoughKeys, 1);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(level.GetCharacter().GetCellX(), 1);
    EXPECT_EQ(level.GetCharacter().GetCellY(), 1);
    EXPECT_EQ(level.GetKeysLeft(), 1);
    EXPECT_TRUE(level.IsInputEnabled());
    EXPECT_EQ(effects.Count(RecordingEffects::Kind::Play, "SOUND_LAB_BAD_MOVE"), 0);
}

// A 64 x 64-cell level: the start at the top of a corridor (column 5) that
// leads down to row 121, then an open field right of a wall (column 6). Two
// arrows send the character right along row 121 and up column 7 to the top,
// just across the wall from its start: the way back goes all the way round,
// which takes the path finder more than its 2000 expansions.
LabLevelFile FarAroundLevel()
{
    LabLevelFile file = LabTest::BlankLevel(64, 64, 1);
    file.startX = 5;
    file.exitX = 127;
    auto open = [&](int x, int y) { file.walls[std::size_t(y) * 128 + std::size_t(x)] = 0; };
    for (int y = 0; y <= 121; ++y)
    {
        open(5, y);
        for (int x = 7; x < 128; ++x)
        {
            open(x, y);
        }
    }
    open(6, 121);
    return file;
}

TEST(LabWalkBackTest, NoRouteBackPutsTheCharacterOnItsStart)
{
    RecordingEffects effects;
    cLabLevel level(effects);
    level.Apply(FarAroundLevel());
    int walkBacksDone = 0;
    level.mOnWalkBackDone = [&] { ++walkBacksDone; };
    auto click = [&](int x, int y)
    {
        level.SetMousePosition(40.0f * float(x) + 1.0f, 40.0f * float(y) + 1.0f);
        level.OnCellClicked();
    };
    click(5, 121);
    click(5, 121);
    click(7, 121);
    click(7, 121);
    ASSERT_EQ(level.GetArrow(5, 121)->mDirection, kLabRight);
    ASSERT_EQ(level.GetArrow(7, 121)->mDirection, kLabUp);
    level.StartWalk();
    for (int i = 0; i < 20000 && effects.Count(RecordingEffects::Kind::Play, "SOUND_LAB_BAD_MOVE") == 0; ++i)
    {
        level.Update();
    }
    ASSERT_EQ(level.GetCharacter().GetCellX(), 7);
    ASSERT_EQ(level.GetCharacter().GetCellY(), 0);
    ASSERT_FALSE(FindLabPath(level.GetWallGrid(), 7, 0, 5, 0));

    for (int i = 0; i < 101; ++i)
    {
        level.Update();
    }
    EXPECT_EQ(walkBacksDone, 1);
    EXPECT_TRUE(level.IsInputEnabled());
    EXPECT_EQ(level.GetCharacter().GetCellX(), 5);
    EXPECT_EQ(level.GetCharacter().GetCellY(), 0);
    EXPECT_EQ(level.GetCharacter().GetX(), 208.0f);
    EXPECT_FALSE(level.GetCharacter().IsMoving());
    EXPECT_EQ(effects.Count(RecordingEffects::Kind::Stop, "SOUND_LAB_RESET"), 1);
}

TEST(LabWalkBackTest, NoFirstStepStillGivesInputBack)
{
    // No neighbour of the start is open: the run stops before its first step.
    RecordingEffects effects;
    cLabLevel level(effects);
    level.Apply(LabTest::MakeLevel({"#S#.....", "########", "........", "........"}));
    int walkBacksDone = 0;
    level.mOnWalkBackDone = [&] { ++walkBacksDone; };
    level.StartWalk();
    EXPECT_EQ(effects.Count(RecordingEffects::Kind::Play, "SOUND_LAB_BAD_MOVE"), 1);
    for (int i = 0; i < 101; ++i)
    {
        EXPECT_EQ(walkBacksDone, 0);
        level.Update();
    }
    EXPECT_EQ(walkBacksDone, 1);
    EXPECT_TRUE(level.IsInputEnabled());
    EXPECT_EQ(level.GetCharacter().GetX(), 48.0f);
}

TEST_F(LabLevelTest, HintRunsToTheExitAndLeavesWhenItsSparklesDie)
{
    const auto particle = boost::make_shared<LabTest::FakeParticle>();
    ASSERT_TRUE(level.ShowHint(particle));
    ASSERT_NE(level.GetHint(), nullptr);
    EXPECT_EQ(level.GetHint()->GetX(), 88.0f);

    // Route (2,2) -> (7,2) -> (7,7) -> (2,7): 15 half-cells of 40 pixels at 2 per tick.
    bool passedCorner = false;
    int ticks = 0;
    while (!level.GetHint()->IsDone() && ticks < 1000)
    {
        Tick();
        ++ticks;
        passedCorner =
            passedCorner || (level.GetHint()->GetX() == 288.0f && level.GetHint()->GetY() == 288.0f);
    }
    EXPECT_TRUE(passedCorner);
    EXPECT_EQ(level.GetHint()->GetX(), 88.0f);
    EXPECT_EQ(level.GetHint()->GetY(), 288.0f);
    EXPECT_FALSE(particle->mEmitting);
    EXPECT_NEAR(ticks, 15 * 20, 4);

    // Kept while its particles live.
    Tick();
    EXPECT_NE(level.GetHint(), nullptr);
    particle->mLive = false;
    Tick();
    EXPECT_EQ(level.GetHint(), nullptr);
    // The character never moved.
    EXPECT_EQ(Cell(), std::make_pair(2, 2));
}

TEST(LabHintTest, NoRouteShowsNothing)
{
    LabLevelFile file = LabTest::MakeLevel({
        "S.#.E...",
        "..#.....",
        "..#.....",
        "..#.....",
    });
    RecordingEffects effects;
    cLabLevel level(effects);
    level.Apply(file);
    EXPECT_FALSE(level.ShowHint(boost::make_shared<LabTest::FakeParticle>()));
    EXPECT_EQ(level.GetHint(), nullptr);
}

} // namespace
