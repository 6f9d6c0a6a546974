/*
 * Resolves addresses inside the running test program to a module path, a section number and an
 * offset, and switches the helper on and off through its loaded flag. One function and one
 * constant table serve as known addresses in different sections.
 */
#include "framework/base/ImageHelp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace
{

int CodeInTheMainProgram(int x)
{
    return x + 1;
}

const int kReadOnlyTable[4] = {1, 2, 3, 4};

TEST(ImageHelpTest, LoadsAndUnloads)
{
    EXPECT_TRUE(LoadImageHelp());
    EXPECT_TRUE(IsImageHelpLoaded());
    UnloadImageHelp();
    EXPECT_FALSE(IsImageHelpLoaded());
}

TEST(ImageHelpTest, CodeOfTheMainProgramIsSectionOne)
{
    char module[512];
    std::uint32_t section = 0;
    std::uintptr_t offset = 0;
    const void* code = reinterpret_cast<const void*>(&CodeInTheMainProgram);
    ASSERT_TRUE(GetLogicalAddress(code, module, sizeof module, section, offset));
    EXPECT_EQ(section, 1u);
    EXPECT_EQ(std::string(module), std::filesystem::read_symlink("/proc/self/exe").string());

    // Moving four bytes on within the same function must move the offset by exactly four.
    std::uint32_t nextSection = 0;
    std::uintptr_t nextOffset = 0;
    ASSERT_TRUE(GetLogicalAddress(static_cast<const char*>(code) + 4, module, sizeof module, nextSection,
                                  nextOffset));
    EXPECT_EQ(nextOffset, offset + 4);

    ASSERT_TRUE(GetLogicalAddress(kReadOnlyTable, module, sizeof module, section, offset));
    EXPECT_EQ(section, 2u);
}

TEST(ImageHelpTest, ShortBuffersAndUnknownAddresses)
{
    char small[5];
    // The fill leaves no zero byte, so the length of 4 below proves that the call cut the path and
    // ended it itself.
    std::memset(small, 'z', sizeof small);
    std::uint32_t section = 0;
    std::uintptr_t offset = 0;
    const void* code = reinterpret_cast<const void*>(&CodeInTheMainProgram);
    ASSERT_TRUE(GetLogicalAddress(code, small, sizeof small, section, offset));
    EXPECT_EQ(std::strlen(small), 4u);
    EXPECT_FALSE(GetLogicalAddress(code, small, 0, section, offset));

    // A stack address belongs to no module, so the lookup must fail.
    int local = 0;
    EXPECT_FALSE(GetLogicalAddress(&local, small, sizeof small, section, offset));
}

} // namespace
