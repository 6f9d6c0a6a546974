// The whole story as one player plays it on the sample data through the real application: from a
// first start on the main menu through every location, in story order, every step a
// click or a key through the window. Each location's stage takes up where the one before handed
// over.

#include "tests/game/story/StoryPlayer.h"
#include "tests/game/story/ResumeSweep.h"
#include "tests/game/story/StoryReplay.h"
#include "tests/game/story/StorySteps.h"

#include "framework/app/DemoRecorder.h"
#include "framework/archive/FunctionInfo.h"
#include "framework/base/UserDataDir.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "support/ShellQuote.h"
#include "support/TempDir.h"
#include "tests/game/app/GameProgramSupport.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>


namespace Story
{

class StoryAsTheProgramRunsIt : public ResumingPlayer
{
};

// The story's run is recorded as a demo; after the test body, the test program runs again in a
// process of its own, where a fresh application plays the demo back on an empty user data folder
// through the same update loop (the same clock steps, waits and painted frames) to the recorded
// end: the frames at the checkpoints, the screens and the files left must be the same.
class StoryTest : public StoryPlayer
{
protected:
    void SetUp() override
    {
        StoryPlayer::SetUp();
        if (!app)
            return;
        // The recording starts from the process state a first run of the program has, as the
        // playback process does (earlier tests of the program have played locations).
        GameAppTest::ResetProcessState(mFolder);
        app->SetCommandLineTail("-changedir=" + GameAppTest::SampleDataFolder() + " -demofile=" + kStoryDemoName +
                                " -record");
        mRecording = true;
    }
    void TearDown() override
    {
        if (mRecording && app && !HasFailure())
            PlayTheRecordingBack();
        mRecording = false;
        StoryPlayer::TearDown();
    }
    void AfterUpdate() override
    {
        if (mRecording)
            mCheckpoints.AfterRecordedUpdate(*app);
    }

private:
    void PlayTheRecordingBack();

    bool mRecording = false;
    CheckpointTaker mCheckpoints;
};

// The game program itself, as scripts/play builds and starts it (its main, the sample packs beside
// it, an empty home with empty user data and settings folders, SDL's dummy drivers), plays the
// recorded story to its end at once (-playfast) and ends: the program built with the tests and,
// where the environment names one, the optimised program a user builds (GameProgramPath). It reaches the credits and comes back to
// the main menu: the finished game leaves the profile without a current location, and the log
// tells L's end, the main menu after it, and no fault. The profile keeps the player's volumes (the
// recorded profile's): the playback's muting is no choice of the player's.
void PlayTheDemoInTheProgram(const PloxTest::TempDir& folder, const std::string& recordedProfile,
                             const std::string& program)
{
#ifdef PLOX_GAME_PROGRAM
    SCOPED_TRACE("the program " + program);
    namespace fs = std::filesystem;
    const auto quote = PloxTest::ShellQuote;
    fs::create_directories(folder.File("home"));
    const std::string command = "cd " + quote(folder.File("home")) + " && env -u DISPLAY -u WAYLAND_DISPLAY HOME=" +
                                quote(folder.File("home")) + " XDG_DATA_HOME=" + quote(folder.File("home/data")) +
                                " XDG_CONFIG_HOME=" + quote(folder.File("home/config")) +
                                " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + quote(program) +
                                " -demofile=" + quote(folder.File(kStoryDemoName)) + " -playfast >" +
                                quote(folder.File("output.txt")) + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string user = folder.File("home/data/Nemtrax Olvun/Tesk Vorl");
    const std::string log = PloxTest::ReadFileBytes(user + "/LogFile.txt");
    EXPECT_EQ(status, 0) << "the program ended with " << status << ":\n" << PloxTest::ReadFileBytes(folder.File("output.txt"))
                         << "\nits log:\n" << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
    EXPECT_NE(log.find("Demo played to its end"), std::string::npos) << "the program did not play the demo to its end";
    const std::size_t end = log.find("LevelEnd on 'TLocationL'");
    EXPECT_NE(end, std::string::npos) << "the program's story did not reach L's end and the credits";
    const std::size_t lastStart = log.rfind("LevelStart on '");
    EXPECT_TRUE(lastStart != std::string::npos && end != std::string::npos && lastStart > end &&
                log.compare(lastStart, 27, "LevelStart on 'TMenuScreen'") == 0)
        << "the program did not come back to the main menu after the credits";
    const std::string profile = PloxTest::ReadFileBytes(user + "/Profile_01.xml");
    EXPECT_NE(profile.find("<msCurLocation></msCurLocation>"), std::string::npos)
        << "the profile still names a location to continue: the game was not finished";
    for (const char* volume : {"mfSoundVolume", "mfMusicVolume"})
        EXPECT_EQ(ElementText(profile, volume), ElementText(recordedProfile, volume))
            << volume << " of the profile the program left";
    StoryPlayer::ExpectACleanLog(user + "/LogFile.txt");
#else
    (void)folder;
    (void)recordedProfile;
    (void)program;
#endif
}

// The builds of the game program that play the recorded story.
std::vector<std::string> GamePrograms()
{
    std::vector<std::string> programs;
#ifdef PLOX_GAME_PROGRAM
    for (const GameAppTest::GameBuild build : {GameAppTest::GameBuild::WithTheTests, GameAppTest::GameBuild::Optimised})
        if (const std::string program = GameAppTest::GameProgramPath(build); !program.empty())
            programs.push_back(program);
#endif
    return programs;
}

void StoryTest::PlayTheRecordingBack()
{
    namespace fs = std::filesystem;
    const auto started = std::chrono::steady_clock::now();
    // The recorded end: a last record at its update count (a playback runs to its last record),
    // the screens; the application goes and writes the demo.
    PlaybackPlan plan;
    plan.end = app->GetUpdateCount();
    app->SyncDemoStamp(plan.end);
    const std::string screens = StackNames();
    ASSERT_NE(Menu(), nullptr) << "the story ends on the main menu; the stack: " << screens;
    ASSERT_EQ(mCheckpoints.Taken().size(), 10u) << "a checkpoint at each of ten locations";
    plan.asked = app->paintsAsked;
    for (const Checkpoint& point : mCheckpoints.Taken())
        plan.checkpoints.push_back(point.update);
    Plox::WaitForGroupLoader();
    app.reset();
    const std::string folder = GetUserDataDir();
    const std::map<std::string, std::string> recordedFiles = UserFiles(folder);
    EXPECT_EQ(recordedFiles.count("Profile_01.xml"), 1u) << "the player's profile is among the files";

    // The playback at the recorded pace and a jump from the first update to the end, each in a
    // process of its own, side by side.
    PloxTest::TempDir paced;
    PloxTest::TempDir jumped;
    for (PloxTest::TempDir* exchange : {&paced, &jumped})
    {
        fs::copy_file(fs::path(folder) / kStoryDemoName, exchange->File(kStoryDemoName));
        plan.jump = exchange == &jumped;
        ASSERT_TRUE(WritePlan(exchange->File("plan.txt"), plan));
    }
    CopyDemoOut(paced.File(kStoryDemoName));
    std::future<int> jumpStatus = std::async(std::launch::async, [&jumped]
                                             { return RunPlaybackProcess(jumped.Path().string(), jumped.File("playback.log")); });
    // The program itself plays the same demo meanwhile, each build of it named.
    const std::string recordedProfile = recordedFiles.count("Profile_01.xml") ? recordedFiles.at("Profile_01.xml") : "";
    std::vector<std::unique_ptr<PloxTest::TempDir>> programFolders;
    std::vector<std::future<void>> programRuns;
    for (const std::string& program : GamePrograms())
    {
        programFolders.push_back(std::make_unique<PloxTest::TempDir>());
        const PloxTest::TempDir& programFolder = *programFolders.back();
        fs::copy_file(fs::path(folder) / kStoryDemoName, programFolder.File(kStoryDemoName));
        programRuns.push_back(std::async(std::launch::async, [&programFolder, &recordedProfile, program]
                                         { PlayTheDemoInTheProgram(programFolder, recordedProfile, program); }));
    }
    const int pacedStatus = RunPlaybackProcess(paced.Path().string(), paced.File("playback.log"));
    const int jumpedStatus = jumpStatus.get();
    for (std::future<void>& programRun : programRuns)
        programRun.get();
    for (PloxTest::TempDir* exchange : {&paced, &jumped})
    {
        SCOPED_TRACE(exchange == &jumped ? "the jump to the end" : "the playback");
        ASSERT_EQ(exchange == &jumped ? jumpedStatus : pacedStatus, 0)
            << "the playback process failed:\n" << PloxTest::ReadFileBytes(exchange->File("playback.log"));
        PlaybackResult result;
        ASSERT_TRUE(ReadResult(exchange->File("result.txt"), result));
        EXPECT_EQ(result.end, plan.end);
        EXPECT_EQ(result.screens, screens);
        if (exchange == &paced)
        {
            EXPECT_EQ(result.checkpoints, mCheckpoints.Taken());
        }
        const std::map<std::string, std::string> playedFiles = UserFiles(exchange->File("files"));
        EXPECT_EQ(playedFiles.size(), recordedFiles.size());
        // Frame clocks, scrolls, glows and the modifiers' damping follow the updates, however
        // few frames a jump paints: every file, the locations' saves too, is the recording's.
        for (const auto& [name, bytes] : recordedFiles)
        {
            const auto played = playedFiles.find(name);
            EXPECT_TRUE(played != playedFiles.end() && played->second == bytes)
                << name << " differs: " << (played == playedFiles.end() ? "missing" : BytesApart(bytes, played->second));
        }
    }
    std::cout << "[ replay   ] " << plan.end << " updates played back in "
              << std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count()
              << " s\n";
}

// The playback process of StoryTest: skipped unless the environment names an exchange folder.
// It plays the demo of that folder in a fresh application on its own empty user data folder,
// paints the frames and takes the checkpoints the plan names, and leaves the result and the
// user data files in the folder.
class StoryPlayback : public StoryPlayer
{
protected:
    void SetUp() override
    {
        StoryPlayer::SetUp();
        const char* exchange = std::getenv(kPlaybackFolderVariable);
        if (exchange == nullptr || *exchange == '\0')
            GTEST_SKIP() << "started by StoryTest only";
        mExchange = exchange;
    }
    void AfterUpdate() override
    {
        const int now = app->GetUpdateCount();
        if (!mPlan.jump && mResult.checkpoints.size() < mPlan.checkpoints.size() && mPlan.checkpoints[mResult.checkpoints.size()] == now)
            mResult.checkpoints.push_back(Checkpoint{now, TopScreenClass(*app), GameAppTest::FrameCrc(*app)});
        PaintAskedFrames();
    }
    // The frames the recorded run's test asked for after the updates so far.
    void PaintAskedFrames()
    {
        const int now = app->GetUpdateCount();
        while (mNextAsked < mPlan.asked.size() && mPlan.asked[mNextAsked] <= now)
        {
            app->PaintFrame();
            ++mNextAsked;
        }
    }

    std::filesystem::path mExchange;
    PlaybackPlan mPlan;
    PlaybackResult mResult;
    std::size_t mNextAsked = 0;
};

TEST_F(StoryPlayback, PlaysTheRecordedStory)
{
    ASSERT_TRUE(ReadPlan((mExchange / "plan.txt").string(), mPlan));
    ASSERT_TRUE(StartGame(*app, "-changedir=" + GameAppTest::SampleDataFolder() + " -demofile=" +
                                    (mExchange / kStoryDemoName).string() + " -play"))
        << (app->dialogs.boxes.empty() ? "" : "a message box was shown");
    ASSERT_TRUE(app->IsPlayingDemo());
    if (mPlan.jump)
    {
        mNextAsked = mPlan.asked.size();
        ASSERT_TRUE(app->HandleDemoPlaybackKey('0'));
    }
    PaintAskedFrames();
    const Plox::DemoRecorder& records = app->GetDemoRecorder();
    while (app->GetUpdateCount() < mPlan.end && !app->IsShutdown())
    {
        // A playback whose records ran out holds its update count for ever.
        ASSERT_FALSE(records.AtEnd() && app->GetUpdateCount() >= records.GetLastRecordTime())
            << "the demo's records ran out at update " << app->GetUpdateCount() << " of " << mPlan.end
            << "; the stack: " << StackNames();
        PlayOneUpdate();
    }
    app->SyncDemoStamp(mPlan.end);
    mResult.end = app->GetUpdateCount();
    mResult.screens = StackNames();
    const std::string folder = GetUserDataDir();
    Plox::WaitForGroupLoader();
    app.reset();
    WriteFiles((mExchange / "files").string(), UserFiles(folder));
    ASSERT_TRUE(WriteResult((mExchange / "result.txt").string(), mResult));
}

// The whole story, from a first start on the main menu to the credits and back.
void PlayTheWholeStory(StoryPlayer& player)
{
    PlaySteps(player, TheStorySteps());
    if (::testing::Test::HasFatalFailure())
        return;
    EXPECT_EQ(nsFunctionInfo::DroppedCallbackCount(), 0u) << "saves dropped callbacks (see the log)";
}

TEST_F(StoryTest, ANewPlayerPlaysTheStoryFromTheMainMenu)
{
    // Once inside every location the player quits through the in-game menu and continues from the
    // main menu (the camp three times); the location comes back as it was left and play goes on. A
    // location's time goes on over the resume; a speed trophy won as a location ends shows in the
    // next location, and is put away before its first step.
    PlayTheWholeStory(*this);
    ExpectACleanLog();
}

// The same story as the program runs it without a demo: a recording or a playback waits, at every
// update, for the groups the loader works on; the program does not. Here nothing waits but what the
// program waits for, so a screen that relies on its pictures being in by chance fails. Once in every
// location (the pauses before leaving taken in turn) the game is left through the in-game menu, the
// program started again on the same user folder and the game continued from the main menu.
TEST_F(StoryAsTheProgramRunsIt, ANewPlayerPlaysTheStoryFromTheMainMenu)
{
    PlayWithResumes(OnePointPerLocation(TheStorySteps()));
}

} // namespace Story
