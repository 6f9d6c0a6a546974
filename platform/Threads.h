#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace Platform
{

// A critical section: a recursive lock the owning thread may enter again.
// Enter/Leave mirror the classic names; lock/unlock/try_lock let it be used with
// std::lock_guard and std::unique_lock.
class CriticalSection
{
public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Enter() { mMutex.lock(); }
    void Leave() { mMutex.unlock(); }
    bool TryEnter() { return mMutex.try_lock(); }

    void lock() { mMutex.lock(); }
    void unlock() { mMutex.unlock(); }
    bool try_lock() { return mMutex.try_lock(); }

private:
    std::recursive_mutex mMutex;
};

// Holds a critical section for the lifetime of the guard.
using AutoCrit = std::lock_guard<CriticalSection>;

// Starts a thread running the function. The joinable form hands the thread back
// to the caller, who must join it; the detached form lets it run to its end alone.
std::thread StartThread(std::function<void()> body);
void StartDetachedThread(std::function<void()> body);

// The processor cores this process may run on (its affinity mask, so a run pinned to some
// cores counts only those); at least 1.
int UsableCoreCount();

// Blocks the calling thread for at least the given number of milliseconds.
// 0 only yields the rest of the time slice.
void SleepMs(uint32_t milliseconds);

// Milliseconds from a steady clock as an unsigned 32-bit count that wraps to 0
// after 2^32 - 1, as the classic tick count does (about every 49.7 days).
// Differences taken as uint32_t (later - earlier) stay right across a wrap.
uint32_t GetTickCount();

// Shifts every later GetTickCount result by the given amount (modulo 2^32), so
// that tests can place the tick count just before its wrap. 0 restores the clock.
void SetTickCountOffset(uint32_t offset);

// A high-resolution monotonic counter and its ticks per second.
int64_t GetPerformanceCounter();
int64_t GetPerformanceFrequency();

// A fast cycle counter for profiling: the processor's time-stamp counter where
// the machine has one, otherwise the high-resolution counter.
uint64_t ReadCycleCounter();

} // namespace Platform
