#pragma once

#include "platform/AsciiCase.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Plox
{

// The developer profiler: named sections timed with the cycle counter. Records
// are queued while sections nest and applied when the outermost one ends, so the
// bookkeeping stays out of the measured runs; the cycles it takes are counted as
// overhead and left out of the total. Process-wide state, not locked: it is used
// from the main thread.
class PerfProfiler
{
public:
    struct Section
    {
        int calls = 0;
        int nesting = 0;
        uint64_t start = 0;
        uint64_t totalCycles = 0;
        double totalMs = 0.0;
        uint64_t longestCycles = 0;
        double longestMs = 0.0; // filled by End
    };

    // Section names are ordered ignoring ASCII letter case.
    using SectionTable = std::map<std::string, Section, Platform::AsciiNoCaseLess>;

    // Clears the table, the queue, the nesting and the overhead and notes the
    // start; the profiler runs unless dontStart is true.
    static void Begin(bool dontStart = false);
    static bool IsRunning();
    static void SectionBegin(const std::string& name);
    static void SectionEnd(const std::string& name);
    // Applies what is queued, stops, and converts the total and every section's
    // cycles to milliseconds at the CPU speed.
    static void End();

    static const SectionTable& GetSections();
    // The report of the last measurement: "Total Time: ..." and one line per
    // section in name order with its calls, share of the total in percent,
    // total, average and longest time in milliseconds.
    static std::string GetResultsText();
    static double GetTotalMs();
    static uint64_t GetOverheadCycles();

    // Replaces the cycle counter and the cycles per second (tests drive them);
    // Reset restores the real counter and forgets every result.
    static void SetClock(uint64_t (*counter)(), int64_t cyclesPerSecond);
    static void Reset();

private:
    struct Record
    {
        std::string name;
        bool begin;
        uint64_t time;
    };

    static std::vector<Record>& Pending();
    static void Flush();
    static void Apply(const Record& record);
};

} // namespace Plox
