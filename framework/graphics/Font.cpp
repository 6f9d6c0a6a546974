/*
 * Gives the base font its defaults: text measures zero and draws nothing. Both character widths
 * end in the virtual StringWidth, so a subclass that overrides only that one gets matching
 * character widths too.
 */
#include "framework/graphics/Font.h"

namespace Plox
{

Font::Font(const Font& other)
    : mAscent(other.mAscent), mAscentPadding(other.mAscentPadding), mHeight(other.mHeight),
      mLineSpacingOffset(other.mLineSpacingOffset)
{
}

int Font::StringWidth(const std::wstring& /*text*/)
{
    return 0;
}

int Font::CharWidth(wchar_t ch)
{
    return StringWidth(std::wstring(1, ch));
}

int Font::CharAdvanceWithPair(wchar_t ch, wchar_t /*previous*/)
{
    return CharWidth(ch);
}

void Font::DrawString(TextDrawTarget& /*target*/, int /*x*/, int /*y*/, const std::wstring& /*text*/,
                      const Color& /*color*/, const TRect<int>& /*clip*/)
{
}

} // namespace Plox
