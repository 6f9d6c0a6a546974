#pragma once

#include "framework/graphics/Font.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Platform
{
class SystemFont;
}

namespace Plox
{

class FontHost;

// A font of the installed system faces. Text is rendered twice, over white and over
// black, and the pair is turned into one block of per-pixel alpha that is drawn like any
// image: this gives anti-aliased text its right colour and coverage on any destination.
class SysFont : public Font
{
public:
    // Resolution at which point sizes become pixel sizes.
    static constexpr int kDotsPerInch = 96;

    // Face name, point size and style; a face that is not installed falls back to a
    // default face, so the font always draws.
    SysFont(const std::string& face, int pointSize, bool bold = false, bool italic = false,
            bool underline = false);
    // The same for an application (null: the default font host), at the resolution its
    // screen reports. The character set is accepted for the callers' sake: faces here
    // cover every character, so it chooses nothing.
    SysFont(FontHost* app, const std::string& face, int pointSize, int charset, bool bold, bool italic,
            bool underline);
    // A copy with its own face; shadow and simulated bold are cleared.
    SysFont(const SysFont& other);
    ~SysFont() override;

    int StringWidth(const std::wstring& text) override;
    void DrawString(TextDrawTarget& target, int x, int y, const std::wstring& text, const Color& color,
                    const TRect<int>& clip) override;
    Font* Duplicate() const override;

    // A black copy of the text one pixel right and one down, under the text.
    bool GetShadow() const { return mShadow; }
    void SetShadow(bool shadow) { mShadow = shadow; }
    // Every pass drawn a second time one pixel to the right.
    bool GetSimulateBold() const { return mSimulateBold; }
    void SetSimulateBold(bool simulate) { mSimulateBold = simulate; }

    const Platform::SystemFont& GetSystemFont() const { return *mFace; }

    // Combines a rendering over white and one over black (0x00RRGGBB words) into
    // non-premultiplied ARGB words in out (which may be white itself). Equal pixels are
    // opaque; white-on-white against black-on-black is fully transparent; otherwise each
    // channel's coverage is black - white + 255, the colour is black x 255 / coverage
    // and the alpha the smallest coverage. A channel whose coverage is 0 gives 0 and a
    // coverage is held to 0..255, so nothing divides by zero or spills into a neighbour.
    static void CombineRenderings(const std::uint32_t* white, const std::uint32_t* black, std::uint32_t* out,
                                  std::size_t count);

private:
    // The shared body of both constructors: the face at the point size and resolution.
    void Init(const std::string& face, int pointSize, int dotsPerInch, bool bold, bool italic,
              bool underline);

    std::unique_ptr<Platform::SystemFont> mFace;
    bool mShadow = false;
    bool mSimulateBold = false;
};

} // namespace Plox
