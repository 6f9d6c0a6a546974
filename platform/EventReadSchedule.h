#pragma once

// Platform-internal: when the window's pump lets the toolkit read the window system in full.

#include <cstdint>

namespace Platform
{

// A full read by the toolkit costs several reads of the connection and a flush even when nothing
// came; the pump asks the connection itself (one read) first and lets the toolkit read in full
// only when that is worth it:
// - something waits to be read;
// - for a while after something was read: the toolkit holds back some of what it read (it
//   reports a change of the focus a moment after the window system's word) and hands it out in
//   a later full read;
// - at least every kMaxSkipMs anyway, for the toolkit's own timed work (keeping the screen saver
//   away, signals it caught).
// Times are wrapping millisecond counts.
class EventReadSchedule
{
public:
    static constexpr std::uint32_t kMaxSkipMs = 100;
    static constexpr std::uint32_t kSettleMs = 500;

    // Whether the pump at `now` lets the toolkit read in full; `eventsWaiting`: the connection
    // has something to read.
    bool FullReadDue(std::uint32_t now, bool eventsWaiting) const;
    // The toolkit read in full at `now`; `eventsWaiting` as given to FullReadDue.
    void FullReadDone(std::uint32_t now, bool eventsWaiting);

private:
    bool mEverRead = false;
    std::uint32_t mLastFullRead = 0;
    bool mEverBusy = false;
    std::uint32_t mLastBusyRead = 0;
};

} // namespace Platform
