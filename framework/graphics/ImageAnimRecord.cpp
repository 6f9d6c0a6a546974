#include "framework/graphics/ImageAnimRecord.h"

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
        return frame >= 0 && std::size_t(frame) < mFrameMap.size() ? mFrameMap[std::size_t(frame)] : 0;
    }
    return frame;
}

} // namespace Plox
