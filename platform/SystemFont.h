#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace Platform
{

// A scalable system font face: chosen by family name (with bold and italic) among the
// installed fonts, sized in pixels per em, measuring and drawing wide text with
// anti-aliased coverage. A family that is not installed is replaced by DejaVu Sans, so
// construction never fails and text never silently disappears. Bold and italic are
// synthesised when the chosen face lacks them; underline is drawn as a rule under the
// text. All font-library calls are made under one process-wide lock, so faces may be
// made and used on any thread.
class SystemFont
{
public:
    // The family used when the asked-for one is not installed.
    static constexpr const char* kFallbackFamily = "DejaVu Sans";

    SystemFont(const std::string& family, int pixelSize, bool bold, bool italic, bool underline);
    // A copy sharing the face of the original.
    SystemFont(const SystemFont& other);
    SystemFont& operator=(const SystemFont&) = delete;
    ~SystemFont();

    // Pixels per em for a point size at the given resolution, rounded to nearest
    // (half away from zero), as the classic multiply-divide does.
    static int PixelSizeForPoints(int pointSize, int dotsPerInch);

    // Pixels from the top of a line to the baseline, and the line height (ascent plus
    // descent), from the face's metrics at this size.
    int Ascent() const;
    int Height() const;
    // Sum of the advances of the characters (no kerning), in whole pixels.
    int TextWidth(const std::wstring& text) const;

    // Draws the text with its line top at (x, y) over 32-bit pixels (rows top-down,
    // pitch in pixels), blending the colour r, g, b into each pixel's low three bytes by
    // the glyph coverage; the top byte of each pixel is left as it is. Clipped to the
    // width x height buffer.
    void DrawText(std::uint32_t* pixels, int width, int height, int pitch, int x, int y,
                  const std::wstring& text, int red, int green, int blue) const;

    // The family asked for, and the family of the face in use.
    const std::string& RequestedFamily() const { return mRequested; }
    const std::string& FaceFamily() const;
    // True when the asked-for family was not installed and the fallback is in use.
    bool IsFallback() const;
    int PixelSize() const { return mPixelSize; }
    bool IsBold() const { return mBold; }
    bool IsItalic() const { return mItalic; }
    bool IsUnderline() const { return mUnderline; }
    // True when both draw with one opened face: fonts of the same file, face index, size and
    // synthetic styles share it, whichever family name chose the file.
    bool SharesFaceWith(const SystemFont& other) const;

    // The opened face, shared (defined in the source file).
    struct Face;

private:

    std::string mRequested;
    int mPixelSize;
    bool mBold;
    bool mItalic;
    bool mUnderline;
    std::string mFamily;
    bool mFallback = false;
    std::shared_ptr<Face> mFace;
};

// Reads the system's font configuration and starts the font library on a thread of its own
// while it lives (the first font of a process otherwise pays for both, most of it reading the
// configuration files and the font caches); a font made meanwhile waits for it. The destructor
// waits for the thread, so nothing of it outlives the scope that made it.
class SystemFontSetUp
{
public:
    SystemFontSetUp();
    ~SystemFontSetUp();
    SystemFontSetUp(const SystemFontSetUp&) = delete;
    SystemFontSetUp& operator=(const SystemFontSetUp&) = delete;

private:
    std::thread mThread;
};

} // namespace Platform
