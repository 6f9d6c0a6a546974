#pragma once

#include "framework/base/PloxMatrix3.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/D3DImageTexture.h"
#include "framework/graphics/KeptBitmapImages.h"
#include "framework/graphics/TPoint.h"
#include "framework/graphics/TRect.h"

#include "platform/Device3D.h"
#include "platform/Threads.h"

#include <boost/container/small_vector.hpp>

#include <atomic>
#include <set>
#include <string>

namespace Platform
{
class Registry;
}

namespace Plox
{

class MemoryImage;
struct TexturedTriangle;

// Texture filtering currently set (false = point).
extern bool gFilterLinear;
// The render target could not be bound at the start of the last scene.
extern bool gRenderTargetFailed;
// The last failed renderer call: its message, ": " and the device's error.
extern std::string gRendererErrorText;
void ResetRendererState();

// A vertex list with room for 100 vertices in place.
using TLVertexList = boost::container::small_vector<Platform::Vertex3D, 100>;

// What the renderer uses of the display: the opened device whose back buffer
// is the draw surface, the display's lock, the minimised flag and where
// failures are recorded.
struct D3DRendererHost
{
    Platform::Device3D* mDevice = nullptr;
    Platform::CriticalSection* mLock = nullptr;
    const std::atomic<bool>* mMinimized = nullptr;
    Platform::Registry* mRegistry = nullptr;
    // The application key below "SOFTWARE\\".
    std::string mAppKey;
};

// The 3-D path: draws images (from their textures), lines, rectangles and
// polygons into the display's draw surface, the back buffer of a Device3D.
// Every draw opens the frame's scene on first use; the display closes it
// before presenting. All vertices are sent pre-transformed, pixel centres on
// whole numbers.
class D3DInterface : public TexturedImageList
{
public:
    D3DInterface();
    virtual ~D3DInterface();
    D3DInterface(const D3DInterface&) = delete;
    D3DInterface& operator=(const D3DInterface&) = delete;

    bool Open(const D3DRendererHost& host);
    void EndFrameScene();
    void Shutdown();
    bool IsOpen() const { return mDevice != nullptr; }
    Platform::Device3D* GetDevice() const { return mDevice; }
    bool IsSceneOpen() const { return mSceneOpen; }

    bool BeginFrameScene();
    void ApplyBlendMode(int drawMode);
    void ApplyFiltering(bool linear);

    // Texture data of images.
    bool EnsureTextures(MemoryImage* image);
    void ForgetImage(MemoryImage* image);
    bool ReadBackTextures(MemoryImage* image);
    // Called by a texture set that is deleted.
    void UnlistImage(MemoryImage* image) override;
    std::size_t ImageCount() const { return mImageSet.size(); }
    // The image of a block of ARGB pixels drawn (text), kept with its textures
    // for later draws of the same pixels until the renderer shuts down.
    MemoryImage& KeptBitmap(const std::uint32_t* pixels, int width, int height);
    std::size_t KeptBitmapCount() const { return mKeptBitmaps.Count(); }

    void DrawImage(MemoryImage* image, float x, float y, const TRect<float>& source, const Color& color,
                   int drawMode, bool linear);
    void DrawImageAtFloat(MemoryImage* image, float x, float y, const TRect<float>& source,
                          const TRect<float>* clip, const Color& color, int drawMode);
    void DrawImageMirrored(MemoryImage* image, float x, float y, const TRect<float>& source,
                           const Color& color, int drawMode, bool linear);
    void DrawImageStretched(MemoryImage* image, const TRect<float>& dest, const TRect<float>& source,
                            const TRect<float>* clip, const Color& color, int drawMode, bool fast,
                            bool mirror);
    void DrawImageRotated(MemoryImage* image, float x, float y, const TRect<float>* clip, const Color& color,
                          int drawMode, double angle, float centerX, float centerY,
                          const TRect<float>& source);
    void DrawImageMatrix(MemoryImage* image, const TRect<float>* clip, const Color& color, int drawMode,
                         const TRect<float>& source, const PloxMatrix3& matrix, bool linear, float x, float y,
                         bool centred);
    void DrawImageTriangles(const TexturedTriangle* triangles, int count, const Color& color, int drawMode,
                            MemoryImage* image, float x, float y, bool linear);
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
    void FillRect(const TRect<float>& rect, const Color& color, int drawMode);
    void FillPolygon(const TPoint<int>* points, int count, const TRect<float>* clip, const Color& color,
                     int drawMode, int offsetX, int offsetY);

    // False for success; records a failed call ("message: error") and returns true.
    bool ReportD3DFailure(bool ok, const char* message);

private:
    bool CreateDevice3D();
    void ApplyViewport();
    void DrawRegion(ImageTextureSet& set, float x, float y, const TRect<float>& source, std::uint32_t color);
    void DrawRegionMatrix(ImageTextureSet& set, const PloxMatrix3& matrix, const TRect<float>& source,
                          std::uint32_t color, const TRect<float>* clip, float x, float y, bool centred);
    void DrawTriangles(ImageTextureSet& set, const TexturedTriangle* triangles, int count,
                       std::uint32_t color, float x, float y);
    void DrawFanClipped(const TRect<float>& clip, TLVertexList& list, const char* message);
    bool SetTexture(const std::shared_ptr<Platform::Texture3D>& texture, const char* message);

    D3DRendererHost mHost;
    Platform::Device3D* mDevice = nullptr;
    Platform::Rect3D mViewport;
    bool mSceneOpen = false;
    std::set<MemoryImage*> mImageSet;
    Platform::CriticalSection mOwnLock;
    // Last, so that its images leave the image set before the set and the lock go.
    KeptBitmapImages mKeptBitmaps;
};

// Packed 0xAARRGGBB of a colour.
std::uint32_t PackColor(const Color& color);

// Polygon clipping of vertex lists (Sutherland-Hodgman passes). Components:
// 0 x, 1 y, 2 z (always 0), 3 u, 4 v.
float VertexComponent(const Platform::Vertex3D& vertex, int component);
Platform::Vertex3D LerpVertex(const Platform::Vertex3D& from, const Platform::Vertex3D& to, int component,
                              float value);
void ClipPolygonAbove(const TLVertexList& in, TLVertexList& out, int component, float value);
void ClipPolygonBelow(const TLVertexList& in, TLVertexList& out, int component, float value);
void ClipToRect(TLVertexList& list, const TRect<float>& clip);
void ClipToUnitUV(TLVertexList& list);

} // namespace Plox
