/*
 * Gives text-drawing code a target whose state a test sets directly through public fields and
 * whose calls it reads back afterwards. The getters and setters work on those same fields, so a
 * change made during drawing stays visible to the test. Draw calls are appended to one list per
 * kind, which keeps the order within a kind but not between kinds.
 */
#pragma once

#include "framework/graphics/Font.h"
#include "framework/graphics/TextDrawTarget.h"

#include <cstdint>
#include <string>
#include <vector>

namespace PloxTest
{

// A drawing-context double: keeps the state fonts and text routines read and records
// every draw made through it.
class RecordingTextTarget : public Plox::TextDrawTarget
{
public:
    struct StringDraw
    {
        std::wstring text;
        int x;
        int y;
        Plox::Color color;
    };
    struct BitmapDraw
    {
        std::vector<std::uint32_t> pixels;
        int width;
        int height;
        int x;
        int y;
    };
    struct RegionDraw
    {
        // Only the pointer is kept, so the image must outlive the record if a test looks inside
        // it.
        Plox::Image* image;
        int x;
        int y;
        Plox::TRect<int> source;
        Plox::Color color;
        int drawMode;
        bool tint;
    };

    float GetOffsetX() const override { return offsetX; }
    float GetOffsetY() const override { return offsetY; }
    Plox::TRect<float> GetClipArea() const override { return clip; }
    bool HasDestination() const override { return hasDestination; }
    bool DrawsOnSurface() override { return onSurface; }
    // Returns a reference to pen itself, so a caller that keeps it sees later SetColor calls.
    const Plox::Color& GetColor() const override { return pen; }
    void SetColor(const Plox::Color& color) override { pen = color; }
    int GetDrawMode() const override { return drawMode; }
    void SetDrawMode(int mode) override { drawMode = mode; }
    bool GetTintImages() const override { return tint; }
    void SetTintImages(bool value) override { tint = value; }
    bool GetColourEscapes() const override { return escapes; }
    Plox::Font* GetFont() const override { return font; }

    void DrawString(const std::wstring& text, int x, int y) override
    {
        // Recorded before the font runs, and also when there is no font, so the request is kept
        // either way.
        strings.push_back({text, x, y, pen});
        if (font != nullptr)
        {
            // The casts cut toward zero: a clip width of 100.9 reaches the font as 100.
            const Plox::TRect<int>& intClip{int(clip.mX), int(clip.mY), int(clip.mWidth), int(clip.mHeight)};
            font->DrawString(*this, x, y, text, pen, intClip);
        }
    }
    void PaintArgbBitmap(const std::uint32_t* pixels, int width, int height, int x, int y) override
    {
        // Copies width x height pixels, 6 for a 3 x 2 bitmap, so the record stays valid after the
        // caller's buffer is gone.
        bitmaps.push_back(
            {std::vector<std::uint32_t>(pixels, pixels + std::size_t(width) * height), width, height, x, y});
    }
    void DrawImageRegion(Plox::Image* image, int x, int y, const Plox::TRect<int>& source) override
    {
        regions.push_back({image, x, y, source, pen, drawMode, tint});
    }

    float offsetX = 0.0f;
    float offsetY = 0.0f;
    Plox::TRect<float> clip{0.0f, 0.0f, 1024.0f, 768.0f};
    bool hasDestination = true;
    bool onSurface = false;
    Plox::Color pen{0, 0, 0, 255};
    int drawMode = 0;
    bool tint = false;
    bool escapes = true;
    Plox::Font* font = nullptr;

    std::vector<StringDraw> strings;
    std::vector<BitmapDraw> bitmaps;
    std::vector<RegionDraw> regions;
};

} // namespace PloxTest
