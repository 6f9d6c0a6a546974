// What the log says when the game saves: a player reaches the camp and quits through the in-game
// menu; every callback kept in the camp's state is written under its registered name, so no save
// logs a callback it could not write.
#include "game/core/GamesBase.h"

#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace SaveLog
{

class SaveLogTest : public Story::StoryPlayer
{
protected:
    std::string LogText() const
    {
        std::ifstream file(GetUserDataDir() + "LogFile.txt");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

TEST_F(SaveLogTest, ACampSaveWritesEveryCallbackByName)
{
    StartToMenu();
    CreateFirstPlayer("Ann");
    ClickMenuButton("_root.Menu.button1");
    ASSERT_TRUE(PlayUntil([this] { return TopIs("TLocationA") && Top()->IsSceneReady(); }, 60.0f))
        << "the camp did not come: " << StackNames();
    Play(3.0f);
    QuitThroughInGameMenu();
    const std::string log = LogText();
    EXPECT_EQ(log.find("Saving boost::function failed"), std::string::npos) << log;
}

} // namespace SaveLog
