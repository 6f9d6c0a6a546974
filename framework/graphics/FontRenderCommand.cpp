/*
 * Collects one string's glyph draws in a fixed pool and plays them back by order without sorting:
 * each bucket is a linked list threaded through the pool, its head in mFirst and its tail in
 * mLast. Flush leaves the queue filled, so each string needs its own Begin.
 */
#include "framework/graphics/FontRenderCommand.h"

#include "framework/graphics/TextDrawTarget.h"

#include <algorithm>

namespace Plox
{

FontRenderQueue& FontRenderQueue::Instance()
{
    static FontRenderQueue queue;
    return queue;
}

Platform::CriticalSection& FontRenderQueue::Lock()
{
    static Platform::CriticalSection lock;
    return lock;
}

void FontRenderQueue::Begin()
{
    mFirst.fill(nullptr);
    mLast.fill(nullptr);
    mUsed = 0;
}

bool FontRenderQueue::Add(const FontRenderCommand& command, int order)
{
    if (mUsed >= kPoolSize)
    {
        return false;
    }
    FontRenderCommand* slot = &mPool[static_cast<std::size_t>(mUsed++)];
    *slot = command;
    // The link copied from the caller's command is cut, as this slot becomes the tail of its
    // bucket.
    slot->mNext = nullptr;
    // Order 5 goes to bucket 133; order -200 gives -72 and is held to bucket 0.
    const auto bucket = static_cast<std::size_t>(std::clamp(order + 128, 0, kBucketCount - 1));
    if (mLast[bucket] != nullptr)
    {
        mLast[bucket]->mNext = slot;
    }
    else
    {
        mFirst[bucket] = slot;
    }
    mLast[bucket] = slot;
    return true;
}

void FontRenderQueue::Flush(TextDrawTarget& target)
{
    const Color savedColor = target.GetColor();
    for (FontRenderCommand* first : mFirst)
    {
        for (FontRenderCommand* command = first; command != nullptr; command = command->mNext)
        {
            // Saved per command, so a command with -1 gets the caller's mode and not its
            // predecessor's.
            const int savedMode = target.GetDrawMode();
            if (command->mDrawMode != -1)
            {
                target.SetDrawMode(command->mDrawMode);
            }
            target.SetColor(command->mColor);
            if (command->mImage != nullptr)
            {
                target.DrawImageRegion(command->mImage, command->mX, command->mY, command->mSource);
            }
            target.SetDrawMode(savedMode);
        }
    }
    target.SetColor(savedColor);
}

} // namespace Plox
