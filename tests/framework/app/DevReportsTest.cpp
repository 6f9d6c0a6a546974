/*
 * Pins down the text of the developer reports and the small services beside them: profiler
 * results, wide traces, leak lists, DirectX error names, paths, the scoped section lock, and the
 * system and video figures. Most tests feed in fixed figures and compare the finished text with a
 * literal, so a changed space or line end fails. The profiler, trace files, user data folder and
 * debug output sink are shared by the whole process. A test that points the folder or the sink at
 * something of its own therefore sets it back before it ends.
 */
#include "framework/app/services/DevReports.h"
#include "framework/app/services/AppPaths.h"
#include "framework/app/services/DirectXErrorNames.h"
#include "framework/app/services/LeakTracker.h"
#include "framework/app/services/SectionGuard.h"
#include "framework/app/services/TraceWide.h"
#include "framework/base/Format.h"
#include "framework/base/PathHelpers.h"
#include "framework/base/PerfProfiler.h"
#include "framework/base/TraceFile.h"
#include "framework/base/UserDataDir.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

namespace
{

// The profiler's time in these tests. It stands still until a test assigns a new value, so
// measured lengths are exact and don't depend on the machine.
std::uint64_t gCycles = 0;
std::uint64_t FakeCycles()
{
    return gCycles;
}

} // namespace

TEST(PerfResultsTest, TheReportShowsShareTotalAverageAndLongest)
{
    using Plox::PerfProfiler;
    PerfProfiler::Reset();
    PerfProfiler::SetClock(FakeCycles, 1000); // a cycle is a millisecond
    gCycles = 0;
    PerfProfiler::Begin();
    // The sections start at 0, 10, 20 and 30 and last 1, 2, 3 and 4 ms. That makes 10 ms in 4
    // calls, 2.50 on average and 4 at the longest, and 25% of the 40 ms at which the run ends.
    const std::uint64_t lengths[] = {1, 2, 3, 4};
    std::uint64_t at = 0;
    for (std::uint64_t length : lengths)
    {
        gCycles = at;
        PerfProfiler::SectionBegin("Draw");
        gCycles = at + length;
        PerfProfiler::SectionEnd("Draw");
        at += 10;
    }
    gCycles = 40;
    PerfProfiler::End();
    EXPECT_EQ(PerfProfiler::GetResultsText(),
              "Total Time: 40.00\n"
              "Draw (4 calls, %25.00 time): 10.00 (2.50 avg, 4.00 longest)\n");

    // No time measured: the share is 0, not a division by zero.
    gCycles = 100;
    // Nothing is reset between the two runs, yet the second report must not carry over the "Draw"
    // line of the first.
    PerfProfiler::Begin();
    PerfProfiler::End();
    EXPECT_EQ(PerfProfiler::GetResultsText(), "Total Time: 0.00\n");
    PerfProfiler::Reset();
}

TEST(TraceWideTest, WideTracesRotateBetweenTheTwoFilesAtTheLimit)
{
    PloxTest::TempDir dir;
    SetUserDataDir(dir.Path().string());
    // The state of the trace files outlives a test, so it is reset once the folder is set, and
    // again at the end before the folder is taken back.
    ResetTraceFiles();
    const std::wstring chunk(1000, L'x');
    for (int i = 0; i < 100; ++i)
        Plox::TraceWide(L"%ls", chunk.c_str());
    // Exactly 100000 characters: the file stays open for the next trace,
    // which takes it past the limit and closes it.
    Plox::TraceWide(L"a");
    EXPECT_EQ(PloxTest::ReadFileBytes(dir.File("trace1.txt")).size(), 100001u);
    EXPECT_FALSE(std::filesystem::exists(dir.File("trace2.txt")));
    // The next trace empties and opens trace2.txt; text goes in as UTF-8 with
    // no line feed of its own.
    Plox::TraceWide(L"%ls %d", L"\u00e9t\u00e9", 7);
    EXPECT_EQ(PloxTest::ReadFileBytes(dir.File("trace2.txt")), "\xC3\xA9t\xC3\xA9 7");
    ResetTraceFiles();
    SetUserDataDir("");
}

TEST(LeakTrackerTest, TheReportListsLiveBlocksInAddressOrderWithTheTotal)
{
    PloxTest::TempDir dir;
    Plox::LeakTracker tracker;
    EXPECT_FALSE(tracker.AnythingRecorded());
    // The addresses are plain numbers with no memory behind them. They are recorded out of order,
    // 0x3000 before 0x1000, so that the report has to sort them.
    tracker.RecordAllocation(0x3000, 2048, "b.cpp", 20);
    tracker.RecordAllocation(0x1000, 1, "a.cpp", 10);
    tracker.RecordAllocation(0x2000, 64, "gone.cpp", 5);
    EXPECT_TRUE(tracker.RemoveAllocation(0x2000));
    // A block can be removed once; the second attempt finds no record and says so.
    EXPECT_FALSE(tracker.RemoveAllocation(0x2000));
    // A name of 400 characters is cut to its first 259 in the report. The total below is 1 + 2048
    // + 7 = 2056 bytes, which is shown as 2KB with the remainder dropped.
    tracker.RecordAllocation(0x4000, 7, std::string(400, 'f').c_str(), 1);
    EXPECT_EQ(tracker.BuildReportBody(), "a.cpp(10) : Leak 1 byte\n"
                                         "b.cpp(20) : Leak 2048 bytes\n" +
                                             std::string(259, 'f') +
                                             "(1) : Leak 7 bytes\n"
                                             "-----------------------------------------------------------\n"
                                             "Total Unfreed: 2056 bytes (2KB)\n\n");
    std::string debugOutput;
    // The sink writes into a local string, so it must be taken out again before that string goes
    // out of scope.
    Plox::SetDebugOutputSink([&](const std::string& text) { debugOutput += text; });
    ASSERT_TRUE(tracker.WriteReport(dir.Path().string() + "/"));
    Plox::SetDebugOutputSink(nullptr);
    const std::string file = PloxTest::ReadFileBytes(dir.File("mem_leaks.txt"));
    EXPECT_EQ(file.rfind("Memory Leak Report for ", 0), 0u);
    EXPECT_NE(file.find("a.cpp(10) : Leak 1 byte\n"), std::string::npos);
    // The debug output gets the same text as the file, with one line feed in front.
    EXPECT_EQ(debugOutput, "\n" + file);

    // Off: nothing is recorded or removed.
    tracker.SetEnabled(false);
    // While the tracker is off, even the live block at 0x1000 can't be removed, so the count stays
    // at the three blocks listed above.
    tracker.RecordAllocation(0x5000, 1, "c.cpp", 1);
    EXPECT_FALSE(tracker.RemoveAllocation(0x1000));
    EXPECT_EQ(tracker.GetRecordCount(), 3u);
}

TEST(LeakTrackerTest, ARunThatRecordsNothingWritesNoReport)
{
    PloxTest::TempDir dir;
    SetUserDataDir(dir.Path().string());
    {
        // The report is written when a tracker is destroyed, into the user data folder. The inner
        // scopes end each tracker before the file is looked for.
        Plox::LeakTracker tracker;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("mem_leaks.txt")));
    {
        Plox::LeakTracker tracker;
        tracker.RecordAllocation(0x10, 3, "x.cpp", 1);
    }
    EXPECT_TRUE(std::filesystem::exists(dir.File("mem_leaks.txt")));
    SetUserDataDir("");
}

TEST(LeakTrackerTest, RecordsFromManyThreadsAreKeptUnderTheLock)
{
    Plox::LeakTracker tracker;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&tracker, t]
            {
                for (int i = 0; i < 500; ++i)
                {
                    // The thread's number sits above bit 20 and the loop index below it, so no two
                    // threads share an address: thread 2 at index 5 uses 0x200005. Each thread
                    // removes its even indexes and leaves 250 of 500, which makes 1000 for the
                    // four.
                    const std::uintptr_t address = std::uintptr_t(t) << 20 | std::uintptr_t(i);
                    tracker.RecordAllocation(address, 8, "t.cpp", i);
                    if (i % 2 == 0)
                        tracker.RemoveAllocation(address);
                }
            });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(tracker.GetRecordCount(), 1000u);
}

TEST(DevUtilitiesTest, ErrorNamesCoverTheKnownCodesAndFallBackToHexadecimal)
{
    struct Case
    {
        std::uint32_t code;
        const char* name;
    };
    // Some codes have several names in the DirectX headers (0x80004005 is also DDERR_GENERIC), so
    // the table fixes which one is reported. The last two codes have no name and come out as
    // lower-case hexadecimal, without a prefix or leading zeros.
    const Case cases[] = {
        {0x887601C2u, "DDERR_SURFACELOST"},
        {0x80004001u, "DDERR_UNSUPPORTED"},
        {0x80004005u, "DSERR_GENERIC"},
        {0x8007000Eu, "E_OUTOFMEMORY"},
        {0x80070057u, "DDERR_INVALIDPARAMS"},
        {0x12345u, "12345"},
        {0x8876FFFFu, "8876ffff"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Plox::GetDirectXErrorName(c.code), c.name);
}

TEST(DevUtilitiesTest, PathsEndWithASeparatorAndResolveAgainstTheCurrentFolder)
{
    const std::string exe = Plox::GetExeDirectory();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(exe.back(), '/');
    const std::string cwd = std::filesystem::current_path().string();
    // The expected paths come from GetAbsolutePath with the current folder passed in, so what is
    // checked is the base folder that gets filled in.
    EXPECT_EQ(Plox::GetAbsolutePathFromCwd("/abs/file.txt"), Plox::GetAbsolutePath("/abs/file.txt", cwd));
    EXPECT_EQ(Plox::GetAbsolutePathFromCwd("./x.txt"), Plox::GetAbsolutePath("./x.txt", cwd));
}

TEST(DevUtilitiesTest, SectionGuardHoldsTheSectionForItsScope)
{
    Platform::CriticalSection section;
    std::atomic<bool> entered{false};
    {
        Plox::SectionGuard guard(section);
        // The attempt is made from a second thread because a recursive section would let its own
        // holder in again. The join comes before the guard's scope ends, so the attempt surely
        // falls while the section is held.
        std::thread other(
            [&]
            {
                entered = section.TryEnter();
                if (entered)
                    section.Leave();
            });
        other.join();
        EXPECT_FALSE(entered.load());
    }
    std::thread after(
        [&]
        {
            entered = section.TryEnter();
            if (entered)
                section.Leave();
        });
    after.join();
    EXPECT_TRUE(entered.load());
}

TEST(DevReportsTest, SystemInformationText)
{
    Plox::SystemInfoFigures figures;
    figures.productName = "Game";
    figures.productVersion = "1.2";
    // 26 hours, 3 minutes, 9 seconds and 999 ms: the hours run on past 24 and the part of a second
    // is dropped, giving 26:03:09.
    figures.elapsedMs = (26 * 3600 + 3 * 60 + 9) * 1000 + 999;
    figures.windowed = true;
    figures.mainThreadId = 0xBEEF;
    EXPECT_EQ(Plox::BuildSystemInfoText(figures), "Product: Game\r\nVersion: 1.2\r\nTime Loaded: 26:03:09"
                                                  "\r\nFullscreen: No\r\nPrimary ThreadId: BEEF\r\n");
    figures.windowed = false;
    EXPECT_NE(Plox::BuildSystemInfoText(figures).find("\r\nFullscreen: Yes\r\n"), std::string::npos);
    // These four figures were empty or zero above, and their lines were left out of the text; once
    // set, they follow the thread id.
    figures.kernel = "Linux 6.1.0 x86_64";
    figures.videoDriver = "x11";
    figures.renderer = "SDL software renderer";
    figures.videoMemoryMB = 256;
    const std::string text = Plox::BuildSystemInfoText(figures);
    EXPECT_EQ(text.substr(text.find("Primary ThreadId: BEEF\r\n")),
              "Primary ThreadId: BEEF\r\nSystem: Linux 6.1.0 x86_64\r\nVideo Driver: x11\r\n"
              "Renderer: SDL software renderer\r\nVideo Memory: 256 MB\r\n");
}

TEST(DevReportsTest, VideoStatisticsText)
{
    Plox::VideoStatsFigures figures;
    figures.mode3D = true;
    figures.supported3D = true;
    figures.imageCount = 12;
    figures.soundCount = 3;
    // The report shows memory in use, not free: 256 - 200 = 56 MB, which is 57,344 of 262,144 KB.
    // Sizes are cut to whole KB, so the 512 extra texture bytes vanish and the one Palette8 image
    // shows 0 KB.
    figures.videoMemoryTotal = 256LL * 1024 * 1024;
    figures.videoMemoryFree = 200LL * 1024 * 1024;
    figures.textureBytes = 3 * 1024 * 1024 + 512;
    figures.formatCount[0] = 2;
    figures.formatBytes[0] = 3 * 1024 * 1024;
    figures.formatCount[3] = 1;
    figures.formatBytes[3] = 512;
    EXPECT_EQ(Plox::BuildVideoStatsText(figures), "3D-Mode is On (3D is Supported on this system)\r\n\r\n"
                                                  "Num Images: 12\r\n"
                                                  "Num Sounds: 3\r\n"
                                                  "Video Memory: 57,344/262,144 KB\r\n"
                                                  "Texture Memory: 3,072 KB\r\n"
                                                  "A8R8G8B8: 2 - 3,072 KB\r\n"
                                                  "A4R4G4B4: 0 - 0 KB\r\n"
                                                  "R5G6B5: 0 - 0 KB\r\n"
                                                  "Palette8: 1 - 0 KB\r\n");
    // supported3D is still true here, so "Recommended" must win over "Supported". The 49
    // characters compared are exactly the first line.
    figures.recommended3D = true;
    figures.mode3D = false;
    EXPECT_EQ(Plox::BuildVideoStatsText(figures).substr(0, 49),
              "3D-Mode is Off (3D is Recommended on this system)");
}
