/*
 * Saves small files into a temporary folder and checks what is left on disk afterwards: the
 * content, the permission bits, the number of entries and the neighbouring files. The saves go
 * through the Write helper to Platform::WriteFileAtomically; one test also calls
 * Platform::RemoveStaleTemporaries directly. The tests change process-wide state (the umask, the
 * file-size limit) and put it back before they check results.
 */
#include "platform/AtomicFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

bool Write(const std::string& path, const std::string& text, std::string* error = nullptr)
{
    return Platform::WriteFileAtomically(path, text.data(), text.size(), error);
}

// Directory iteration skips the dot entries and does not descend, so a result of 1 after a save
// means that the saved file stands alone, with no temporary beside it.
std::size_t EntriesIn(const std::filesystem::path& folder)
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

TEST(AtomicFileTest, ReplacesTheFileWithAPrivateOneAndLeavesNoTemporary)
{
    PloxTest::TempDir dir;
    const std::string file = dir.File("save.dat");
    // With an empty mask the mode seen below is the one the writer asked for; under a mask of 077
    // a file created with 0666 would show 0600 as well.
    const mode_t oldMask = ::umask(0);
    ASSERT_TRUE(Write(file, "first"));
    ASSERT_TRUE(Write(file, "second"));
    ::umask(oldMask);
    EXPECT_EQ(PloxTest::ReadFileBytes(file), "second");
    struct stat info
    {
    };
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask 07777 drops the file type from st_mode but keeps the set-id and sticky bits, so
    // those must be clear too.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);

    std::string error;
    EXPECT_FALSE(Write(dir.File("missing/save.dat"), "x", &error));
    EXPECT_NE(error.find("missing/save.dat"), std::string::npos) << error;
}

TEST(AtomicFileTest, LinksPlantedBesideTheFileAreNeverFollowed)
{
    PloxTest::TempDir dir;
    const std::string victim = dir.Write("victim", "precious");
    const std::string file = dir.File("save.dat");
    // A writer that opened one of these names without insisting on a new file would write through
    // the link and overwrite the victim.
    for (const char* planted : {".tmp", ".tmp-XXXXXX", ".XXXXXX"})
        std::filesystem::create_symlink(victim, file + planted);
    ASSERT_TRUE(Write(file, "saved"));
    EXPECT_EQ(PloxTest::ReadFileBytes(victim), "precious");
    EXPECT_EQ(PloxTest::ReadFileBytes(file), "saved");
}

TEST(AtomicFileTest, ConcurrentWritersEachLeaveACompleteFile)
{
    PloxTest::TempDir dir;
    const std::string file = dir.File("slot.dat");
    // Length and letter both differ, so a cut-off file, or one with some of each writer's bytes,
    // equals neither string.
    const std::string contents[2] = {std::string(200000, 'a'), std::string(100000, 'b')};
    std::atomic<int> failures{0};
    std::atomic<bool> damaged{false};
    auto writer = [&](int which)
    {
        for (int round = 0; round < 20; ++round)
        {
            if (!Write(file, contents[which]))
                ++failures;
            // The other thread may have saved in between, so either content is right here; only a
            // third one counts as damage.
            const std::string now = PloxTest::ReadFileBytes(file);
            if (now != contents[0] && now != contents[1])
                damaged = true;
        }
    };
    std::thread first(writer, 0);
    std::thread second(writer, 1);
    first.join();
    second.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_FALSE(damaged.load());
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

// What a killed writer leaves: a temporary ages from its last write, a second name for a
// previous content from when it was made (its content may be far older, and a writer at work in
// another process needs it until its renames are done).
TEST(AtomicFileTest, StaleTemporariesAndPreviousNamesAreRemoved)
{
    PloxTest::TempDir dir;
    const std::string file = dir.Write("save.dat", "saved");
    const std::string staleTemporary = dir.Write("save.dat.tmp-Ab12Cd", "half written");
    const std::string previous = file + ".old-Xy34Zw";
    // Both names share one inode, so ageing the file below ages this name's modification time too,
    // while its inode change time stays recent.
    ASSERT_EQ(::link(file.c_str(), previous.c_str()), 0);
    const std::string notOurs = dir.Write("save.dat.old-toolong", "kept");
    // The access time is left alone and the modification time goes back one hour.
    const timespec old[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
    for (const std::string& path : {staleTemporary, file, notOurs})
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);

    // Only the temporary goes: the second name was made a moment ago, and the seven-character
    // suffix keeps the third file although it is just as old.
    EXPECT_EQ(Platform::RemoveStaleTemporaries(file), 1);
    EXPECT_FALSE(std::filesystem::exists(staleTemporary));
    EXPECT_TRUE(std::filesystem::exists(previous));
    // With an age of 0 the fresh second name goes as well; the content lives on under save.dat.
    EXPECT_EQ(Platform::RemoveStaleTemporaries(file, 0), 1);
    EXPECT_FALSE(std::filesystem::exists(previous));
    EXPECT_EQ(PloxTest::ReadFileBytes(file), "saved");
    EXPECT_TRUE(std::filesystem::exists(notOurs));
}

// A killed writer's temporary is cleared by the next save of the same file, not by a save of
// another file, and a fresh one (another writer at work) stays.
TEST(AtomicFileTest, EverySaveClearsWhatKilledWritersOfItsFileLeft)
{
    PloxTest::TempDir dir;
    const std::string file = dir.Write("save.dat", "saved");
    const std::string stale = dir.Write("save.dat.tmp-Ab12Cd", "half written");
    const std::string fresh = dir.Write("save.dat.tmp-Ef34Gh", "being written");
    const std::string otherStale = dir.Write("other.dat.tmp-Ij56Kl", "not this saver's");
    const timespec old[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
    for (const std::string& path : {stale, otherStale})
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);

    ASSERT_TRUE(Write(file, "saved again"));
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(fresh));
    EXPECT_TRUE(std::filesystem::exists(otherStale));
}

// Beyond the process's file-size limit the write fails (the signal that would end the program
// is ignored) and the old file stays whole.
TEST(AtomicFileTest, SaveBeyondTheFileSizeLimitFailsAndKeepsTheOldFile)
{
    PloxTest::TempDir dir;
    const std::string file = dir.Write("save.dat", "saved");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    // The result is kept and checked after the limit is restored, so a failed check cannot leave
    // later tests with 4096 bytes per file.
    const bool written = Write(file, std::string(100000, 'x'), &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(written);
    EXPECT_NE(error.find("save.dat"), std::string::npos) << error;
    EXPECT_EQ(PloxTest::ReadFileBytes(file), "saved");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

} // namespace
