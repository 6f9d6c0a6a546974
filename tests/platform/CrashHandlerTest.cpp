#include "platform/CrashHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace
{

int gSomeData = 7;

int LocalFunction(int x)
{
    return x * 3 + gSomeData;
}

TEST(CrashHandlerTest, AddressInThisProgramsCode)
{
    Platform::ModuleAddress where;
    ASSERT_TRUE(Platform::LocateCodeAddress(reinterpret_cast<const void*>(&LocalFunction), where));
    EXPECT_TRUE(where.inMainProgram);
    EXPECT_TRUE(where.inExecutableCode);
    EXPECT_EQ(where.modulePath, std::filesystem::read_symlink("/proc/self/exe").string());
    EXPECT_GT(where.offset, 0u);

    // A later address in the same function lies further into the module.
    Platform::ModuleAddress later;
    ASSERT_TRUE(Platform::LocateCodeAddress(reinterpret_cast<const char*>(&LocalFunction) + 1, later));
    EXPECT_EQ(later.offset, where.offset + 1);
}

TEST(CrashHandlerTest, DataAndLibraryAddresses)
{
    Platform::ModuleAddress data;
    ASSERT_TRUE(Platform::LocateCodeAddress(&gSomeData, data));
    EXPECT_TRUE(data.inMainProgram);
    EXPECT_FALSE(data.inExecutableCode);

    double (*libraryFunction)(double) = &std::cos;
    Platform::ModuleAddress library;
    ASSERT_TRUE(Platform::LocateCodeAddress(reinterpret_cast<const void*>(libraryFunction), library));
    EXPECT_FALSE(library.inMainProgram);
    EXPECT_TRUE(library.inExecutableCode);
    EXPECT_NE(library.modulePath.find("libm"), std::string::npos) << library.modulePath;
}

TEST(CrashHandlerTest, AddressesOutsideEveryModule)
{
    int onTheStack = 0;
    Platform::ModuleAddress where;
    EXPECT_FALSE(Platform::LocateCodeAddress(&onTheStack, where));
    EXPECT_FALSE(Platform::LocateCodeAddress(nullptr, where));
}

} // namespace
