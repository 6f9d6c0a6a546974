/*
 * Implements the real clock by passing both calls straight to the platform layer.
 */
#include "framework/app/AppClock.h"

#include "platform/Threads.h"

namespace Plox
{

std::uint32_t SystemClock::Now()
{
    return Platform::GetTickCount();
}

void SystemClock::Sleep(std::uint32_t milliseconds)
{
    Platform::SleepMs(milliseconds);
}

} // namespace Plox
