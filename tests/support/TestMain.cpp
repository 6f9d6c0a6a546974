// The main function of every test program. Before any test runs it makes the
// environment hermetic: SDL uses its dummy video and audio drivers, no desktop
// bus is reached or started, and the user data and settings folders point into
// a fresh temporary folder that is removed at exit, so no test reads or writes
// the real home folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

// The leak checker's own list of what it does not report: the desktop-bus client that the
// toolkit's X11 driver starts keeps a buffer to the end of the process (a test that opens a
// window on a real display reports it when no later test happens to tidy the toolkit up). The
// same system library's entry as in support/system-leaks.supp, which the programs the tests
// start are given.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

int main(int argc, char** argv)
{
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // No desktop bus: without an address the toolkit's X11 driver has the bus library start a
    // bus of its own, forking this process (or a game program a test starts) while other threads
    // run; a child forked while another thread held the sanitizer's allocator lock hung before it
    // could start the bus, and the program with it. An address that leads nowhere fails at once.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/no-desktop-bus", 0);
    ::setenv("PLOX_SOURCE_DIR", PLOX_TEST_SOURCE_DIR, 1);
    ::setenv("PLOX_BINARY_DIR", PLOX_TEST_BINARY_DIR, 1);

    PloxTest::TempDir home;
    const std::string data = (home.Path() / "data").string();
    const std::string config = (home.Path() / "config").string();
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(config);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
