/*
 * Draws text with a platform font and hands the target an ARGB bitmap whose alpha is worked out
 * afterwards. DrawString renders the same text over a white and a black backdrop, and
 * CombineRenderings recovers coverage and colour from how far the two differ. Init must run before
 * any measuring or drawing, since it creates the platform font and takes the ascent and height
 * from it.
 */
#include "framework/graphics/SysFont.h"

#include "framework/graphics/FontHost.h"
#include "framework/graphics/TextDrawTarget.h"
#include "platform/SystemFont.h"

#include <algorithm>
#include <vector>

namespace Plox
{

SysFont::SysFont(const std::string& face, int pointSize, bool bold, bool italic, bool underline)
{
    Init(face, pointSize, kDotsPerInch, bold, italic, underline);
}

SysFont::SysFont(FontHost* app, const std::string& face, int pointSize, int /*charset*/, bool bold,
                 bool italic, bool underline)
{
    Init(face, pointSize, (app != nullptr ? *app : GetDefaultFontHost()).GetScreenDotsPerInch(), bold, italic,
         underline);
}

void SysFont::Init(const std::string& face, int pointSize, int dotsPerInch, bool bold, bool italic,
                   bool underline)
{
    mFace = std::make_unique<Platform::SystemFont>(
        face, Platform::SystemFont::PixelSizeForPoints(pointSize, dotsPerInch), bold, italic, underline);
    mAscent = mFace->Ascent();
    mHeight = mFace->Height();
}

// The copy owns a platform font of its own, so either object can be destroyed first; the two
// spacing adjustments restart at zero.
SysFont::SysFont(const SysFont& other)
    : Font(other), mFace(std::make_unique<Platform::SystemFont>(*other.mFace))
{
    mAscentPadding = 0;
    mLineSpacingOffset = 0;
}

SysFont::~SysFont() = default;

// The caller owns the returned font.
Font* SysFont::Duplicate() const
{
    return new SysFont(*this);
}

int SysFont::StringWidth(const std::wstring& text)
{
    return mFace->TextWidth(text);
}

// With coverage a, a channel over black is c x a / 255 and over white is that plus 255 - a, so
// black - white + 255 gives a. For example, 100 over black and 227 over white give coverage 128
// and colour 100 x 255 / 128 = 199. The colour is not premultiplied. Each pixel is read before it
// is written, so out may be the white or black buffer itself.
void SysFont::CombineRenderings(const std::uint32_t* white, const std::uint32_t* black, std::uint32_t* out,
                                std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::uint32_t w = white[i] & 0xFFFFFFu;
        const std::uint32_t b = black[i] & 0xFFFFFFu;
        if (w == b)
        {
            out[i] = w | 0xFF000000u;
            continue;
        }
        // Both backdrops show through unchanged, so nothing was drawn here.
        if (w == 0xFFFFFFu && b == 0)
        {
            out[i] = 0;
            continue;
        }
        std::uint32_t alpha = 255;
        std::uint32_t colour = 0;
        for (int shift = 16; shift >= 0; shift -= 8)
        {
            const int wk = static_cast<int>((w >> shift) & 0xFF);
            const int bk = static_cast<int>((b >> shift) & 0xFF);
            // Over black a channel can only come out darker than over white; a rendering
            // that breaks that still gives a coverage within 0..255.
            const int coverage = std::clamp(bk - wk + 255, 0, 255);
            // Coverage is at least bk, so the quotient stays within 255 and can't spill into the
            // next channel; zero coverage must not reach the division.
            const int value = coverage == 0 ? 0 : bk * 255 / coverage;
            // A pixel has one alpha, so the least covered channel decides it.
            alpha = std::min(alpha, static_cast<std::uint32_t>(coverage));
            colour |= static_cast<std::uint32_t>(value) << shift;
        }
        out[i] = alpha << 24 | colour;
    }
}

void SysFont::DrawString(TextDrawTarget& target, int x, int y, const std::wstring& text, const Color& color,
                         const TRect<int>& /*clip*/)
{
    if (!target.HasDestination())
    {
        return;
    }
    const int width = StringWidth(text);
    const int height = mHeight;
    if (width <= 0 || height <= 0)
    {
        return;
    }
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<std::uint32_t> white(count, 0x00FFFFFFu);
    std::vector<std::uint32_t> black(count, 0);
    for (std::vector<std::uint32_t>* bitmap : {&white, &black})
    {
        // The black shadow goes in first, one pixel right and down, so the text lands on top of
        // it.
        if (mShadow)
        {
            mFace->DrawText(bitmap->data(), width, height, width, 1, 1, text, 0, 0, 0);
            if (mSimulateBold)
            {
                mFace->DrawText(bitmap->data(), width, height, width, 2, 1, text, 0, 0, 0);
            }
        }
        mFace->DrawText(bitmap->data(), width, height, width, 0, 0, text, color.mRed & 0xFF,
                        color.mGreen & 0xFF, color.mBlue & 0xFF);
        if (mSimulateBold)
        {
            mFace->DrawText(bitmap->data(), width, height, width, 1, 0, text, color.mRed & 0xFF,
                            color.mGreen & 0xFF, color.mBlue & 0xFF);
        }
    }
    CombineRenderings(white.data(), black.data(), white.data(), count);
    // On a display surface the line's top is one pixel below y - ascent.
    const int top = y - mAscent + (target.DrawsOnSurface() ? 1 : 0);
    target.PaintArgbBitmap(white.data(), width, height, x, top);
}

} // namespace Plox
