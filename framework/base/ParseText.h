#pragma once

#include <string>

namespace Plox::ParseText
{

// Strict number parsing for data files: the whole text must be the number.
// Integers: optional "-", decimal digits, or "0x"/"0X" and hexadecimal digits.
bool ToIntStrict(const std::wstring& text, int& value);
// Doubles: optional "-", digits, optional "." and fraction digits; no exponent,
// no plus sign, no spaces. "-" and "." alone give 0.
bool ToDoubleStrict(const std::wstring& text, double& value);

// Wide text to a narrow id: ASCII only, as the C locale converts it; a text
// with any other character gives "".
std::string ToNarrowAscii(const std::wstring& text);

std::wstring ToUpperAscii(std::wstring text);

} // namespace Plox::ParseText
