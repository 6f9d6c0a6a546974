#pragma once

#include <cstdint>

namespace Plox
{

// Where the application takes its time from: a 32-bit millisecond count that
// wraps as the classic tick count does, and a sleep. The main loop reads only
// this object, so a test drives the loop with a clock of its own and never
// sleeps for real.
class AppClock
{
public:
    virtual ~AppClock() = default;
    virtual std::uint32_t Now() = 0;
    virtual void Sleep(std::uint32_t milliseconds) = 0;
};

// The machine's tick count and a real sleep.
class SystemClock : public AppClock
{
public:
    std::uint32_t Now() override;
    void Sleep(std::uint32_t milliseconds) override;
};

} // namespace Plox
