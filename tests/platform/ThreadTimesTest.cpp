#include "platform/ThreadTimes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace
{

TEST(ThreadTimesTest, StatLinesGiveNameAndTicksOrAreRefused)
{
    struct Case
    {
        const char* line;
        bool read;
        const char* name;
        double ticks;
    };
    const Case cases[] = {
        {"4711 (plox) S 1 4711 4711 0 -1 4194304 100 0 0 0 250 31 0 0 20 0 5 0 99 0 0", true, "plox", 281},
        // A name of its own with spaces and parentheses: fields count from the last ')'.
        {"12 (a) b (c)) R 1 12 12 0 -1 0 0 0 0 0 7 3 0 0 20 0 1 0 5", true, "a) b (c)", 10},
        {"12 () R 1 12 12 0 -1 0 0 0 0 0 0 0", true, "", 0},
        // Cut before the system time, without a closing parenthesis, or empty.
        {"12 (short) R 1 12 12 0 -1 0 0 0 0 0 7", false, "", 0},
        {"12 (open R 1 12 12 0 -1 0 0 0 0 0 7 3", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases)
    {
        std::string name;
        double ticks = -1;
        EXPECT_EQ(Platform::ParseThreadStat(c.line, name, ticks), c.read) << c.line;
        if (c.read)
        {
            EXPECT_EQ(name, c.name) << c.line;
            EXPECT_EQ(ticks, c.ticks) << c.line;
        }
    }
}

// A thread that keeps the processor busy shows up with its own growing time beside the main
// thread, and is gone from the list once it has ended.
TEST(ThreadTimesTest, ABusyThreadIsCountedApartFromTheMainThreadUntilItEnds)
{
    // Threads other tests left running are told apart by their ids.
    std::vector<std::int64_t> earlier;
    for (const Platform::ThreadTime& thread : Platform::ProcessThreadTimes())
        earlier.push_back(thread.id);
    ASSERT_FALSE(earlier.empty()) << "this system lists no threads";
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> spins{0};
    std::thread busy(
        [&]
        {
            while (!stop.load())
                spins.fetch_add(1);
        });

    // Generous: on a loaded machine the busy thread may wait long for its first ticks.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::int64_t busyId = 0;
    double busySeconds = 0;
    int mainThreads = 0;
    while (busySeconds < 0.05 && std::chrono::steady_clock::now() < giveUp)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        mainThreads = 0;
        for (const Platform::ThreadTime& thread : Platform::ProcessThreadTimes())
        {
            if (thread.isMainThread)
                ++mainThreads;
            else if (std::find(earlier.begin(), earlier.end(), thread.id) == earlier.end())
            {
                busyId = thread.id;
                busySeconds = thread.cpuSeconds;
            }
        }
    }
    stop = true;
    busy.join();
    EXPECT_EQ(mainThreads, 1);
    ASSERT_GE(busySeconds, 0.05) << "the busy thread's time was never counted";
    EXPECT_GT(spins.load(), 0u);

    for (const Platform::ThreadTime& thread : Platform::ProcessThreadTimes())
        EXPECT_NE(thread.id, busyId) << "an ended thread is still listed";
}

} // namespace
