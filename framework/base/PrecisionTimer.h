#pragma once

#include <cstdint>

namespace Plox
{

// A stopwatch on the high-resolution counter, reporting milliseconds.
class PrecisionTimer
{
public:
    PrecisionTimer() = default;

    void Start();
    // Stops the timer; the elapsed time then stays fixed.
    void Stop();
    // The elapsed milliseconds; a running timer is read now and keeps running.
    double GetDuration();
    bool IsRunning() const { return mRunning; }

private:
    void Update();

    int64_t mStart = 0;
    double mElapsedMs = 0.0;
    bool mRunning = false;
};

} // namespace Plox
