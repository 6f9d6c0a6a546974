#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/TRect.h"
#include "platform/Threads.h"

#include <array>

namespace Plox
{

class Image;
class TextDrawTarget;

// One glyph draw of an image font: the image, the position, the source rectangle, the
// draw mode (-1 keeps the context's) and the colour, chained in its order bucket.
struct FontRenderCommand
{
    Image* mImage = nullptr;
    int mX = 0;
    int mY = 0;
    TRect<int> mSource;
    int mDrawMode = -1;
    Color mColor;
    FontRenderCommand* mNext = nullptr;
};

// The process-wide pool of glyph draws an image font fills for one string and then
// draws sorted by order: 4096 commands in 256 order buckets (order + 128, held to
// 0..255), each bucket drawn in the order its commands were added. One process-wide
// lock makes each use exclusive: hold Lock() from Begin() to the end of Flush().
class FontRenderQueue
{
public:
    static constexpr int kPoolSize = 4096;
    static constexpr int kBucketCount = 256;

    static FontRenderQueue& Instance();
    static Platform::CriticalSection& Lock();

    // Empties the pool and the buckets.
    void Begin();
    // Appends a command to its order's bucket; false, adding nothing, when the pool is full.
    bool Add(const FontRenderCommand& command, int order);
    int Count() const { return mUsed; }

    // Draws every bucket from the lowest order up, setting the context's colour and (when
    // not -1) draw mode per command; a command without an image draws nothing. The
    // context's colour and draw mode are restored afterwards.
    void Flush(TextDrawTarget& target);

private:
    FontRenderQueue() = default;

    std::array<FontRenderCommand, kPoolSize> mPool{};
    std::array<FontRenderCommand*, kBucketCount> mFirst{};
    std::array<FontRenderCommand*, kBucketCount> mLast{};
    int mUsed = 0;
};

} // namespace Plox
