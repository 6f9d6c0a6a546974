/*
 * Checks how an address is traced back to the module, segment and symbol it lies in, and how
 * symbol names and signal numbers are turned into text. The samples come from the running test
 * program itself: a function, a variable, a library function and a stack variable. Offsets depend
 * on the build, so they are compared with each other and not with fixed numbers.
 */
#include "platform/CrashHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cxxabi.h>
#include <filesystem>

namespace
{

int gSomeData = 7;

// The tests take only the address of this function and of the bytes 1 and 3 further on.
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
    // On Linux this link names the running executable by its full path, so the module path must
    // not be a relative one.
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

    // std::cos is overloaded; the pointer's type picks the version for double.
    double (*libraryFunction)(double) = &std::cos;
    Platform::ModuleAddress library;
    ASSERT_TRUE(Platform::LocateCodeAddress(reinterpret_cast<const void*>(libraryFunction), library));
    EXPECT_FALSE(library.inMainProgram);
    EXPECT_TRUE(library.inExecutableCode);
    EXPECT_NE(library.modulePath.find("libm"), std::string::npos) << library.modulePath;
}

TEST(CrashHandlerTest, AddressesOutsideEveryModule)
{
    // The stack belongs to no loaded module, so the lookup has to return false.
    int onTheStack = 0;
    Platform::ModuleAddress where;
    EXPECT_FALSE(Platform::LocateCodeAddress(&onTheStack, where));
    EXPECT_FALSE(Platform::LocateCodeAddress(nullptr, where));
}

} // namespace

namespace
{

TEST(CrashHandlerTest, SegmentOfAnAddress)
{
    Platform::ModuleAddress where;
    ASSERT_TRUE(Platform::LocateCodeAddress(reinterpret_cast<const void*>(&LocalFunction), where));
    EXPECT_GE(where.segment, 1u);
    // segmentOffset counts from the start of the segment and offset from that of the module, so
    // the first can't be larger.
    EXPECT_LE(where.segmentOffset, where.offset);
    Platform::ModuleAddress later;
    ASSERT_TRUE(Platform::LocateCodeAddress(reinterpret_cast<const char*>(&LocalFunction) + 3, later));
    EXPECT_EQ(later.segment, where.segment);
    EXPECT_EQ(later.segmentOffset, where.segmentOffset + 3);
}

TEST(CrashHandlerTest, SymbolsAndSignalNames)
{
    // A library function is in the dynamic symbol table.
    const void* libraryFunction = reinterpret_cast<const void*>(&abi::__cxa_demangle);
    std::string name;
    // A value other than the expected 2, so that a call which leaves it unset is noticed.
    std::uintptr_t displacement = 99;
    ASSERT_TRUE(
        Platform::SymbolizeAddress(static_cast<const char*>(libraryFunction) + 2, name, displacement));
    EXPECT_EQ(name, "__cxa_demangle");
    EXPECT_EQ(displacement, 2u);
    int onTheStack = 0;
    EXPECT_FALSE(Platform::SymbolizeAddress(&onTheStack, name, displacement));

    EXPECT_EQ(Platform::DemangleSymbol("_ZN3Bar3BazEi"), "Bar::Baz(int)");
    // A name that is not mangled, or is cut short as on the next line, comes back unchanged.
    EXPECT_EQ(Platform::DemangleSymbol("main"), "main");
    EXPECT_EQ(Platform::DemangleSymbol("_Z"), "_Z");

    EXPECT_STREQ(Platform::FatalSignalName(11), "SIGSEGV");
    EXPECT_STREQ(Platform::FatalSignalName(6), "SIGABRT");
    // Signal 2 (SIGINT) has no name here: callers must be ready for a null pointer.
    EXPECT_EQ(Platform::FatalSignalName(2), nullptr);
}

} // namespace
