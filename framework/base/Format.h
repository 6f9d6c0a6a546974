#pragma once

#include <cstdarg>
#include <functional>
#include <string>

namespace Plox
{

// printf-style formatting into a narrow string. Texts up to 2047 characters are
// formatted on the stack; longer ones are returned whole through FormatTextV.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// printf-style formatting of any length: a 160-byte stack buffer first, the heap
// only for longer texts. Texts are cut at 1,310,720 characters.
std::string FormatTextV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
std::string FormatTextUnbounded(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Wide printf-style formatting. Wide string arguments are written "%ls" (a plain
// "%s" takes a narrow string here). A 160-character stack buffer first; then heap
// buffers of 320, 640, ... characters up to 1,310,720; a text that fits none of
// them, or that cannot be formatted, gives an empty string.
std::wstring StrFormatWideV(const wchar_t* format, va_list args);
std::wstring StrFormatWide(const wchar_t* format, ...);

// Formats a wide message, narrows it (WideToNarrow) and passes it to the debug
// output: standard error, unless a sink is set.
void DebugOutputW(const wchar_t* format, ...);

// Replaces the debug output (tests record through it); an empty function restores
// standard error.
void SetDebugOutputSink(std::function<void(const std::string&)> sink);

// Decimal text with ',' between groups of three digits (1234567 gives
// "1,234,567"); a negative number gives an empty text.
std::wstring FormatWithCommas(int value);

} // namespace Plox
