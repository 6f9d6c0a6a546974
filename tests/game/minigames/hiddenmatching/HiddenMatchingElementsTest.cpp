// The hidden-matching screen's set-up on scenes the sample data does not have: a scene without
// its board size, and no scene at all.
#include "game/minigames/common/MinigameCatalogue.h"
#include "game/minigames/hiddenmatching/HiddenMatchingElements.h"
#include "game/minigames/hiddenmatching/HiddenMatchingLevels.h"

#include "tests/game/minigames/common/MinigameTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace HiddenMatchingElementsTest
{
// Adds a level file with two stages and a launch helper to the minigame fixture. Each test writes
// its scene, or none, before Launch, because the screen's set-up looks for it then.
class HiddenMatchingElementsTest : public MinigameTest::MinigameFixture
{
protected:
    void SetUp() override
    {
        MinigameFixture::SetUp();
        // The size table is global and, once loaded, is not read again until it is reset. Without
        // this, sizes left by an earlier test would hide the file written next.
        ResetHiddenMatchingLevels();
        Write("properties/MinigameInstances/HiddenMatchingElements/LevelsDefinition.xml",
              "<HiddenMatchingElements><Level nr=\"1\" row=\"2\" col=\"2\"/>"
              "<Level nr=\"2\" row=\"2\" col=\"3\"/></HiddenMatchingElements>");
        MarkGameCompleted(HiddenMatchingElements::kClassName);
    }
    void TearDown() override
    {
        ResetHiddenMatchingLevels();
        MinigameFixture::TearDown();
    }
    void Write(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path path = folder.Path() / name;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a launch reads it.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    boost::shared_ptr<HiddenMatchingElements> Launch()
    {
        boost::shared_ptr<HiddenMatchingElements> game(new HiddenMatchingElements(&stack));
        game->SetSceneImage(&fadeImage);
        // A callback with true adds 1 and one with false adds 100, so a total of 1 proves a single
        // call with true; one call of each kind would give 101.
        game->SetOnWin([this](bool won) { wins += won ? 1 : 100; });
        LaunchMinigame(*location, game);
        Updates(150);
        return game;
    }
    bool Logged(const std::string& text) const
    {
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(HiddenMatchingElementsTest, ASceneWithoutItsBoardSizeIsLoggedAndStillPlayed)
{
    Write("properties/SceneHiddenMatchingElements.xml",
          "<scene name=\"S\"><root><clip name=\"Board\"/><clip name=\"StageCounter\"><clip name=\"1\">"
          "<clip name=\"particle\"/></clip><clip name=\"2\"><clip name=\"particle\"/></clip></clip>"
          "<clip name=\"Menu\"/></root></scene>");
    const auto game = Launch();
    EXPECT_TRUE(Logged("Brak wartości 'BoardSize' w scenie"));
    // A 2 x 2 board has lines of 2, 1 and 2 cells, five in all, yet four elements are dealt: they
    // are matched in pairs, so their number is even.
    EXPECT_EQ(game->GetElements().size(), 4u) << "the board is dealt";
    Updates(200);
    EXPECT_EQ(HudOf(*game).GetHudMode(), 2) << "the HUD serves the minigame";
    // The fallback of -1 tells a missing key from a stored 0. The launch has written nothing yet;
    // the 0 read after the skip was therefore written by ending the game.
    EXPECT_EQ(profile->GetVarInt(HiddenMatchingProgressKey(profile->GetCurrentLocation()), -1), -1);
    game->ResetGame();
    Updates(500);
    EXPECT_EQ(wins, 1);
    EXPECT_FALSE(OnStack(game.get()));
    EXPECT_EQ(profile->GetVarInt(HiddenMatchingProgressKey(profile->GetCurrentLocation()), -1), 0);
}

TEST_F(HiddenMatchingElementsTest, WithoutItsSceneTheHudStillEndsTheGame)
{
    const auto game = Launch();
    EXPECT_TRUE(Logged("Nie mozna wczytac sceny"));
    EXPECT_TRUE(game->GetElements().empty());
    Updates(200);
    EXPECT_EQ(HudOf(*game).GetHudMode(), 2);
    // With no elements there is nothing to solve, so the end button's skip has to finish the game
    // and still call the launcher back once.
    game->ResetGame();
    Updates(500);
    EXPECT_EQ(wins, 1);
    EXPECT_FALSE(OnStack(game.get()));
}
} // namespace HiddenMatchingElementsTest
