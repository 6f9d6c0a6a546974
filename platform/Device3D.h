#pragma once

#include "platform/Device3DTypes.h"
#include "platform/Texture3D.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Platform
{

struct Device3DContext;
class Window;

// The 3-D device: a render target (the back buffer, width x height pixels) into
// which pre-transformed triangles and lines are drawn, coloured or textured,
// with the blend, filter and viewport states last set. Built on the SDL
// renderer: accelerated on a machine with a graphics card, SDL's software
// renderer otherwise and under the dummy video driver.
//
// Conventions kept from the interface the renderer code is written against:
// vertex positions put pixel centres on whole numbers; the viewport clips and
// does not move vertices; Clear fills the viewport; the states stay as set until
// changed. Axis-aligned textured quads of one colour go through the renderer's
// rectangle copy, which samples texels exactly (the software renderer's triangle
// path maps texels only approximately and never filters linearly).
//
// Main thread only.
class Device3D
{
public:
    struct Options
    {
        // Skip the accelerated renderers.
        bool software = false;
    };

    Device3D();
    ~Device3D();
    Device3D(const Device3D&) = delete;
    Device3D& operator=(const Device3D&) = delete;

    // Opens the device on a hidden window of its own with a black back buffer of
    // width x height. Closes what was open first. False with LastError set when
    // no renderer or target can be made.
    bool Open(int width, int height, const Options& options);
    bool Open(int width, int height) { return Open(width, height, Options{}); }
    // Opens the device on the window's own renderer (the one its frames are
    // shown with), so Present shows the back buffer in that window. The device
    // must be closed before the window is.
    bool OpenOnWindow(Window& window, int width, int height);
    // Frees the renderer's textures (the Texture3D objects stay, not live), the
    // target and, when the device made them, the renderer and its window.
    void Close();
    bool IsOpen() const;

    const std::string& LastError() const { return mLastError; }
    int TargetWidth() const;
    int TargetHeight() const;
    Device3DCaps Caps() const;
    AdapterInfo Adapter() const;

    // A texture with all texels 0; null when the device is closed, the size is
    // not positive or the renderer refuses it.
    std::shared_ptr<Texture3D> CreateTexture(int width, int height, TextureFormat format);

    // States. SetBlend is false for a pair this renderer cannot draw.
    bool SetBlend(BlendFactor source, BlendFactor target);
    void SetBlendEnabled(bool enabled);
    void SetFilter(TextureFilter filter);
    TextureFilter Filter() const;
    // Null draws untextured.
    void SetTexture(std::shared_ptr<Texture3D> texture);
    // Clipped to the target; an empty result draws nothing.
    void SetViewport(const Rect3D& viewport);
    Rect3D Viewport() const;

    // Fills the viewport with a packed 0xAARRGGBB colour, blending ignored.
    bool Clear(std::uint32_t argb);
    // Draws `count` vertices; triangles are textured when a live texture is set.
    // Too few vertices draw nothing and succeed.
    bool Draw(Primitive primitive, const Vertex3D* vertices, int count);

    // Copies a rectangle of the target (clipped to it) out as 0xAARRGGBB pixels,
    // rows `pitch` bytes apart; the rectangle must lie within the target.
    bool ReadTarget(const Rect3D& rect, std::uint32_t* pixels, int pitch);
    // Copies 0xAARRGGBB pixels into a rectangle of the target, unblended.
    bool WriteTarget(const Rect3D& rect, const std::uint32_t* pixels, int pitch);

    // Shows `source` of the target scaled into `dest` of the window (black
    // elsewhere) and flips the window.
    bool Present(const Rect3D& source, const Rect3D& dest);

private:
    friend class Device3DNativeAccess;
    bool Fail(const char* what);
    bool BindTarget();
    // BindTarget, then checks a pixel rectangle lies in the target.
    bool BindPixelRect(const Rect3D& rect, const void* pixels, int pitch, const char* what);
    bool DrawTriangles(const Vertex3D* vertices, int count, const int* indices, int indexCount);
    bool TryQuadCopy(const Vertex3D* quad, bool fan, bool& handled);
    bool DrawLines(const Vertex3D* vertices, int count, bool strip);
    // The texture to draw with (null untextured); false when the set texture
    // cannot be drawn on this device.
    bool CurrentTexture(Texture3D*& texture);

    std::shared_ptr<Device3DContext> mContext;
    std::string mLastError;
};

} // namespace Platform
