/*
 * Checks that a CriticalSection can be entered again by its owning thread while other threads stay
 * out, and that an AutoCrit holding it keeps a shared counter exact.
 */
#include "framework/base/CriticalSection.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

TEST(CriticalSectionTest, ReentrantForItsOwnerExclusiveForOthers)
{
    CriticalSection section;
    section.Enter();
    section.Enter(); // the owner may enter again
    bool otherGotIn = true;
    std::thread([&] { otherGotIn = section.TryEnter(); }).join();
    EXPECT_FALSE(otherGotIn);
    section.Leave();
    section.Leave();
    // Two Enter calls need two Leave calls before another thread can get in.
    std::thread(
        [&]
        {
            otherGotIn = section.TryEnter();
            if (otherGotIn)
                section.Leave();
        })
        .join();
    EXPECT_TRUE(otherGotIn);
}

TEST(CriticalSectionTest, GuardsAShareCounter)
{
    CriticalSection section;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 10000; ++i)
                {
                    // An increment reads, adds and writes; unguarded, threads could overwrite each
                    // other's results and miss 40000.
                    AutoCrit lock(section);
                    ++counter;
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 40000);
}

} // namespace
