#pragma once

#include <map>
#include <string>
#include <vector>

namespace Plox
{

// Narrow strings are UTF-8. Narrowing encodes every character as UTF-8; a
// surrogate pair left in a wide string becomes the character it stands for, and a
// lone surrogate or a value above U+10FFFF becomes U+FFFD.
std::string WideToNarrow(const std::wstring& text);
inline void ToNarrow(const std::wstring& text, std::string& out)
{
    out = WideToNarrow(text);
}
inline std::string ToNarrow(const std::wstring& text)
{
    return WideToNarrow(text);
}

// Widening decodes UTF-8, so it undoes WideToNarrow exactly. A byte that does not
// start a well-formed UTF-8 character becomes the character of the same value
// (0 to 255), as text in a single-byte code page reads without loss of length.
std::wstring NarrowToWide(const std::string& text);
inline std::wstring ToWide(const std::string& text)
{
    return NarrowToWide(text);
}

// Case changes map ASCII letters only; other bytes and characters stay as they are.
std::string StringToUpper(const std::string& text);
std::string StringToLower(const std::string& text);
std::wstring WideStringToUpper(const std::wstring& text);
std::wstring WideStringToLower(const std::wstring& text);
// Other names callers use for the same changes.
inline std::string ToUpperCopy(const std::string& text)
{
    return StringToUpper(text);
}
inline std::string ToLowerCopy(const std::string& text)
{
    return StringToLower(text);
}
inline std::wstring WideToUpperCopy(const std::wstring& text)
{
    return WideStringToUpper(text);
}
inline std::wstring WideToLowerCopy(const std::wstring& text)
{
    return WideStringToLower(text);
}

// ASCII blanks: space, tab, line feed, vertical tab, form feed, carriage return.
bool IsBlank(int c);

// Copies without leading and trailing blanks.
std::string TrimString(const std::string& text);
std::wstring WideStringTrim(const std::wstring& text);

// Appends to parts (never clearing it) every maximal run of characters that holds
// none of the delimiter characters. Runs of delimiters give no empty parts.
void SplitString(const std::string& text, std::vector<std::string>& parts, const std::string& delimiters);
void SplitWideString(const std::wstring& text, std::vector<std::wstring>& parts,
                     const std::wstring& delimiters);

// Reads one token from *cursor: skips bytes up to and including 32 (bytes 0x80 to
// 0xFF count as control bytes), then takes bytes that are 32 or above and differ
// from stop. The cursor is left on the byte that ended the token. Returns false
// when cursor or *cursor is null or only blanks remain (the cursor is then unchanged).
bool ReadToken(std::string& out, const char** cursor, char stop);

// The wide twin of ReadToken; characters compare as unsigned values.
bool ReadWideToken(std::wstring& out, const wchar_t** cursor, wchar_t stop);

// In place: backslash + 'n' becomes a line feed, two spaces in a row become one;
// the scan goes on at the next character after each change.
void UnescapeNewlines(std::wstring& text);

// Tab, line feed, carriage return, '%', '&', '+' and '?' become "%XX"; a space
// becomes '+'; other bytes are copied.
std::string UrlEncode(const std::string& text);

// Replaces every "%name%" by its value in the map, or by nothing when the name is
// not there. A substituted value is not expanded again, so a value that names
// itself cannot loop.
std::string ExpandPercentVariables(const std::string& text, const std::map<std::string, std::string>& values);

} // namespace Plox
