#include "support/BusyCores.h"

#include "support/ShellQuote.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

namespace PloxTest
{
namespace
{

// How long a loop runs at most: longer than any test that holds one, so only a loop whose test
// died meanwhile reaches it.
constexpr int kLongestSeconds = 600;

} // namespace

BusyCores::BusyCores()
{
    const TempDir folder;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i)
    {
        // `timeout` passes the signal that ends it on to the loop.
        const std::string pidFile = folder.File("pid" + std::to_string(i));
        const std::string command = "timeout " + std::to_string(kLongestSeconds) +
                                    " sh -c 'while :; do :; done' >/dev/null 2>&1 </dev/null & echo $! >" +
                                    ShellQuote(pidFile);
        if (std::system(command.c_str()) != 0)
            continue;
        const long pid = std::atol(ReadFileBytes(pidFile).c_str());
        if (pid > 0)
            mPids.push_back(pid);
    }
}

BusyCores::~BusyCores()
{
    for (const long pid : mPids)
    {
        // A loop that ended already (its ten minutes up) leaves nothing to end.
        const int ended = std::system(("kill " + std::to_string(pid) + " 2>/dev/null").c_str());
        (void)ended;
    }
}

} // namespace PloxTest
