#pragma once

#include <cstdint>

namespace Plox
{

// Cycle-counter ticks per second, measured over 10 ms of the high-resolution
// counter (0 when that counter has no frequency).
int64_t MeasureCpuSpeed();
// The first measurement, cached; a result of 0 or less is kept as 1.
int64_t GetCpuSpeed();
int64_t GetCpuSpeedMHz();

} // namespace Plox
