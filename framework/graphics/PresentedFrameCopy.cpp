#include "framework/graphics/PresentedFrameCopy.h"

#include "framework/graphics/ChangedParts.h"
#include "platform/Surface.h"

#include <algorithm>
#include <cstring>

namespace Plox
{

namespace
{

// The frame is compared in bands of rows, each band in tiles of columns: a change is sent as
// the rows of its band that differ, over the tiles that differ. Small enough that a moving
// arrow's box is not much larger than the arrow, large enough that the rectangles stay few.
constexpr int kBandRows = 16;
constexpr int kTilePixels = 64;

// How far back the rectangles of the band above are looked for, to join one that spans the
// same columns.
constexpr std::size_t kJoinLookBack = 8;

// Joins `part` to a rectangle of the list that ends on the row where it starts and spans the
// same columns; false when there is none.
bool JoinBelow(std::vector<TRect<int>>& changed, const TRect<int>& part)
{
    const std::size_t stop = changed.size() > kJoinLookBack ? changed.size() - kJoinLookBack : 0;
    for (std::size_t i = changed.size(); i > stop; --i)
    {
        TRect<int>& above = changed[i - 1];
        if (above.mX == part.mX && above.mWidth == part.mWidth && above.mY + above.mHeight == part.mY)
        {
            above.mHeight += part.mHeight;
            return true;
        }
    }
    return false;
}

} // namespace

bool PresentedFrameCopy::Matches(const Platform::Surface& frame) const
{
    return mHeld && frame.Width() == mWidth && frame.Height() == mHeight && frame.Format() == mFormat;
}

void PresentedFrameCopy::TakeWhole(const Platform::Surface& frame)
{
    mWidth = frame.Width();
    mHeight = frame.Height();
    mFormat = frame.Format();
    mBytesPerPixel = mFormat.BytesPerPixel();
    mPitch = std::size_t(std::max(mWidth, 0)) * std::size_t(std::max(mBytesPerPixel, 0));
    mPixels.resize(mPitch * std::size_t(std::max(mHeight, 0)));
    for (int y = 0; y < mHeight; ++y)
    {
        std::memcpy(mPixels.data() + std::size_t(y) * mPitch, frame.Row(y), mPitch);
    }
    mHeld = mPitch != 0;
}

void PresentedFrameCopy::Narrow(const Platform::Surface& frame, const TRect<int>* painted, std::size_t count,
                                std::vector<TRect<int>>& changed)
{
    changed.clear();
    if (!Matches(frame))
    {
        // Nothing to compare with: what was painted goes on as it was named.
        TakeWhole(frame);
        for (std::size_t i = 0; i < count; ++i)
        {
            if (painted[i].mWidth > 0 && painted[i].mHeight > 0)
            {
                changed.push_back(painted[i]);
            }
        }
        return;
    }
    const TRect<int> bounds(0, 0, mWidth, mHeight);
    for (std::size_t i = 0; i < count; ++i)
    {
        const TRect<int> part = painted[i].Intersection(bounds);
        if (part.mWidth > 0 && part.mHeight > 0)
        {
            NarrowPart(frame, part, changed);
        }
    }
}

void PresentedFrameCopy::NarrowPart(const Platform::Surface& frame, const TRect<int>& part,
                                    std::vector<TRect<int>>& changed)
{
    const std::size_t bpp = std::size_t(mBytesPerPixel);
    const std::size_t rowBytes = std::size_t(part.mWidth) * bpp;
    const std::size_t tileBytes = std::size_t(kTilePixels) * bpp;
    const int tiles = (part.mWidth + kTilePixels - 1) / kTilePixels;
    const int bottom = part.mY + part.mHeight;
    const int right = part.mX + part.mWidth;
    for (int bandTop = part.mY; bandTop < bottom; bandTop += kBandRows)
    {
        const int bandBottom = std::min(bandTop + kBandRows, bottom);
        mTileDiffers.assign(std::size_t(tiles), 0);
        int firstRow = -1;
        int lastRow = -1;
        for (int y = bandTop; y < bandBottom; ++y)
        {
            const std::uint8_t* now = frame.Row(y) + std::size_t(part.mX) * bpp;
            std::uint8_t* held = mPixels.data() + std::size_t(y) * mPitch + std::size_t(part.mX) * bpp;
            // Most rows are as they were: one comparison of the whole row passes them.
            if (std::memcmp(now, held, rowBytes) == 0)
            {
                continue;
            }
            firstRow = firstRow < 0 ? y : firstRow;
            lastRow = y;
            for (int t = 0; t < tiles; ++t)
            {
                const std::size_t at = std::size_t(t) * tileBytes;
                const std::size_t length = std::min(tileBytes, rowBytes - at);
                if (std::memcmp(now + at, held + at, length) != 0)
                {
                    mTileDiffers[std::size_t(t)] = 1;
                    std::memcpy(held + at, now + at, length);
                }
            }
        }
        if (firstRow < 0)
        {
            continue;
        }
        for (int t = 0; t < tiles;)
        {
            if (mTileDiffers[std::size_t(t)] == 0)
            {
                ++t;
                continue;
            }
            const int first = t;
            while (t < tiles && mTileDiffers[std::size_t(t)] != 0)
            {
                ++t;
            }
            const int left = part.mX + first * kTilePixels;
            const int runRight = std::min(part.mX + t * kTilePixels, right);
            const TRect<int> run(left, firstRow, runRight - left, lastRow + 1 - firstRow);
            if (!JoinBelow(changed, run))
            {
                AddChangedPart(changed, run);
            }
        }
    }
}

} // namespace Plox
