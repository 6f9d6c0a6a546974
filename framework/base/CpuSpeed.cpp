/*
 * Measures the cycle counter against the performance counter by busy-waiting, then serves the
 * first result for the rest of the process.
 */
#include "framework/base/CpuSpeed.h"

#include "platform/Threads.h"

#include <mutex>

namespace Plox
{

int64_t MeasureCpuSpeed()
{
    const int64_t frequency = Platform::GetPerformanceFrequency();
    if (frequency <= 0)
        return 0;
    const int64_t startCounter = Platform::GetPerformanceCounter();
    const uint64_t startCycles = Platform::ReadCycleCounter();
    // Spins for a hundredth of a second, hence the factor 100 below: 30,000,000 cycles counted
    // give 3,000,000,000 per second.
    while (Platform::GetPerformanceCounter() - startCounter < frequency / 100)
    {
    }
    const uint64_t endCycles = Platform::ReadCycleCounter();
    return static_cast<int64_t>(endCycles - startCycles) * 100;
}

int64_t GetCpuSpeed()
{
    static std::once_flag once;
    static int64_t speed = 1;
    // Threads that arrive during the first measurement wait here for its result.
    std::call_once(once,
                   []
                   {
                       const int64_t measured = MeasureCpuSpeed();
                       speed = measured > 0 ? measured : 1;
                   });
    return speed;
}

int64_t GetCpuSpeedMHz()
{
    return GetCpuSpeed() / 1000000;
}

} // namespace Plox
