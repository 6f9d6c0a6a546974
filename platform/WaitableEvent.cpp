/*
 * Keeps a flag under a mutex and wakes all waiters through a condition variable when it is set.
 */
#include "platform/WaitableEvent.h"

namespace Platform
{

void WaitableEvent::Set()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mSet = true;
    }
    mChanged.notify_all();
}

void WaitableEvent::Reset()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mSet = false;
}

bool WaitableEvent::IsSignalled()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mSet;
}

void WaitableEvent::Wait()
{
    std::unique_lock<std::mutex> lock(mMutex);
    // The predicate returns at once if already set, and sleeps again after a spurious wake-up.
    mChanged.wait(lock, [this] { return mSet; });
}

} // namespace Platform
