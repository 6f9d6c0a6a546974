#pragma once

#include <cstdint>
#include <string>

namespace Platform
{

// Texel layouts a texture can have. Every layout is offered on every renderer:
// where the graphics card lacks one, the texture is converted on upload.
enum class TextureFormat
{
    ARGB8888, // 32 bits, 0xAARRGGBB
    ARGB4444, // 16 bits, 4 per channel
    ARGB1555, // 16 bits, 1 bit of alpha
    RGB565,   // 16 bits, opaque
};

int BytesPerTexel(TextureFormat format);

// A pre-transformed vertex: screen position in the convention where pixel
// centres lie on whole numbers (a pixel x spans x - 0.5 to x + 0.5), a packed
// 0xAARRGGBB colour that modulates the texture, and one texture coordinate pair
// (0 to 1 across the texture).
struct Vertex3D
{
    float x = 0.0f;
    float y = 0.0f;
    std::uint32_t color = 0xFFFFFFFFu;
    float u = 0.0f;
    float v = 0.0f;
};

enum class Primitive
{
    TriangleList,  // every three vertices one triangle
    TriangleStrip, // vertices i, i + 1, i + 2 for every i
    TriangleFan,   // vertices 0, i + 1, i + 2 for every i
    LineList,      // every two vertices one line
    LineStrip,     // lines from each vertex to the next
};

// Factors of the blend result = source x source factor + target x target factor.
enum class BlendFactor
{
    Zero,
    One,
    SrcAlpha,
    InvSrcAlpha,
};

enum class TextureFilter
{
    Point,
    Linear,
};

// A rectangle of the render target in pixels.
struct Rect3D
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const Rect3D&, const Rect3D&) = default;
};

// What the device can do, in the terms a texture cache sizes its pieces by.
struct Device3DCaps
{
    int minTextureWidth = 1;
    int minTextureHeight = 1;
    int maxTextureWidth = 0;
    int maxTextureHeight = 0;
    // Largest width:height or height:width of a texture; 0 = no limit.
    int maxTextureAspect = 0;
    // Both (One, One) and any pair beyond the three common ones are drawn
    // exactly; the common ones are (One, Zero), (SrcAlpha, InvSrcAlpha) and
    // (SrcAlpha, One), which every renderer has.
    bool customBlending = false;
};

// The adapter as far as this system can tell it.
struct AdapterInfo
{
    // The renderer SDL chose: "software", "opengl", "opengles2", ...
    std::string rendererName;
    // The card: the graphics library's vendor and renderer strings where the
    // renderer gives them, else "SDL <renderer name> renderer".
    std::string description;
    // Drawn by a graphics card: false for SDL's software renderer and for the
    // OpenGL rasterizers that run on the processor (llvmpipe and its kin).
    bool accelerated = false;
    // A stable identity of the description (the same card gives the same bytes).
    std::uint8_t identifier[16] = {};
};

} // namespace Platform
