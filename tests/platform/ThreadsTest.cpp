/*
 * Checks tick counts, the performance counter, the critical section, thread starting and the
 * waitable event against real sleeps and real threads. The blocking tests sleep briefly so other
 * threads can run into the block, read an atomic those threads would have changed, then release
 * and join them before the final check. The tick offset outlives the call that sets it, so a guard
 * object puts it back to zero.
 */
#include "platform/Threads.h"
#include "platform/WaitableEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{

class TickOffsetGuard
{
public:
    ~TickOffsetGuard() { Platform::SetTickCountOffset(0); }
};

TEST(ThreadsTest, TickCountWrapsAtThirtyTwoBitsAndDifferencesStayRight)
{
    TickOffsetGuard guard;
    Platform::SetTickCountOffset(0);
    const uint32_t raw = Platform::GetTickCount();
    // Place the count 100 ms before its wrap (room for a busy machine to
    // pause this thread before the next read), then sleep past the wrap.
    Platform::SetTickCountOffset(0xFFFFFFFFu - raw - 99u);
    const uint32_t before = Platform::GetTickCount();
    EXPECT_GE(before, 0xFFFFFF00u);
    Platform::SleepMs(150);
    const uint32_t after = Platform::GetTickCount();
    EXPECT_LT(after, 0x10000u) << "the count should have wrapped to a small value";
    // Unsigned subtraction works modulo 2^32, so the wrap cancels out: from 0xFFFFFF9C to 0x32
    // gives 0x96, which is 150.
    const uint32_t elapsed = after - before;
    EXPECT_GE(elapsed, 150u);
    EXPECT_LT(elapsed, 10000u);
}

TEST(ThreadsTest, TickCountFollowsSleeps)
{
    const uint32_t start = Platform::GetTickCount();
    Platform::SleepMs(20);
    EXPECT_GE(Platform::GetTickCount() - start, 20u);
}

TEST(ThreadsTest, PerformanceCounterAdvancesAtItsFrequency)
{
    const int64_t frequency = Platform::GetPerformanceFrequency();
    ASSERT_GT(frequency, 0);
    const int64_t start = Platform::GetPerformanceCounter();
    Platform::SleepMs(10);
    const int64_t ticks = Platform::GetPerformanceCounter() - start;
    // A hundredth of the frequency is the ticks in 10 ms: at 1000000 per second, 10000.
    EXPECT_GE(ticks, frequency / 100);
    EXPECT_GT(Platform::ReadCycleCounter(), 0u);
}

TEST(ThreadsTest, CriticalSectionIsReentrantAndExcludesOtherThreads)
{
    Platform::CriticalSection section;
    section.Enter();
    section.Enter(); // the owner may enter again
    std::atomic<bool> otherGotIn{false};
    std::thread other = Platform::StartThread(
        [&]
        {
            Platform::AutoCrit lock(section);
            otherGotIn = true;
        });
    Platform::SleepMs(20);
    EXPECT_FALSE(otherGotIn.load());
    // Undoes one of the two entries; the other thread stays blocked until the second Leave.
    section.Leave();
    Platform::SleepMs(5);
    EXPECT_FALSE(otherGotIn.load()) << "still held once";
    section.Leave();
    other.join();
    EXPECT_TRUE(otherGotIn.load());
}

TEST(ThreadsTest, DetachedThreadRunsToItsEnd)
{
    std::atomic<bool> done{false};
    Platform::StartDetachedThread([&done] { done = true; });
    // A detached thread cannot be joined, so its flag is polled, for at most 1000 sleeps.
    for (int i = 0; i < 1000 && !done.load(); ++i)
        Platform::SleepMs(1);
    EXPECT_TRUE(done.load());
}

} // namespace

TEST(ThreadsTest, AnEventReleasesItsWaitersOnceSetAndStaysSetUntilReset)
{
    Platform::WaitableEvent event;
    EXPECT_FALSE(event.IsSignalled());
    std::atomic<int> released{0};
    std::thread first(
        [&]
        {
            event.Wait();
            ++released;
        });
    std::thread second(
        [&]
        {
            event.Wait();
            ++released;
        });
    Platform::SleepMs(20);
    EXPECT_EQ(released.load(), 0) << "nobody passes before the event is set";
    // One Set must free both waiters, or a join below would hang.
    event.Set();
    first.join();
    second.join();
    EXPECT_EQ(released.load(), 2);
    EXPECT_TRUE(event.IsSignalled());
    // Returns only because the event is still set after releasing two waiters.
    event.Wait();
    event.Reset();
    EXPECT_FALSE(event.IsSignalled());
}
