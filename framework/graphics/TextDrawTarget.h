#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/TRect.h"

#include <cstdint>
#include <string>

namespace Plox
{

class Font;
class Image;

// What fonts and the text routines need of a drawing context: its translation, clip,
// pen colour, draw mode, tint flag, font and escape flag, and the few draws text is made
// of. The drawing context implements it; tests implement it with a recording double.
class TextDrawTarget
{
public:
    virtual ~TextDrawTarget() = default;

    // The translation added to every draw position.
    virtual float GetOffsetX() const = 0;
    virtual float GetOffsetY() const = 0;
    // The clip rectangle in destination pixels (translation already applied).
    virtual TRect<float> GetClipArea() const = 0;
    // False for a measuring context made without a destination image: fonts draw nothing.
    virtual bool HasDestination() const = 0;
    // True when the destination keeps its pixels on a display surface (made on demand):
    // system-font text lands one pixel lower there, as the display's own text output
    // places it.
    virtual bool DrawsOnSurface() { return false; }

    virtual const Color& GetColor() const = 0;
    virtual void SetColor(const Color& color) = 0;
    virtual int GetDrawMode() const = 0;
    virtual void SetDrawMode(int mode) = 0;
    virtual bool GetTintImages() const = 0;
    virtual void SetTintImages(bool tint) = 0;
    // Whether colour escapes in text are interpreted.
    virtual bool GetColourEscapes() const = 0;
    // The current font; may be null.
    virtual Font* GetFont() const = 0;

    // The one-line text draw: the font's DrawString with this context, x and y as given,
    // the pen colour and the clip; nothing without a font.
    virtual void DrawString(const std::wstring& text, int x, int y) = 0;
    // Draws a width x height block of non-premultiplied ARGB pixels (rows top-down) at
    // (x, y) plus the translation, under the clip, tint and draw mode, as an image draw.
    virtual void PaintArgbBitmap(const std::uint32_t* pixels, int width, int height, int x, int y) = 0;
    // Draws the source rectangle of the image at (x, y) plus the translation, with the
    // context's scale, clip, tint and draw mode.
    virtual void DrawImageRegion(Image* image, int x, int y, const TRect<int>& source) = 0;
};

} // namespace Plox
