/*
 * Draws images, lines, rectangles and polygons on a Platform::Device3D as flat, coloured or
 * textured vertices. A draw opens the scene if needed, brings the image's textures up to date,
 * sets blending and filtering, then sends one primitive per texture piece, clipping in software
 * where a clip rectangle or a piece border cuts the shape. Open has to come before any draw, as it
 * supplies the device and the lock. The renderer lists the images it made textures for, so that
 * Shutdown can release them; that list is changed under the lock.
 */
#include "framework/graphics/D3DInterface.h"

#include "framework/base/PathHelpers.h"
#include "framework/graphics/D3DImageTexture.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"

#include "platform/Registry.h"

#include <algorithm>
#include <cmath>

namespace Plox
{

// Mirrors the filter set on the device so that ApplyFiltering can skip repeated calls; code that
// sets the device filter must update this too.
bool gFilterLinear = false;
// Set when a scene cannot open for lack of an open device and cleared once one opens. A minimized
// window leaves it unchanged.
bool gRenderTargetFailed = false;
std::string gRendererErrorText;

void ResetRendererState()
{
    gFilterLinear = false;
    gRenderTargetFailed = false;
    gRendererErrorText.clear();
    ResetTextureLimits();
}

// Clamps each channel before shifting, so a value out of range cannot spill into its neighbour:
// red 300, green -5, blue 16, alpha 255 pack to 0xFFFF0010.
std::uint32_t PackColor(const Color& color)
{
    auto channel = [](int value) { return std::uint32_t(std::clamp(value, 0, 255)); };
    return channel(color.mAlpha) << 24 | channel(color.mRed) << 16 | channel(color.mGreen) << 8 |
           channel(color.mBlue);
}

namespace
{

Platform::Vertex3D MakeVertex(float x, float y, std::uint32_t color, float u = 0, float v = 0)
{
    return Platform::Vertex3D{x, y, color, u, v};
}

// Points exactly on an edge count as inside, so a quad that just fills the clip rectangle takes
// the unclipped path.
bool Outside(const PloxVector2& point, const TRect<float>& clip)
{
    return point.x < clip.mX || point.y < clip.mY || point.x > clip.mX + clip.mWidth ||
           point.y > clip.mY + clip.mHeight;
}

} // namespace

D3DInterface::D3DInterface()
{
    ResetTextureLimits();
}

D3DInterface::~D3DInterface()
{
    Shutdown();
}

bool D3DInterface::Open(const D3DRendererHost& host)
{
    gRendererErrorText.clear();
    mHost = host;
    mDevice = host.mDevice;
    // From here on mHost.mLock is not null, which EnsureTextures relies on when it dereferences
    // it.
    if (mHost.mLock == nullptr)
    {
        mHost.mLock = &mOwnLock;
    }
    return CreateDevice3D();
}

// Copies the device's limits into the globals that the piece layout reads, so it has to run before
// the first texture is built.
bool D3DInterface::CreateDevice3D()
{
    if (mDevice == nullptr || !mDevice->IsOpen())
    {
        ReportD3DFailure(false, "CreateDevice IID_IDirect3DHALDevice");
        return false;
    }
    const Platform::Device3DCaps caps = mDevice->Caps();
    gTexMinWidth = caps.minTextureWidth;
    gTexMinHeight = caps.minTextureHeight;
    gTexMaxWidth = caps.maxTextureWidth;
    gTexMaxHeight = caps.maxTextureHeight;
    gTexMaxAspect = caps.maxTextureAspect;
    gFilterLinear = false;
    // A maximum width of 0 is taken as no usable limits, and the 64 x 64 defaults apply.
    if (gTexMaxWidth == 0)
    {
        gTexMinWidth = gTexMinHeight = gTexMaxWidth = gTexMaxHeight = 64;
        gTexMaxAspect = 1;
    }
    else
    {
        // The cap of 1024 matches PieceSizeTableEntry, whose table ends at 1023: ChoosePieceSize
        // looks up only sizes below the maximum. The minimum of 1 keeps piece sizes above zero,
        // since the layout divides by them.
        gTexMaxWidth = std::min(gTexMaxWidth, 1024);
        gTexMaxHeight = std::min(gTexMaxHeight, 1024);
        gTexMinWidth = std::max(gTexMinWidth, 1);
        gTexMinHeight = std::max(gTexMinHeight, 1);
        if (gTexMaxAspect == 0)
        {
            // An aspect of 0 stands for no limit; 65536 is more than any ratio possible between
            // sides of 1 and 1024.
            gTexMaxAspect = 65536;
        }
    }
    // Every layout is offered by the device (converted on upload where the
    // card lacks it); the palette format is never used for images.
    gTextureFormatSet = TexFormat_ARGB8888 | TexFormat_ARGB4444 | TexFormat_RGB565;
    ApplyViewport();
    mDevice->Clear(0xFF000000u);
    return true;
}

void D3DInterface::ApplyViewport()
{
    mViewport = Platform::Rect3D{0, 0, mDevice->TargetWidth(), mDevice->TargetHeight()};
    mDevice->SetViewport(mViewport);
}

// Makes no device call: it lowers the flag, so the next draw sets blending and filtering afresh,
// and drops any error text the scene's draws left.
void D3DInterface::EndFrameScene()
{
    if (mSceneOpen)
    {
        mSceneOpen = false;
        gRendererErrorText.clear();
    }
}

void D3DInterface::Shutdown()
{
    // BeginFrameScene accepts an open scene without looking at the device, so the scene has to be
    // closed before mDevice becomes null.
    EndFrameScene();
    mKeptBitmaps.Clear();
    std::set<MemoryImage*> images;
    {
        Platform::AutoCrit lock(mHost.mLock != nullptr ? *mHost.mLock : mOwnLock);
        // The set is swapped out under the lock and walked outside it, so the loop works on a
        // private list that UnlistImage cannot change.
        images.swap(mImageSet);
    }
    for (MemoryImage* image : images)
    {
        if (auto* set = dynamic_cast<ImageTextureSet*>(image->mTextureData.get()))
        {
            // Detaching first keeps the set's destructor, run by the reset below, from calling
            // back into UnlistImage.
            set->DetachRenderer();
        }
        image->mTextureData.reset();
    }
    if (mDevice != nullptr)
    {
        mDevice->SetTexture(nullptr);
    }
    mDevice = nullptr;
}

// Returns true on failure, the reverse of its ok argument. Draws pass the device's result straight
// in and carry on after a failure; the text keeps the latest one and, when the host has a
// registry, is written there as well.
bool D3DInterface::ReportD3DFailure(bool ok, const char* message)
{
    if (ok)
    {
        return false;
    }
    gRendererErrorText =
        std::string(message) + ": " + (mDevice != nullptr ? mDevice->LastError() : "no device");
    if (mHost.mRegistry != nullptr)
    {
        mHost.mRegistry->WriteString("SOFTWARE\\" + RemoveTrailingSlash(mHost.mAppKey) + "\\Test3D",
                                     "RuntimeError", gRendererErrorText);
    }
    return true;
}

// Called at the start of each draw; the first one after EndFrameScene sets up the device state and
// later ones return early. The minimized test comes first, so a window minimized in mid-scene
// stops drawing at once.
bool D3DInterface::BeginFrameScene()
{
    if (mHost.mMinimized != nullptr && mHost.mMinimized->load())
    {
        return false;
    }
    if (mSceneOpen)
    {
        return true;
    }
    if (mDevice == nullptr || !mDevice->IsOpen())
    {
        gRenderTargetFailed = true;
        return false;
    }
    gRenderTargetFailed = false;
    mDevice->SetBlendEnabled(true);
    mDevice->SetBlend(Platform::BlendFactor::SrcAlpha, Platform::BlendFactor::InvSrcAlpha);
    mDevice->SetFilter(Platform::TextureFilter::Point);
    mSceneOpen = true;
    // Has to agree with the point filter set above, or ApplyFiltering would skip a change that is
    // needed.
    gFilterLinear = false;
    return true;
}

// Mode 0 is ordinary alpha blending, any other value adds to the target. A source channel of 200
// at about half alpha over 100 gives about 150 in mode 0 and about 200 otherwise.
void D3DInterface::ApplyBlendMode(int drawMode)
{
    mDevice->SetBlend(Platform::BlendFactor::SrcAlpha,
                      drawMode == 0 ? Platform::BlendFactor::InvSrcAlpha : Platform::BlendFactor::One);
}

void D3DInterface::ApplyFiltering(bool linear)
{
    if (linear == gFilterLinear || mDevice == nullptr)
    {
        return;
    }
    mDevice->SetFilter(linear ? Platform::TextureFilter::Linear : Platform::TextureFilter::Point);
    gFilterLinear = linear;
}

// A null texture is valid and means an untextured draw; only a texture that is no longer live is
// reported. Returns true when there was nothing to report.
bool D3DInterface::SetTexture(const std::shared_ptr<Platform::Texture3D>& texture, const char* message)
{
    mDevice->SetTexture(texture);
    return !ReportD3DFailure(texture == nullptr || texture->IsLive(), message);
}

// --- texture data ---

bool D3DInterface::EnsureTextures(MemoryImage* image)
{
    // Creates the texture set at the first draw of an image and refreshes it on later ones. After
    // a true result mTextureData is an ImageTextureSet, which the static_casts in the draw methods
    // depend on.
    if (image == nullptr || mDevice == nullptr)
    {
        return false;
    }
    auto* set = dynamic_cast<ImageTextureSet*>(image->mTextureData.get());
    bool purged = false;
    if (set == nullptr)
    {
        auto created = std::make_unique<ImageTextureSet>(image, this);
        set = created.get();
        image->mTextureData = std::move(created);
        purged = image->IsPurged();
        // The lock covers just the insertion and is released before the upload.
        Platform::AutoCrit lock(*mHost.mLock);
        mImageSet.insert(image);
    }
    set->Refresh(*mDevice);
    // For an image already purged when its set is created, the pixels are dropped only after
    // Refresh, because the upload reads them.
    if (purged)
    {
        image->DropPixelData();
    }
    // A format of 0 means a texture could not be created; the callers then draw nothing.
    return set->mFormat != 0;
}

MemoryImage& D3DInterface::KeptBitmap(const std::uint32_t* pixels, int width, int height)
{
    return mKeptBitmaps.Find(pixels, width, height);
}

// A later draw of the same image builds a new set through EnsureTextures.
void D3DInterface::ForgetImage(MemoryImage* image)
{
    if (image != nullptr && image->mTextureData)
    {
        // The set's destructor takes the image out of the image set.
        image->mTextureData.reset();
    }
}

// Called by a texture set's destructor. The fallback to mOwnLock covers a host without a lock, as
// before Open.
void D3DInterface::UnlistImage(MemoryImage* image)
{
    Platform::AutoCrit lock(mHost.mLock != nullptr ? *mHost.mLock : mOwnLock);
    mImageSet.erase(image);
}

// Writes into the image's own pixel buffer. False when the image is null or has no texture set, or
// when ReadBack refuses.
bool D3DInterface::ReadBackTextures(MemoryImage* image)
{
    auto* set = image != nullptr ? dynamic_cast<ImageTextureSet*>(image->mTextureData.get()) : nullptr;
    if (set == nullptr)
    {
        return false;
    }
    return set->ReadBack(image->GetBits(), image->GetWidth(), image->GetHeight());
}

// --- textured draws ---

void D3DInterface::DrawImage(MemoryImage* image, float x, float y, const TRect<float>& source,
                             const Color& color, int drawMode, bool linear)
{
    // The scene is opened first, so an image gets no textures while the window is minimized or the
    // device is closed.
    if (!BeginFrameScene() || !EnsureTextures(image))
    {
        return;
    }
    ApplyBlendMode(drawMode);
    ApplyFiltering(linear);
    DrawRegion(static_cast<ImageTextureSet&>(*image->mTextureData), x, y, source, PackColor(color));
}

void D3DInterface::DrawImageAtFloat(MemoryImage* image, float x, float y, const TRect<float>& source,
                                    const TRect<float>* clip, const Color& color, int drawMode)
{
    PloxMatrix3 matrix;
    matrix.Translate(x, y);
    DrawImageMatrix(image, clip, color, drawMode, source, matrix, true, 0, 0, false);
}

// Mirrors about the left edge after moving the image left by its width, so it still covers x to x
// + width. With width 40, the local left edge goes 0, -40, 40 and ends at x + 40, while the right
// edge goes 40, 0, 0 and ends at x.
void D3DInterface::DrawImageMirrored(MemoryImage* image, float x, float y, const TRect<float>& source,
                                     const Color& color, int drawMode, bool linear)
{
    PloxMatrix3 matrix;
    matrix.Translate(-source.mWidth, 0);
    matrix.Scale(-1, 1);
    matrix.Translate(x, y);
    DrawImageMatrix(image, nullptr, color, drawMode, source, matrix, linear, 0, 0, false);
}

// Scales by destination over source size. The mirror shift comes before the scaling, so it uses
// the source width: 40 stretched to 80 takes the left edge from 0 to -40, then by -2 to 80, the
// right end of the destination.
void D3DInterface::DrawImageStretched(MemoryImage* image, const TRect<float>& dest,
                                      const TRect<float>& source, const TRect<float>* clip,
                                      const Color& color, int drawMode, bool fast, bool mirror)
{
    float sx = dest.mWidth / source.mWidth;
    const float sy = dest.mHeight / source.mHeight;
    PloxMatrix3 matrix;
    if (mirror)
    {
        matrix.Translate(-source.mWidth, 0);
        sx = -sx;
    }
    matrix.Scale(sx, sy);
    matrix.Translate(dest.mX, dest.mY);
    DrawImageMatrix(image, clip, color, drawMode, source, matrix, !fast, 0, 0, false);
}

// The centre is measured from the top left corner of the source area, not of the whole image.
// Moving it to the origin, turning and moving it back keeps that point at (x + centerX, y +
// centerY) for every angle.
void D3DInterface::DrawImageRotated(MemoryImage* image, float x, float y, const TRect<float>* clip,
                                    const Color& color, int drawMode, double angle, float centerX,
                                    float centerY, const TRect<float>& source)
{
    PloxMatrix3 matrix;
    matrix.Translate(-centerX, -centerY);
    matrix.Rotate(static_cast<float>(angle));
    matrix.Translate(centerX + x, centerY + y);
    DrawImageMatrix(image, clip, color, drawMode, source, matrix, true, 0, 0, false);
}

// The common path for the float, mirrored, stretched and rotated draws. x and y are added after
// the matrix, so they are neither turned nor scaled.
void D3DInterface::DrawImageMatrix(MemoryImage* image, const TRect<float>* clip, const Color& color,
                                   int drawMode, const TRect<float>& source, const PloxMatrix3& matrix,
                                   bool linear, float x, float y, bool centred)
{
    if (!BeginFrameScene() || !EnsureTextures(image))
    {
        return;
    }
    ApplyBlendMode(drawMode);
    ApplyFiltering(linear);
    DrawRegionMatrix(static_cast<ImageTextureSet&>(*image->mTextureData), matrix, source, PackColor(color),
                     clip, x, y, centred);
}

void D3DInterface::DrawImageTriangles(const TexturedTriangle* triangles, int count, const Color& color,
                                      int drawMode, MemoryImage* image, float x, float y, bool linear)
{
    if (!BeginFrameScene() || !EnsureTextures(image))
    {
        return;
    }
    ApplyBlendMode(drawMode);
    ApplyFiltering(linear);
    DrawTriangles(static_cast<ImageTextureSet&>(*image->mTextureData), triangles, count, PackColor(color), x,
                  y);
}

// Draws an unscaled area as a grid of quads. The source is truncated to whole texels; a 300 x 300
// area over 256 wide pieces becomes bands of 256 and 44 rows, each made of quads 256 and 44 wide.
void D3DInterface::DrawRegion(ImageTextureSet& set, float x, float y, const TRect<float>& source,
                              std::uint32_t color)
{
    const int left = static_cast<int>(source.mX);
    const int top = static_cast<int>(source.mY);
    const int right = static_cast<int>(source.mX + source.mWidth);
    const int bottom = static_cast<int>(source.mY + source.mHeight);
    if (left >= right || top >= bottom)
    {
        return;
    }
    float dy = y;
    for (int row = top; row < bottom;)
    {
        float dx = x;
        int bandHeight = 0;
        for (int column = left; column < right;)
        {
            const PieceSpan<int> span = set.PieceAt(column, row, right - column, bottom - row);
            // Ends the whole draw when the area leaves the grid, including a source that starts at
            // a negative position. Going on would also never end, as an empty span moves the loop
            // no further.
            if (span.mPiece == nullptr || span.mWidth <= 0 || span.mHeight <= 0)
            {
                return;
            }
            const float w = float(span.mWidth), h = float(span.mHeight);
            // Corners run top left, bottom left, top right, bottom right, as a strip needs. Taking
            // off half a pixel puts the edges between pixel centres where those lie at whole
            // coordinates, as in Direct3D 9 and earlier, so texels and pixels match one to one.
            const Platform::Vertex3D strip[4] = {
                MakeVertex(dx - 0.5f, dy - 0.5f, color, span.mU0, span.mV0),
                MakeVertex(dx - 0.5f, dy - 0.5f + h, color, span.mU0, span.mV1),
                MakeVertex(dx - 0.5f + w, dy - 0.5f, color, span.mU1, span.mV0),
                MakeVertex(dx - 0.5f + w, dy - 0.5f + h, color, span.mU1, span.mV1),
            };
            SetTexture(span.mPiece->mTexture, "SetTexture gTexture");
            ReportD3DFailure(mDevice->Draw(Platform::Primitive::TriangleStrip, strip, 4),
                             "DrawPrimitive (Tri) 1");
            dx += w;
            column += span.mWidth;
            bandHeight = span.mHeight;
        }
        dy += float(bandHeight);
        row += bandHeight;
    }
}

// Like DrawRegion, but keeps fractional source positions and passes the corners of each piece
// through the matrix. Local coordinates start at 0 at the source's top left corner, or at its
// centre when centred is set; the half pixel shift is then left out.
void D3DInterface::DrawRegionMatrix(ImageTextureSet& set, const PloxMatrix3& matrix,
                                    const TRect<float>& source, std::uint32_t color, const TRect<float>* clip,
                                    float x, float y, bool centred)
{
    float ox = 0, oy = 0, pixel = 0.5f;
    if (centred)
    {
        ox = -source.mWidth / 2;
        oy = -source.mHeight / 2;
        pixel = 0;
    }
    const float left = source.mX, top = source.mY;
    const float right = left + source.mWidth, bottom = top + source.mHeight;
    if (left >= right || top >= bottom)
    {
        return;
    }
    const float shiftX = x - pixel, shiftY = y - pixel;
    float ly = oy;
    for (float row = top; row < bottom;)
    {
        float lx = ox;
        float bandHeight = 0;
        for (float column = left; column < right;)
        {
            const PieceSpan<float> span = set.PieceAtF(column, row, right - column, bottom - row);
            // Written as a negated comparison so that a NaN size also ends the draw.
            if (span.mPiece == nullptr || !(span.mWidth > 0) || !(span.mHeight > 0))
            {
                return;
            }
            const float w = span.mWidth, h = span.mHeight;
            const PloxVector2 corners[4] = {matrix.TransformPoint(lx, ly), matrix.TransformPoint(lx, ly + h),
                                            matrix.TransformPoint(lx + w, ly),
                                            matrix.TransformPoint(lx + w, ly + h)};
            const float us[4] = {span.mU0, span.mU0, span.mU1, span.mU1};
            const float vs[4] = {span.mV0, span.mV1, span.mV0, span.mV1};
            Platform::Vertex3D strip[4];
            bool outside = false;
            for (int i = 0; i < 4; ++i)
            {
                strip[i] = MakeVertex(corners[i].x + shiftX, corners[i].y + shiftY, color, us[i], vs[i]);
                // One corner outside is enough to send the quad through the software clipper;
                // quads wholly inside skip that work.
                outside = outside || (clip != nullptr && Outside(PloxVector2{strip[i].x, strip[i].y}, *clip));
            }
            SetTexture(span.mPiece->mTexture, "SetTexture gTexture");
            if (outside)
            {
                // Swaps the last two strip corners so the list runs around the outline. The
                // clipper treats neighbours as edges, and in strip order the outline would cross
                // itself.
                TLVertexList list{strip[0], strip[1], strip[3], strip[2]};
                DrawFanClipped(*clip, list, "DrawPrimitive (Tri) 2");
            }
            else
            {
                ReportD3DFailure(mDevice->Draw(Platform::Primitive::TriangleStrip, strip, 4),
                                 "DrawPrimitive (Tri) 3");
            }
            lx += w;
            column += w;
            bandHeight = h;
        }
        ly += bandHeight;
        row += bandHeight;
    }
}

void D3DInterface::DrawTriangles(ImageTextureSet& set, const TexturedTriangle* triangles, int count,
                                 std::uint32_t color, float x, float y)
{
    if (triangles == nullptr || count <= 0 || set.mPieces.empty())
    {
        return;
    }
    // Turns image coordinates into piece units: for a 300 wide image in 256 wide pieces, u = 1
    // becomes 1.171875. A vertex colour of 0 means the colour of the call, so a vertex cannot ask
    // for transparent black itself.
    auto vertexOf = [&](const TexturedVertex& in)
    {
        return MakeVertex(in.mX + x, in.mY + y, in.mColor != 0 ? in.mColor : color, in.mU * set.mExtentX,
                          in.mV * set.mExtentY);
    };
    // With both extents at most 1 a single piece holds the image, and the scaled coordinates
    // already fit its texture: 100 texels in a 128 wide piece end at 0.78125. Triangles then go
    // out uncut, up to 100 (300 vertices) per call.
    if (set.mExtentX <= 1 && set.mExtentY <= 1)
    {
        SetTexture(set.PieceByIndex(0).mTexture, "SetTexture gTexture");
        TLVertexList batch;
        for (int first = 0; first < count; first += 100)
        {
            batch.clear();
            for (int t = first; t < std::min(count, first + 100); ++t)
            {
                for (const TexturedVertex& vertex : triangles[t].mVertices)
                {
                    batch.push_back(vertexOf(vertex));
                }
            }
            ReportD3DFailure(mDevice->Draw(Platform::Primitive::TriangleList, batch.data(),
                                           static_cast<int>(batch.size())),
                             "DrawPrimitive (TriList)");
        }
        return;
    }
    for (int t = 0; t < count; ++t)
    {
        Platform::Vertex3D scaled[3];
        // The limits start at the opposite ends so the first vertex can replace them. Coordinates
        // from 0.9 to 1.1 give columns 0 and 1; the clamps below keep the range inside the grid.
        float minU = set.mExtentX, maxU = 0, minV = set.mExtentY, maxV = 0;
        for (int i = 0; i < 3; ++i)
        {
            scaled[i] = vertexOf(triangles[t].mVertices[i]);
            minU = std::min(minU, scaled[i].u);
            maxU = std::max(maxU, scaled[i].u);
            minV = std::min(minV, scaled[i].v);
            maxV = std::max(maxV, scaled[i].v);
        }
        const int column0 = std::max(0, static_cast<int>(std::floor(minU)));
        const int column1 = std::min(set.mColumns, static_cast<int>(std::ceil(maxU)));
        const int row0 = std::max(0, static_cast<int>(std::floor(minV)));
        const int row1 = std::min(set.mRows, static_cast<int>(std::ceil(maxV)));
        for (int row = row0; row < row1; ++row)
        {
            for (int column = column0; column < column1; ++column)
            {
                const TexturePiece& piece = set.PieceByIndex(row * set.mColumns + column);
                TLVertexList list;
                for (const Platform::Vertex3D& vertex : scaled)
                {
                    Platform::Vertex3D copy = vertex;
                    // Makes the current piece cover 0 to 1, so that ClipToUnitUV cuts away what
                    // belongs to its neighbours.
                    copy.u -= float(column);
                    copy.v -= float(row);
                    if (column == set.mColumns - 1)
                    {
                        // The last column may have a narrower texture than the others. With 44
                        // texels left in a 64 wide one, 0.171875 * 256 / 64 gives 0.6875, which is
                        // 44 / 64, as in Lookup. The last row works the same way.
                        copy.u *= float(set.mPieceWidth) / float(piece.mTexWidth);
                    }
                    if (row == set.mRows - 1)
                    {
                        copy.v *= float(set.mPieceHeight) / float(piece.mTexHeight);
                    }
                    list.push_back(copy);
                }
                ClipToUnitUV(list);
                if (list.size() > 2)
                {
                    SetTexture(piece.mTexture, "SetTexture gTexture");
                    ReportD3DFailure(mDevice->Draw(Platform::Primitive::TriangleFan, list.data(),
                                                   static_cast<int>(list.size())),
                                     "DrawPrimitive (Tri) 4");
                }
            }
        }
    }
}

// --- untextured draws ---

void D3DInterface::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (!BeginFrameScene())
    {
        return;
    }
    ApplyBlendMode(drawMode);
    SetTexture(nullptr, "SetTexture NULL");
    const std::uint32_t packed = PackColor(color);
    // Direct3D leaves out the last pixel of a line, so a further half pixel segment reaches past
    // the end point. It also gives a line whose ends coincide some length to draw.
    const Platform::Vertex3D strip[3] = {
        MakeVertex(float(x1), float(y1), packed),
        MakeVertex(float(x2), float(y2), packed),
        MakeVertex(float(x2 + 0.5), float(y2 + 0.5), packed),
    };
    ReportD3DFailure(mDevice->Draw(Platform::Primitive::LineStrip, strip, 3), "DrawPrimitive (Line)");
}

void D3DInterface::FillRect(const TRect<float>& rect, const Color& color, int drawMode)
{
    if (!BeginFrameScene())
    {
        return;
    }
    ApplyBlendMode(drawMode);
    SetTexture(nullptr, "SetTexture NULL");
    const std::uint32_t packed = PackColor(color);
    const float x = rect.mX, y = rect.mY, w = rect.mWidth, h = rect.mHeight;
    // Uses the same half pixel shift as DrawRegion: x = 10 with width 5 spans 9.5 to 14.5 and
    // fills pixels 10 to 14.
    const Platform::Vertex3D strip[4] = {
        MakeVertex(x - 0.5f, y - 0.5f, packed),
        MakeVertex(x - 0.5f, y + h - 0.5f, packed),
        MakeVertex(x + w - 0.5f, y - 0.5f, packed),
        MakeVertex(x + w - 0.5f, y + h - 0.5f, packed),
    };
    ReportD3DFailure(mDevice->Draw(Platform::Primitive::TriangleStrip, strip, 4), "DrawPrimitive (fRect)");
}

// The points form a fan around the first one, so the shape should be convex or at least wholly
// visible from that point. Bad arguments are rejected before the scene is opened. Unlike FillRect,
// the points are not shifted by half a pixel.
void D3DInterface::FillPolygon(const TPoint<int>* points, int count, const TRect<float>* clip,
                               const Color& color, int drawMode, int offsetX, int offsetY)
{
    if (points == nullptr || count < 3 || !BeginFrameScene())
    {
        return;
    }
    ApplyBlendMode(drawMode);
    SetTexture(nullptr, "SetTexture NULL");
    const std::uint32_t packed = PackColor(color);
    TLVertexList list;
    for (int i = 0; i < count; ++i)
    {
        list.push_back(MakeVertex(float(points[i].mX + offsetX), float(points[i].mY + offsetY), packed));
    }
    if (clip != nullptr)
    {
        DrawFanClipped(*clip, list, "DrawPrimitive (Tri) 2");
        return;
    }
    ReportD3DFailure(
        mDevice->Draw(Platform::Primitive::TriangleFan, list.data(), static_cast<int>(list.size())),
        "DrawPrimitive (FillPoly)");
}

// Clips the caller's list in place, so it no longer holds the original shape afterwards. Fewer
// than three vertices left means nothing is visible.
void D3DInterface::DrawFanClipped(const TRect<float>& clip, TLVertexList& list, const char* message)
{
    ClipToRect(list, clip);
    if (list.size() > 2)
    {
        ReportD3DFailure(
            mDevice->Draw(Platform::Primitive::TriangleFan, list.data(), static_cast<int>(list.size())),
            message);
    }
}

// --- clipping ---

float VertexComponent(const Platform::Vertex3D& vertex, int component)
{
    // The numbers follow the field order of Vertex3D: x, y, colour, u, v. Colour, number 2, is not
    // a clipping axis and reads as 0, like any unknown number.
    switch (component)
    {
    case 0:
        return vertex.x;
    case 1:
        return vertex.y;
    case 3:
        return vertex.u;
    case 4:
        return vertex.v;
    default:
        return 0.0f;
    }
}

// Finds where the edge crosses the value: from x = 90 to 110 with value 100, t is 0.5 and
// position, texture coordinates and colour are taken half way. The two ends must differ in the
// component, or the division is by zero; ClipPass calls it only when they lie on opposite sides.
Platform::Vertex3D LerpVertex(const Platform::Vertex3D& from, const Platform::Vertex3D& to, int component,
                              float value)
{
    const float t = (value - VertexComponent(from, component)) /
                    (VertexComponent(to, component) - VertexComponent(from, component));
    Platform::Vertex3D out = from;
    out.x = from.x + t * (to.x - from.x);
    out.y = from.y + t * (to.y - from.y);
    out.u = from.u + t * (to.u - from.u);
    out.v = from.v + t * (to.v - from.v);
    if (from.color != to.color)
    {
        std::uint32_t packed = 0;
        // Blends each byte by itself, so no channel carries into the next. The result is
        // truncated: half way from 255 to 0 gives 127.
        for (int shift = 0; shift < 32; shift += 8)
        {
            const int a = int((from.color >> shift) & 0xFF);
            const int b = int((to.color >> shift) & 0xFF);
            const int channel = static_cast<int>(float(a) + t * float(b - a));
            packed |= std::uint32_t(std::clamp(channel, 0, 255)) << shift;
        }
        out.color = packed;
    }
    return out;
}

namespace
{

// One Sutherland-Hodgman pass against a single line. Where an edge crosses it, the crossing point
// goes out before the current vertex, which keeps the outline in order. Cutting the square (0,0),
// (10,0), (10,10), (0,10) at x <= 6 gives (0,0), (6,0), (6,10), (0,10). in and out must be
// different lists, because out is cleared first.
template <typename Inside>
void ClipPass(const TLVertexList& in, TLVertexList& out, int component, float value, Inside inside)
{
    out.clear();
    if (in.size() < 2)
    {
        return;
    }
    // Starting from the last vertex covers the edge that closes the polygon.
    const Platform::Vertex3D* previous = &in.back();
    for (const Platform::Vertex3D& current : in)
    {
        const bool previousIn = inside(VertexComponent(*previous, component));
        const bool currentIn = inside(VertexComponent(current, component));
        if (previousIn != currentIn)
        {
            out.push_back(LerpVertex(*previous, current, component, value));
        }
        if (currentIn)
        {
            out.push_back(current);
        }
        previous = &current;
    }
}

} // namespace

// Keeps vertices lying exactly on the limit, as ClipPolygonBelow does, so a shape touching the
// border is not cut there.
void ClipPolygonAbove(const TLVertexList& in, TLVertexList& out, int component, float value)
{
    ClipPass(in, out, component, value, [value](float c) { return c >= value; });
}

void ClipPolygonBelow(const TLVertexList& in, TLVertexList& out, int component, float value)
{
    ClipPass(in, out, component, value, [value](float c) { return c <= value; });
}

// Each pass reads the list the one before wrote. The number of passes is even, so the result ends
// up in the caller's list; an added pass would have to keep that so.
void ClipToRect(TLVertexList& list, const TRect<float>& clip)
{
    TLVertexList other;
    ClipPolygonAbove(list, other, 0, clip.mX);
    ClipPolygonAbove(other, list, 1, clip.mY);
    ClipPolygonBelow(list, other, 0, clip.mX + clip.mWidth);
    ClipPolygonBelow(other, list, 1, clip.mY + clip.mHeight);
}

// The same four passes on u and v. LerpVertex moves x and y along with them, so the part kept
// stays where it was on the screen.
void ClipToUnitUV(TLVertexList& list)
{
    TLVertexList other;
    ClipPolygonAbove(list, other, 3, 0.0f);
    ClipPolygonAbove(other, list, 4, 0.0f);
    ClipPolygonBelow(list, other, 3, 1.0f);
    ClipPolygonBelow(other, list, 4, 1.0f);
}

} // namespace Plox
