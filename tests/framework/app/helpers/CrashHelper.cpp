// A program that crashes on purpose, for the crash reporter's tests:
//   plox_crash_helper <user data folder> <address>
// It makes an application object that records a demo, installs the crash
// reporter and writes to the given (invalid) address. Exits 3 if it survives.
#include "framework/app/CrashReporter.h"
#include "framework/app/PloxAppBase.h"
#include "framework/base/UserDataDir.h"

#include <cstdint>
#include <cstdlib>
#include <string>

// Exported (the program is linked with its symbols exported), so the report
// can name it; never inlined, so an optimised build keeps its frame too.
extern "C++" void CrashHelperWriteToAddress(std::uintptr_t address);

__attribute__((noinline)) void CrashHelperWriteToAddress(std::uintptr_t address)
{
    volatile int* target = reinterpret_cast<volatile int*>(address);
    *target = 42;
}

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    SetUserDataDir(argv[1]);
    auto* app = new Plox::PloxAppBase();
    app->mProductName = "CrashTest";
    app->mProductVersion = "1.2";
    app->mDemoFileName = "crashtest.dmo";
    app->BeginDemoRecording();
    app->mUpdateCount = 20;
    app->SyncDemoStamp(1234);
    Plox::InstallCrashFilter();
    CrashHelperWriteToAddress(std::strtoull(argv[2], nullptr, 0));
    delete app;
    return 3;
}
