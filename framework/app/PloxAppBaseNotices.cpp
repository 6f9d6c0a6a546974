// Notices to the player (a save that failed, saving that works again): told at once in the log and
// on the terminal, shown in a box once the window shows the game's picture.
#include "framework/app/PloxAppBase.h"

#include "framework/base/Log.h"
#include "framework/base/StringHelpers.h"

#include "platform/Window.h"

#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

namespace Plox
{
namespace
{

// The longest a notice waits for the picture to settle (a screen that keeps fading, a location
// that loads for long): then it comes over what the window shows.
constexpr std::uint32_t kLongestNoticeWaitMs = 5000;
// How long the picture stays settled before a notice comes over it: the half second in which a
// screen that has come fades in what it shows of its own (a notebook's map, a message).
constexpr int kNoticeSettleUpdates = 50;

} // namespace

void PloxAppBase::TellPlayer(const std::wstring& text, AppDialogs::Icon icon)
{
    // Also where the log cannot go: a full disk takes the log's writes too.
    const std::string narrow = WideToNarrow(text);
    WriteLog("Told the player: %s", narrow.c_str());
    std::fprintf(stderr, "Told the player: %s\n", narrow.c_str());
    std::fflush(stderr);
    if (mPendingNotices.empty())
    {
        mNoticesWaitingSince = mClock->Now();
        mUpdateCountWhenSettled = -1;
    }
    mPendingNotices.push_back({text, icon});
}

void PloxAppBase::ShowPendingNotices()
{
    if (mPendingNotices.empty() || mShutdown.load())
    {
        return;
    }
    // Where no frame is drawn the window shows what it shows: waiting would only keep the notice
    // from the player.
    const bool drawing = mRunning && mActive && !mMinimized && mDisplay != nullptr && mWindow != nullptr &&
                         mWindow->IsOpen();
    bool due = !drawing;
    if (drawing)
    {
        if (!PictureSettled())
        {
            mUpdateCountWhenSettled = -1;
        }
        else if (mUpdateCountWhenSettled < 0)
        {
            mUpdateCountWhenSettled = mUpdateCount;
        }
        else
        {
            // Settled for a moment (what a screen fades in of its own comes in meanwhile), and
            // all that was painted since has reached the window.
            due = mUpdateCount - mUpdateCountWhenSettled >= kNoticeSettleUpdates && !mUnshownPainted;
        }
    }
    if (!due && mClock->Now() - mNoticesWaitingSince < kLongestNoticeWaitMs)
    {
        return;
    }
    std::vector<PendingNotice> notices;
    notices.swap(mPendingNotices);
    mUpdateCountWhenSettled = -1;
    for (const PendingNotice& notice : notices)
    {
        // A termination request ends the box and the game goes to its end: no more boxes.
        if (mShutdown.load())
        {
            break;
        }
        ShowMessageBoxW(notice.text, NarrowToWide(mProductName), AppDialogs::Buttons::Ok, notice.icon);
    }
}

} // namespace Plox
