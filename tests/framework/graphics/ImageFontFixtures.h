#pragma once

#include "RecordingTextTarget.h"
#include "framework/graphics/FontHost.h"
#include "framework/graphics/MemoryImage.h"
#include "support/TempDir.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace PloxTest
{

// A memory image that records each stretch image fonts make when they build their scaled
// glyph images, and draws it with the memory image's own stretch.
class StretchingImage : public Plox::MemoryImage
{
public:
    struct Stretch
    {
        Plox::TRect<float> dest;
        Plox::TRect<float> source;
    };
    void CopyScaled(Plox::Image* source, const Plox::TRect<float>& destRect,
                    const Plox::TRect<float>& sourceRect, const Plox::TRect<float>& clip,
                    const Plox::Color& color, int drawMode, bool fast) override;

    std::vector<Stretch> stretches;
};

// A font host that records the errors it is asked to show and makes stretching images.
class RecordingFontHost : public Plox::FontHost
{
public:
    Plox::SharedImageHandle GetSharedImage(const std::string& path, const std::string& variant,
                                           bool* isNew = nullptr) override;
    void ShowFatalError(const std::string& message) override { errors.push_back(message); }
    std::unique_ptr<Plox::MemoryImage> CreateImage() override { return std::make_unique<StretchingImage>(); }
    std::unique_ptr<Plox::MemoryImage> CopyImage(const Plox::MemoryImage& image) override
    {
        ++copies;
        return FontHost::CopyImage(image);
    }

    std::vector<std::string> errors;
    std::vector<std::string> imagePaths;
    int copies = 0;
};

// A recording drawing context that also paints every image draw into a memory image:
// the source pixels tinted by the pen colour (when tinting is on), blended over the
// destination (additively in draw mode 1), clipped to the destination.
class PaintingTextTarget : public RecordingTextTarget
{
public:
    explicit PaintingTextTarget(Plox::MemoryImage& destination) : mDestination(destination) {}
    void DrawImageRegion(Plox::Image* image, int x, int y, const Plox::TRect<int>& source) override;

private:
    Plox::MemoryImage& mDestination;
};

// Glyph cells of the test font: 12 x 16 pixels, "A" and "V" side by side. Row 0 holds
// the fill glyphs (strokes 1 pixel from their centre lines), row 1 the outline glyphs
// (2 pixels): white on transparent.
constexpr int kCellWidth = 12;
constexpr int kCellHeight = 16;
std::vector<std::uint32_t> MakeGlyphPixels(int* width, int* height);
// Writes the glyph picture as a PNG file into the folder; returns its path.
std::string WriteGlyphPng(const TempDir& dir, const std::string& name);

// The two-layer test descriptor over "glyphs.png": an outline layer (black, base order
// 0, point range 8 and up, dropped by the tag "flat") and a fill layer made from it (the
// draw colour, base order 1), both drawn at point size 16, ascent 13, widths A 10 and
// V 11, kerning AV -2 and VA -1.
extern const char* const kTwoLayerDescriptor;

// The pixel at (x, y) as 0xAARRGGBB.
std::uint32_t PixelAt(Plox::MemoryImage& image, int x, int y);
// Writes the image as a PNG into $PLOX_FONT_SAMPLE_DIR when that is set (to look at).
void WriteSample(const Plox::MemoryImage& image, const std::string& name);

} // namespace PloxTest
