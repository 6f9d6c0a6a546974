// How the window reads the window system: the pump's schedule of full reads, and on a real X
// display (a private X virtual framebuffer, where it is installed) the wait and the pump at rest.
#include "platform/EventReadSchedule.h"
#include "platform/Window.h"
#include "platform/WindowNative.h"
#include "platform/WindowSystemConnection.h"

#include "support/VirtualDisplay.h"
#include "tests/platform/ScopedEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{

using Platform::EventReadSchedule;
using Clock = std::chrono::steady_clock;

// The toolkit reads in full when something waits, on the first pump, for a while after a read
// that found something, and at least every kMaxSkipMs; otherwise the pump's own look suffices.
TEST(EventReadScheduleTest, FullReadsComeWhenSomethingWaitsAfterActivityAndNowAndThen)
{
    constexpr std::uint32_t kMax = EventReadSchedule::kMaxSkipMs;
    constexpr std::uint32_t kSettle = EventReadSchedule::kSettleMs;
    struct Pump
    {
        std::uint32_t at;
        bool waiting;
        bool full; // expected
    };
    struct Case
    {
        const char* what;
        std::vector<Pump> pumps;
    };
    const Case cases[] = {
        {"the first pump reads in full, the next ones look", {{1000, false, true}, {1010, false, false}}},
        {"something waiting is read at once", {{1000, false, true}, {1010, true, true}}},
        {"a quiet connection is read now and then",
         {{1000, false, true}, {1000 + kMax - 1, false, false}, {1000 + kMax, false, true},
          {1000 + kMax + 10, false, false}}},
        {"after a read that found something, every pump reads until the toolkit settled",
         {{1000, true, true},
          {1010, false, true},
          {1000 + kSettle - 1, false, true},
          {1000 + kSettle, false, false},
          {1000 + kSettle + 10, false, false}}},
        {"the settling counts from the last read that found something",
         {{1000, true, true},
          {1300, true, true},
          {1000 + kSettle + 10, false, true},
          {1300 + kSettle - 1, false, true},
          {1300 + kSettle + 5, false, false}}},
        {"the millisecond count wraps", {{0xFFFFFFF0u, false, true}, {0x10u, false, false}, {0x60u, false, true}}},
        {"a clock that went back reads in full", {{5000, false, true}, {4990, false, true}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EventReadSchedule schedule;
        for (const Pump& pump : c.pumps)
        {
            SCOPED_TRACE(pump.at);
            const bool full = schedule.FullReadDue(pump.at, pump.waiting);
            EXPECT_EQ(full, pump.full);
            if (full)
            {
                schedule.FullReadDone(pump.at, pump.waiting);
            }
        }
    }
}

constexpr const char* kTitle = "Plox event read";

// A window on a private X display; none (the test skips) where no X virtual framebuffer runs.
class WindowOnXDisplayTest : public ::testing::Test
{
protected:
    // One display for the tests of this suite: each starts a server otherwise.
    static void SetUpTestSuite() { sDisplay = new PloxTest::VirtualDisplay(640, 480); }
    static void TearDownTestSuite()
    {
        delete sDisplay;
        sDisplay = nullptr;
    }

    void SetUp() override
    {
        if (!mDisplay.IsRunning())
        {
            GTEST_SKIP() << "no X virtual framebuffer (Xvfb) to run a display on";
        }
        Platform::WindowConfig config;
        config.title = kTitle;
        config.clientWidth = 320;
        config.clientHeight = 240;
        ASSERT_TRUE(mWindow.Create(config)) << mWindow.LastError();
        // The window's own start (its showing, its first expose) is read, and the toolkit
        // settles: the pumps that follow are the ones of a program at rest.
        PumpFor(std::chrono::milliseconds(EventReadSchedule::kSettleMs + 200));
    }

    void PumpFor(Clock::duration span)
    {
        const Clock::time_point end = Clock::now() + span;
        while (Clock::now() < end)
        {
            mWindow.PumpEvents(nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Pumps, 1 ms apart as a program at rest does, until a close request comes (within a bound far
    // beyond any machine's delay); whether one did. The pump's look at the connection is checked
    // on its own (TheConnectionsLookFindsWhatWaitsWhereverItIs).
    bool PumpsOfAnUpdateBringTheClose()
    {
        bool closed = false;
        const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
        while (!closed && Clock::now() < end)
        {
            mWindow.PumpEvents([&](const Platform::WindowEvent& e)
                               { closed = closed || e.kind == Platform::WindowEventKind::Close; });
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return closed;
    }

    static inline PloxTest::VirtualDisplay* sDisplay = nullptr;
    const PloxTest::VirtualDisplay& mDisplay = *sDisplay;
    const ScopedEnv mDriver{"SDL_VIDEODRIVER", std::nullopt};
    const ScopedEnv mX11{"DISPLAY", mDisplay.Name()};
    const ScopedEnv mWayland{"WAYLAND_DISPLAY", std::nullopt};
    Platform::Window mWindow;
};

// A wait at rest sleeps on the connection: an event that comes meanwhile ends it, and the next
// pumps hand the event on.
TEST_F(WindowOnXDisplayTest, AnEventThatComesDuringAWaitEndsIt)
{
    bool asked = false;
    std::thread desktop(
        [&]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            asked = mDisplay.AskToClose(kTitle);
        });
    const Clock::time_point start = Clock::now();
    mWindow.WaitForEvent(20000);
    const Clock::duration waited = Clock::now() - start;
    desktop.join();
    ASSERT_TRUE(asked);
    EXPECT_LT(waited, std::chrono::seconds(10)) << "the wait ran to its end";
    EXPECT_TRUE(PumpsOfAnUpdateBringTheClose());
}

// An event already sent when the wait begins ends it at once, wherever it waits: still on the
// connection, or read from it already, along with the answer to a request of the program (the
// connection then shows nothing to read). The pumps of one update hand it on, though the toolkit
// read in full only a moment ago.
TEST_F(WindowOnXDisplayTest, AnEventSentBeforeTheWaitEndsItAtOnceWhereverItWaits)
{
    for (const bool answerReadSince : {false, true})
    {
        SCOPED_TRACE(answerReadSince ? "read along with an answer" : "on the connection");
        PumpFor(std::chrono::milliseconds(50));
        ASSERT_TRUE(mDisplay.AskToClose(kTitle));
        if (answerReadSince)
        {
            // Moving the pointer waits for the server's answer.
            mWindow.WarpMouse(10, 10);
        }
        const Clock::time_point start = Clock::now();
        mWindow.WaitForEvent(20000);
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(10)) << "the wait ran to its end";
        EXPECT_TRUE(PumpsOfAnUpdateBringTheClose());
    }
}

// The pump's own look is a complete read only when it finds nothing: whatever waits, on the
// connection or in the queues under it, it reports, and once the toolkit has read it all it
// reports nothing again.
TEST_F(WindowOnXDisplayTest, TheConnectionsLookFindsWhatWaitsWhereverItIs)
{
    Platform::WindowSystemConnection connection;
    ASSERT_TRUE(connection.Attach(Platform::WindowNativeAccess::Handle(mWindow)));
    EXPECT_FALSE(connection.EventsWaiting()) << "at rest";
    for (const bool answerReadSince : {false, true})
    {
        SCOPED_TRACE(answerReadSince ? "read along with an answer" : "on the connection");
        ASSERT_TRUE(mDisplay.AskToClose(kTitle));
        if (answerReadSince)
        {
            mWindow.WarpMouse(20, 20);
        }
        else
        {
            connection.Wait(20000);
        }
        EXPECT_TRUE(connection.EventsWaiting());
        EXPECT_TRUE(PumpsOfAnUpdateBringTheClose());
        PumpFor(std::chrono::milliseconds(50));
        EXPECT_FALSE(connection.EventsWaiting()) << "all read";
    }
}

} // namespace
