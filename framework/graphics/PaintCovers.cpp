#include "framework/graphics/PaintCovers.h"

#include "framework/base/SaturatingCast.h"

#include <cmath>

namespace Plox
{

namespace
{

// More pieces than this cost more in separate copies than they save.
constexpr std::size_t kMaxPieces = 8;

bool IsWhole(float value)
{
    return std::isfinite(value) && std::fabs(value) < 32767.0f && value == std::trunc(value);
}

// The parts of the piece outside the cover: bands above and below it, then left and right of
// it between them.
void Subtract(const TRect<int>& piece, const TRect<int>& cover, std::vector<TRect<int>>& out)
{
    const TRect<int> common = piece.Intersection(cover);
    if (common.mWidth <= 0 || common.mHeight <= 0)
    {
        out.push_back(piece);
        return;
    }
    const int pieceRight = piece.mX + piece.mWidth;
    const int pieceBottom = piece.mY + piece.mHeight;
    const int commonRight = common.mX + common.mWidth;
    const int commonBottom = common.mY + common.mHeight;
    if (common.mY > piece.mY)
    {
        out.emplace_back(piece.mX, piece.mY, piece.mWidth, common.mY - piece.mY);
    }
    if (pieceBottom > commonBottom)
    {
        out.emplace_back(piece.mX, commonBottom, piece.mWidth, pieceBottom - commonBottom);
    }
    if (common.mX > piece.mX)
    {
        out.emplace_back(piece.mX, common.mY, common.mX - piece.mX, common.mHeight);
    }
    if (pieceRight > commonRight)
    {
        out.emplace_back(commonRight, common.mY, pieceRight - commonRight, common.mHeight);
    }
}

} // namespace

bool WholePixelPlacement(const PloxMatrix3& matrix, const TRect<float>& source, float x, float y,
                         TRect<int>& out)
{
    const bool moveOnly = matrix.m[0][0] == 1.0f && matrix.m[0][1] == 0.0f && matrix.m[1][0] == 0.0f &&
                          matrix.m[1][1] == 1.0f && matrix.m[2][0] == 0.0f && matrix.m[2][1] == 0.0f &&
                          matrix.m[2][2] == 1.0f;
    if (!moveOnly)
    {
        return false;
    }
    // The copy takes the source rectangle's size cut to whole pixels and centres it on the
    // matrix's translation.
    const int width = TruncateToInt(source.mWidth);
    const int height = TruncateToInt(source.mHeight);
    const float left = matrix.m[0][2] + x - float(width) / 2.0f;
    const float top = matrix.m[1][2] + y - float(height) / 2.0f;
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767 || !IsWhole(left) || !IsWhole(top))
    {
        return false;
    }
    out = TRect<int>(int(left), int(top), width, height);
    return true;
}

TRect<int> RasterClip(const TRect<float>& clip)
{
    return TRect<int>(TruncateToInt(clip.mX), TruncateToInt(clip.mY), TruncateToInt(clip.mWidth),
                      TruncateToInt(clip.mHeight));
}

PaintCovers::PaintCovers(const Image* target, float offsetX, float offsetY, const TRect<float>& clip)
    : mTarget(target), mOffsetX(offsetX), mOffsetY(offsetY), mClip(clip)
{
}

void PaintCovers::Add(const void* owner, const TRect<int>& pixels)
{
    mCovers.push_back({owner, pixels});
}

void PaintCovers::BeginContent(const void* owner, bool cullable)
{
    mCullable = cullable;
    mDrawingCover = mNext < mCovers.size() && mCovers[mNext].owner == owner;
}

void PaintCovers::EndContent()
{
    if (mDrawingCover)
    {
        ++mNext;
    }
    mDrawingCover = false;
    mCullable = false;
}

bool PaintCovers::Culls(const Image* target, float offsetX, float offsetY, const TRect<float>& clip) const
{
    return mCullable && target == mTarget && offsetX == mOffsetX && offsetY == mOffsetY && clip == mClip;
}

bool PaintCovers::Uncovered(const TRect<int>& area, std::vector<TRect<int>>& pieces) const
{
    pieces.clear();
    if (area.mWidth <= 0 || area.mHeight <= 0)
    {
        return true;
    }
    pieces.push_back(area);
    std::vector<TRect<int>> left;
    for (std::size_t i = mNext + (mDrawingCover ? 1 : 0); i < mCovers.size() && !pieces.empty(); ++i)
    {
        left.clear();
        for (const TRect<int>& piece : pieces)
        {
            Subtract(piece, mCovers[i].pixels, left);
        }
        if (left.size() > kMaxPieces)
        {
            return false;
        }
        pieces.swap(left);
    }
    return true;
}

} // namespace Plox
