/*
 * Gives hint tests repeatable pixels and overlays that need no real menus layer. FillImage makes a
 * known picture, GlyphFont paints text into a draw target, and PixelOf and ChecksumOf read an
 * image back. FakeOverlayManager keeps one overlay per name, so a repeated Add leads to the stored
 * one.
 */
#include "HintTestSupport.h"

#include "framework/base/Crc32.h"

namespace HintTest
{
GlyphFont::GlyphFont()
{
    mAscent = 9;
    mHeight = 12;
}

int GlyphFont::StringWidth(const std::wstring& text)
{
    return int(text.size()) * 8;
}

int GlyphFont::CharWidth(wchar_t)
{
    return 8;
}

void GlyphFont::DrawString(Plox::TextDrawTarget& target, int x, int y, const std::wstring& text,
                           const Plox::Color& color, const Plox::TRect<int>&)
{
    std::vector<std::uint32_t> pixels(7 * 9);
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // For 'A' (65), 65 * 31 % 5 is 0, so the top-left pixel is coloured, while its right
        // neighbour gives 3 and stays 0.
        const unsigned code = unsigned(text[i]);
        for (int py = 0; py < 9; ++py)
            for (int px = 0; px < 7; ++px)
                pixels[std::size_t(py * 7 + px)] =
                    ((code * 31u + unsigned(px * 3 + py)) % 5u) < 2u ? std::uint32_t(color.ToInt()) : 0u;
        // y is the baseline: with y 20 the nine rows cover 11 to 19.
        target.PaintArgbBitmap(pixels.data(), 7, 9, x + int(i) * 8, y - mAscent);
    }
}

void FillImage(Plox::MemoryImage& image, int width, int height, std::uint32_t argb)
{
    const std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), argb);
    image.SetBits(pixels.data(), width, height, false);
}

std::uint32_t PixelOf(Plox::MemoryImage& image, int x, int y)
{
    // Rows lie one after another; x and y must be inside the image.
    return image.GetBits()[std::size_t(y) * std::size_t(image.GetWidth()) + std::size_t(x)];
}

std::uint32_t ChecksumOf(Plox::MemoryImage& image)
{
    const std::size_t bytes = std::size_t(image.GetWidth()) * std::size_t(image.GetHeight()) * 4;
    // Only pixels count, not the shape: 2 x 8 and 4 x 4 images of one colour give equal sums.
    return UpdateCRC32(bytes, 0, reinterpret_cast<const std::uint8_t*>(image.GetBits()));
}

boost::shared_ptr<OverlayScreen> FakeOverlayManager::Add(const std::string& name,
                                                         const boost::shared_ptr<OverlayScreen>& screen)
{
    // The name is looked up before the null test, so a null screen still finds a stored overlay; a
    // new screen under a taken name is dropped.
    for (auto& entry : screens)
        if (entry.first == name)
        {
            entry.second->CreateButtons();
            return entry.second;
        }
    if (!screen)
        return screen;
    screens.emplace_back(name, screen);
    screen->CreateButtons();
    return screen;
}
} // namespace HintTest
