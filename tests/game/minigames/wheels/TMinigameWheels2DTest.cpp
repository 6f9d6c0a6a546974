// The wheels screen's set-up on scenes written by the test: tuning values out of range are
// clamped as the rules clamp them (and stay so), a missing value stops the set-up with a log
// line, and a scene without the good-glow pictures plays on with one line about them.
#include "tests/game/minigames/common/MinigameTestSupport.h"

#include "game/core/ActiveObject.h"
#include "game/minigames/wheels/TMinigameWheels2D.h"

#include <filesystem>
#include <fstream>

namespace WheelsScreenTest
{
using MinigameTest::MinigameFixture;

// A table with seven arms, each with its wheel clip and nothing drawn, and the tuning given.
std::string SceneWith(const std::string& variables)
{
    std::string arms;
    // Seven arms match the highest wheel count the clamp lets through, so each wheel of a clamped
    // set-up finds its clip.
    for (int arm = 1; arm <= 7; ++arm)
        arms += "<clip name=\"Arm" + std::to_string(arm) + "\"><clip name=\"Wheel\" transy=\"-200\"/></clip>";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"SceneWheels2D\">\n  <root>\n"
           "    <clip name=\"Table\" transx=\"512\" transy=\"330\">" +
           arms +
           "</clip>\n"
           "    <clip name=\"Items\"/><clip name=\"Menu\"/><clip name=\"Inventory\"/>\n"
           "  </root>\n  <variables>\n" +
           variables + "  </variables>\n</scene>\n";
}

class TMinigameWheels2DTest : public MinigameFixture
{
protected:
    // Call this before the launch, because the set-up reads the scene's variables from the file
    // written here.
    void WriteScene(const std::string& variables)
    {
        const std::filesystem::path path = folder.Path() / "properties" / "SceneWheels2D.xml";
        // Creates missing parent folders and accepts existing ones, so a test can write a scene
        // several times.
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream truncates an earlier scene and closes at the end of the statement,
        // so the file is complete before a game is launched.
        std::ofstream(path, std::ios::binary) << SceneWith(variables);
        MarkGameCompleted(TMinigameWheels2D::kClassName);
    }
    // Matches any part of a line, so a test can name just the variable and not depend on the full
    // wording.
    bool Logged(const std::string& part) const
    {
        return std::any_of(log.begin(), log.end(),
                           [&part](const std::string& line) { return line.find(part) != std::string::npos; });
    }
};

TEST_F(TMinigameWheels2DTest, TuningOutOfRangeIsClampedAndTheStageIsPlayable)
{
    struct Case
    {
        int maxWheels;
        int complexity;
        int clampedMax;
        int clampedComplexity;
    };
    // 9 lies above the upper limit of 7 and 2 below the lower limit of 4, so both ends of
    // MaxWheels are tried; 0 and -3 both rise to the Complexity minimum of 1.
    for (const Case& c : {Case{9, 0, 7, 1}, Case{2, -3, 4, 1}})
    {
        SCOPED_TRACE(c.maxWheels);
        // Cleared on each pass, because the GoodGlow line is counted below and the line from the
        // first launch would make it two.
        log.clear();
        WriteScene("<var name=\"MaxWheels\" value=\"" + std::to_string(c.maxWheels) +
                   "\"/><var name=\"WheelsRotationTime\" value=\"0.5\"/><var name=\"NextStageTime\" value=\"1\"/>"
                   "<var name=\"Complexity\" value=\"" +
                   std::to_string(c.complexity) + "\"/><var name=\"ResetTime\" value=\"1\"/>\n");
        const auto game = LaunchNew<TMinigameWheels2D>("D");
        ASSERT_EQ(game->GetSetupCount(), 1);
        EXPECT_EQ(game->GetMaxWheels(), c.clampedMax);
        EXPECT_EQ(game->GetComplexity(), c.clampedComplexity);
        EXPECT_TRUE(Logged("MaxWheels")) << "the clamp is logged";
        EXPECT_TRUE(Logged("Complexity"));
        // Buttons are made for the clamped maximum, not for the wheels in play: with MaxWheels 9
        // there are seven buttons but only four positions in the first stage.
        EXPECT_EQ(game->GetWheelButtons().size(), std::size_t(c.clampedMax));
        EXPECT_EQ(game->GetPositions().size(), 4u);
        EXPECT_FALSE(game->GetRules().IsSolved()) << "a scramble of at least one turn";
        EXPECT_TRUE(Logged("GoodGlow")) << "the missing glow pictures are named";
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [](const std::string& line) { return line.find("GoodGlow") != std::string::npos; }),
                  1)
            << "once";
        // The game is left and given 100 updates to go before the next pass launches another one.
        game->Exit();
        Updates(100);
    }
}

TEST_F(TMinigameWheels2DTest, AMissingTuningValueStopsTheSetUp)
{
    // WheelsRotationTime is present but "fast" is not a number, which counts as missing. MaxWheels
    // is in range, so it is not the cause of the stop.
    WriteScene("<var name=\"MaxWheels\" value=\"5\"/><var name=\"WheelsRotationTime\" value=\"fast\"/>\n");
    const auto game = LaunchNew<TMinigameWheels2D>("K");
    // The attempt is counted even though it stops before any button or position is made.
    EXPECT_EQ(game->GetSetupCount(), 1);
    EXPECT_TRUE(Logged("WheelsRotationTime"));
    EXPECT_TRUE(game->GetWheelButtons().empty());
    EXPECT_TRUE(game->GetPositions().empty());
    EXPECT_FALSE(game->IsHintAvailable()) << "no stage, no hint";
}
} // namespace WheelsScreenTest
