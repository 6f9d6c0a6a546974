#pragma once

#include "platform/Threads.h"

#include <cstdint>
#include <map>
#include <string>

namespace Plox
{

// A tracker of live allocations for development builds: allocation hooks
// record and remove blocks, and at exit a report of what was never freed is
// written ("mem_leaks.txt") when anything was ever recorded. Records may come
// from any thread; they are kept under the tracker's lock.
class LeakTracker
{
public:
    struct AllocationRecord
    {
        int size = 0;
        std::string file; // at most 259 characters
        int line = 0;
    };

    LeakTracker() = default;
    // Writes the report into the user data folder when anything was recorded.
    ~LeakTracker();
    LeakTracker(const LeakTracker&) = delete;
    LeakTracker& operator=(const LeakTracker&) = delete;

    void RecordAllocation(std::uintptr_t address, int size, const char* file, int line);
    // False when the address has no record or tracking is off.
    bool RemoveAllocation(std::uintptr_t address);

    // Writes "mem_leaks.txt" into the folder (which ends with a separator)
    // and the same lines to the debug output; false when the file cannot be
    // written.
    bool WriteReport(const std::string& folder);
    // The report's lines after its header.
    std::string BuildReportBody() const;

    bool IsEnabled() const { return mEnabled; }
    void SetEnabled(bool enabled) { mEnabled = enabled; }
    bool AnythingRecorded() const { return mAnythingRecorded; }
    std::size_t GetRecordCount() const;

private:
    mutable Platform::CriticalSection mLock;
    std::map<std::uintptr_t, AllocationRecord> mRecords;
    bool mEnabled = true;
    bool mAnythingRecorded = false;
};

// The process-wide tracker, made on first use and reporting at exit.
LeakTracker& GetLeakTracker();

} // namespace Plox
