#pragma once

#include "framework/app/InputRecord.h"

#include <cstddef>
#include <deque>
#include <optional>

namespace Plox
{

// The application's queue of input messages. The window procedure offers
// each message at the back; the main loop takes them from the front, one per
// pass. The queue keeps itself short while the loop is busy:
// - nothing is queued behind a close (the program is about to leave);
// - a timer right behind a queued timer is dropped (ten ticks while the loop
//   stalls make one record);
// - a colour or display change is dropped while either kind is queued.
class InputQueue
{
public:
    // Appends the record unless a rule above drops it; true when appended.
    bool Offer(const InputRecord& record);
    // The front record, removed; nothing when the queue is empty.
    std::optional<InputRecord> TakeFront();

    bool Empty() const { return mRecords.empty(); }
    std::size_t Size() const { return mRecords.size(); }
    void Clear() { mRecords.clear(); }
    const std::deque<InputRecord>& Records() const { return mRecords; }

private:
    std::deque<InputRecord> mRecords;
};

} // namespace Plox
