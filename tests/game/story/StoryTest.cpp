// The whole story as one player plays it on the sample data through the real application: from a
// first start on the main menu through every location, in story order, every step a
// click or a key through the window. Each location's stage takes up where the one before handed
// over.
#include "game/locations/B/TLocationB.h"
#include "game/locations/D/TLocationD.h"
#include "game/locations/E/TLocationE.h"
#include "game/locations/F/TLocationF.h"
#include "game/locations/G/TLocationG.h"
#include "game/locations/H/TLocationH.h"
#include "game/locations/I/TLocationI.h"
#include "game/locations/J/TLocationJ.h"
#include "game/locations/K/TLocationK.h"

#include "tests/game/story/CampStage.h"
#include "tests/game/story/LocationBStage.h"
#include "tests/game/story/LocationDStage.h"
#include "tests/game/story/LocationEStage.h"
#include "tests/game/story/LocationFStage.h"
#include "tests/game/story/LocationGStage.h"
#include "tests/game/story/LocationHStage.h"
#include "tests/game/story/LocationIStage.h"
#include "tests/game/story/LocationJStage.h"
#include "tests/game/story/LocationKStage.h"
#include "tests/game/story/LocationLStage.h"
#include "tests/game/story/MemoBoardStage.h"
#include "tests/game/story/StoryPlayer.h"
#include "tests/game/story/StoryReplay.h"

#include "framework/app/DemoRecorder.h"
#include "framework/archive/FunctionInfo.h"
#include "framework/base/UserDataDir.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "support/TempDir.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>


namespace Story
{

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
        // The reset takes the process-wide overlay factory too: installed again, as the program
        // (and the playback process's fixture) has it.
        OverlayScreenFactory::Install();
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
    const int pacedStatus = RunPlaybackProcess(paced.Path().string(), paced.File("playback.log"));
    const int jumpedStatus = jumpStatus.get();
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
        for (const auto& [name, bytes] : recordedFiles)
        {
            // A glow (a fader that advances at each paint of its scene) saves the time into its
            // cycle with the location; a jump paints one frame where a paced run paints ten, so
            // its location save keeps other times there, and the jump's is compared for
            // existence only.
            if (exchange == &jumped && fs::path(name).extension() == ".locsave")
            {
                EXPECT_EQ(playedFiles.count(name), 1u) << name;
                continue;
            }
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
    app->SetCommandLineTail("-changedir=" + GameAppTest::SampleDataFolder() +
                            " -demofile=" + (mExchange / kStoryDemoName).string() + " -play");
    app->StartUp();
    ASSERT_FALSE(app->IsShutdown()) << (app->dialogs.boxes.empty() ? "" : "a message box was shown");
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

TEST_F(StoryTest, ANewPlayerPlaysTheStoryFromTheMainMenu)
{
    // Once inside every location the player quits through the in-game menu and continues from the
    // main menu (the camp three times); the location comes back as it was left and play goes on. A
    // location's time goes on over the resume; a speed trophy won as a location ends shows in the
    // next location, and is put away before its first step.
    PlayTheCamp(*this);
    ASSERT_FALSE(HasFatalFailure());

    PlayLocationBCrystals(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndContinue(*this, "B: after the crystals");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(dynamic_cast<TLocationB&>(*Top()).miStonesInserted, 4) << "the crystals stay in their sockets";
    PlayLocationBGate(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayTheMemoBoard(*this);
    ASSERT_FALSE(HasFatalFailure());

    PutAwayWaitingTrophies(*this);
    PlayLocationDFire(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndContinue(*this, "D: after the fire");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(LocationD(*this)->miBlackRubiesTaken, 3);
    PlayLocationDCubbies(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationDPanel(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationDGateAndExit(*this);
    ASSERT_FALSE(HasFatalFailure());

    PutAwayWaitingTrophies(*this);
    PlayLocationEButton(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationEStatues(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndContinue(*this, "E: after the statues");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(LocationE(*this)->mbE5SearchDone);
    EXPECT_EQ(LocationE(*this)->miStatuePairsDone, 2);
    PlayLocationEAxe(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationEExit(*this);
    ASSERT_FALSE(HasFatalFailure());

    PutAwayWaitingTrophies(*this);
    PlayLocationFRiddle(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationFSilverKey(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndContinue(*this, "F: after the silver key");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(LocationF(*this)->mbMinigameWon[0]) << "the two-matching game stays won";
    PlayLocationFGold(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationFGateAndLabyrinth(*this);
    ASSERT_FALSE(HasFatalFailure());

    PutAwayWaitingTrophies(*this);
    PlayLocationGDungeon(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationGSearch(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndContinue(*this, "G: after the cenote's search");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(LocationG(*this)->mbHOCompleted);
    EXPECT_TRUE(LocationG(*this)->mbStoneMoved);
    PlayLocationGFigures(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationGRaftAndExit(*this);
    ASSERT_FALSE(HasFatalFailure());

    PutAwayWaitingTrophies(*this);
    PlayLocationHStalactites(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationHChests(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndContinue(*this, "H: after the chests");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(LocationH(*this)->mbChestOpened[2]) << "the opened chest stays open";
    PlayLocationHCorridor(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationHGate(*this);
    ASSERT_FALSE(HasFatalFailure());

    PutAwayWaitingTrophies(*this);
    PlayLocationIHall(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationIIsland(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationIBridge(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndContinue(*this, "I: after the bridge");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(LocationI(*this)->miBoardsPlaced, 3);
    EXPECT_TRUE(InInventory("LongPlank")) << "the plank stays in the inventory";
    PlayLocationIRaft(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationIGate(*this);
    ASSERT_FALSE(HasFatalFailure());

    PutAwayWaitingTrophies(*this);
    PlayLocationJPieces(*this, 1, 5);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndContinue(*this, "J: after five pieces");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(LocationJ(*this)->miPiecesPlaced, 5);
    PlayLocationJPieces(*this, 6, TLocationJ::kPieceCount);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationJSearch(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationJLeave(*this);
    ASSERT_FALSE(HasFatalFailure());

    PutAwayWaitingTrophies(*this);
    PlayLocationKFigures(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationKDoors(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndContinue(*this, "K: after the secret doors");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(LocationK(*this)->mbK1DoorsOpened[0] && LocationK(*this)->mbK1DoorsOpened[1]);
    PlayLocationKWheels(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationKFinish(*this);
    ASSERT_FALSE(HasFatalFailure());

    // No trophy shows over L's opening cutscene: one won as K ended comes up once the yard does.
    WatchLocationLOpening(*this);
    ASSERT_FALSE(HasFatalFailure());
    PutAwayWaitingTrophies(*this);
    PlayLocationLYard(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationLChest(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndContinue(*this, "L: after the chest");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(InInventory("DoorHandle")) << "the door handle stays in the inventory";
    PlayLocationLTrap(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationLEnd(*this);
    EXPECT_EQ(nsFunctionInfo::DroppedCallbackCount(), 0u) << "saves dropped callbacks (see the log)";
}

} // namespace Story
