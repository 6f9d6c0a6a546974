// Damaged demos and the states of a playback. A small run is recorded through the main loop; every
// variant of its file that a damage makes (each byte flipped, each length it can be cut to, each
// version it does not hold) is refused at its start with a log line, or plays until the damage,
// where its playback ends with a log line. Whatever state the playback is left in, the loop keeps
// taking the window's messages, so a termination request (SIGTERM) ends it.
#include "framework/app/DemoFile.h"
#include "framework/app/InputRecord.h"
#include "framework/base/Buffer.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/TerminationSignals.h"

#include "AppTestSupport.h"
#include "framework/widgets/WidgetTestSupport.h"
#include "support/ShellQuote.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

namespace Msg = Plox::InputMessage;

// A run on the loop's own passes: a widget takes the input, two updates read a setting, and the
// loading ends at update 8.
class LoopApp : public AppTest::TestApp
{
public:
    explicit LoopApp(const std::string& demoFile)
    {
        mRegistryKey = "Test\\Demo";
        mDemoFileName = demoFile;
        GetWidgetManager()->SetWindowScaling(Plox::TRect<int>(0, 0, 640, 480),
                                             Plox::TRect<int>(0, 0, 640, 480));
        widget.SetBounds(0, 0, 640, 480);
        GetWidgetManager()->InsertChild(&widget);
        GetWidgetManager()->SetFocus(&widget);
    }
    ~LoopApp() override { GetWidgetManager()->DetachChild(&widget); }

    void TickWidgetsAndAudio() override
    {
        TestApp::TickWidgetsAndAudio();
        if (GetUpdateCount() == 6 || GetUpdateCount() == 21)
        {
            int speed = 0;
            ReadRegistryInt("Speed", speed);
        }
        // A loader started by an update, as the game's title screen starts it; in a playback it is
        // done at once (the recording's loader ends at update 8, see PassTo).
        if (GetUpdateCount() == loaderStartsAt)
        {
            mLoadingStarted.store(true);
            if (IsPlayingDemo())
                mLoadingDone.store(true);
        }
    }
    MouseProbe ProbeMouse() override { return MouseProbe{true, 0, 0}; }
    void Log(const char* line) override { log.emplace_back(line); }
    bool Logged(const std::string& start) const
    {
        for (const std::string& line : log)
            if (line.rfind(start, 0) == 0)
                return true;
        return false;
    }

    // One pass of the loop, as UpdateOnce makes them; false once the loop is left.
    bool Pass()
    {
        bool updated = false;
        const bool stay = StepApp(updated);
        clock.Advance(2);
        return stay;
    }
    // Passes until the update count reaches `count` (a recording's loading ends at update 8; `input` is
    // given to the window at its update count); false when the loop is left first.
    bool PassTo(int count, const std::multimap<int, std::vector<std::uint32_t>>& input = {})
    {
        int given = -1;
        for (int pass = 0; pass < 100 * count && GetUpdateCount() < count; ++pass)
        {
            if (GetUpdateCount() != given)
            {
                given = GetUpdateCount();
                if (given == 8 && IsRecordingDemo())
                    mLoadingDone.store(true);
                const auto [first, last] = input.equal_range(given);
                for (auto it = first; it != last; ++it)
                    MainWindowProc(Plox::kMainWindow, it->second[0], it->second[1], it->second[2]);
            }
            if (!Pass())
                return false;
        }
        return GetUpdateCount() >= count;
    }
    // Passes until the playback is over or the loop has ended, `limit` at the most.
    void PassUntilOver(int limit)
    {
        for (int pass = 0; pass < limit && !IsShutdown() && !IsDemoPlaybackOver(); ++pass)
            Pass();
    }
    // The passes that take a termination request: at most `limit`, true when the loop was left.
    bool EndsOnTermination(int limit)
    {
        std::raise(SIGTERM);
        for (int pass = 0; pass < limit; ++pass)
            if (!Pass())
                return true;
        // A request not taken would end the next test's loop instead.
        Platform::TakeTerminationRequest();
        return false;
    }
    // The playback's start as the application's initialisation makes it: the file, then the
    // display settings; the loader here is done at once.
    bool StartPlayback()
    {
        if (!BeginDemoPlayback())
            return false;
        InitDisplaySettings();
        mLoadingDone.store(true);
        return true;
    }
    // The display's initialisation records (or replays) its settings.
    void InitDisplaySettings() { SyncDemoDisplaySettings(); }
    void SetLoaderDone(bool done) { mLoadingDone.store(done); }
    void SetLoaderStarted() { mLoadingStarted.store(true); }
    // As the command line's -playfast asks.
    void PlayFast() { mDemoPlayFast = true; }
    // The playback's start with the loader not yet begun: an update begins it (`loaderStartsAt`).
    bool StartPlaybackBeforeTheLoader()
    {
        if (!BeginDemoPlayback())
            return false;
        InitDisplaySettings();
        return true;
    }

    // Only the record of the loading's end, as a recording writes it when it handles that end.
    void WriteLoadingDoneRecord() { RecordLoadingDone(); }

    // The update that starts the loader; -1: none does.
    int loaderStartsAt = -1;

    WidgetTest::EventLog events;
    WidgetTest::TestWidget widget{"w", &events};
    std::vector<std::string> log;
};

class DemoDamageTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Platform::InstallTerminationSignals(); }

    // Records the small run: pointer moves and clicks, keys, a wheel, a marker, the loading end
    // and the two settings reads, over 30 updates.
    std::vector<std::uint8_t> RecordSmallRun(int loaderStartsAt = -1)
    {
        const std::string file = folder.File("small.dmo");
        {
            LoopApp app(file);
            app.loaderStartsAt = loaderStartsAt;
            app.store.SetInt("SOFTWARE\\Test\\Demo", "Speed", 7);
            app.BeginDemoRecording();
            app.InitDisplaySettings();
            const std::multimap<int, std::vector<std::uint32_t>> input = {
                {2, {Msg::MouseMove, 0, Plox::PackPoint(100, 100)}},
                {4, {Msg::LButtonDown, 1, Plox::PackPoint(110, 104)}},
                {4, {Msg::LButtonUp, 0, Plox::PackPoint(110, 104)}},
                {10, {Msg::KeyDown, 'A', 0}},
                {10, {Msg::Char, 'a', 0}},
                {10, {Msg::KeyUp, 'A', 0}},
                {15, {Msg::MouseMove, 0, Plox::PackPoint(400, 300)}},
                {18, {Msg::MouseWheel, std::uint32_t(std::uint16_t(-120)) << 16, 0}},
                {20, {Msg::RButtonDown, 2, Plox::PackPoint(402, 299)}},
                {20, {Msg::RButtonUp, 0, Plox::PackPoint(402, 299)}},
                {24, {Msg::MouseMove, 0, Plox::PackPoint(10, 20)}}};
            EXPECT_TRUE(app.PassTo(12, input));
            app.AddDemoMarker("m");
            EXPECT_TRUE(app.PassTo(30, input));
            EXPECT_TRUE(app.IsLoadingHandled());
        }
        const std::string bytes = PloxTest::ReadFileBytes(file);
        return {bytes.begin(), bytes.end()};
    }

    PloxTest::TempDir folder;
};

// Every damaged variant of a small demo: refused with a log line, or played to the damage and
// ended there with a log line (or ended by a close it came to read); in either case the loop
// answers a termination request within a few passes.
TEST_F(DemoDamageTest, EveryDamagedVariantIsRefusedOrEndsWithALogLineAndTheLoopStillEnds)
{
    const std::vector<std::uint8_t> good = RecordSmallRun();
    ASSERT_GT(good.size(), 40u);

    struct Variant
    {
        std::string what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Variant> variants = {{"the recording itself", good}};
    for (std::size_t at = 0; at < good.size(); ++at)
        for (const std::uint8_t mask : {std::uint8_t(0xFF), std::uint8_t(0x01), std::uint8_t(0x10)})
        {
            Variant flipped{"byte " + std::to_string(at) + " xor " + std::to_string(mask), good};
            flipped.bytes[at] ^= mask;
            variants.push_back(flipped);
        }
    for (std::size_t size = 0; size < good.size(); ++size)
        variants.push_back(
            {"cut at " + std::to_string(size), {good.begin(), good.begin() + std::ptrdiff_t(size)}});
    for (const std::uint32_t version : {0u, 1u, 2u, 4u, 0x80000000u, 0xFFFFFFFFu})
    {
        Variant other{"version " + std::to_string(version), good};
        for (int i = 0; i < 4; ++i)
            other.bytes[std::size_t(4 + i)] = std::uint8_t(version >> (8 * i));
        variants.push_back(other);
    }

    int refused = 0;
    int ended = 0;
    std::vector<std::string> faults;
    for (const Variant& variant : variants)
    {
        LoopApp app(folder.Write("variant.dmo", std::string(variant.bytes.begin(), variant.bytes.end())));
        if (!app.StartPlayback())
        {
            ++refused;
            if (!app.Logged("FATAL ERROR: "))
                faults.push_back(variant.what + ": refused without a log line");
            continue;
        }
        // The run lasted 30 updates; a damaged delta may stretch it to some hundreds.
        app.PassUntilOver(4000);
        if (!app.IsShutdown() && !app.Logged("Demo playback ends at update "))
            faults.push_back(variant.what + ": the playback neither ended nor said so, at update " +
                             std::to_string(app.GetUpdateCount()));
        if (app.IsDemoPlaybackOver())
            ++ended;
        if (!app.IsShutdown() && !app.EndsOnTermination(3))
            faults.push_back(variant.what + ": a termination request was not taken");
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " of " << variants.size()
                                << " variants, the first: " << faults.front();
    // Both outcomes occur: damage the reader sees, and damage only the playback meets.
    EXPECT_GT(refused, 0);
    EXPECT_GT(ended, 0);
}

// Each state a playback can be in keeps the loop taking the window's messages: a termination
// request ends it within a few passes.
TEST_F(DemoDamageTest, EveryStateOfAPlaybackAnswersATerminationRequest)
{
    const std::vector<std::uint8_t> good = RecordSmallRun();
    const std::string file = folder.Write("good.dmo", std::string(good.begin(), good.end()));
    struct State
    {
        const char* name;
        // Brings the started playback into the state; false when it could not.
        std::function<bool(LoopApp&)> enter;
    };
    const State states[] = {
        {"playing", [](LoopApp& app) { return app.PassTo(5); }},
        {"waiting for the loader to finish",
         [](LoopApp& app)
         {
             app.SetLoaderDone(false);
             app.SetLoaderStarted();
             app.PassTo(8);
             for (int pass = 0; pass < 5; ++pass)
                 app.Pass();
             return app.GetUpdateCount() == 8 && !app.IsLoadingHandled() && !app.IsDemoPlaybackOver();
         }},
        {"at the end of its records",
         [](LoopApp& app)
         {
             app.PassUntilOver(400);
             return app.Logged("Demo playback ends at update ") && app.GetUpdateCount() < 30;
         }},
        {"paused",
         [](LoopApp& app)
         {
             app.PassTo(5);
             app.MainWindowProc(Plox::kMainWindow, Msg::Char, 'p', 0);
             app.Pass();
             return app.mPaused;
         }},
        {"with its jump dialog open",
         [](LoopApp& app)
         {
             app.PassTo(5);
             app.MainWindowProc(Plox::kMainWindow, Msg::Char, 'j', 0);
             app.Pass();
             return app.IsDemoDialogOpen();
         }},
        {"jumping past the end of its records",
         [](LoopApp& app)
         {
             app.PassTo(5);
             app.MainWindowProc(Plox::kMainWindow, Msg::Char, '0', 0);
             for (int pass = 0; pass < 50; ++pass)
                 app.Pass();
             return app.IsDemoPlaybackOver() && app.GetUpdateCount() < app.mDemoEndCount;
         }},
    };
    for (const State& state : states)
    {
        SCOPED_TRACE(state.name);
        LoopApp app(file);
        ASSERT_TRUE(app.StartPlayback());
        EXPECT_TRUE(state.enter(app));
        EXPECT_TRUE(app.EndsOnTermination(3));
        EXPECT_TRUE(app.Logged("Signal 15"));
    }
}

// A playback that a damaged record leaves inactive or minimised runs no update, so no later
// record comes due: it ends there with a log line, and the loop still ends on request.
TEST_F(DemoDamageTest, APlaybackLeftInactiveOrMinimisedEndsThere)
{
    for (const std::uint32_t message : {std::uint32_t(Msg::ActivateApp), std::uint32_t(Msg::Size)})
    {
        SCOPED_TRACE(message);
        const std::string file = folder.File("stranded.dmo");
        {
            LoopApp app(file);
            app.BeginDemoRecording();
            app.SetLoaderDone(true);
            EXPECT_TRUE(app.PassTo(4));
            // Only the record: the recording itself goes on as before.
            app.RecordDemoWindowMessage(Plox::kMainWindow, message,
                                        message == Msg::Size ? Msg::kSizeMinimized : 0, 0);
            EXPECT_TRUE(app.PassTo(10, {{6, {Msg::KeyDown, 'B', 0}}}));
        }
        LoopApp app(file);
        ASSERT_TRUE(app.StartPlayback());
        app.PassUntilOver(200);
        EXPECT_EQ(app.GetUpdateCount(), 4);
        EXPECT_TRUE(app.Logged(message == Msg::Size
                                   ? "Demo playback ends at update 4 of 10: it is left minimised"
                                   : "Demo playback ends at update 4 of 10: it is left inactive"));
        EXPECT_TRUE(app.EndsOnTermination(3));
    }
}

// A loader that an update starts (as the game's title screen starts its loader): a record that
// reads as the end of the loading before that update would hold the updates for a loader that no
// step starts any more. The playback ends there after three passes, saying so; a recording whose
// loading ended after its loader began plays whole.
TEST_F(DemoDamageTest, ALoadingEndBeforeTheLoaderBeganEndsThePlayback)
{
    const std::string file = folder.File("early.dmo");
    {
        LoopApp app(file);
        app.loaderStartsAt = 5;
        app.BeginDemoRecording();
        EXPECT_TRUE(app.PassTo(2));
        // Only the record: the recording itself goes on, its loading ends at update 8.
        app.WriteLoadingDoneRecord();
        EXPECT_TRUE(app.PassTo(12, {{10, {Msg::KeyDown, 'E', 0}}}));
    }
    LoopApp app(file);
    app.loaderStartsAt = 5;
    ASSERT_TRUE(app.StartPlaybackBeforeTheLoader());
    app.PassUntilOver(200);
    EXPECT_EQ(app.GetUpdateCount(), 2);
    EXPECT_TRUE(
        app.Logged("Demo playback ends at update 2 of 12: the recorded end of the loading comes before "
                   "any loading began"))
        << ::testing::PrintToString(app.log);
    EXPECT_TRUE(app.EndsOnTermination(3));

    // The same run recorded whole plays to the end of its records, the loading handled where it
    // was recorded.
    const std::vector<std::uint8_t> good = RecordSmallRun(5);
    LoopApp whole(folder.Write("whole.dmo", std::string(good.begin(), good.end())));
    whole.loaderStartsAt = 5;
    ASSERT_TRUE(whole.StartPlaybackBeforeTheLoader());
    whole.PassUntilOver(4000);
    EXPECT_TRUE(whole.IsLoadingHandled());
    EXPECT_TRUE(whole.Logged("Demo playback ends at update 24 of 30: its records end here"))
        << ::testing::PrintToString(whole.log);
}

// A record due now that no step of the run takes (the run asks for another operation than the
// recording did) ends the playback at that update after three passes, with a log line; the
// records before it were replayed.
TEST_F(DemoDamageTest, ARecordNoStepTakesEndsThePlaybackThere)
{
    const std::string file = folder.File("course.dmo");
    {
        LoopApp app(file);
        app.BeginDemoRecording();
        app.SetLoaderDone(true);
        EXPECT_TRUE(app.PassTo(12, {{3, {Msg::KeyDown, 'C', 0}}}));
        // An operation outside any step the playback repeats.
        app.SyncDemoStamp(5);
        EXPECT_TRUE(app.PassTo(20, {{15, {Msg::KeyDown, 'D', 0}}}));
    }
    LoopApp app(file);
    ASSERT_TRUE(app.StartPlayback());
    app.PassUntilOver(400);
    EXPECT_EQ(app.GetUpdateCount(), 12);
    EXPECT_TRUE(
        app.Logged("Demo playback ends at update 12 of 20: no step of the run takes the long record 20"));
    EXPECT_NE(std::find(app.events.begin(), app.events.end(), "w:KeyDown 67"), app.events.end());
    EXPECT_EQ(std::find(app.events.begin(), app.events.end(), "w:KeyDown 68"), app.events.end());
    EXPECT_TRUE(app.EndsOnTermination(3));
}

// -playfast: a demo played at once to its end ends the session there, saying so; one whose playback
// ends earlier (its course left) ends the session where it ends.
TEST_F(DemoDamageTest, AFastPlaybackEndsTheSessionWhereThePlaybackEnds)
{
    const std::string whole = folder.File("whole.dmo");
    {
        LoopApp app(whole);
        app.BeginDemoRecording();
        app.SetLoaderDone(true);
        EXPECT_TRUE(app.PassTo(20, {{3, {Msg::KeyDown, 'C', 0}}}));
        // The recording's last record at its last update, as a finished recording leaves it.
        app.SyncDemoStamp(20);
    }
    const std::string left = folder.File("left.dmo");
    {
        LoopApp app(left);
        app.BeginDemoRecording();
        app.SetLoaderDone(true);
        EXPECT_TRUE(app.PassTo(12, {{3, {Msg::KeyDown, 'C', 0}}}));
        app.SyncDemoStamp(5);
        EXPECT_TRUE(app.PassTo(20));
    }
    struct Case
    {
        const std::string* file;
        int end;
        const char* line;
    };
    for (const Case& c : {Case{&whole, 20, "Demo played to its end at update 20: ending the session"},
                          Case{&left, 12, "Demo playback over before its end: ending the session"}})
    {
        SCOPED_TRACE(*c.file);
        LoopApp app(*c.file);
        app.PlayFast();
        ASSERT_TRUE(app.StartPlayback());
        for (int pass = 0; pass < 2000 && !app.IsShutdown(); ++pass)
            app.Pass();
        EXPECT_TRUE(app.IsShutdown()) << "the session did not end";
        EXPECT_EQ(app.GetUpdateCount(), c.end);
        EXPECT_TRUE(app.Logged(c.line)) << ::testing::PrintToString(app.log);
    }
}

// A file just under the largest a demo may hold: read a piece at a time, it is refused at its first
// record that can be none, without reading the rest; and a request to end the program that comes
// while it is read ends the program there, the orderly way (no fatal error, exit code 0). (The
// files are sparse: they take no room on the disk.)
TEST_F(DemoDamageTest, AHugeDemoIsRefusedAtItsFirstBadRecordAndItsReadEndsOnTermination)
{
    constexpr std::uintmax_t kSize = 250u * 1024 * 1024;
    Plox::DemoFileContents contents;
    contents.endCount = 10;
    // A long record of code 25, a code no recording writes, with the zeros of the file after it.
    contents.records = {0x20, 0x03};
    const std::vector<std::uint8_t> bad = Plox::BuildDemoFile(contents);
    const std::string damaged = folder.Write("damaged.dmo", std::string(bad.begin(), bad.end()));
    std::filesystem::resize_file(damaged, kSize);
    {
        LoopApp app(damaged);
        EXPECT_FALSE(app.StartPlayback());
        EXPECT_TRUE(app.Logged("FATAL ERROR: Invalid demo file."));
        const std::string refused = "Demo file " + damaged + " refused after reading ";
        const auto line = std::find_if(app.log.begin(), app.log.end(),
                                       [&](const std::string& text) { return text.rfind(refused, 0) == 0; });
        ASSERT_NE(line, app.log.end()) << ::testing::PrintToString(app.log);
        EXPECT_LE(std::stoull(line->substr(refused.size())), 2u * 1024 * 1024) << *line;
    }

    // Zeros read as mouse positions at update 0: a demo the reader would take to its end.
    contents.records = {0x00};
    const std::vector<std::uint8_t> zeros = Plox::BuildDemoFile(contents);
    const std::string whole = folder.Write("zeros.dmo", std::string(zeros.begin(), zeros.end()));
    std::filesystem::resize_file(whole, kSize);
    LoopApp app(whole);
    std::raise(SIGTERM);
    EXPECT_FALSE(app.StartPlayback());
    // A request still pending would end the next test's loop instead.
    const bool left = Platform::TakeTerminationRequest();
    EXPECT_FALSE(left) << "the request was not taken while the file was read";
    EXPECT_EQ(app.exitCodes, std::vector<int>{0});
    EXPECT_TRUE(app.IsShutdown());
    EXPECT_TRUE(app.Logged("Signal 15: ending the session while the demo file is read"));
    EXPECT_FALSE(app.Logged("FATAL ERROR: "));
}

// Thousands of records due at one update (a damaged demo may hold millions): a request to end the
// program that comes while they are replayed is answered before the rest of them.
TEST_F(DemoDamageTest, ALongRunOfRecordsAtOneUpdateAnswersATerminationRequest)
{
    constexpr int kMoves = 20000;
    const std::string file = folder.File("moves.dmo");
    {
        LoopApp app(file);
        app.BeginDemoRecording();
        app.SetLoaderDone(true);
        EXPECT_TRUE(app.PassTo(2));
        // Only the records, all at update 2.
        for (int i = 0; i < kMoves; ++i)
            app.RecordDemoWindowMessage(Plox::kMainWindow, Msg::MouseMove, 0,
                                        Plox::PackPoint(100 + i % 2, 100));
        EXPECT_TRUE(app.PassTo(5));
    }
    // A widget over the whole window that is sent SIGTERM by the 100th move it sees.
    struct SignalOnMove : Plox::Widget
    {
        void OnMouseMove(int, int) override
        {
            if (++moves == 100)
                std::raise(SIGTERM);
        }
        int moves = 0;
    } top;
    LoopApp app(file);
    top.SetBounds(0, 0, 640, 480);
    app.GetWidgetManager()->InsertChild(&top);
    ASSERT_TRUE(app.StartPlayback());
    for (int pass = 0; pass < 200 && !app.IsShutdown(); ++pass)
        app.Pass();
    app.GetWidgetManager()->DetachChild(&top);
    EXPECT_TRUE(app.IsShutdown());
    EXPECT_TRUE(app.Logged("Signal 15: ending the session"));
    EXPECT_GE(top.moves, 100);
    EXPECT_LT(top.moves, kMoves) << "every record of the update was replayed before the request";
}

// Millions of filler records due at one update after a key press (a damaged demo; a recording
// writes no filler that moves the time by nothing): a request to end the program that comes as the
// key is replayed stops the passing of the fillers, and the loop takes it before the rest of them
// are passed.
TEST_F(DemoDamageTest, ALongRunOfFillersAtOneUpdateAnswersATerminationRequest)
{
    constexpr std::size_t kFillers = 4000000;
    const std::string file = folder.File("fillers.dmo");
    {
        LoopApp app(file);
        app.BeginDemoRecording();
        app.SetLoaderDone(true);
        EXPECT_TRUE(app.PassTo(2));
        app.RecordDemoWindowMessage(Plox::kMainWindow, Msg::KeyDown, 'A', 0);
        Plox::Buffer& stream = app.GetDemoRecorder().Stream();
        for (std::size_t i = 0; i < kFillers; ++i)
        {
            stream.WriteBitField(0, 4);
            stream.WriteBitField(0, 1);
            stream.WriteBitField(Plox::DemoCode::kFiller, 5);
        }
        EXPECT_TRUE(app.PassTo(5));
    }
    // A widget with the focus that is sent SIGTERM by the key press it sees.
    struct SignalOnKey : Plox::Widget
    {
        void OnKeyPressed(int) override
        {
            if (++presses == 1)
                std::raise(SIGTERM);
        }
        int presses = 0;
    } top;
    LoopApp app(file);
    top.SetBounds(0, 0, 640, 480);
    app.GetWidgetManager()->InsertChild(&top);
    app.GetWidgetManager()->SetFocus(&top);
    ASSERT_TRUE(app.StartPlayback());
    for (int pass = 0; pass < 200 && !app.IsShutdown(); ++pass)
        app.Pass();
    app.GetWidgetManager()->DetachChild(&top);
    const bool left = Platform::TakeTerminationRequest();
    EXPECT_FALSE(left) << "the request was not taken";
    EXPECT_EQ(top.presses, 1);
    EXPECT_TRUE(app.IsShutdown());
    EXPECT_TRUE(app.Logged("Signal 15: ending the session"));
    EXPECT_LT(app.GetDemoRecorder().Fields().Position(), kFillers * 10 / 2)
        << "the fillers were passed to their end before the request was looked at";
}

// A demo named by something other than a file (a named pipe nothing writes to, a folder) is refused
// at once with a message that says so: reading it would hold the start, and a request to end the
// program, for as long as nothing is written.
TEST_F(DemoDamageTest, ADemoThatIsNoRegularFileIsRefusedAtOnce)
{
    const std::string pipe = folder.File("pipe.dmo");
    ASSERT_EQ(std::system(("mkfifo " + PloxTest::ShellQuote(pipe)).c_str()), 0);
    const std::string directory = folder.File("folder.dmo");
    std::filesystem::create_directory(directory);
    for (const std::string& path : {pipe, directory})
    {
        SCOPED_TRACE(path);
        LoopApp app(path);
        EXPECT_FALSE(app.StartPlayback());
        EXPECT_TRUE(app.Logged("FATAL ERROR: Demo file is not a regular file: " + path))
            << ::testing::PrintToString(app.log);
        EXPECT_EQ(app.exitCodes, std::vector<int>{1});
    }
}

// A file larger than any demo is refused from its size, before a byte of it is read, with a log
// line that says so. (The file is sparse: it takes no room on the disk.)
TEST_F(DemoDamageTest, AnOversizedDemoIsRefusedFromItsSize)
{
    const std::vector<std::uint8_t> good = RecordSmallRun();
    const std::string file = folder.Write("huge.dmo", std::string(good.begin(), good.end()));
    std::filesystem::resize_file(file, 300u * 1024 * 1024);
    LoopApp app(file);
    EXPECT_FALSE(app.StartPlayback());
    EXPECT_TRUE(
        app.Logged("Demo file " + file + " holds 314572800 bytes, more than the 268435456 a demo may hold"));
    EXPECT_TRUE(app.Logged("FATAL ERROR: Invalid demo file."));
}

} // namespace
