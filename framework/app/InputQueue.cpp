/*
 * Queues input records first in, first out, and refuses those made redundant by what already
 * waits; Offer returns false for these.
 */
#include "framework/app/InputQueue.h"

#include <algorithm>

namespace Plox
{
namespace
{

bool IsDisplayNotice(std::uint32_t message)
{
    return message == InputMessage::SysColorChange || message == InputMessage::DisplayChange;
}

} // namespace

bool InputQueue::Offer(const InputRecord& record)
{
    if (!mRecords.empty())
    {
        const InputRecord& last = mRecords.back();
        // Nothing may follow a waiting Close until it is taken.
        if (last.message == InputMessage::Close)
        {
            return false;
        }
        // Only neighbouring timers merge; one queued after another kind of record is kept.
        if (record.message == InputMessage::Timer && last.message == InputMessage::Timer)
        {
            return false;
        }
    }
    // Either display notice, anywhere in the queue, blocks both kinds.
    if (IsDisplayNotice(record.message) &&
        std::any_of(mRecords.begin(), mRecords.end(),
                    [](const InputRecord& queued) { return IsDisplayNotice(queued.message); }))
    {
        return false;
    }
    mRecords.push_back(record);
    return true;
}

std::optional<InputRecord> InputQueue::TakeFront()
{
    if (mRecords.empty())
    {
        return std::nullopt;
    }
    InputRecord front = mRecords.front();
    mRecords.pop_front();
    return front;
}

} // namespace Plox
