/*
 * Compares text character by character without regard to ASCII case, for searching and for prefix
 * tests.
 */
#include "framework/base/NoCaseText.h"
#include "platform/AsciiCase.h"

using Platform::AsciiToLower;

int FindNoCase(std::string_view text, std::string_view pattern)
{
    if (text.empty())
        return -1;
    if (pattern.size() > text.size())
        return -1;
    for (std::size_t start = 0; start + pattern.size() <= text.size(); ++start)
    {
        std::size_t i = 0;
        while (i < pattern.size() && AsciiToLower(text[start + i]) == AsciiToLower(pattern[i]))
            ++i;
        if (i == pattern.size())
            return static_cast<int>(start);
    }
    return -1;
}

bool IsPrefixNoCase(std::string_view a, std::string_view b, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
    {
        // b is tested first, so strings that end together match: "abc" against "AB" with n = 5 is
        // true at i = 2, the reverse is false.
        if (i >= b.size())
            return true;
        if (i >= a.size() || AsciiToLower(a[i]) != AsciiToLower(b[i]))
            return false;
    }
    return true;
}
