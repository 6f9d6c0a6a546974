// The stalactite melody screen, headless, on the sample scene written into the data folder: a
// scene without the stalactites' picture nodes plays and is won without a crash, each missing
// node logged once; without a profile the game starts at three melodies and stores nothing.
#include "tests/game/minigames/common/MinigameTestSupport.h"

#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/PlayerProfile.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/minigames/melody/TH1OrderGame.h"
#include "tools/sampledata/minigames/MelodyData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace TH1OrderGameTest
{
using MinigameTest::MinigameFixture;

class TH1OrderGameTest : public MinigameFixture
{
protected:
    // The sample files, the scene's text passed through `edit`.
    void WriteSample(const std::function<std::string(std::string)>& edit)
    {
        for (auto [name, bytes] : MelodyPropertyFiles())
        {
            std::replace(name.begin(), name.end(), '\\', '/');
            if (name == "SceneH_Order.xml")
                bytes = edit(bytes);
            const std::filesystem::path path = folder.Path() / "properties" / name;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << bytes;
        }
    }
    boost::shared_ptr<TH1OrderGame> Launch()
    {
        const boost::shared_ptr<TH1OrderGame> game(new TH1OrderGame(&stack));
        game->SetSceneImage(&fadeImage);
        game->SetOnWin([this](int remaining) { progress.push_back(remaining); });
        LaunchMinigame(*location, game);
        Updates(120);
        return game;
    }
    void PlayBackAndRepeat(TH1OrderGame& game)
    {
        for (int i = 0; i < 2000 && game.GetGame().IsPlaying(); ++i)
            Updates(1);
        const std::vector<MelodyNote> melody = game.GetGame().GetExpected();
        for (const MelodyNote& note : melody)
            game.OnStalactiteClicked(note.stalactite);
    }
    std::size_t LogLines(const std::string& part) const
    {
        return std::size_t(std::count_if(log.begin(), log.end(),
                                         [&](const std::string& line)
                                         { return line.find(part) != std::string::npos; }));
    }

    std::vector<int> progress;
};

TEST_F(TH1OrderGameTest, AStalactiteWithoutItsPictureNodeIsLoggedOnceAndTheGameGoesOn)
{
    MarkGameCompleted(TH1OrderGame::kClassName);
    // The first stalactite has no picture node.
    WriteSample(
        [](std::string scene)
        {
            const std::string node = "<clip name=\"Stal1Img\"";
            scene.replace(scene.find(node), node.size(), "<clip name=\"Rock1\"");
            return scene;
        });
    const auto game = Launch();
    ASSERT_EQ(stack.stack.back().get(), game.get());
    for (int melody = 0; melody < 3; ++melody)
        PlayBackAndRepeat(*game);
    EXPECT_EQ(progress, (std::vector<int>{3, 2, 1}));
    // The end button while the screen waits to leave: no second countdown, no second leave.
    game->ResetGame();
    EXPECT_EQ(progress, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(LogLines("_root.Stal1Img"), 1u) << "struck several times, logged once";
    EXPECT_EQ(LogLines("_root.Stal2Img"), 0u);
    Updates(300);
    EXPECT_FALSE(OnStack(game.get()));
    EXPECT_EQ(profile->GetVarInt("H1Order", -1), 0);
}

TEST_F(TH1OrderGameTest, WithoutAProfileThreeMelodiesArePlayedAndNothingIsStored)
{
    SetCurrentProfile({});
    WriteSample([](std::string scene) { return scene; });
    const auto game = Launch();
    EXPECT_EQ(game->GetGame().GetRemaining(), 3);
    // No profile has seen the tutorial: the first click starts the melody.
    EXPECT_FALSE(game->GetGame().IsStarted());
    game->OnStalactiteClicked(0);
    PlayBackAndRepeat(*game);
    EXPECT_EQ(progress, std::vector<int>{3});
    game->ResetGame();
    EXPECT_EQ(progress, (std::vector<int>{3, 2, 1, 0}));
    Updates(100);
    EXPECT_FALSE(OnStack(game.get()));
    EXPECT_EQ(profile->GetVarInt("H1Order", -1), -1);
}
} // namespace TH1OrderGameTest
