// What the log says when the game saves: a player reaches the camp and quits through the in-game
// menu; every callback kept in the camp's state is written under its registered name, so no save
// logs a callback it could not write.
#include "game/core/GamesBase.h"

#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace SaveLog
{

class SaveLogTest : public Story::StoryPlayer
{
protected:
    static std::string FileText(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    std::string LogText() const { return FileText(GetUserDataDir() + "LogFile.txt"); }
};

TEST_F(SaveLogTest, ACampSaveWritesEveryCallbackByName)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheCampAsANewPlayer(3.0f));
    const int savesBefore = CountIn(LogText(), "Zapisano stan gry!");
    QuitThroughInGameMenu();
    const std::string log = LogText();
    // The quit saved the camp: a log line more, and a state file that holds the camp's callbacks
    // under their registered names.
    EXPECT_GT(CountIn(log, "Zapisano stan gry!"), savesBefore) << log;
    const std::map<std::string, std::string> states = StateFilesIn(GetUserDataDir());
    ASSERT_EQ(states.size(), 1u) << "one player, one saved location";
    EXPECT_NE(states.begin()->second.find("TLocationA::"), std::string::npos) << "no callback written by name";
    EXPECT_EQ(log.find("Saving boost::function failed"), std::string::npos) << log;
}

} // namespace SaveLog
