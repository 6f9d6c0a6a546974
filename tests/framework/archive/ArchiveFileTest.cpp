/*
 * Saves one string to a file and loads it back through two small helpers, to test what is left on
 * disk. One test checks the finished file's type and mode when a link is already in the directory,
 * and the other has two threads save to the same path.
 */
#include "framework/archive/ArchiveFile.h"

#include "support/TempDir.h"

#include <boost/serialization/string.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

namespace
{

bool SaveText(const std::filesystem::path& path, const std::string& text, std::string* error = nullptr)
{
    return Plox::SaveArchiveFile(
        path, [&](Plox::BinaryOArchive& ar) { ar << text; }, error);
}

bool LoadText(const std::filesystem::path& path, std::string& text)
{
    return Plox::LoadArchiveFile(path, [&](Plox::BinaryIArchive& ar) { ar >> text; });
}

TEST(ArchiveFileTest, SaveIsPrivateAndNeverFollowsAPlantedLink)
{
    PloxTest::TempDir dir;
    const auto path = dir.Path() / "slot1.sav";
    const std::string victim = dir.Write("victim", "precious");
    // The link sits at the slot's path plus ".tmp", so a save that simply opened that name for
    // writing would overwrite the victim file through it.
    std::filesystem::create_symlink(victim, path.string() + ".tmp");
    // A zero mask removes no permission bits, so the 0600 expected below must come from the save
    // itself. The mask belongs to the whole process, so it is put back before an assertion can
    // leave the test.
    const mode_t oldMask = ::umask(0);
    std::string error;
    const bool saved = SaveText(path, "progress", &error);
    ::umask(oldMask);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(PloxTest::ReadFileBytes(victim), "precious");
    struct stat info
    {
    };
    // lstat reports on a link itself, so a slot that was a link would fail the regular file check.
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    std::string text;
    ASSERT_TRUE(LoadText(path, text));
    EXPECT_EQ(text, "progress");
}

TEST(ArchiveFileTest, TwoSavesToOneSlotAtOnceNeverDamageIt)
{
    PloxTest::TempDir dir;
    const auto path = dir.Path() / "slot1.sav";
    // The texts differ in letter and length, so a mixture, or a short text with the long one's
    // tail, equals neither.
    const std::string texts[2] = {std::string(300000, 'a'), std::string(150000, 'b')};
    std::atomic<int> failures{0};
    auto saver = [&](int which)
    {
        for (int round = 0; round < 30; ++round)
            if (!SaveText(path, texts[which]))
                ++failures;
    };
    std::thread first(saver, 0);
    std::thread second(saver, 1);
    first.join();
    second.join();
    EXPECT_EQ(failures.load(), 0);
    std::string text;
    ASSERT_TRUE(LoadText(path, text));
    EXPECT_TRUE(text == texts[0] || text == texts[1]);
    // Only the slot may remain, so a temporary file left by any of the 60 saves raises the count.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

} // namespace
