#include "framework/graphics/PaintCovers.h"

#include "framework/base/SaturatingCast.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/Geometry.h"

#include <algorithm>
#include <cmath>

namespace Plox
{

namespace
{

// More pieces than this cost more in separate copies than they save.
constexpr std::size_t kMaxPieces = 8;

// How far a placement's edges must keep from the pixels' sample points: far beyond the error of
// the float and 16.16 fixed-point forms of the corners and of the steps across a clipped part,
// so that which pixels lie inside, and which texel each samples, is certain.
constexpr double kEdgeMargin = 0.25;

// The first sample point at or past the edge, when the edge keeps clear of sample points.
bool FirstSampleAfter(double edge, int& out)
{
    if (!std::isfinite(edge) || std::fabs(edge) > 32000.0)
    {
        return false;
    }
    const double next = std::ceil(edge);
    if (next - edge < kEdgeMargin || edge - (next - 1.0) < kEdgeMargin)
    {
        return false;
    }
    out = int(next);
    return true;
}

// The parts of the piece outside the cover (Platform::Outside: bands above and below it, then
// left and right of it between them); the piece itself when they do not meet.
void Subtract(const TRect<int>& piece, const TRect<int>& cover, std::vector<TRect<int>>& out)
{
    Platform::Rect parts[4];
    const int count = Platform::Outside(Platform::Rect{piece.mX, piece.mY, piece.mWidth, piece.mHeight},
                                        Platform::Rect{cover.mX, cover.mY, cover.mWidth, cover.mHeight}, parts);
    for (int i = 0; i < count; ++i)
    {
        out.emplace_back(parts[i].x, parts[i].y, parts[i].width, parts[i].height);
    }
}

// Whether the matrix only moves what it copies: no turn, scale, mirror or projection.
bool MovesOnly(const PloxMatrix3& matrix)
{
    return matrix.m[0][0] == 1.0f && matrix.m[0][1] == 0.0f && matrix.m[1][0] == 0.0f && matrix.m[1][1] == 1.0f &&
           matrix.m[2][0] == 0.0f && matrix.m[2][1] == 0.0f && matrix.m[2][2] == 1.0f;
}

} // namespace

bool ExactPlacement(const PloxMatrix3& matrix, const TRect<float>& source, float x, float y, TRect<int>& out)
{
    // The copy takes the source rectangle's size cut to whole pixels, centres it on the matrix's
    // translation and moves its corners by half a pixel up and left: pixel (i, j) samples at
    // (i, j).
    const int width = TruncateToInt(source.mWidth);
    const int height = TruncateToInt(source.mHeight);
    if (!MovesOnly(matrix) || width <= 0 || height <= 0 || width > 32000 || height > 32000)
    {
        return false;
    }
    const double left = double(matrix.m[0][2]) + double(x) - double(width) / 2.0 - 0.5;
    const double top = double(matrix.m[1][2]) + double(y) - double(height) / 2.0 - 0.5;
    int column = 0;
    int row = 0;
    int end = 0;
    if (!FirstSampleAfter(left, column) || !FirstSampleAfter(top, row) ||
        !FirstSampleAfter(left + width, end) || !FirstSampleAfter(top + height, end))
    {
        return false;
    }
    out = TRect<int>(column, row, width, height);
    return true;
}

bool MatrixCopyReach(const PloxMatrix3& matrix, const TRect<float>& source, float px, float py, TRect<int>& out)
{
    if (!(matrix.m[2][0] == 0.0f && matrix.m[2][1] == 0.0f && matrix.m[2][2] == 1.0f))
    {
        return false;
    }
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    for (int k = 0; k < 4; ++k)
    {
        const float cx = (k % 2 == 0 ? -0.5f : 0.5f) * float(TruncateToInt(source.mWidth));
        const float cy = (k < 2 ? -0.5f : 0.5f) * float(TruncateToInt(source.mHeight));
        const PloxVector3 corner = matrix.TransformVector(PloxVector3(cx, cy, 1.0f));
        left = k == 0 ? corner.x : std::min(left, corner.x);
        right = k == 0 ? corner.x : std::max(right, corner.x);
        top = k == 0 ? corner.y : std::min(top, corner.y);
        bottom = k == 0 ? corner.y : std::max(bottom, corner.y);
    }
    const float limit = 32767.0f;
    if (!(std::fabs(left + px) < limit && std::fabs(right + px) < limit && std::fabs(top + py) < limit &&
          std::fabs(bottom + py) < limit))
    {
        return false;
    }
    const int x0 = int(std::floor(left + px)) - 1;
    const int y0 = int(std::floor(top + py)) - 1;
    out = TRect<int>(x0, y0, int(std::ceil(right + px)) + 1 - x0, int(std::ceil(bottom + py)) + 1 - y0);
    return true;
}

TRect<int> MatrixCopyUntouched(const Image* image, const PloxMatrix3& matrix, const TRect<float>& source,
                               float px, float py, int drawMode)
{
    const auto* picture = dynamic_cast<const MemoryImage*>(image);
    if (picture == nullptr || !MovesOnly(matrix) || drawMode != kDrawModeNormal ||
        !(source == TRect<float>(0.0f, 0.0f, float(image->GetWidth()), float(image->GetHeight()))))
    {
        return {};
    }
    const TRect<int> clear = picture->GetClearBox();
    if (clear.mWidth <= 0 || clear.mHeight <= 0)
    {
        return {};
    }
    // The picture's corners lie half a pixel up and left of (left, top), and pixel X samples at
    // X: smoothly round column X - left (the taps X - left and one on, whole parts), nearest at
    // X - left + 1/2. So only the clear box's texels are read from ceil(left + box.x) + 1 to
    // left + box.x + box.width - 3.
    const double left = double(matrix.m[0][2]) + double(px) - double(image->GetWidth()) / 2.0;
    const double top = double(matrix.m[1][2]) + double(py) - double(image->GetHeight()) / 2.0;
    if (!(std::fabs(left) < 32767.0 && std::fabs(top) < 32767.0))
    {
        return {};
    }
    const int x0 = int(std::ceil(left + clear.mX)) + 1;
    const int y0 = int(std::ceil(top + clear.mY)) + 1;
    const int x1 = int(std::floor(left + clear.mX + clear.mWidth)) - 2;
    const int y1 = int(std::floor(top + clear.mY + clear.mHeight)) - 2;
    return x1 > x0 && y1 > y0 ? TRect<int>(x0, y0, x1 - x0, y1 - y0) : TRect<int>();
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
    const bool coversToCome = mNext + (mDrawingCover ? 1 : 0) < mCovers.size();
    return mCullable && coversToCome && target == mTarget && offsetX == mOffsetX && offsetY == mOffsetY &&
           clip == mClip;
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
