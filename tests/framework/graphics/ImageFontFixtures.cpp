#include "ImageFontFixtures.h"

#include "framework/base/ImageLib.h"
#include "framework/graphics/ImageHost.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace PloxTest
{

namespace
{

struct Segment
{
    float x1, y1, x2, y2;
};

// Projects the point onto the line and clamps the position t to 0..1, so a point beyond an end is
// measured to that end and strokes get round caps. The two ends must differ, because the squared
// length is the divisor.
float DistanceToSegment(float px, float py, const Segment& s)
{
    const float dx = s.x2 - s.x1;
    const float dy = s.y2 - s.y1;
    float t = ((px - s.x1) * dx + (py - s.y1) * dy) / (dx * dx + dy * dy);
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = s.x1 + t * dx - px;
    const float ey = s.y1 + t * dy - py;
    return std::sqrt(ex * ex + ey * ey);
}

// Mode 1 adds the source, weighted by its alpha, and stops at 255: 200 + 100 at full alpha gives
// 255, not 300. It leaves the destination alpha alone, so adding onto a transparent pixel keeps
// alpha 0. Other modes mix by source alpha and build up coverage: 128 over 128 gives 128 + 128 *
// 127 / 255 = 191.
std::uint32_t Blend(std::uint32_t dest, std::uint32_t src, int drawMode)
{
    const std::uint32_t sa = src >> 24;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const std::uint32_t s = (src >> shift) & 0xFF;
        const std::uint32_t d = (dest >> shift) & 0xFF;
        const std::uint32_t v =
            drawMode == 1 ? std::min(255u, d + s * sa / 255) : (s * sa + d * (255 - sa)) / 255;
        out |= v << shift;
    }
    const std::uint32_t da = dest >> 24;
    const std::uint32_t a = drawMode == 1 ? da : sa + da * (255 - sa) / 255;
    return out | a << 24;
}

} // namespace

void StretchingImage::CopyScaled(Plox::Image* source, const Plox::TRect<float>& destRect,
                                 const Plox::TRect<float>& sourceRect, const Plox::TRect<float>& clip,
                                 const Plox::Color& color, int drawMode, bool fast)
{
    // Kept in call order, so a test can find a glyph's stretch by its index.
    stretches.push_back({destRect, sourceRect});
    Plox::MemoryImage::CopyScaled(source, destRect, sourceRect, clip, color, drawMode, fast);
}

Plox::SharedImageHandle RecordingFontHost::GetSharedImage(const std::string& path, const std::string& variant,
                                                          bool* isNew)
{
    // Noted before the load, so a path that cannot be loaded is listed too.
    imagePaths.push_back(path);
    return Plox::GetImageHost().GetSharedImage(path, variant, isNew);
}

void PaintingTextTarget::DrawImageRegion(Plox::Image* image, int x, int y, const Plox::TRect<int>& source)
{
    // Recorded before the type check: an image without memory pixels still counts as a draw, it
    // just paints nothing.
    RecordingTextTarget::DrawImageRegion(image, x, y, source);
    auto* from = dynamic_cast<Plox::MemoryImage*>(image);
    if (from == nullptr)
        return;
    const std::uint32_t* src = from->GetBits();
    std::uint32_t* dst = mDestination.GetBits();
    // White multiplies each channel by 255 / 255, so with tinting off the source pixels pass
    // through unchanged.
    const Plox::Color tintColor = tint ? pen : Plox::Color::White;
    for (int row = 0; row < source.mHeight; ++row)
    {
        for (int col = 0; col < source.mWidth; ++col)
        {
            const int sx = source.mX + col;
            const int sy = source.mY + row;
            const int dx = x + int(offsetX) + col;
            const int dy = y + int(offsetY) + row;
            // Tested per pixel on both sides, so a region that hangs over an edge of either image
            // is cut there and no index leaves its array.
            if (sx < 0 || sy < 0 || sx >= from->GetWidth() || sy >= from->GetHeight() || dx < 0 || dy < 0 ||
                dx >= mDestination.GetWidth() || dy >= mDestination.GetHeight())
                continue;
            const std::uint32_t p = src[sy * from->GetWidth() + sx];
            const std::uint32_t a = (p >> 24) * std::uint32_t(tintColor.mAlpha) / 255;
            const std::uint32_t r = ((p >> 16) & 0xFF) * std::uint32_t(tintColor.mRed) / 255;
            const std::uint32_t g = ((p >> 8) & 0xFF) * std::uint32_t(tintColor.mGreen) / 255;
            const std::uint32_t b = (p & 0xFF) * std::uint32_t(tintColor.mBlue) / 255;
            std::uint32_t& d = dst[dy * mDestination.GetWidth() + dx];
            d = Blend(d, a << 24 | r << 16 | g << 8 | b, drawMode);
        }
    }
    // The pixels were written through the raw pointer, so the image has to be told about it.
    mDestination.MarkPixelsChanged();
}

std::vector<std::uint32_t> MakeGlyphPixels(int* width, int* height)
{
    *width = 2 * kCellWidth;
    *height = 2 * kCellHeight;
    const std::vector<std::vector<Segment>> glyphs = {
        {{1.5f, 14.5f, 6.0f, 1.5f}, {6.0f, 1.5f, 10.5f, 14.5f}, {3.5f, 9.5f, 8.5f, 9.5f}}, // A
        {{1.5f, 1.5f, 6.0f, 14.5f}, {6.0f, 14.5f, 10.5f, 1.5f}},                           // V
    };
    std::vector<std::uint32_t> pixels(std::size_t(*width) * *height, 0);
    for (int row = 0; row < 2; ++row)
    {
        // Both rows use the same centre lines and differ only in reach. The pixel (6, 0) of A lies
        // about 1.1 from the apex, so it is set in the outline row and clear in the fill row.
        const float reach = row == 0 ? 0.9f : 1.9f;
        for (std::size_t glyph = 0; glyph < glyphs.size(); ++glyph)
        {
            for (int y = 0; y < kCellHeight; ++y)
            {
                for (int x = 0; x < kCellWidth; ++x)
                {
                    float distance = 1e9f;
                    for (const Segment& s : glyphs[glyph])
                        distance = std::min(distance, DistanceToSegment(x + 0.5f, y + 0.5f, s));
                    // Measured from the pixel centre and either set or not, without soft edges, so
                    // tests can compare exact colours. The loops stop at the cell border, which
                    // cuts a wide stroke instead of letting it run into the next glyph.
                    if (distance <= reach)
                        pixels[std::size_t(row * kCellHeight + y) * *width + glyph * kCellWidth + x] =
                            0xFFFFFFFF;
                }
            }
        }
    }
    return pixels;
}

std::string WriteGlyphPng(const TempDir& dir, const std::string& name)
{
    int width = 0;
    int height = 0;
    const std::vector<std::uint32_t> pixels = MakeGlyphPixels(&width, &height);
    ImageLib::Image image(width, height);
    std::copy(pixels.begin(), pixels.end(), image.GetBits());
    const std::string path = dir.File(name);
    ImageLib::WritePNGImage(path, image);
    return path;
}

// Fill is created before Outline gets its point range, excluded tag and colour, so it takes over
// only the picture, point size and ascent. Moving that line down would make Fill vanish together
// with Outline in the tag and size tests.
const char* const kTwoLayerDescriptor = R"(# Outline and fill over one glyph picture.
SetDefaultPointSize 16;
Define Letters ('A' 'V');
CreateLayer Outline;
LayerSetImage Outline 'glyphs.png';
LayerSetPointSize Outline 16;
LayerSetAscent Outline 13;
CreateLayerFrom Fill Outline;

LayerPointRange Outline 8 -1;
LayerExcludeTags Outline ('flat');
LayerSetColorMult Outline 0xFF000000;
LayerSetImageMap Outline Letters ((0 16 12 16) (12 16 12 16));
LayerSetCharWidths Outline Letters (10 11);
LayerSetKerningPairs Outline ('AV' 'VA') (-2 -1);
LayerSetBaseOrder Outline 0;

LayerSetColorMult Fill (1 1 1 1);
LayerSetImageMap Fill Letters ((0 0 12 16) (12 0 12 16));
LayerSetCharWidths Fill Letters (10 11);
LayerSetKerningPairs Fill ('AV' 'VA') (-2 -1);
LayerSetBaseOrder Fill 1;
)";
// The caller must keep x and y inside the image; nothing is checked here.
std::uint32_t PixelAt(Plox::MemoryImage& image, int x, int y)
{
    return image.GetBits()[y * image.GetWidth() + x];
}

void WriteSample(const Plox::MemoryImage& image, const std::string& name)
{
    const char* folder = std::getenv("PLOX_FONT_SAMPLE_DIR");
    if (folder == nullptr)
        return;
    ImageLib::Image out(image.GetWidth(), image.GetHeight());
    const std::uint32_t* bits = const_cast<Plox::MemoryImage&>(image).GetBits();
    std::copy(bits, bits + std::size_t(image.GetWidth()) * image.GetHeight(), out.GetBits());
    ImageLib::WritePNGImage(std::string(folder) + "/" + name, out);
}

} // namespace PloxTest
