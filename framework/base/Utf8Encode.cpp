/*
 * Encodes wide characters as one to four UTF-8 bytes, chosen by value. Each wchar_t is judged
 * alone, so both halves of a surrogate pair become U+FFFD unless they were joined before.
 */
#include "framework/base/Utf8Encode.h"

#include <cstdint>

namespace Plox
{

void AppendUTF8Char(std::string& out, wchar_t wc)
{
    auto c = static_cast<std::uint32_t>(wc);
    if ((c >= 0xD800 && c < 0xE000) || c > 0x10FFFF)
        c = 0xFFFD;
    if (c < 0x80)
    {
        out.push_back(static_cast<char>(c));
    }
    else if (c < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    else if (c < 0x10000)
    {
        // The lead byte takes the top four bits and the others six each: 0x20AC splits into 0x2,
        // 0x02 and 0x2C, giving E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string EncodeUTF8(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (const wchar_t c : text)
        AppendUTF8Char(out, c);
    return out;
}

} // namespace Plox
