#include "framework/app/DemoFile.h"
#include "framework/app/DemoRecorder.h"
#include "framework/base/Buffer.h"
#include "framework/base/DSoundManager.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/resources/ResourceManager.h"
#include "framework/scene/PfxRandom.h"
#include "framework/scene/pfxParticleManager.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/WaitableEvent.h"

#include "AppTestSupport.h"
#include "LoopbackServer.h"
#include "framework/app/services/HTTPTransfer.h"
#include "framework/widgets/WidgetTestSupport.h"
#include "platform/SoundTestFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace
{

// The test application with the loading flags in reach.
class DemoApp : public AppTest::TestApp
{
public:
    explicit DemoApp(const std::string& demoFile)
    {
        mRegistryKey = "Test\\Demo";
        mProductVersion = "3.0";
        mDemoFileName = demoFile;
    }
    void FinishLoading() { mLoadingDone.store(true); }
    void TickWithDelta(float fraction) override
    {
        ++deltaTicks;
        AppTest::TestApp::TickWithDelta(fraction);
    }
    int deltaTicks = 0;
    // Runs updates until the count reaches `count`; false when playback holds
    // the count back before that.
    bool UpdateTo(int count)
    {
        while (GetUpdateCount() < count)
            if (!TickOnce())
                return false;
        return true;
    }
};

// What the operations returned in one run.
struct Outcomes
{
    int volume = 0;
    bool fileExists = false;
    int number = 0;
    std::string text;
    std::vector<std::uint8_t> fileBytes;
    bool writeResult = false;
    bool loadingHandledAt4 = true;
    bool loadingHandledAt6 = false;

    bool operator==(const Outcomes&) const = default;
};

// The same course of operations, recording or playing.
Outcomes RunScript(DemoApp& app, const std::string& dataFile)
{
    Outcomes out;
    EXPECT_TRUE(app.ReadRegistryInt("Volume", out.volume));
    EXPECT_TRUE(app.UpdateTo(3));
    out.fileExists = app.FileExists(dataFile);
    out.number = 77;
    app.SyncDemoInt(out.number);
    out.text = "hello";
    app.SyncDemoText(out.text);
    app.AddDemoMarker("door");
    EXPECT_TRUE(app.UpdateTo(4));
    out.loadingHandledAt4 = app.IsLoadingHandled();
    app.FinishLoading();
    EXPECT_TRUE(app.UpdateTo(6));
    out.loadingHandledAt6 = app.IsLoadingHandled();
    EXPECT_TRUE(app.UpdateTo(43));
    Plox::Buffer buffer;
    EXPECT_TRUE(app.LoadFileIntoBuffer(dataFile, buffer));
    out.fileBytes = buffer.GetDataVector();
    out.writeResult = app.WriteRegistryInt("Written", 9);
    return out;
}

TEST(DemoPlaybackTest, RecordedOutcomesComeBackWithoutTouchingTheSettings)
{
    PloxTest::TempDir folder;
    const std::string demoFile = folder.File("run.dmo");
    const std::string dataFile = folder.Write("data.bin", std::string("\x01\x02\x03", 3));

    Outcomes recorded;
    {
        DemoApp app(demoFile);
        app.store.SetInt("SOFTWARE\\Test\\Demo", "Volume", 55);
        app.BeginDemoRecording();
        recorded = RunScript(app, dataFile);
    }
    EXPECT_EQ(recorded.volume, 55);
    EXPECT_TRUE(recorded.fileExists);
    EXPECT_EQ(recorded.fileBytes, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_FALSE(recorded.loadingHandledAt4);
    EXPECT_TRUE(recorded.loadingHandledAt6);

    // The world has changed: no settings, no data file, loading finished at once.
    std::remove(dataFile.c_str());
    DemoApp app(demoFile);
    ASSERT_TRUE(app.BeginDemoPlayback());
    ASSERT_EQ(app.mDemoMarkers.size(), 1u);
    EXPECT_EQ(app.mDemoMarkers[0].name, "door");
    EXPECT_EQ(app.mDemoMarkers[0].updateCount, 3);
    EXPECT_EQ(app.mDemoEndCount, 43);
    app.FinishLoading();
    const Outcomes played = RunScript(app, dataFile);
    EXPECT_EQ(played, recorded);
    EXPECT_TRUE(app.store.values.empty());
    EXPECT_TRUE(app.store.writes.empty());

    // The records are used up: the game stops at the last record's count.
    EXPECT_FALSE(app.TickOnce());
    EXPECT_EQ(app.GetUpdateCount(), 43);
}

TEST(DemoPlaybackTest, ADamagedOrForeignDemoStopsThePlayback)
{
    PloxTest::TempDir folder;
    struct Case
    {
        std::string bytes;
        std::wstring message;
    };
    Plox::DemoFileContents other;
    other.productVersion = "2.9";
    other.records = {0xC0, 0x00};
    const std::vector<std::uint8_t> foreign = Plox::BuildDemoFile(other);
    const Case cases[] = {
        {std::string("\x78\xEF\xBE\x42\x02\x00", 6), L"Invalid demo file."},
        {std::string(foreign.begin(), foreign.end()), L"This demo file appears to be for '2.9'"},
    };
    for (const Case& c : cases)
    {
        DemoApp app(folder.Write("bad.dmo", c.bytes));
        EXPECT_FALSE(app.BeginDemoPlayback());
        EXPECT_FALSE(app.IsPlayingDemo());
        ASSERT_EQ(app.dialogs.boxes.size(), 1u);
        EXPECT_EQ(app.dialogs.boxes[0].text, c.message);
        EXPECT_EQ(app.exitCodes, std::vector<int>{1});
    }
    DemoApp missing(folder.File("none.dmo"));
    EXPECT_FALSE(missing.BeginDemoPlayback());
    ASSERT_EQ(missing.dialogs.boxes.size(), 1u);
    EXPECT_EQ(missing.dialogs.boxes[0].text.rfind(L"Demo file not found: ", 0), 0u);
}

// A waitable handle's signal is kept by number: the playback reports it at the recorded update,
// whatever the handle's own state, and a signal recorded for one handle is not taken by another.
TEST(DemoPlaybackTest, HandleSignalsComeBackAtTheirUpdates)
{
    PloxTest::TempDir folder;
    const std::string demoFile = folder.File("handles.dmo");
    {
        DemoApp app(demoFile);
        app.BeginDemoRecording();
        Platform::WaitableEvent first;
        Platform::WaitableEvent second;
        Platform::WaitableEvent unknown;
        app.RegisterDemoHandle(first);
        app.RegisterDemoHandle(second);
        app.RegisterDemoHandle(first);
        EXPECT_EQ(app.GetDemoHandleNumber(first), 0) << "a second registration keeps the first number";
        EXPECT_EQ(app.GetDemoHandleNumber(second), 1);
        EXPECT_FALSE(app.PollDemoHandle(first));
        ASSERT_TRUE(app.UpdateTo(2));
        second.Set();
        unknown.Set();
        EXPECT_TRUE(app.PollDemoHandle(unknown)) << "tested as it stands, no record";
        EXPECT_TRUE(app.PollDemoHandle(second));
        EXPECT_EQ(app.GetDemoHandleNumber(second), -1) << "its signal is taken";
        ASSERT_TRUE(app.UpdateTo(20));
        first.Set();
        EXPECT_TRUE(app.PollDemoHandle(first));
        ASSERT_TRUE(app.UpdateTo(22));
    }

    DemoApp app(demoFile);
    ASSERT_TRUE(app.BeginDemoPlayback());
    Platform::WaitableEvent first;
    Platform::WaitableEvent second;
    Platform::WaitableEvent third;
    app.RegisterDemoHandle(first);
    app.RegisterDemoHandle(second);
    app.RegisterDemoHandle(first);
    app.RegisterDemoHandle(third);
    EXPECT_EQ(app.GetDemoHandleNumber(third), 3) << "the count advanced on the second registration";
    // Signalled from the start; the demo says when the game learns it.
    first.Set();
    second.Set();
    third.Set();
    EXPECT_FALSE(app.PollDemoHandle(second));
    ASSERT_TRUE(app.UpdateTo(2));
    EXPECT_FALSE(app.PollDemoHandle(first)) << "the signal due now is the second handle's";
    EXPECT_FALSE(app.PollDemoHandle(third));
    EXPECT_TRUE(app.PollDemoHandle(second));
    ASSERT_TRUE(app.UpdateTo(20));
    EXPECT_TRUE(app.PollDemoHandle(first));
    EXPECT_EQ(app.GetDemoHandleNumber(first), -1);
    // A handle waited for leaves the table too.
    app.WaitDemoHandle(third);
    EXPECT_EQ(app.GetDemoHandleNumber(third), -1);
}

// A handle record cut short is a damaged demo: the file is refused before anything plays, while
// the same record whole plays.
TEST(DemoPlaybackTest, ACutHandleRecordIsADamagedDemo)
{
    PloxTest::TempDir folder;
    for (const int bits : {0, 8, 16, 32})
    {
        SCOPED_TRACE(bits);
        Plox::DemoRecorder recorder;
        recorder.StartRecording();
        recorder.WriteLongHeader(0, Plox::DemoCode::kMouseEntered);
        recorder.WriteLongHeader(3, Plox::DemoCode::kHandleSignalled);
        if (bits > 0)
            recorder.Stream().WriteBitField(0x7FFFFFFFu, bits);
        Plox::DemoFileContents contents;
        contents.productVersion = "3.0";
        contents.records = recorder.StreamBytes();
        const std::vector<std::uint8_t> bytes = Plox::BuildDemoFile(contents);
        DemoApp app(folder.Write("cut.dmo", std::string(bytes.begin(), bytes.end())));
        const bool whole = bits == 32;
        EXPECT_EQ(app.BeginDemoPlayback(), whole);
        if (whole)
            continue;
        ASSERT_EQ(app.dialogs.boxes.size(), 1u);
        EXPECT_EQ(app.dialogs.boxes[0].text, L"Invalid demo file.");
    }
}

TEST(DemoPlaybackTest, PlaybackKeys)
{
    PloxTest::TempDir folder;
    Plox::DemoFileContents contents;
    contents.productVersion = "3.0";
    contents.endCount = 50000;
    contents.records = {0xC0, 0x00}; // a close record (code 6) at update 0
    DemoApp app(folder.File("keys.dmo"));
    std::vector<std::uint8_t> bytes = Plox::BuildDemoFile(contents);
    folder.Write("keys.dmo", std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(app.BeginDemoPlayback());
    app.mFrameTime = 10;
    struct Case
    {
        int key;
        int target;
    };
    const Case jumps[] = {{'0', 50000}, {'4', 38000}, {'5', 41000}, {'6', 44000},
                          {'7', 47000}, {'8', 49000}, {'9', 49500}};
    for (const Case& c : jumps)
    {
        EXPECT_TRUE(app.HandleDemoPlaybackKey(c.key));
        EXPECT_EQ(app.mDemoJumpTarget, c.target) << char(c.key);
    }
    EXPECT_TRUE(app.HandleDemoPlaybackKey('+'));
    EXPECT_DOUBLE_EQ(app.mSpeed, 1.5);
    EXPECT_TRUE(app.HandleDemoPlaybackKey('-'));
    EXPECT_TRUE(app.HandleDemoPlaybackKey('-'));
    EXPECT_DOUBLE_EQ(app.mSpeed, 1.0 / 1.5);
    EXPECT_TRUE(app.HandleDemoPlaybackKey('='));
    EXPECT_DOUBLE_EQ(app.mSpeed, 1.0);
    EXPECT_TRUE(app.HandleDemoPlaybackKey('n'));
    EXPECT_EQ(app.mDemoJumpTarget, 1);
    EXPECT_TRUE(app.mDemoSingleStep);
    EXPECT_TRUE(app.HandleDemoPlaybackKey('M'));
    EXPECT_TRUE(app.mDemoRunToMarker);
    EXPECT_TRUE(app.HandleDemoPlaybackKey('p'));
    EXPECT_TRUE(app.mPaused);
    EXPECT_TRUE(app.HandleDemoPlaybackKey('P'));
    EXPECT_FALSE(app.mPaused);
    app.mMusicVolume = 0.5;
    app.mSfxVolume = 0.25;
    EXPECT_TRUE(app.HandleDemoPlaybackKey('s'));
    EXPECT_EQ(app.mMusicVolume, 0.0);
    EXPECT_EQ(app.mSfxVolume, 0.0);
    EXPECT_TRUE(app.HandleDemoPlaybackKey('S'));
    EXPECT_EQ(app.mMusicVolume, 0.5);
    EXPECT_EQ(app.mSfxVolume, 0.25);
    EXPECT_FALSE(app.HandleDemoPlaybackKey('x'));

    // The markers still ahead, with the time from each to the end.
    app.mDemoMarkers = {{"behind", 0}, {"door", 10}, {"far", 50000 - 400000}};
    app.mDemoEndCount = 50000;
    EXPECT_EQ(app.DemoMarkersAhead(), (std::vector<Plox::DemoMarker>{{"door (00:08:19)", 10}}));
    app.mDemoMarkers = {{"long ago", 1}};
    app.mDemoEndCount = 36000000;
    EXPECT_EQ(app.DemoMarkersAhead(), (std::vector<Plox::DemoMarker>{{"long ago (99:59:59)", 1}}));

    // The close record is due at once and asks for the shutdown.
    app.ReplayDemoInput();
    EXPECT_TRUE(app.IsShutdown());
}

// The end of a playback gives back only what the sound key took: a playback played without the key
// (as -playfast plays one) ends with the player's volumes, which the profile saved after it keeps.
TEST(DemoPlaybackTest, APlaybackEndsWithThePlayersVolumes)
{
    PloxTest::TempDir folder;
    Plox::DemoFileContents contents;
    contents.productVersion = "3.0";
    contents.endCount = 100;
    contents.records = {0xC0, 0x00};
    const std::vector<std::uint8_t> bytes = Plox::BuildDemoFile(contents);
    const std::string file = folder.Write("volumes.dmo", std::string(bytes.begin(), bytes.end()));
    for (const int presses : {0, 1, 2, 3})
    {
        SCOPED_TRACE(::testing::Message() << presses << " presses of the sound key");
        DemoApp app(file);
        ASSERT_TRUE(app.BeginDemoPlayback());
        app.ApplyMusicVolume(0.85);
        app.ApplySoundVolume(0.6);
        for (int press = 0; press < presses; ++press)
            EXPECT_TRUE(app.HandleDemoPlaybackKey('s'));
        EXPECT_EQ(app.GetMusicVolume(), presses % 2 == 1 ? 0.0 : 0.85);
        app.RequestShutdown();
        EXPECT_EQ(app.GetMusicVolume(), 0.85);
        EXPECT_EQ(app.GetSfxVolume(), 0.6);
    }
}

} // namespace

namespace
{

// A demo of key records at updates 0, 100 and 200 (the end), for the jumps.
std::string WriteKeyDemo(PloxTest::TempDir& folder, const std::string& name)
{
    Plox::DemoRecorder recorder;
    recorder.StartRecording();
    for (int update : {0, 100, 200})
    {
        recorder.WriteLongHeader(update, Plox::DemoCode::kKeyDown);
        recorder.Stream().WriteBitField(0x41, 8);
    }
    Plox::DemoFileContents contents;
    contents.productVersion = "3.0";
    contents.endCount = 200;
    contents.records = recorder.StreamBytes();
    const std::vector<std::uint8_t> bytes = Plox::BuildDemoFile(contents);
    return folder.Write(name, std::string(bytes.begin(), bytes.end()));
}

TEST(DemoPlaybackTest, FastForwardRunsToTheJumpTargetMuted)
{
    PloxTest::TempDir folder;
    DemoApp app(WriteKeyDemo(folder, "ff.dmo"));
    ASSERT_TRUE(app.BeginDemoPlayback());

    app.mFrameTime = 10;
    EXPECT_EQ(app.DemoJumpTargetFor("1:30"), 200 - 9100);
    EXPECT_EQ(app.DemoJumpTargetFor("0:0:1"), 0);

    app.mDemoJumpTarget = 150;
    EXPECT_TRUE(app.RunDemoFastForward());
    EXPECT_EQ(app.GetUpdateCount(), 150);
    EXPECT_EQ(app.deltaTicks, 150) << "each update is a whole step, its delta tick included";
    EXPECT_TRUE(app.mDemoFastForwardMute);
    EXPECT_EQ(app.GetAutoMuteCount(), 1);
    // The run is over: the sound comes back, and nothing more runs.
    EXPECT_FALSE(app.RunDemoFastForward());
    EXPECT_FALSE(app.mDemoFastForwardMute);
    EXPECT_EQ(app.GetAutoMuteCount(), 0);

    // A single step runs one update and draws.
    EXPECT_TRUE(app.HandleDemoPlaybackKey('n'));
    const std::size_t draws = app.drawsAtUpdate.size();
    EXPECT_TRUE(app.RunDemoFastForward());
    EXPECT_EQ(app.GetUpdateCount(), 151);
    EXPECT_EQ(app.drawsAtUpdate.size(), draws + 1);
    EXPECT_FALSE(app.mDemoSingleStep);
    // A target behind the count does nothing: playback never goes back.
    app.mDemoJumpTarget = 10;
    EXPECT_FALSE(app.RunDemoFastForward());
    EXPECT_EQ(app.GetUpdateCount(), 151);
}

// A playback that notes each update, its after-update step and its delta tick in order.
class StepLogApp : public DemoApp
{
public:
    using DemoApp::DemoApp;
    void TickWidgetsAndAudio() override
    {
        DemoApp::TickWidgetsAndAudio();
        Note("update");
    }
    void AfterUpdateStep() override { Note("after"); }
    void TickWithDelta(float fraction) override
    {
        DemoApp::TickWithDelta(fraction);
        Note("delta");
    }
    std::vector<std::string> steps;

private:
    void Note(const char* what) { steps.push_back(std::string(what) + " " + std::to_string(GetUpdateCount())); }
};

// The application's after-update step (where the game runs its queued screen changes and its own
// commands) comes once after every update and before that update's delta tick, in a jump to the
// end as in a playback at the recorded pace. A jump that gave its whole run one step left a
// screen queued for removal on the stack for thousands of updates.
TEST(DemoPlaybackTest, EveryUpdateOfAJumpHasItsAfterUpdateStep)
{
    PloxTest::TempDir folder;
    const std::string demo = WriteKeyDemo(folder, "steps.dmo");
    std::vector<std::string> expected;
    for (int update = 1; update < 200; ++update)
        for (const char* what : {"update", "after", "delta"})
            expected.push_back(std::string(what) + " " + std::to_string(update));
    expected.push_back("update 200");
    expected.push_back("after 200");
    for (const bool jump : {false, true})
    {
        SCOPED_TRACE(jump ? "a jump to the end" : "the recorded pace");
        StepLogApp app(demo);
        ASSERT_TRUE(app.BeginDemoPlayback());
        if (jump)
        {
            ASSERT_TRUE(app.HandleDemoPlaybackKey('0'));
        }
        for (int pass = 0; pass < 1000 && app.GetUpdateCount() < 200; ++pass)
        {
            app.clock.Advance(10);
            app.UpdateOnce();
        }
        ASSERT_EQ(app.GetUpdateCount(), 200);
        // The recorded pace gives the last update its delta tick at the next pass; a jump at once.
        if (!app.steps.empty() && app.steps.back() == "delta 200")
        {
            app.steps.pop_back();
        }
        EXPECT_EQ(app.steps, expected);
    }
}

} // namespace

namespace
{

constexpr std::uint32_t PackPoint(int x, int y)
{
    return std::uint32_t(std::uint16_t(x)) | std::uint32_t(std::uint16_t(y)) << 16;
}

TEST(DemoPlaybackTest, WindowInputIsRecordedAndReplayedToTheWidgets)
{
    PloxTest::TempDir folder;
    const std::string demoFile = folder.File("input.dmo");
    {
        DemoApp app(demoFile);
        app.BeginDemoRecording();
        const std::uint32_t mouseMove = 0x200, rightDouble = 0x206, rightUp = 0x205, wheel = 0x20A;
        app.RecordDemoWindowMessage(1, mouseMove, 0, PackPoint(32, 0)); // 32 across: an absolute record
        app.RecordDemoWindowMessage(1, mouseMove, 0, PackPoint(63, 0)); // 31 more: a short move
        app.UpdateTo(2);
        app.RecordDemoWindowMessage(1, rightDouble, 0, PackPoint(63, 0));
        app.RecordDemoWindowMessage(1, rightUp, 0, PackPoint(63, 1));
        app.RecordDemoWindowMessage(1, wheel, std::uint32_t(std::uint16_t(-120)) << 16, 0);
        app.RecordDemoWindowMessage(1, 0x102, L'ż', 0);
        app.RecordDemoMouseCrossing(false);
        app.UpdateTo(20);
        app.RecordDemoWindowMessage(1, 0x100, 0x41, 0);
        app.RecordDemoWindowMessage(1, 0x10, 0, 0);

        // The records as the stream holds them.
        Plox::DemoRecorder read;
        read.StartPlayback(app.GetDemoRecorder().StreamBytes(),
                           std::size_t(app.GetDemoRecorder().Stream().GetBitCount()));
        std::vector<std::string> kinds;
        for (int update = 0; update <= 20; ++update)
            while (read.ReadHeader(update))
            {
                kinds.push_back(std::to_string(update) + (read.IsPendingShort() ? " short " : " long ") +
                                std::to_string(read.GetPendingCode()));
                // Skip the fields by their known sizes.
                std::uint32_t skip = 0;
                const int code = read.GetPendingCode();
                if (read.IsPendingShort())
                    read.Fields().ReadBits(code == 0 ? 12 : 4, skip);
                else if (code == Plox::DemoCode::kMousePosition)
                    read.Fields().ReadBits(24, skip);
                else if (code == Plox::DemoCode::kMouseWheel || code == Plox::DemoCode::kKeyDown)
                    read.Fields().ReadBits(8, skip);
                else if (code == Plox::DemoCode::kCharacter)
                    read.Fields().ReadBits(17, skip);
                read.ConsumeRecord();
            }
        EXPECT_EQ(kinds,
                  (std::vector<std::string>{"0 long 0", "0 short 0", "2 short 1", "2 short 0", "2 short 1",
                                            "2 long 21", "2 long 5", "2 long 8", "20 long 3", "20 long 6"}));
    }

    DemoApp app(demoFile);
    ASSERT_TRUE(app.BeginDemoPlayback());
    Plox::WidgetManager* manager = app.GetWidgetManager();
    manager->SetWindowScaling(Plox::TRect<int>(0, 0, 640, 480), Plox::TRect<int>(0, 0, 640, 480));
    WidgetTest::EventLog log;
    WidgetTest::TestWidget screen("screen", &log);
    screen.SetBounds(0, 0, 640, 480);
    manager->InsertChild(&screen);
    manager->SetFocus(&screen);
    log.clear();
    for (int guard = 0; guard < 100 && !app.IsShutdown(); ++guard)
    {
        app.TickOnce();
        log.erase(std::remove(log.begin(), log.end(), "screen:Tick"), log.end());
    }
    const WidgetTest::EventLog replayed = log;
    manager->DetachChild(&screen);
    EXPECT_TRUE(app.IsShutdown());
    EXPECT_EQ(app.GetUpdateCount(), 20);
    EXPECT_EQ(replayed, (std::vector<std::string>{"screen:Enter", "screen:Move 32,0", "screen:Move 63,0",
                                                  "screen:Down 63,0 -2", "screen:Drag 63,1",
                                                  "screen:Up 63,1 -1", "screen:Wheel -1", "screen:Char 380",
                                                  "screen:Leave", "screen:KeyDown 65"}));
}

} // namespace

namespace
{

namespace Msg = Plox::InputMessage;

// A run driven by window messages and a settings read inside two updates;
// the widget's events and the update counts go into one log.
class ScriptedApp : public DemoApp
{
public:
    explicit ScriptedApp(const std::string& demoFile) : DemoApp(demoFile)
    {
        GetWidgetManager()->SetWindowScaling(Plox::TRect<int>(0, 0, 640, 480),
                                             Plox::TRect<int>(0, 0, 640, 480));
        widget.SetBounds(0, 0, 640, 480);
        GetWidgetManager()->InsertChild(&widget);
        GetWidgetManager()->SetFocus(&widget);
        log.clear();
    }
    ~ScriptedApp() override { GetWidgetManager()->DetachChild(&widget); }

    void TickWidgetsAndAudio() override
    {
        DemoApp::TickWidgetsAndAudio();
        log.push_back("@" + std::to_string(GetUpdateCount()));
        if (GetUpdateCount() == 5 || GetUpdateCount() == 30)
        {
            int speed = -1;
            const bool found = ReadRegistryInt("Speed", speed);
            log.push_back("read " + std::to_string(found) + " " + std::to_string(speed));
        }
    }
    MouseProbe ProbeMouse() override { return MouseProbe{true, 0, 0}; }
    void Send(std::uint32_t message, std::uint32_t wParam = 0, std::uint32_t lParam = 0)
    {
        MainWindowProc(Plox::kMainWindow, message, wParam, lParam);
        ProcessQueuedMessage(false);
    }
    // The window's pixels of a point of the game picture, as a mouse message carries them.
    std::uint32_t At(int x, int y)
    {
        GetWidgetManager()->ScaleToWindow(x, y);
        return PackPoint(x, y);
    }
    // Records the script: pointer moves, clicks and drags, keys and the wheel over 40 updates,
    // then the window's close.
    void RecordScript()
    {
        BeginDemoRecording();
        Send(Msg::MouseMove, 0, At(100, 100));
        UpdateTo(3);
        Send(Msg::LButtonDown, 1, At(100, 100));
        Send(Msg::MouseMove, 1, At(110, 104));
        Send(Msg::LButtonUp, 0, At(150, 104));
        UpdateTo(10);
        Send(Msg::KeyDown, 'A');
        Send(Msg::Char, 'a');
        Send(Msg::KeyUp, 'A');
        UpdateTo(25);
        Send(Msg::MouseWheel, std::uint32_t(std::uint16_t(-240)) << 16);
        Send(Msg::RButtonDblClk, 2, At(300, 200));
        Send(Msg::RButtonUp, 0, At(300, 200));
        Send(Msg::MouseMove, 0, At(20, 30));
        UpdateTo(40);
        Send(Msg::Close);
    }
    // Plays the demo until its close.
    void PlayBack()
    {
        ASSERT_TRUE(BeginDemoPlayback());
        for (int guard = 0; guard < 200 && !IsShutdown(); ++guard)
            TickOnce();
        EXPECT_TRUE(IsShutdown());
    }

    WidgetTest::EventLog log;
    WidgetTest::TestWidget widget{"w", &log};
};

TEST(DemoPlaybackTest, AReplayedRunGivesTheWidgetsTheSameEventsAtTheSameUpdates)
{
    PloxTest::TempDir folder;
    const std::string demoFile = folder.File("scripted.dmo");
    WidgetTest::EventLog recorded;
    {
        ScriptedApp app(demoFile);
        app.store.SetInt("SOFTWARE\\Test\\Demo", "Speed", 7);
        app.RecordScript();
        EXPECT_TRUE(app.IsShutdown());
        recorded = app.log;
    }
    ASSERT_GT(recorded.size(), 40u);
    for (const char* event : {"read 1 7", "w:Down 100,100 1", "w:Drag 110,104", "w:Up 150,104 1",
                              "w:KeyDown 65", "w:Char 97", "w:Wheel -2", "w:Down 300,200 -2", "w:Move 20,30"})
        EXPECT_NE(std::find(recorded.begin(), recorded.end(), event), recorded.end()) << event;

    ScriptedApp app(demoFile);
    app.PlayBack();
    EXPECT_EQ(app.log, recorded);
    EXPECT_TRUE(app.store.values.empty());
    EXPECT_TRUE(app.store.writes.empty());
}

// The pointer is kept in the game picture's coordinates: the scripted run recorded in a window
// twice the game's size plays to the same widget events in a window of the game's size, in a
// larger one, and with the picture at an offset (full screen on a wider desktop).
TEST(DemoPlaybackTest, ARunRecordedInOneWindowSizePlaysTheSameInAnother)
{
    const Plox::TRect<int> game(0, 0, 640, 480);
    PloxTest::TempDir folder;
    const std::string demoFile = folder.File("sized.dmo");
    WidgetTest::EventLog recorded;
    {
        ScriptedApp app(demoFile);
        app.GetWidgetManager()->SetWindowScaling(game, Plox::TRect<int>(0, 0, 1280, 960));
        app.RecordScript();
        recorded = app.log;
    }
    for (const char* event :
         {"w:Move 100,100", "w:Drag 110,104", "w:Up 150,104 1", "w:Down 300,200 -2", "w:Move 20,30"})
        EXPECT_NE(std::find(recorded.begin(), recorded.end(), event), recorded.end()) << event;

    for (const Plox::TRect<int>& window :
         {Plox::TRect<int>(0, 0, 640, 480), Plox::TRect<int>(0, 0, 1000, 750),
          Plox::TRect<int>(160, 0, 640, 480)})
    {
        SCOPED_TRACE(window.mWidth);
        ScriptedApp app(demoFile);
        app.GetWidgetManager()->SetWindowScaling(game, window);
        app.PlayBack();
        EXPECT_EQ(app.log, recorded);
    }
}

} // namespace

namespace
{

// The scripted run on the loop's own steps, its frames in the log too.
class LoopLogApp : public ScriptedApp
{
public:
    using ScriptedApp::ScriptedApp;
    bool DrawFrame() override
    {
        log.push_back("frame @" + std::to_string(GetUpdateCount()));
        return ScriptedApp::DrawFrame();
    }
    // Updates of 10 ms through the loop up to `count`; the window's messages of `at` are queued
    // for the loop to take (as a player's arrive between two passes).
    void PlayTo(int count, const std::vector<std::pair<int, std::vector<std::uint32_t>>>& at = {})
    {
        for (int pass = 0; pass < 4 * count && GetUpdateCount() < count; ++pass)
        {
            for (const auto& [update, message] : at)
            {
                if (update == GetUpdateCount())
                {
                    MainWindowProc(Plox::kMainWindow, message[0], message[1], message[2]);
                }
            }
            clock.Advance(10);
            UpdateOnce();
        }
    }
};

// The loop takes a player's input before the frame it draws after an update; the playback hands
// the recorded input over at the same point, so each frame shows the widgets in the state the
// recording's frame did (a draw moves the faders and clips of what it paints: input that came
// after the frame in the playback left the saved state of a scene apart).
TEST(DemoPlaybackTest, ReplayedInputComesBeforeTheFrameAsInTheRecording)
{
    PloxTest::TempDir folder;
    const std::string demoFile = folder.File("frames.dmo");
    const std::vector<std::pair<int, std::vector<std::uint32_t>>> input = {
        {4, {Msg::MouseMove, 0, PackPoint(100, 100)}},
        {6, {Msg::LButtonDown, 1, PackPoint(100, 100)}},
        {9, {Msg::LButtonUp, 0, PackPoint(120, 100)}},
        {9, {Msg::KeyDown, 'A', 0}}};
    WidgetTest::EventLog recorded;
    {
        LoopLogApp app(demoFile);
        app.BeginDemoRecording();
        app.FinishLoading();
        app.PlayTo(20, input);
        ASSERT_EQ(app.GetUpdateCount(), 20);
        app.SyncDemoStamp(20);
        recorded = app.log;
        app.RequestShutdown();
    }
    for (const char* event : {"w:Down 100,100 1", "w:Up 120,100 1", "w:KeyDown 65", "frame @9"})
    {
        EXPECT_NE(std::find(recorded.begin(), recorded.end(), event), recorded.end()) << event;
    }

    LoopLogApp app(demoFile);
    ASSERT_TRUE(app.BeginDemoPlayback());
    app.FinishLoading();
    app.PlayTo(20);
    ASSERT_EQ(app.GetUpdateCount(), 20);
    EXPECT_EQ(app.log, recorded);
}

TEST(DemoPlaybackTest, TransferResultsAreRecordedAndPlayedWithoutANetwork)
{
    PloxTest::TempDir folder;
    {
        // Recording: every change of the result is one record.
        DemoApp app(folder.File("http-rec.dmo"));
        app.BeginDemoRecording();
        AppTest::LoopbackServer server({"HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nbody"}, false, true);
        Plox::HTTPTransfer transfer;
        transfer.Get("http://" + server.HostAndPort() + "/");
        EXPECT_EQ(transfer.GetTransferResult(), Plox::HTTPTransfer::kResultPending);
        server.Release();
        transfer.WaitFinished();
        EXPECT_EQ(transfer.GetTransferResult(), Plox::HTTPTransfer::kResultDone);
        Plox::DemoRecorder read;
        read.StartPlayback(app.GetDemoRecorder().StreamBytes(),
                           std::size_t(app.GetDemoRecorder().Stream().GetBitCount()));
        std::vector<std::pair<int, std::string>> results;
        while (read.ReadHeader(0))
        {
            EXPECT_TRUE(read.IsPendingLong(Plox::DemoCode::kHttpResult));
            std::int32_t id = 0;
            std::uint8_t result = 0;
            std::string content;
            ASSERT_TRUE(read.Fields().ReadInt32(id) && read.Fields().ReadUInt8(result) &&
                        read.Fields().ReadShortString(content));
            EXPECT_EQ(id, transfer.GetTransferId());
            results.emplace_back(result, content);
            read.ConsumeRecord();
        }
        EXPECT_EQ(results, (std::vector<std::pair<int, std::string>>{{2, ""}, {0, "body"}}));
    }

    // Playback: the result of this transfer's id comes at its update; a
    // record of another transfer is left alone.
    Plox::HTTPTransfer transfer;
    const int id = transfer.GetTransferId() + 2; // a Get resets (one id) and prepares (one more)
    Plox::DemoRecorder recorder;
    recorder.StartRecording();
    auto record = [&recorder](int update, int transferId, int result, const std::string& content)
    {
        recorder.WriteLongHeader(update, Plox::DemoCode::kHttpResult);
        recorder.Stream().WriteInt32(transferId);
        recorder.Stream().WriteUInt8(std::uint8_t(result));
        recorder.Stream().WriteShortString(content);
    };
    record(0, id, 2, "");
    record(3, id, 0, "played");
    record(3, id + 100, 0, "not mine");
    Plox::DemoFileContents contents;
    contents.productVersion = "3.0";
    contents.records = recorder.StreamBytes();
    const std::vector<std::uint8_t> bytes = Plox::BuildDemoFile(contents);
    DemoApp app(folder.Write("http.dmo", std::string(bytes.begin(), bytes.end())));
    ASSERT_TRUE(app.BeginDemoPlayback());
    // A closed port: a real connection would fail with result 8.
    transfer.Get("http://127.0.0.1:1/");
    ASSERT_EQ(transfer.GetTransferId(), id);
    EXPECT_EQ(transfer.GetTransferResult(), Plox::HTTPTransfer::kResultPending);
    EXPECT_TRUE(transfer.IsBusy());
    EXPECT_TRUE(app.UpdateTo(3));
    EXPECT_EQ(transfer.GetTransferResult(), Plox::HTTPTransfer::kResultDone);
    EXPECT_EQ(transfer.GetReplyBody(), "played");
    // The recorded end is the end: waiting returns.
    EXPECT_FALSE(transfer.IsBusy());
    transfer.WaitFinished();
    // The other transfer's record stays for its owner.
    EXPECT_EQ(transfer.GetTransferResult(), Plox::HTTPTransfer::kResultDone);
    EXPECT_TRUE(app.GetDemoRecorder().IsPendingLong(Plox::DemoCode::kHttpResult));
}

} // namespace

namespace
{

// A scene group whose load takes a while on the loader's thread: the screens poll such a group
// in their updates, so in a demo the update after the load began must find it whole, in the
// recording and in the playback alike.
// A game that starts a sound of a second at every update, with a sound manager over a mixer the
// test mixes by hand (no mix runs during the updates, as none keeps up with a jump).
class SoundingDemoApp : public DemoApp
{
public:
    SoundingDemoApp(const std::string& demoFile, const std::string& soundFile) : DemoApp(demoFile)
    {
        mSoundManager = std::make_unique<Plox::DSoundManager>(mixer, false);
        EXPECT_TRUE(mSoundManager->LoadSound(0, soundFile));
    }
    void TickWidgetsAndAudio() override
    {
        DemoApp::TickWidgetsAndAudio();
        Plox::SoundInstance* sound = PlaySoundId(0, 0, 1.0, false);
        ++(sound != nullptr ? started : refused);
        audible += sound != nullptr && sound->IsPlaying() ? 1 : 0;
    }
    std::shared_ptr<Platform::AudioMixer> mixer = std::make_shared<Platform::AudioMixer>();
    int started = 0;
    int refused = 0;
    int audible = 0;
};

// A jump runs updates far faster than their sounds play out: the sounds it starts make no sound
// and give their channels back at once, so the game is never refused one (a normal playback
// is not); after the jump the sounds are heard again.
TEST(DemoPlaybackTest, AJumpStartsNoAudibleSoundsAndIsNeverRefusedOne)
{
    PloxTest::TempDir folder;
    const std::string sound =
        folder.Write("second.wav", SoundTest::Wav(1, 16, 44100, SoundTest::Tone(1, 16, 44100, 44100)));
    SoundingDemoApp app(WriteKeyDemo(folder, "sounds.dmo"), sound.substr(0, sound.rfind('.')));
    ASSERT_TRUE(app.BeginDemoPlayback());
    app.mDemoJumpTarget = 150;
    EXPECT_TRUE(app.RunDemoFastForward());
    EXPECT_EQ(app.GetUpdateCount(), 150);
    EXPECT_EQ(app.started, 150);
    EXPECT_EQ(app.refused, 0);
    EXPECT_EQ(app.audible, 0);
    EXPECT_FALSE(app.RunDemoFastForward());
    ASSERT_TRUE(app.UpdateTo(151));
    EXPECT_EQ(app.audible, 1) << "the sound of the first update after the jump is heard";
}

// The particle governor's stopwatch, at a second after every start.
class SecondStopwatch : public PFX::ParticleStopwatch
{
public:
    void Start() override {}
    void Stop() override {}
    double GetDuration() override { return 1000.0; }
};

// While a demo records or plays, the particle density stays at its start: the frame rate of the
// machine differs between the recording and every playback, and the particles are replayed.
// The application gone, the player's own runs adapt to the machine again.
TEST(DemoPlaybackTest, ADemoHoldsTheParticleDensity)
{
    PloxTest::TempDir folder;
    const std::string demoFile = WriteKeyDemo(folder, "particles.dmo");
    SecondStopwatch stopwatch;
    PFX::SetParticleStopwatch(&stopwatch);
    // A second of one frame: slow enough for the governor to thin the particles out.
    const auto slowSecond = []
    {
        PFX::pfxParticleManager particles;
        particles.Render(nullptr);
    };
    for (const bool recording : {true, false})
    {
        SCOPED_TRACE(recording ? "recording" : "playing");
        PFX::SetParticleDensity(0.5f);
        {
            DemoApp app(recording ? folder.File("recorded.dmo") : demoFile);
            if (recording)
                app.BeginDemoRecording();
            else
                EXPECT_TRUE(app.BeginDemoPlayback());
            EXPECT_EQ(PFX::GetParticleDensity(), 1.0f);
            slowSecond();
            EXPECT_EQ(PFX::GetParticleDensity(), 1.0f);
        }
        slowSecond();
        EXPECT_LT(PFX::GetParticleDensity(), 1.0f) << "released with the application";
    }
    PFX::SetParticleStopwatch(nullptr);
    PFX::SetParticleDensity(1.0f);
}

// A manifest of one group, "Slow", and its registration: its load takes 150 ms.
std::string WriteSlowManifest(PloxTest::TempDir& folder)
{
    return folder.Write(
        "res.xml", "<?xml version=\"1.0\"?><ResourceManifest><Resources id=\"Slow\"/></ResourceManifest>");
}
bool RegisterSlowGroup(Plox::ResourceGroupRegistry& groups)
{
    return groups.Register("Slow",
                           [](Plox::ResourceManager*)
                           {
                               std::this_thread::sleep_for(std::chrono::milliseconds(150));
                               return true;
                           });
}

TEST(DemoPlaybackTest, AnUpdateInADemoWaitsForTheGroupLoader)
{
    PloxTest::TempDir folder;
    const std::string demoFile = folder.File("groups.dmo");
    const std::string manifest = WriteSlowManifest(folder);
    for (const bool recording : {true, false})
    {
        SCOPED_TRACE(recording ? "recording" : "playing");
        DemoApp app(demoFile);
        ASSERT_NE(app.GetResourceManager(), nullptr);
        ASSERT_TRUE(app.GetResourceManager()->ReadResourceManifest(manifest));
        if (recording)
            app.BeginDemoRecording();
        else
            ASSERT_TRUE(app.BeginDemoPlayback());
        app.FinishLoading();
        ASSERT_TRUE(app.UpdateTo(2));
        Plox::ResourceGroupRegistry groups;
        ASSERT_TRUE(RegisterSlowGroup(groups));
        Plox::ResourceGroupRef group = groups.Find("Slow");
        ASSERT_TRUE(group.Load());
        Plox::BeginGroupLoading();
        ASSERT_TRUE(app.UpdateTo(3));
        EXPECT_FALSE(Plox::IsGroupLoaderBusy());
        EXPECT_TRUE(group.Get()->IsLoaded());
        // A last record, so that the playback runs to here.
        int end = 3;
        app.SyncDemoInt(end);
        group.Reset();
        Plox::ResetGroupLoader();
    }
}

// A game that begins loading a slow group in its third update and looks at it in that update's
// delta tick, where its screens' timed work runs.
class GroupPollingApp : public DemoApp
{
public:
    GroupPollingApp(const std::string& demoFile, Plox::ResourceGroupRef slow) : DemoApp(demoFile), group(slow)
    {
        mVSyncRequested = true;
    }
    void TickWidgetsAndAudio() override
    {
        DemoApp::TickWidgetsAndAudio();
        if (GetUpdateCount() == 3)
        {
            EXPECT_TRUE(group.Load());
            Plox::BeginGroupLoading();
        }
    }
    void TickWithDelta(float fraction) override
    {
        DemoApp::TickWithDelta(fraction);
        if (GetUpdateCount() == 3)
            loadedAtDeltaTick = group.Get()->IsLoaded();
    }
    Plox::ResourceGroupRef group;
    bool loadedAtDeltaTick = false;
};

// A normal step gives the loader the time between an update and its delta tick; a jump runs the
// delta tick right after the update. In a demo the delta tick finds the group its update began
// whole either way, so the timed work that waits for it takes the recorded course.
TEST(DemoPlaybackTest, ADeltaTickInADemoFindsTheGroupItsUpdateBeganLoaded)
{
    PloxTest::TempDir folder;
    const std::string demoFile = folder.File("delta.dmo");
    const std::string manifest = WriteSlowManifest(folder);
    for (const bool recording : {true, false})
    {
        SCOPED_TRACE(recording ? "recording" : "jumping");
        Plox::ResourceGroupRegistry groups;
        ASSERT_TRUE(RegisterSlowGroup(groups));
        {
            GroupPollingApp app(demoFile, groups.Find("Slow"));
            ASSERT_TRUE(app.GetResourceManager()->ReadResourceManifest(manifest));
            if (recording)
            {
                app.BeginDemoRecording();
                app.FinishLoading();
                for (int update = 0; update < 5; ++update)
                {
                    EXPECT_TRUE(app.TickOnce());
                    app.TickWithDelta(1.0f);
                }
                // A last record, so that the playback runs to here.
                int end = 5;
                app.SyncDemoInt(end);
            }
            else
            {
                ASSERT_TRUE(app.BeginDemoPlayback());
                app.FinishLoading();
                app.mDemoJumpTarget = 5;
                EXPECT_TRUE(app.RunDemoFastForward());
                EXPECT_EQ(app.GetUpdateCount(), 5);
            }
            EXPECT_TRUE(app.loadedAtDeltaTick);
            app.group.Reset();
        }
        Plox::ResetGroupLoader();
    }
}

} // namespace
