/*
 * Converts text one character at a time with plain ASCII comparisons, so the results don't depend
 * on the locale. Both number parsers clear the output first and clear it again on a bad character,
 * so a failed parse leaves 0 and not a partial number.
 */
#include "framework/base/ParseText.h"

#include <cstdint>

namespace Plox::ParseText
{

bool ToIntStrict(const std::wstring& text, int& value)
{
    value = 0;
    if (text.empty())
        return false;
    std::size_t i = 0;
    bool negative = false;
    if (text[0] == L'-')
    {
        negative = true;
        i = 1;
    }
    bool hex = false;
    // Arithmetic wraps as 32-bit unsigned: there is no overflow check.
    std::uint32_t result = 0;
    for (; i < text.size(); ++i)
    {
        const wchar_t c = text[i];
        // The "x" counts only as the second character after a "0", so "-0x10" and "00x1" fail.
        if (!hex && !negative && i == 1 && (c == L'x' || c == L'X') && result == 0 && text[0] == L'0')
        {
            hex = true;
            continue;
        }
        std::uint32_t digit = 0;
        if (c >= L'0' && c <= L'9')
            digit = static_cast<std::uint32_t>(c - L'0');
        else if (hex && c >= L'a' && c <= L'f')
            digit = static_cast<std::uint32_t>(c - L'a' + 10);
        else if (hex && c >= L'A' && c <= L'F')
            digit = static_cast<std::uint32_t>(c - L'A' + 10);
        else
        {
            value = 0;
            return false;
        }
        // "0x1F" goes 0, 1, then 1 * 16 + 15 = 31. With wrapping, "4294967295" ends as -1.
        result = result * (hex ? 16u : 10u) + digit;
    }
    // Negating while unsigned lets "-2147483648" through without signed overflow.
    if (negative)
        result = 0u - result;
    value = static_cast<int>(result);
    return true;
}

bool ToDoubleStrict(const std::wstring& text, double& value)
{
    value = 0;
    if (text.empty())
        return false;
    std::size_t i = 0;
    bool negative = false;
    if (text[0] == L'-')
    {
        negative = true;
        i = 1;
    }
    double result = 0;
    bool fraction = false;
    double scale = 1;
    for (; i < text.size(); ++i)
    {
        const wchar_t c = text[i];
        if (c == L'.' && !fraction)
        {
            fraction = true;
            continue;
        }
        if (c < L'0' || c > L'9')
        {
            value = 0;
            return false;
        }
        const int digit = c - L'0';
        if (fraction)
        {
            // "1.25" goes 1, 1 + 2 * 0.1, then + 5 * 0.01. Since 0.1 is inexact in binary, the
            // last bits can differ from strtod's result.
            scale *= 0.1;
            result += digit * scale;
        }
        else
            result = result * 10 + digit;
    }
    value = negative ? -result : result;
    return true;
}

std::string ToNarrowAscii(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (const wchar_t c : text)
    {
        // The test below zero matters where wchar_t is signed.
        if (c < 0 || c > 0x7F)
            return {};
        out.push_back(static_cast<char>(c));
    }
    return out;
}

std::wstring ToUpperAscii(std::wstring text)
{
    for (wchar_t& c : text)
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    return text;
}

} // namespace Plox::ParseText
