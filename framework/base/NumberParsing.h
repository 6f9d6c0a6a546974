#pragma once

#include <cstdint>
#include <string>

namespace Plox
{

// Tolerant and strict text-to-number conversions. None throws; each reports
// success through its result. The "Or" forms store their default on failure.
// Unless said otherwise, a failed conversion leaves the output unchanged.

// Bare hexadecimal digits (either case, no prefix). An empty text gives 0 and
// true; any other character gives false. Only the last 8 digits count.
bool ParseHex(const std::string& text, uint32_t& out);

// "0x" (lower-case x) then hexadecimal digits up to the first other character.
// True even with no digit after "0x"; the value wraps at 32 bits.
bool ParseHexPrefixed(const std::string& text, int& out);
bool ParseWideHexPrefixed(const std::wstring& text, int& out);

// ParseHexPrefixed, else decimal in the manner of atoi (leading blanks, optional
// sign, digits, trailing text ignored, no digits give 0). A decimal value outside
// the 32-bit range gives the default and false.
bool StringToIntOr(const std::string& text, int& out, int fallback);
bool WStringToInt(const std::wstring& text, int& out, int fallback);

// An optional sign only when a digit follows it, else a leading digit or '.';
// digits, then '.' and fraction digits, in single precision. Trailing text is
// ignored. ".5" gives 0.5, "-.5" and "+.5" fail.
bool StringToFloat(const std::string& text, float& out);
bool WideStringToFloat(const std::wstring& text, float& out);
bool StringToFloatOr(const std::wstring& text, float& out, float fallback);
bool NarrowStringToFloatOr(const std::string& text, float& out, float fallback);

// Exactly "true" or "1" is true and exactly "false" or "0" is false.
bool StringToBoolOr(const std::wstring& text, bool& out, bool fallback);
bool NarrowStringToBoolOr(const std::string& text, bool& out, bool fallback);

// Strict forms: the whole text must be the number, else false and out = 0.
// Optional '-', digits, optional '.' and digits; "-" and "." alone give 0.
bool StringToDouble(std::string text, double& out);
bool WideStringToDoubleStrict(std::wstring text, double& out);
// Optional '-', decimal digits, or "0x"/"0X" then hexadecimal digits. No
// overflow check: the value wraps at 32 bits.
bool WideStringToIntStrict(std::wstring text, int& out);

} // namespace Plox
