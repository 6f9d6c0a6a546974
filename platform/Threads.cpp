/*
 * Thin layer over the standard thread and clock facilities, plus the Linux affinity call. The tick
 * count and the performance counter both read the steady clock, so changes to the wall time do not
 * move them. The only shared state is the tick offset, an atomic added to each tick reading.
 */
#include "platform/Threads.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#define PLOX_HAVE_RDTSC 1
#endif

namespace Platform
{

namespace
{

std::atomic<uint32_t> gTickOffset{0};

} // namespace

std::thread StartThread(std::function<void()> body)
{
    return std::thread(std::move(body));
}

void StartDetachedThread(std::function<void()> body)
{
    // Nothing can join this thread, so whatever the body refers to must outlive the caller's
    // scope.
    std::thread(std::move(body)).detach();
}

int UsableCoreCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
    {
        return std::max(1, CPU_COUNT(&set));
    }
    // Reached when the affinity call fails; hardware_concurrency may return 0 when it cannot tell,
    // hence the floor of 1.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void SleepMs(uint32_t milliseconds)
{
    if (milliseconds == 0)
    {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

uint32_t GetTickCount()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    // Unsigned arithmetic: the truncation to 32 bits is the intended wrap.
    return static_cast<uint32_t>(static_cast<uint64_t>(ms)) + gTickOffset.load(std::memory_order_relaxed);
}

void SetTickCountOffset(uint32_t offset)
{
    // Replaces the previous offset rather than adding to it. With 4294967290, a clock at 5000 ms
    // reads 4994.
    gTickOffset.store(offset, std::memory_order_relaxed);
}

int64_t GetPerformanceCounter()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
}

int64_t GetPerformanceFrequency()
{
    // Must match the nanoseconds GetPerformanceCounter returns.
    return 1000000000;
}

uint64_t ReadCycleCounter()
{
#ifdef PLOX_HAVE_RDTSC
    return __rdtsc();
#else
    return static_cast<uint64_t>(GetPerformanceCounter());
#endif
}

} // namespace Platform
