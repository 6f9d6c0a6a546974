/*
 * Feeds command lines to a fresh TestApp and checks what they leave behind: demo flags and file
 * names, global developer switches, recorded popups and exit codes. The fixture points the global
 * user data folder at a temporary one, so demos, log and lock stay apart from the real data.
 * Parsing a numbered recording option deletes nothing; ClaimUserDataFolder does the pruning
 * afterwards, and only for the copy that gets the folder. The last test covers joining arguments
 * into one line that the parser can split again.
 */
#include "AppTestSupport.h"

#include "framework/app/DemoFileNumbers.h"
#include "framework/app/DeveloperSwitches.h"
#include "framework/base/UserDataDir.h"

#include "platform/CommandLine.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Each test gets its own user data folder, and the developer switches are
// cleared around it.
class CommandLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder in use is remembered before it is replaced, since the setting is global and
        // outlives the test.
        saved = GetUserDataDir();
        SetUserDataDir(folder.Path().string() + "/");
        Plox::ResetDeveloperSwitches();
    }
    void TearDown() override
    {
        // This runs before the fixture's members are destroyed, so the global setting is not left
        // pointing at the test's folder.
        SetUserDataDir(saved);
        Plox::ResetDeveloperSwitches();
    }
    std::string Data(const std::string& name) const { return folder.Path().string() + "/" + name; }
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // when the caller goes on.
    void Touch(const std::string& name) const { std::ofstream(Data(name)) << "x"; }
    // The demo files of the folder (the log and the lock of a claimed folder aside).
    std::set<std::string> Files() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            if (entry.path().extension() == ".dmo")
                names.insert(entry.path().filename().string());
        return names;
    }

    PloxTest::TempDir folder;
    std::string saved;
};

TEST_F(CommandLineTest, ATableOfCommandLines)
{
    struct Case
    {
        std::string line;
        bool playing;
        bool recording;
        std::string demoFile; // relative to the data folder unless absolute; "" = the default
        bool screenSaver;
        std::string workingFolder;
    };
    // Of -play and -record the later one wins, as each clears the other's flag. Quotes may stand
    // around the value or around the whole token with the same result.
    const std::vector<Case> cases = {
        {"-demofile=\"my demo.dmo\" -play", true, false, "my demo.dmo", false, ""},
        {"\"-demofile=my demo.dmo\" -record", false, true, "my demo.dmo", false, ""},
        {"-record=ignored", false, true, "", false, ""},
        {"-play -record", false, true, "", false, ""},
        {"-record -play", true, false, "", false, ""},
        {"-demofile=/var/demos/a.dmo", false, false, "/var/demos/a.dmo", false, ""},
        {"-screensaver", false, false, "", true, ""},
        {"-changedir=/opt/game -debug_console", false, false, "", false, "/opt/game"},
        // A token with an empty name keeps collecting: nothing is dispatched.
        {"=abc -play -record", false, false, "", false, ""},
        // Blanks inside quotes stay; the quotes go.
        {"-demofile=\"a b  c.dmo\"", false, false, "a b  c.dmo", false, ""},
        // An '=' is never part of a value.
        {"-demofile=a=b.dmo", false, false, "ab.dmo", false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        AppTest::TestApp app;
        // Taken before parsing, because an empty demoFile means that the line must leave this name
        // untouched.
        const std::string defaultName = app.mDemoFileName;
        app.ParseCommandLineText(c.line);
        EXPECT_EQ(app.mPlayingDemo, c.playing);
        EXPECT_EQ(app.mRecordingDemo, c.recording);
        // Emptiness is tested first because front() needs a character. A relative name is expected
        // under the data folder: a=b.dmo becomes ab.dmo there, while /var/demos/a.dmo stays as
        // written.
        if (c.demoFile.empty())
            EXPECT_EQ(app.mDemoFileName, defaultName);
        else if (c.demoFile.front() == '/')
            EXPECT_EQ(app.mDemoFileName, c.demoFile);
        else
            EXPECT_EQ(app.mDemoFileName, Data(c.demoFile));
        EXPECT_EQ(app.mScreenSaverMode, c.screenSaver);
        EXPECT_EQ(app.mWorkingFolder, c.workingFolder);
        // Even the row that dispatches nothing must pass without a popup or an exit.
        EXPECT_TRUE(app.exitCodes.empty());
        EXPECT_TRUE(app.dialogs.boxes.empty());
    }
}

TEST_F(CommandLineTest, AnUnknownOptionIsAFatalErrorThatEndsTheProgramWithCodeOne)
{
    // Names must match in full and in case: -Play and -playx are not -play, and quoted text right
    // after -record makes it another name.
    for (const std::string line : {"-Play -record", "-record\"x\" -play", "-playx"})
    {
        SCOPED_TRACE(line);
        AppTest::TestApp app;
        app.ParseCommandLineText(line);
        ASSERT_EQ(app.dialogs.boxes.size(), 1u);
        EXPECT_EQ(app.dialogs.boxes[0].caption, L"FATAL ERROR");
        EXPECT_EQ(app.dialogs.boxes[0].text.rfind(L"Invalid command line parameter: ", 0), 0u);
        // TestApp::Exit records the code and returns, so the parser itself has to stop at the bad
        // option. The single entry shows that it asked to exit once.
        EXPECT_EQ(app.exitCodes, (std::vector<int>{1}));
        // Options after the invalid one are not looked at.
        EXPECT_FALSE(app.mPlayingDemo);
    }
    AppTest::TestApp app;
    // A text stored under this key replaces the built-in message; the rejected option is appended
    // with its dash.
    app.StoreText("INVALID_COMMANDLINE_PARAM", L"Nieznany parametr: ");
    app.ParseCommandLineText("-foo");
    ASSERT_EQ(app.dialogs.boxes.size(), 1u);
    EXPECT_EQ(app.dialogs.boxes[0].text, L"Nieznany parametr: -foo");
}

TEST_F(CommandLineTest, TheDeveloperSwitchesTakeTheWholeLine)
{
    {
        AppTest::TestApp app;
        app.ParseCommandLineText("/cutscene Cutscene8.xml ");
        // The switches are globals that outlive the app, hence the reset between the blocks. The
        // file name loses the blank that ends the line.
        EXPECT_TRUE(Plox::gbCutsceneSwitch);
        EXPECT_EQ(Plox::gCutsceneSwitchFile, "Cutscene8.xml");
    }
    Plox::ResetDeveloperSwitches();
    {
        // "/HO" anywhere, even inside a path: no option is parsed.
        AppTest::TestApp app;
        app.ParseCommandLineText("-play -demofile=/HOME/x.dmo");
        EXPECT_TRUE(Plox::gbHOSwitch);
        // -play stands before the "/HO" text and still has no effect, so finding the switch takes
        // precedence over the order on the line.
        EXPECT_FALSE(app.mPlayingDemo);
        EXPECT_TRUE(app.dialogs.boxes.empty());
    }
    Plox::ResetDeveloperSwitches();
    {
        AppTest::TestApp app;
        app.ParseCommandLineText("/HO level 3");
        EXPECT_EQ(Plox::gHOSwitchText, "level 3");
    }
}

TEST_F(CommandLineTest, NumberedDemosAreCountedAndPrunedInTheDataFolderOnly)
{
    // ploxappX.dmo carries no number, so it must neither count nor be pruned.
    for (const char* name : {"ploxapp1.dmo", "ploxapp2.dmo", "ploxapp3.dmo", "ploxapp4.dmo", "ploxappX.dmo"})
        Touch(name);
    {
        AppTest::TestApp app;
        app.ParseCommandLineText("-recnum=3");
        EXPECT_TRUE(app.mRecordingDemo);
        EXPECT_EQ(Files().size(), 5u) << "reading the options deletes nothing";
        // The highest number is 4, so the recording is named 5, and claiming deletes ploxapp1.dmo.
        // ploxapp5.dmo is absent from the set below because nothing has been recorded yet.
        ASSERT_TRUE(app.ClaimUserDataFolder());
        EXPECT_EQ(app.mDemoFileName, Data("ploxapp5.dmo"));
        EXPECT_EQ(Files(),
                  (std::set<std::string>{"ploxapp2.dmo", "ploxapp3.dmo", "ploxapp4.dmo", "ploxappX.dmo"}));
    }
    {
        AppTest::TestApp app;
        // Playback counts back from the newest demo: 4 is the first, 3 the second.
        app.ParseCommandLineText("-playnum=2");
        EXPECT_EQ(app.mDemoFileName, Data("ploxapp3.dmo"));
        EXPECT_TRUE(app.mPlayingDemo);
    }
    {
        // No number: the newest one.
        AppTest::TestApp app;
        app.ParseCommandLineText("-playnum");
        EXPECT_EQ(app.mDemoFileName, Data("ploxapp4.dmo"));
    }
    EXPECT_EQ(Plox::FindDemoFileNumber(folder.Path().string(), "ploxapp", 100, true), 4);
    EXPECT_EQ(Files().size(), 4u);
}

TEST_F(CommandLineTest, RecordingWithoutNumberedDemosStartsAtOneAndKeepsFive)
{
    {
        // The inner scope ends this app, and with it the claim on the folder, before the second
        // app claims the same one.
        AppTest::TestApp app;
        app.ParseCommandLineText("-recnum");
        ASSERT_TRUE(app.ClaimUserDataFolder());
        EXPECT_EQ(app.mDemoFileName, Data("ploxapp1.dmo"));
    }
    for (int i = 1; i <= 5; ++i)
        Touch("ploxapp" + std::to_string(i) + ".dmo");
    AppTest::TestApp app;
    // A value that is no number is accepted without an error. With 1 to 5 present the recording
    // becomes 6 and the lowest number goes.
    app.ParseCommandLineText("-recnum=junk");
    ASSERT_TRUE(app.ClaimUserDataFolder());
    EXPECT_EQ(app.mDemoFileName, Data("ploxapp6.dmo"));
    EXPECT_EQ(Files().count("ploxapp1.dmo"), 0u);
    EXPECT_EQ(Files().size(), 4u);
}

// A second copy started while the first runs: it neither moves the running copy's log aside nor,
// with "-recnum", deletes a demo; a later "-demofile" names the recording, the pruning still runs.
TEST_F(CommandLineTest, ASecondCopyTouchesNoneOfTheRunningCopysFiles)
{
    for (int i = 1; i <= 3; ++i)
        Touch("ploxapp" + std::to_string(i) + ".dmo");
    {
        AppTest::TestApp first;
        ASSERT_TRUE(first.ClaimUserDataFolder());
        ASSERT_TRUE(fs::exists(Data("LogFile.txt")));
        // Both apps must be alive here: the first holds the lock for as long as it exists, which
        // is what makes the second one's claim fail.
        AppTest::TestApp second;
        second.ParseCommandLineText("-recnum=1");
        EXPECT_FALSE(second.ClaimUserDataFolder());
        EXPECT_FALSE(second.ClaimUserDataFolder()) << "asked again, the same answer";
        EXPECT_EQ(Files().size(), 3u) << "no demo of the running copy is deleted";
        EXPECT_FALSE(fs::exists(Data("LogFile.old.txt"))) << "the running copy's log stays where it is";
    }
    AppTest::TestApp later;
    // The later option replaces the file name that -recnum would give, but not its pruning, so
    // ploxapp1.dmo still goes.
    later.ParseCommandLineText("-recnum=1 -demofile=mine.dmo");
    ASSERT_TRUE(later.ClaimUserDataFolder()) << "the lock went with the first copy";
    EXPECT_EQ(later.mDemoFileName, Data("mine.dmo"));
    EXPECT_EQ(Files(), (std::set<std::string>{"ploxapp2.dmo", "ploxapp3.dmo"})) << "pruned now";
    // The log left by the first copy is moved aside now that the folder is free.
    EXPECT_TRUE(fs::exists(Data("LogFile.old.txt")));
}

TEST(CommandLineJoinTest, ArgumentsWithBlanksComeBackWholeThroughTheTokenizer)
{
    // The quotes go around the whole argument, a form that the table above shows being read back
    // as my demo.dmo.
    EXPECT_EQ(Platform::JoinCommandLine({"-demofile=my demo.dmo", "-play"}),
              "\"-demofile=my demo.dmo\" -play");
    EXPECT_EQ(Platform::JoinCommandLine({}), "");
    // The program path is not among the arguments.
    for (const std::string& argument : Platform::GetCommandLineArguments())
        EXPECT_EQ(argument.find("test_framework_app"), std::string::npos) << argument;
}

} // namespace
