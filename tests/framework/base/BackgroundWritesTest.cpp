#include "framework/base/BackgroundWrites.h"
#include "framework/base/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{

class BackgroundWritesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FlushBackgroundWrites();
        SetLogSink(
            [this](const char* line)
            {
                lines.emplace_back(line);
                sinkThreads.push_back(std::this_thread::get_id());
            });
    }
    void TearDown() override
    {
        FlushBackgroundWrites();
        SetLogSink({});
    }

    std::vector<std::string> lines;
    std::vector<std::thread::id> sinkThreads;
};

// Writes land in the order queued, also when more are queued while earlier ones run and across
// flushes; the flush returns only when the last one is done.
TEST_F(BackgroundWritesTest, WritesRunInTheOrderQueuedAndAFlushWaitsForAllOfThem)
{
    std::vector<int> done;
    std::promise<void> go;
    std::shared_future<void> started = go.get_future().share();
    std::atomic<bool> lastDone{false};
    QueueBackgroundWrite(
        [&done, started](std::vector<std::string>&)
        {
            // Held until everything below is queued behind it.
            started.wait();
            done.push_back(0);
        });
    for (int i = 1; i < 40; ++i)
        QueueBackgroundWrite([&done, i](std::vector<std::string>&) { done.push_back(i); });
    QueueBackgroundWrite([&lastDone](std::vector<std::string>&) { lastDone = true; });
    go.set_value();
    FlushBackgroundWrites();
    EXPECT_TRUE(lastDone);
    ASSERT_EQ(done.size(), 40u);
    for (int i = 0; i < 40; ++i)
    {
        EXPECT_EQ(done[static_cast<std::size_t>(i)], i);
    }
    // A second round after the writer thread ended starts a new one.
    QueueBackgroundWrite([&done](std::vector<std::string>&) { done.push_back(40); });
    FlushBackgroundWrites();
    EXPECT_EQ(done.size(), 41u);
    EXPECT_TRUE(lines.empty());
}

// What a write reports, and a write that throws, reach the log from the flushing thread, in
// order; the writes after a failed one still run.
TEST_F(BackgroundWritesTest, LogLinesAndFailuresAreWrittenByTheFlushingThread)
{
    bool lastRan = false;
    QueueBackgroundWrite([](std::vector<std::string>& log) { log.emplace_back("first reports"); });
    QueueBackgroundWrite([](std::vector<std::string>&) { throw std::runtime_error("disk gone"); });
    QueueBackgroundWrite([](std::vector<std::string>&) { throw 7; });
    QueueBackgroundWrite(
        [&lastRan](std::vector<std::string>& log)
        {
            lastRan = true;
            log.emplace_back("last reports");
        });
    FlushBackgroundWrites();
    EXPECT_TRUE(lastRan);
    EXPECT_EQ(lines, (std::vector<std::string>{"first reports", "Save failed: disk gone", "Save failed",
                                               "last reports"}));
    for (const std::thread::id id : sinkThreads)
    {
        EXPECT_EQ(id, std::this_thread::get_id());
    }
    // Each line is written once.
    FlushBackgroundWrites();
    EXPECT_EQ(lines.size(), 4u);
}

// A write sees the thread that waits for it once it waits, and none waits after the flush.
TEST_F(BackgroundWritesTest, AWriteSeesTheThreadsWaitingForIt)
{
    std::promise<void> queued;
    std::shared_future<void> allQueued = queued.get_future().share();
    std::vector<int> seen;
    QueueBackgroundWrite(
        [allQueued, &seen](std::vector<std::string>&)
        {
            allQueued.wait();
            // Bounded so that a count that never rises fails instead of hanging.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (BackgroundWriteWaiters() == 0 && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            seen.push_back(BackgroundWriteWaiters());
        });
    EXPECT_EQ(BackgroundWriteWaiters(), 0);
    queued.set_value();
    FlushBackgroundWrites();
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_EQ(BackgroundWriteWaiters(), 0);
}

} // namespace
