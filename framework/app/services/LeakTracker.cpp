/*
 * Keeps a map from block address to size and source position, and turns whatever is left in it
 * into a leak report. Allocations add entries and frees erase them; the process-wide tracker
 * writes the report when it is destroyed at exit. Switching tracking off stops recording, removal
 * and report writing alike, but keeps the existing entries.
 */
#include "framework/app/services/LeakTracker.h"

#include "framework/base/Format.h"
#include "framework/base/UserDataDir.h"

#include <ctime>
#include <fstream>

namespace Plox
{

namespace
{

constexpr std::size_t kMaxFileName = 259;

std::string LocalTimeText()
{
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    return local != nullptr ? std::asctime(local) : "\n";
}

} // namespace

// The flag is cleared last, because WriteReport refuses to write while tracking is off.
LeakTracker::~LeakTracker()
{
    const std::string folder = GetUserDataDir();
    if (mAnythingRecorded && !folder.empty())
        WriteReport(folder);
    mEnabled = false;
}

void LeakTracker::RecordAllocation(std::uintptr_t address, int size, const char* file, int line)
{
    Platform::AutoCrit lock(mLock);
    if (!mEnabled)
        return;
    mAnythingRecorded = true;
    // An address recorded again overwrites its old entry, so a reused block is counted once, with
    // its latest size and position.
    AllocationRecord& record = mRecords[address];
    record.size = size;
    record.file = file != nullptr ? std::string(file).substr(0, kMaxFileName) : std::string();
    record.line = line;
}

bool LeakTracker::RemoveAllocation(std::uintptr_t address)
{
    Platform::AutoCrit lock(mLock);
    return mEnabled && mRecords.erase(address) > 0;
}

std::size_t LeakTracker::GetRecordCount() const
{
    Platform::AutoCrit lock(mLock);
    return mRecords.size();
}

std::string LeakTracker::BuildReportBody() const
{
    Platform::AutoCrit lock(mLock);
    std::string body;
    std::int64_t total = 0;
    for (const auto& [address, record] : mRecords)
    {
        body += FormatText("%s(%d) : Leak %d byte%s\n", record.file.c_str(), record.line, record.size,
                           record.size > 1 ? "s" : "");
        total += record.size;
    }
    body += "-----------------------------------------------------------\n";
    body += FormatText("Total Unfreed: %lld bytes (%lldKB)\n\n", static_cast<long long>(total),
                       static_cast<long long>(total / 1024));
    return body;
}

bool LeakTracker::WriteReport(const std::string& folder)
{
    Platform::AutoCrit lock(mLock);
    if (!mEnabled)
        return false;
    std::ofstream out(folder + "mem_leaks.txt", std::ios::trunc);
    if (!out)
        return false;
    const std::string header = "Memory Leak Report for " + LocalTimeText();
    // BuildReportBody enters mLock again while it is held here, so the lock must allow re-entry by
    // the same thread.
    const std::string body = BuildReportBody();
    out << header << body;
    DebugOutputW(L"\n%s%s", header.c_str(), body.c_str());
    return static_cast<bool>(out.flush());
}

LeakTracker& GetLeakTracker()
{
    static LeakTracker tracker;
    return tracker;
}

} // namespace Plox
