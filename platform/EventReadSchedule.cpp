#include "platform/EventReadSchedule.h"

namespace Platform
{
namespace
{

// Milliseconds from `earlier` to `later` on a wrapping count (negative: `later` is before).
std::int32_t Since(std::uint32_t later, std::uint32_t earlier)
{
    return static_cast<std::int32_t>(later - earlier);
}

} // namespace

bool EventReadSchedule::FullReadDue(std::uint32_t now, bool eventsWaiting) const
{
    if (eventsWaiting || !mEverRead)
    {
        return true;
    }
    const std::int32_t sinceRead = Since(now, mLastFullRead);
    // A clock that went back says nothing of how long it has been: read.
    if (sinceRead < 0 || sinceRead >= static_cast<std::int32_t>(kMaxSkipMs))
    {
        return true;
    }
    return mEverBusy && Since(now, mLastBusyRead) < static_cast<std::int32_t>(kSettleMs);
}

void EventReadSchedule::FullReadDone(std::uint32_t now, bool eventsWaiting)
{
    mEverRead = true;
    mLastFullRead = now;
    if (eventsWaiting)
    {
        mEverBusy = true;
        mLastBusyRead = now;
    }
}

} // namespace Platform
