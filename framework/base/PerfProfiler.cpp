/*
 * Times named sections with a cycle counter and turns the results into milliseconds and a text
 * report. SectionBegin and SectionEnd queue time-stamped records; when the outermost section
 * closes, Flush replays them in order through Apply, which keeps calls, total and longest run per
 * name. A measurement goes from Begin to End, and the millisecond figures that GetSections,
 * GetTotalMs and GetResultsText give are computed in End. The clock, the nesting depth and the
 * overhead sit in one shared state record.
 */
#include "framework/base/PerfProfiler.h"

#include "framework/base/CpuSpeed.h"
#include "framework/base/Format.h"
#include "platform/Threads.h"

namespace Plox
{

namespace
{

struct ProfilerState
{
    bool running = false;
    int depth = 0;
    uint64_t overhead = 0;
    uint64_t beginTime = 0;
    double totalMs = 0.0;
    uint64_t (*counter)() = nullptr;
    int64_t cyclesPerSecond = 0;
};

ProfilerState gState;

PerfProfiler::SectionTable& Table()
{
    static PerfProfiler::SectionTable table;
    return table;
}

uint64_t Now()
{
    return gState.counter != nullptr ? gState.counter() : Platform::ReadCycleCounter();
}

// A positive rate given to SetClock wins; zero or a negative one falls back to the CPU speed.
double CyclesPerSecond()
{
    return static_cast<double>(gState.cyclesPerSecond > 0 ? gState.cyclesPerSecond : GetCpuSpeed());
}

} // namespace

// A class member, unlike Table, because Record is private and a file-local function could not name
// it.
std::vector<PerfProfiler::Record>& PerfProfiler::Pending()
{
    static std::vector<Record> pending;
    return pending;
}

void PerfProfiler::Begin(bool dontStart)
{
    Table().clear();
    Pending().clear();
    gState.depth = 0;
    gState.overhead = 0;
    gState.running = !dontStart;
    // Read last, so clearing the old results is not part of the new total.
    gState.beginTime = Now();
}

bool PerfProfiler::IsRunning()
{
    return gState.running;
}

void PerfProfiler::SectionBegin(const std::string& name)
{
    if (!gState.running)
        return;
    ++gState.depth;
    Pending().push_back(Record{name, true, Now()});
}

void PerfProfiler::SectionEnd(const std::string& name)
{
    if (!gState.running)
        return;
    Pending().push_back(Record{name, false, Now()});
    if (--gState.depth == 0)
        Flush();
}

void PerfProfiler::Flush()
{
    const uint64_t start = Now();
    for (const Record& record : Pending())
        Apply(record);
    Pending().clear();
    gState.overhead += Now() - start;
}

void PerfProfiler::Apply(const Record& record)
{
    if (record.begin)
    {
        Section& section = Table()[record.name];
        ++section.calls;
        // Only the outermost of nested calls of one name sets the start, so recursion is not
        // counted twice: begins at 100 and 150 with ends at 200 and 300 give two calls and one run
        // of 200 cycles.
        if (section.nesting++ == 0)
            section.start = record.time;
        return;
    }
    const auto found = Table().find(record.name);
    if (found == Table().end())
        return;
    Section& section = found->second;
    if (--section.nesting == 0)
    {
        const uint64_t run = record.time - section.start;
        section.totalCycles += run;
        if (run > section.longestCycles)
            section.longestCycles = run;
    }
}

void PerfProfiler::End()
{
    const uint64_t endTime = Now();
    Flush();
    gState.running = false;
    const double speed = CyclesPerSecond();
    gState.totalMs = static_cast<double>(endTime - gState.overhead - gState.beginTime) * 1000.0 / speed;
    for (auto& [name, section] : Table())
    {
        // At 2,000,000 cycles per second, 5,000 cycles become 2.5 ms.
        section.totalMs = static_cast<double>(section.totalCycles) * 1000.0 / speed;
        section.longestMs = static_cast<double>(section.longestCycles) * 1000.0 / speed;
    }
}

const PerfProfiler::SectionTable& PerfProfiler::GetSections()
{
    return Table();
}

std::string PerfProfiler::GetResultsText()
{
    const double total = gState.totalMs;
    std::string text = FormatText("Total Time: %.2f\n", total);
    for (const auto& [name, section] : Table())
    {
        // A measurement of no time, or a section never called, shows 0 rather
        // than a division by zero.
        const double share = total > 0.0 ? section.totalMs / total * 100.0 : 0.0;
        const double average = section.calls > 0 ? section.totalMs / section.calls : 0.0;
        text += FormatText("%s (%d calls, %%%.2f time): %.2f (%.2f avg, %.2f longest)\n", name.c_str(),
                           section.calls, share, section.totalMs, average, section.longestMs);
    }
    return text;
}

double PerfProfiler::GetTotalMs()
{
    return gState.totalMs;
}

uint64_t PerfProfiler::GetOverheadCycles()
{
    return gState.overhead;
}

// To be called before Begin: a change during a measurement would subtract readings of two
// different counters.
void PerfProfiler::SetClock(uint64_t (*counter)(), int64_t cyclesPerSecond)
{
    gState.counter = counter;
    gState.cyclesPerSecond = cyclesPerSecond;
}

void PerfProfiler::Reset()
{
    Table().clear();
    Pending().clear();
    gState = ProfilerState{};
}

} // namespace Plox
