#pragma once

#include <vector>

namespace Plox
{

// An image's animation as the manifest describes it: which cel to show for a
// time (in the unit of the frame delays).
class ImageAnimRecord
{
public:
    enum Type
    {
        kNone = 0,
        kOnce = 1,
        kPingPong = 2,
        kLoop = 3,
    };

    // Grows the per-frame list with zero entries to hold the frame and stores
    // the delay.
    void SetPerFrameDelay(int frame, int delay);
    // Completes a record read from a manifest (type, frame delay, per-frame
    // delays and frame map already set) for an image of celCount cels: frame
    // count, pingpong frame map, begin, end and turning delays, total time.
    void Compute(int celCount, int beginDelay, int endDelay, int pongDelay);
    // The frame of the per-frame delays that time m (within one cycle) falls in.
    int FrameForTime(int time) const;
    // The cel for time t (not negative): a once animation stays on its last
    // cel from the total time on; every other type cycles.
    int GetCel(int time) const;

    bool operator==(const ImageAnimRecord&) const = default;

    int mType = kNone;
    int mFrameDelay = 1;
    int mFrameCount = 1;
    std::vector<int> mPerFrameDelays;
    std::vector<int> mFrameMap;
    int mTotalTime = 0;
};

} // namespace Plox
