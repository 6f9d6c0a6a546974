#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/TRect.h"
#include "framework/graphics/TextDrawTarget.h"

#include <cstdint>
#include <string>
#include <vector>

namespace PloxTest
{

// A font of 8 x 10 blocks whose pattern comes from the character code, drawn
// as ARGB bitmaps: the same pixels on every machine.
class BlockFont : public Plox::Font
{
public:
    BlockFont()
    {
        mAscent = 10;
        mHeight = 14;
    }
    int StringWidth(const std::wstring& text) override { return int(text.size()) * 9; }
    int CharWidth(wchar_t) override { return 9; }
    void DrawString(Plox::TextDrawTarget& target, int x, int y, const std::wstring& text,
                    const Plox::Color& color, const Plox::TRect<int>&) override
    {
        for (size_t i = 0; i < text.size(); ++i)
        {
            const unsigned code = unsigned(text[i]);
            std::vector<std::uint32_t> pixels(8 * 10, 0);
            for (int py = 0; py < 10; ++py)
            {
                for (int px = 0; px < 8; ++px)
                {
                    const bool on = px == 0 || py == 9 || ((code >> ((px + py) % 7)) & 1u) != 0;
                    if (on)
                        pixels[size_t(py * 8 + px)] = std::uint32_t(color.ToInt());
                }
            }
            target.PaintArgbBitmap(pixels.data(), 8, 10, x + int(i) * 9, y - mAscent);
        }
    }
    Plox::Font* Duplicate() const override { return new BlockFont(); }
};

} // namespace PloxTest
