// Matrix and triangle draws into a memory image through the triangle
// rasterizer.
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PaintCovers.h"
#include "framework/graphics/PixelBlend.h"
#include "framework/raster/DrawnTexels.h"
#include "framework/raster/PlacedCopy.h"

#include <atomic>

namespace Plox
{

using namespace PixelBlend;

namespace
{

// Each field is cut to an integer on its own, so a clip at x 0.6 with width 10.6 becomes x 0,
// width 10, and its right edge moves from 11.2 to 10.
RasterRect ToRasterRect(const TRect<float>& clip)
{
    return {TruncateToInt(clip.mX), TruncateToInt(clip.mY), TruncateToInt(clip.mWidth), TruncateToInt(clip.mHeight)};
}

RasterTint ToTint(const Color& color)
{
    // Clamping comes before the conversion to integers, and the tint takes alpha first, then red,
    // green and blue.
    const ClampedColor c = Clamp(color);
    return {std::int32_t(c.a), std::int32_t(c.r), std::int32_t(c.g), std::int32_t(c.b)};
}

// Pictures smaller than this are drawn without looking for their clear texels first.
constexpr std::int64_t kTexelsWorthRuns = 1024;

} // namespace

std::uint64_t MemoryImage::NewSerial()
{
    // One counter serves all images. fetch_add returns the value before the addition, so the first
    // serial is 1 and 0 is not handed out. Relaxed order is enough because only the uniqueness of
    // the number matters.
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Describes this image to the rasterizer without copying it: texels and run lists are borrowed
// pointers into the image, so the result must not be kept across a change of its pixels.
// AnalysePixels has to run first, since the alpha and transparency flags read on the next line
// steer everything below.
RasterTextureImage MemoryImage::AsRasterTexture(bool withDrawnRuns)
{
    AnalysePixels();
    RasterTextureImage texture{GetBits(), mWidth, mHeight, mHasAlpha, mHasTrans};
    const auto count = static_cast<std::int64_t>(PixelCount());
    if (withDrawnRuns && texture.texels != nullptr && (mHasAlpha || mHasTrans) && count >= kTexelsWorthRuns &&
        PixelsLiveInMemory())
    {
        // The runs are searched for again only when the count of pixel changes has moved since the
        // last search, so repeated draws of an unchanged picture reuse both lists.
        if (mDrawnRunsStamp != mBitsChangedCount)
        {
            mDrawnRuns = FindDrawnTexelRuns(texture.texels, count);
            mDrawnRunsByRow = IndexRunsByRow(mDrawnRuns, mWidth, mHeight);
            mDrawnRunsStamp = mBitsChangedCount;
        }
        // No run at all: nothing draws (an empty list still points somewhere).
        static const TexelRun kNone{0, 0};
        texture.drawnRuns = mDrawnRuns.empty() ? &kNone : mDrawnRuns.data();
        texture.drawnRunCount = static_cast<std::int32_t>(mDrawnRuns.size());
        texture.drawnRunsByRow = mDrawnRunsByRow.data();
    }
    // Spans pass over the clear middle (a glow's) at once, turned or not; the runs above take
    // what is left of an upright span.
    if (texture.texels != nullptr && texture.texels == mBits.get() && (mHasAlpha || mHasTrans) &&
        count >= kTexelsWorthRuns && PixelsLiveInMemory())
    {
        // The box is measured on mBits, which is why the condition above insists that the texels
        // handed out are that same buffer.
        const TRect<int> clear = GetClearBox();
        texture.clearX = clear.mX;
        texture.clearY = clear.mY;
        texture.clearWidth = clear.mWidth;
        texture.clearHeight = clear.mHeight;
    }
    // Its own bits change only with the count of changes: the rasterizer may keep what it
    // sampled from them until that count moves.
    if (texture.texels != nullptr && texture.texels == mBits.get() && PixelsLiveInMemory())
    {
        // For texels from any other buffer these two fields keep their initial values, as the
        // change count would not vouch for them.
        texture.serial = mSerial;
        texture.pixelsVersion = mBitsChangedCount;
    }
    return texture;
}

// Finds the clear box once per state of the pixels and keeps it under the current change count,
// even from this const method. If the pixels are in memory neither as colours nor as palette
// indices, the default TexelBox is stored under that count too.
TRect<int> MemoryImage::GetClearBox() const
{
    if (mClearBoxStamp == mBitsChangedCount)
    {
        return mClearBox;
    }
    TexelBox box;
    if (PixelsLiveInMemory() && mBits)
    {
        box = ClearBoxRoundMiddle(mBits.get(), mWidth, mHeight);
    }
    else if (PixelsLiveInMemory() && mColorTable && mColorIndices)
    {
        // The palette's pixels, made for the look only: the image keeps its form.
        std::vector<std::uint32_t> pixels(PixelCount());
        for (std::size_t i = 0; i < pixels.size(); ++i)
        {
            pixels[i] = mColorTable[mColorIndices[i]];
        }
        box = ClearBoxRoundMiddle(pixels.data(), mWidth, mHeight);
    }
    mClearBox = TRect<int>(box.x, box.y, box.width, box.height);
    mClearBoxStamp = mBitsChangedCount;
    return mClearBox;
}

bool MemoryImage::RunsAlongRows(const PloxMatrix3& matrix)
{
    // Exact zeros off the diagonal mean that a source row stays a destination row, and a positive
    // x scale keeps its left-to-right order. A horizontal mirror, with m[0][0] at -1, fails; the
    // vertical scale is not tested, so an upside-down picture passes.
    return matrix.m[0][1] == 0.0f && matrix.m[1][0] == 0.0f && matrix.m[0][0] > 0.0f;
}

RasterDestination MemoryImage::GetRasterDestination()
{
    // The format without alpha is chosen only when the mode is forced and neither flag reports
    // alpha or transparency; otherwise the rasterizer is told to treat the target as ARGB. Both
    // formats use four bytes per pixel.
    const bool opaque = mForcedMode && !mHasAlpha && !mHasTrans;
    return {GetBits(),
            std::uint32_t(mWidth) * 4u,
            mWidth,
            mHeight,
            opaque ? kRasterFormatRgb888 : kRasterFormatArgb8888,
            4};
}

// Draws sourceRect centred on (x, y) after the matrix is applied. The cheaper exact copy is tried
// first; only when it declines is a textured quad built, with its corners around the origin so
// that rotation and scale act about the middle of the rectangle.
void MemoryImage::DrawQuadWithMatrix(MemoryImage* source, float x, float y, const PloxMatrix3& matrix,
                                     const TRect<int>& sourceRect, const RasterRect& clip, const Color& color,
                                     int drawMode, bool bilinear, const RasterDestination& destination)
{
    const RasterTextureImage texture = source->AsRasterTexture(RunsAlongRows(matrix));
    if (CopyPlacedWithMatrix(texture, x, y, matrix, sourceRect, clip, ToTint(color), bilinear, destination))
    {
        return;
    }
    const float width = float(source->GetWidth());
    const float height = float(source->GetHeight());
    // Texture coordinates are fractions of the whole source image, not of the rectangle: a
    // rectangle at x 16, 16 wide, in an image 64 wide runs from 0.25 to 0.5.
    const float uLeft = float(sourceRect.mX) / width;
    const float uRight = float(sourceRect.mX + sourceRect.mWidth) / width;
    const float vTop = float(sourceRect.mY) / height;
    const float vBottom = float(sourceRect.mY + sourceRect.mHeight) / height;
    const float halfW = float(sourceRect.mWidth) / 2;
    const float halfH = float(sourceRect.mHeight) / 2;
    const float corners[4][4] = {{-halfW, -halfH, uLeft, vTop},
                                 {halfW, -halfH, uRight, vTop},
                                 {-halfW, halfH, uLeft, vBottom},
                                 {halfW, halfH, uRight, vBottom}};
    RasterVertex vertices[4];
    for (int i = 0; i < 4; ++i)
    {
        const PloxVector3 placed = matrix.TransformVector(PloxVector3(corners[i][0], corners[i][1], 1.0f));
        // The half-pixel shift puts pixel centres on whole coordinates. A 10-wide picture centred
        // at x 5 under the identity matrix spans -0.5 to 9.5, which covers the centres 0 to 9. The
        // white vertex colour leaves the tinting to the tint argument.
        vertices[i] = {placed.x + x - 0.5f, placed.y + y - 0.5f, corners[i][2], corners[i][3], 0xFFFFFFFFu};
    }
    RasterizeTriangleList(vertices, 4, &texture, ToTint(color), drawMode, clip, destination, bilinear, false);
}

// Returns true when the picture has been dealt with here and false when the caller must rasterize
// it. Bilinear draws are always declined, as are matrices for which ExactPlacement finds no
// whole-pixel rectangle.
bool MemoryImage::CopyPlacedWithMatrix(const RasterTextureImage& texture, float x, float y,
                                       const PloxMatrix3& matrix, const TRect<int>& sourceRect,
                                       const RasterRect& clip, const RasterTint& tint, bool bilinear,
                                       const RasterDestination& destination)
{
    TRect<int> placed;
    if (bilinear || !ExactPlacement(matrix,
                                    TRect<float>(float(sourceRect.mX), float(sourceRect.mY), float(sourceRect.mWidth),
                                                 float(sourceRect.mHeight)),
                                    x, y, placed))
    {
        return false;
    }
    const PlacedPicture picture{placed.mX, placed.mY, placed.mWidth, placed.mHeight, sourceRect.mX, sourceRect.mY};
    if (texture.hasAlpha || texture.hasTransparency)
    {
        return BlendPlacedPicture(texture, picture, clip, tint, destination);
    }
    // The opaque copy takes no tint, so it may stand in for the rasterizer only when all four tint
    // channels are 255. A picture faded to alpha 128 therefore goes back to the caller.
    const bool untinted = tint.a == 255 && tint.r == 255 && tint.g == 255 && tint.b == 255;
    return untinted && CopyPlacedOpaque(texture, picture, clip, destination);
}

void MemoryImage::DrawTriangleList(MemoryImage* source, const TexturedTriangle* triangles, int count,
                                   const RasterRect& clip, const Color& color, int drawMode, float offsetX,
                                   float offsetY, bool bilinear, const RasterDestination& destination)
{
    RasterTextureImage texture{};
    if (source != nullptr)
    {
        // The description is made once and shared by all the triangles. No drawn runs are asked
        // for, because triangles have no upright rows to rely on.
        texture = source->AsRasterTexture(false);
    }
    const RasterTint tint = ToTint(color);
    for (int t = 0; t < count; ++t)
    {
        RasterVertex vertices[3];
        bool coloured = false;
        for (int k = 0; k < 3; ++k)
        {
            const TexturedVertex& in = triangles[t].mVertices[k];
            vertices[k] = {in.mX + offsetX, in.mY + offsetY, in.mU, in.mV, in.mColor};
            // One non-zero vertex colour is enough to mark the whole triangle as coloured; three
            // zeros mean that the vertices carry no colour. The flag belongs to one triangle,
            // which is why each is sent to the rasterizer in a call of its own.
            coloured = coloured || in.mColor != 0;
        }
        RasterizeTriangleList(vertices, 3, source != nullptr ? &texture : nullptr, tint, drawMode, clip,
                              destination, bilinear, coloured);
    }
}

void MemoryImage::CopyWithMatrix(Image* source, float x, float y, const PloxMatrix3& matrix,
                                 const TRect<float>& clip, const Color& color, int drawMode,
                                 const TRect<float>& sourceRect, bool bilinear)
{
    if (source == nullptr)
    {
        return;
    }
    source->mDrawn = true;
    const RasterDestination destination = GetRasterDestination();
    if (auto* memorySource = dynamic_cast<MemoryImage*>(source))
    {
        const TRect<int> rect(TruncateToInt(sourceRect.mX), TruncateToInt(sourceRect.mY), TruncateToInt(sourceRect.mWidth),
                              TruncateToInt(sourceRect.mHeight));
        DrawQuadWithMatrix(memorySource, x, y, matrix, rect, ToRasterRect(clip), color, drawMode, bilinear,
                           destination);
    }
    // This must follow the drawing: the cached runs, the clear box and the version given to the
    // rasterizer are all judged by the change count.
    MarkPixelsChanged();
}

void MemoryImage::CopyTexturedTriangles(Image* source, const TexturedTriangle* triangles, int count,
                                        const TRect<float>& clip, const Color& color, int drawMode,
                                        float offsetX, float offsetY, bool bilinear)
{
    if (source != nullptr)
    {
        source->mDrawn = true;
    }
    const RasterDestination destination = GetRasterDestination();
    // A null source stays null through the cast, and the triangles are then drawn without a
    // texture.
    DrawTriangleList(dynamic_cast<MemoryImage*>(source), triangles, count, ToRasterRect(clip), color,
                     drawMode, offsetX, offsetY, bilinear, destination);
    MarkPixelsChanged();
}

} // namespace Plox
