#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/TRect.h"

#include <string>

namespace Plox
{

class TextDrawTarget;

// The abstract font: a few integer metrics, the name it was loaded under, and virtual
// operations to measure and draw wide strings. Drawing code never asks which kind of font
// it holds. All metrics and widths are in pixels.
class Font
{
public:
    Font() = default;
    // Copies the four metrics; the copy's name is empty.
    Font(const Font& other);
    Font& operator=(const Font&) = delete;
    virtual ~Font() = default;

    // Pixels from the top of a line to the baseline.
    virtual int GetAscent() const { return mAscent; }
    // Extra space above the ascent (image fonts report it; 0 for system fonts).
    virtual int GetTopPadding() const { return mAscentPadding; }
    virtual int GetDescent() const { return mHeight - mAscent; }
    virtual int GetHeight() const { return mHeight; }
    // Added to the height to get the distance between baselines.
    virtual int GetExtraLineGap() const { return mLineSpacingOffset; }
    virtual int GetLineSpacing() const { return mHeight + mLineSpacingOffset; }

    virtual int StringWidth(const std::wstring& text);
    virtual int CharWidth(wchar_t ch);
    // The advance of ch after previous; the base ignores the previous character.
    virtual int CharAdvanceWithPair(wchar_t ch, wchar_t previous);
    // Draws the text with its baseline at y; the base draws nothing.
    virtual void DrawString(TextDrawTarget& target, int x, int y, const std::wstring& text,
                            const Color& color, const TRect<int>& clip);
    // A new heap copy owned by the caller.
    virtual Font* Duplicate() const = 0;

    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }

protected:
    int mAscent = 0;
    int mAscentPadding = 0;
    int mHeight = 0;
    int mLineSpacingOffset = 0;
    std::string mName;
};

} // namespace Plox
