/*
 * Holds the one message layout and the reveal names that all callers share. To move a single
 * message, SetOnce stores a request, ApplyRequestedOverride swaps it in and keeps the old offsets,
 * and RestoreAfterOverride puts them back.
 */
#include "game/core/MessageLayout.h"

namespace
{
sMessageLayout gLayout;
sRevealNames gRevealNames;
} // namespace

sMessageLayout& MessageLayout()
{
    return gLayout;
}

sRevealNames& RevealNames()
{
    return gRevealNames;
}

void ResetMessageLayout()
{
    gLayout = sMessageLayout();
    gRevealNames = sRevealNames();
}

void sMessageLayout::Set(float x, float y, float frameX)
{
    mfOffsetX = x;
    mfOffsetY = y;
    mfFrameOffsetX = frameX;
}

void sMessageLayout::SetOnce(float x, float y)
{
    // The restore values stay untouched here: with 10 replaced by 50 and then 70, the restore
    // still gives 10.
    if (mbRestorePending)
    {
        mfOffsetX = x;
        mfOffsetY = y;
        return;
    }
    mfRequestedX = x;
    mfRequestedY = y;
    mbRequested = true;
}

void sMessageLayout::RestoreAfterOverride()
{
    if (!mbRestorePending)
        return;
    Set(mfRestoreX, mfRestoreY, mfFrameOffsetX);
    mfRestoreX = 0.0f;
    mfRestoreY = 0.0f;
    mbRestorePending = false;
    mbRequested = false;
}

void sMessageLayout::ApplyRequestedOverride()
{
    if (!mbRequested)
        return;
    const float oldX = mfOffsetX;
    const float oldY = mfOffsetY;
    Set(mfRequestedX, mfRequestedY, mfFrameOffsetX);
    mfRestoreX = oldX;
    mfRestoreY = oldY;
    mbRestorePending = true;
    mbRequested = false;
}
