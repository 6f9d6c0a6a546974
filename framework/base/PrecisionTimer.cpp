/*
 * Measures elapsed ticks from the last Start and keeps the milliseconds in mElapsedMs, refreshed
 * by Stop or by reading a running timer.
 */
#include "framework/base/PrecisionTimer.h"

#include "platform/Threads.h"

namespace Plox
{

void PrecisionTimer::Start()
{
    mRunning = true;
    mStart = Platform::GetPerformanceCounter();
}

void PrecisionTimer::Stop()
{
    if (!mRunning)
        return;
    Update();
    mRunning = false;
}

double PrecisionTimer::GetDuration()
{
    if (mRunning)
        Update();
    return mElapsedMs;
}

void PrecisionTimer::Update()
{
    // With 10,000,000 ticks a second, 5,000 ticks give 0.5.
    const int64_t scaled = (Platform::GetPerformanceCounter() - mStart) * 1000;
    mElapsedMs = static_cast<double>(scaled) / static_cast<double>(Platform::GetPerformanceFrequency());
}

} // namespace Plox
