/*
 * Turns SIGTERM, SIGINT and SIGHUP into two atomic numbers that the handler writes and ordinary
 * code polls. Taking a request empties the pending number but keeps the last one, so the cause can
 * still be told afterwards.
 */
#include "platform/TerminationSignals.h"

#include <atomic>
#include <csignal>

#include <signal.h>

namespace Platform
{
namespace
{

// Lock-free, so the handler may touch them.
std::atomic<int> gPendingSignal{0};
std::atomic<int> gLastSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnTerminationSignal(int number)
{
    // Stored before the pending number, so whoever takes the request already finds its signal
    // here.
    gLastSignal.store(number);
    gPendingSignal.store(number);
}

} // namespace

void InstallTerminationSignals()
{
    static std::atomic<bool> installed{false};
    if (installed.exchange(true))
    {
        return;
    }
    struct sigaction action = {};
    action.sa_handler = &OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGTERM, SIGINT, SIGHUP})
    {
        sigaction(number, &action, nullptr);
    }
}

bool TakeTerminationRequest()
{
    // Signals that arrive between two takes merge into one request.
    return gPendingSignal.exchange(0) != 0;
}

bool TerminationRequested()
{
    return gPendingSignal.load() != 0;
}

int LastTerminationSignal()
{
    return gLastSignal.load();
}

} // namespace Platform
