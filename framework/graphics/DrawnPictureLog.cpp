#include "framework/graphics/DrawnPictureLog.h"

namespace Plox
{
namespace
{

// The innermost living log; each log points at the one it was made inside.
DrawnPictureLog* gInnermost = nullptr;

} // namespace

DrawnPictureLog::DrawnPictureLog(const Image* target) : mTarget(target), mOuter(gInnermost)
{
    gInnermost = this;
}

DrawnPictureLog::~DrawnPictureLog()
{
    // Logs end in the reverse order of their making (they live on the stack).
    gInnermost = mOuter;
}

bool DrawnPictureLog::IsActive()
{
    return gInnermost != nullptr;
}

void DrawnPictureLog::Note(const Image* target, const DrawnPicture& drawn)
{
    if (gInnermost == nullptr || drawn.name.empty())
        return;
    for (DrawnPictureLog* log = gInnermost; log != nullptr; log = log->mOuter)
        if (log->mTarget == target)
            log->mPictures.push_back(drawn);
}

} // namespace Plox
