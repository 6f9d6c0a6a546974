#pragma once

#include <cstddef>
#include <string_view>

// ASCII case mapping for ids, pack keys, file names, modes and command words.
// Only 'A'-'Z' and 'a'-'z' change; every other byte or character (UTF-8
// bytes, wide characters above 127) stays as it is, whatever the process
// locale. The one copy for the whole program: the platform layer uses it for
// file-name matching and settings names, the framework for everything else.
namespace Platform
{

template <class Char> constexpr Char AsciiToLower(Char c)
{
    return (c >= Char('A') && c <= Char('Z')) ? static_cast<Char>(c - Char('A') + Char('a')) : c;
}

template <class Char> constexpr Char AsciiToUpper(Char c)
{
    return (c >= Char('a') && c <= Char('z')) ? static_cast<Char>(c - Char('a') + Char('A')) : c;
}

// Orders two narrow texts ignoring ASCII case: the lowered characters compare
// as unsigned bytes, and a text that is a prefix of the other comes first.
// Negative, zero or positive as a comes before, equal to or after b.
constexpr int AsciiCompareNoCase(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        const int ca = static_cast<unsigned char>(AsciiToLower(a[i]));
        const int cb = static_cast<unsigned char>(AsciiToLower(b[i]));
        if (ca != cb)
            return ca - cb;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

constexpr bool AsciiEqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && AsciiCompareNoCase(a, b) == 0;
}

// Strict weak order for maps and sets keyed without regard to ASCII case;
// transparent, so lookups take any string view.
struct AsciiNoCaseLess
{
    using is_transparent = void;
    constexpr bool operator()(std::string_view a, std::string_view b) const
    {
        return AsciiCompareNoCase(a, b) < 0;
    }
};

} // namespace Platform
