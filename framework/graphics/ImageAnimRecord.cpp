/*
 * Turns a time into the cel to show. Compute must run once the type, delays and frame map are set:
 * it fixes the frame count, fills in missing delays and sums the cycle length that GetCel wraps
 * the time by. GetCel then finds a frame, by the per-frame delays if there are any and by the
 * uniform delay otherwise, and passes it through the frame map when one exists.
 */
#include "framework/graphics/ImageAnimRecord.h"

#include <climits>

namespace Plox
{

void ImageAnimRecord::SetPerFrameDelay(int frame, int delay)
{
    if (frame < 0)
    {
        return;
    }
    if (std::size_t(frame) >= mPerFrameDelays.size())
    {
        mPerFrameDelays.resize(std::size_t(frame) + 1, 0);
    }
    mPerFrameDelays[std::size_t(frame)] = delay;
}

int ImageAnimRecord::FrameForTime(int time) const
{
    // With delays 10, 20 and 5, time 12 leaves 2 after frame 0 and goes negative at frame 1, so
    // the answer is 1.
    int left = time;
    for (std::size_t frame = 0; frame < mPerFrameDelays.size(); ++frame)
    {
        left -= mPerFrameDelays[frame];
        if (left < 0)
        {
            return int(frame);
        }
    }
    return mFrameCount - 1;
}

int ImageAnimRecord::GetCel(int time) const
{
    int frame = 0;
    if (mType == kOnce && time >= mTotalTime)
    {
        if (!mFrameMap.empty())
        {
            return mFrameMap.back();
        }
        frame = mFrameCount - 1;
    }
    else
    {
        // The manifest reader keeps these at least 1; a record built by hand
        // with zeros gives frame 0 instead of dividing by zero.
        const int m = mTotalTime > 0 ? time % mTotalTime : 0;
        if (!mPerFrameDelays.empty())
        {
            frame = FrameForTime(m);
        }
        else if (mFrameDelay > 0 && mFrameCount > 0)
        {
            frame = (m / mFrameDelay) % mFrameCount;
        }
    }
    if (!mFrameMap.empty())
    {
        // A frame the map lacks shows cel 0.
        return frame >= 0 && std::size_t(frame) < mFrameMap.size() ? mFrameMap[std::size_t(frame)] : 0;
    }
    return frame;
}

namespace
{

// Delays come from data files: a total beyond an int is held at the largest.
int ClampTotal(long long total)
{
    return total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

} // namespace

void ImageAnimRecord::Compute(int celCount, int beginDelay, int endDelay, int pongDelay)
{
    const int cels = celCount < 1 ? 1 : celCount;
    mFrameCount = cels;
    if (mFrameDelay < 1)
    {
        mFrameDelay = 1;
    }
    if (mType == kPingPong && cels > 1)
    {
        mFrameMap.clear();
        for (int i = 0; i < cels; ++i)
        {
            mFrameMap.push_back(i);
        }
        // The way back leaves out both ends, so they are not shown twice in a row: 4 cels give 0,
        // 1, 2, 3, 2, 1.
        for (int i = cels - 2; i >= 1; --i)
        {
            mFrameMap.push_back(i);
        }
    }
    if (!mFrameMap.empty())
    {
        // From here frames count steps of the map, not cels, so the end delay falls on the last
        // step, while the turning delay goes to step cels - 1, which shows the last cel.
        mFrameCount = static_cast<int>(mFrameMap.size());
    }
    if (beginDelay > 0)
    {
        SetPerFrameDelay(0, beginDelay);
    }
    if (endDelay > 0)
    {
        SetPerFrameDelay(mFrameCount - 1, endDelay);
    }
    if (pongDelay > 0 && mType == kPingPong)
    {
        SetPerFrameDelay(cels - 1, pongDelay);
    }
    if (!mPerFrameDelays.empty())
    {
        mPerFrameDelays.resize(static_cast<std::size_t>(mFrameCount), 0);
        long long total = 0;
        for (int& delay : mPerFrameDelays)
        {
            if (delay < 1)
            {
                delay = mFrameDelay;
            }
            total += delay;
        }
        mTotalTime = ClampTotal(total);
    }
    else
    {
        mTotalTime = ClampTotal(static_cast<long long>(mFrameCount) * mFrameDelay);
    }
    if (!mFrameMap.empty())
    {
        mFrameMap.resize(static_cast<std::size_t>(mFrameCount));
    }
}

} // namespace Plox
