// What the log says when the game saves: a player reaches the camp and quits through the in-game
// menu; every callback kept in the camp's state is written under its registered name, so no save
// logs a callback it could not write.
#include "game/core/GamesBase.h"

#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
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
    // The location states in the user data folder, by file name.
    static std::map<std::string, std::string> StateFiles()
    {
        std::map<std::string, std::string> states;
        for (const auto& entry : std::filesystem::directory_iterator(GetUserDataDir()))
            if (entry.path().extension() == ".locsave")
                states[entry.path().filename().string()] = FileText(entry.path().string());
        return states;
    }
    static int Count(const std::string& text, const std::string& part)
    {
        int count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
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
    const int savesBefore = Count(LogText(), "Zapisano stan gry!");
    QuitThroughInGameMenu();
    const std::string log = LogText();
    // The quit saved the camp: a log line more, and a state file that holds the camp's callbacks
    // under their registered names.
    EXPECT_GT(Count(log, "Zapisano stan gry!"), savesBefore) << log;
    const std::map<std::string, std::string> states = StateFiles();
    ASSERT_EQ(states.size(), 1u) << "one player, one saved location";
    EXPECT_NE(states.begin()->second.find("TLocationA::"), std::string::npos) << "no callback written by name";
    EXPECT_EQ(log.find("Saving boost::function failed"), std::string::npos) << log;
}

} // namespace SaveLog
