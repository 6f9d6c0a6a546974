/*
 * Converts narrow and wide text to integers, floating-point numbers and booleans. The parsing sits
 * in templates over the string type, and the public functions mostly just instantiate one for
 * std::string or std::wstring, so both widths follow the same rules. Tolerant parsers stop at the
 * first character that does not fit and keep what they have read, while strict ones fail unless
 * the whole text is used up. Nothing is remembered between calls, so they may come in any order.
 */
#include "framework/base/NumberParsing.h"

#include "framework/base/StringHelpers.h"

#include <climits>
#include <type_traits>

namespace Plox
{

namespace
{

// The value of a hexadecimal digit, or -1.
int HexDigit(uint32_t c)
{
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    return -1;
}

bool IsDigit(uint32_t c)
{
    return c >= '0' && c <= '9';
}

// Goes through the unsigned type of the same width so that a negative char is not sign-extended:
// the byte 0xE9 becomes 233, not 0xFFFFFFE9. IsBlank thus gets a non-negative value for narrow
// text.
template <class Str> uint32_t Code(const Str& text, size_t i)
{
    return static_cast<uint32_t>(static_cast<std::make_unsigned_t<typename Str::value_type>>(text[i]));
}

template <class Str> bool HexPrefixed(const Str& text, int& out)
{
    if (text.size() < 2 || text[0] != '0' || text[1] != 'x')
        return false;
    uint32_t value = 0;
    for (size_t i = 2; i < text.size(); ++i)
    {
        const int digit = HexDigit(Code(text, i));
        if (digit < 0)
            break;
        // Unsigned arithmetic lets a long number wrap instead of overflowing: "0x1FFFFFFFF" ends
        // as 0xFFFFFFFF, which is stored as -1.
        value = value * 16u + static_cast<uint32_t>(digit);
    }
    out = static_cast<int>(value);
    return true;
}

// atoi with range detection: false when the value leaves the int range.
template <class Str> bool DecimalPrefix(const Str& text, int& out)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(static_cast<int>(Code(text, i))))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && IsDigit(Code(text, i)); ++i)
    {
        value = value * 10 + (Code(text, i) - '0');
        // Testing after each digit keeps the 64-bit value far from overflow however long the text
        // is. One more than INT_MAX is let through because 2147483648 is valid behind a minus
        // sign; without the sign the range test after the loop refuses it.
        if (value > static_cast<int64_t>(INT_MAX) + 1)
            return false;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX || value < INT_MIN)
        return false;
    out = static_cast<int>(value);
    return true;
}

template <class Str> bool ToIntOr(const Str& text, int& out, int fallback)
{
    // Hexadecimal must be tried first, since the decimal parser would read "0x10" as 0 and stop at
    // the x. The prefix has to be at the very start, so " 0x10" goes on to the decimal parser and
    // gives 0.
    if (HexPrefixed(text, out))
        return true;
    int value = 0;
    if (!DecimalPrefix(text, value))
    {
        out = fallback;
        return false;
    }
    out = value;
    return true;
}

template <class Str> bool ToFloat(const Str& text, float& out)
{
    size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
    {
        if (text.size() < 2 || !IsDigit(Code(text, 1)))
            return false;
        negative = text[0] == '-';
        i = 1;
    }
    else if (text.empty() || (!IsDigit(Code(text, 0)) && text[0] != '.'))
    {
        return false;
    }
    float value = 0.0f;
    for (; i < text.size() && IsDigit(Code(text, i)); ++i)
        value = value * 10.0f + static_cast<float>(Code(text, i) - '0');
    if (i < text.size() && text[i] == '.')
    {
        // Each fraction digit is added with a factor a tenth of the one before: "2.25" is 2 + 2 *
        // 0.1 + 5 * 0.01. The rounding of the steps adds up, so the last bits can differ from
        // those of strtof.
        float factor = 0.1f;
        for (++i; i < text.size() && IsDigit(Code(text, i)); ++i)
        {
            value += static_cast<float>(Code(text, i) - '0') * factor;
            factor *= 0.1f;
        }
    }
    out = negative ? -value : value;
    return true;
}

// Strict decimal: optional '-', digits, optional '.' and digits, nothing else.
template <class Str> bool StrictDouble(const Str& text, double& out)
{
    // Cleared first so that each failing return below leaves 0 behind.
    out = 0.0;
    if (text.empty())
        return false;
    size_t i = text[0] == '-' ? 1 : 0;
    double value = 0.0;
    for (; i < text.size() && IsDigit(Code(text, i)); ++i)
        value = value * 10.0 + static_cast<double>(Code(text, i) - '0');
    if (i < text.size() && text[i] == '.')
    {
        double factor = 0.1;
        for (++i; i < text.size() && IsDigit(Code(text, i)); ++i)
        {
            value += static_cast<double>(Code(text, i) - '0') * factor;
            factor *= 0.1;
        }
    }
    // Whatever stopped the loops early is still unread here, so "1.5x" and "1.2.3" fail. So does
    // "+1", because only '-' is skipped at the start.
    if (i != text.size())
        return false;
    out = text[0] == '-' ? -value : value;
    return true;
}

} // namespace

bool ParseHex(const std::string& text, uint32_t& out)
{
    uint32_t value = 0;
    const size_t count = text.size();
    for (size_t i = 0; i < count; ++i)
    {
        const int digit = HexDigit(Code(text, i));
        if (digit < 0)
            return false;
        const size_t distance = count - 1 - i;
        // Digits further left are still checked but add nothing, and the test keeps the shift
        // below 32 bits, beyond which it would be undefined. In "1A" the 1 has distance 1 and adds
        // 16, the A adds 10, giving 26.
        if (distance < 8)
            value += static_cast<uint32_t>(digit) << (4 * distance);
    }
    out = value;
    return true;
}

bool ParseHexPrefixed(const std::string& text, int& out)
{
    return HexPrefixed(text, out);
}

bool ParseWideHexPrefixed(const std::wstring& text, int& out)
{
    return HexPrefixed(text, out);
}

bool StringToIntOr(const std::string& text, int& out, int fallback)
{
    return ToIntOr(text, out, fallback);
}

bool WStringToInt(const std::wstring& text, int& out, int fallback)
{
    return ToIntOr(text, out, fallback);
}

bool StringToFloat(const std::string& text, float& out)
{
    return ToFloat(text, out);
}

bool WideStringToFloat(const std::wstring& text, float& out)
{
    return ToFloat(text, out);
}

bool StringToFloatOr(const std::wstring& text, float& out, float fallback)
{
    if (WideStringToFloat(text, out))
        return true;
    out = fallback;
    return false;
}

bool NarrowStringToFloatOr(const std::string& text, float& out, float fallback)
{
    if (StringToFloat(text, out))
        return true;
    out = fallback;
    return false;
}

bool StringToBoolOr(const std::wstring& text, bool& out, bool fallback)
{
    if (text == L"true" || text == L"1")
        out = true;
    else if (text == L"false" || text == L"0")
        out = false;
    else
    {
        out = fallback;
        return false;
    }
    return true;
}

bool NarrowStringToBoolOr(const std::string& text, bool& out, bool fallback)
{
    // Widening first lets both forms share one set of accepted words.
    return StringToBoolOr(NarrowToWide(text), out, fallback);
}

bool StringToDouble(std::string text, double& out)
{
    return StrictDouble(text, out);
}

bool WideStringToDoubleStrict(std::wstring text, double& out)
{
    return StrictDouble(text, out);
}

bool WideStringToIntStrict(std::wstring text, int& out)
{
    out = 0;
    if (text.empty())
        return false;
    const bool negative = text[0] == L'-';
    uint32_t value = 0;
    bool hex = false;
    for (size_t i = negative ? 1 : 0; i < text.size(); ++i)
    {
        const uint32_t c = Code(text, i);
        // The switch to hexadecimal happens only at the second character after a leading 0: "0x1F"
        // gives 31, while in "-0x1F" the x is at index 2 and fails as a digit.
        if (!hex && i == 1 && value == 0 && text[0] == L'0' && (c == 'x' || c == 'X'))
        {
            hex = true;
            continue;
        }
        const int digit = hex ? HexDigit(c) : (IsDigit(c) ? static_cast<int>(c - '0') : -1);
        if (digit < 0)
            return false;
        value = value * (hex ? 16u : 10u) + static_cast<uint32_t>(digit);
    }
    // Negating as unsigned avoids signed overflow for "-2147483648"; for "-5" it gives 0xFFFFFFFB,
    // which is -5 as an int.
    out = static_cast<int>(negative ? 0u - value : value);
    return true;
}

} // namespace Plox
