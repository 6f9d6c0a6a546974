/*
 * Formats printf-style text into strings, sends wide messages to a replaceable debug output and
 * groups digits with commas. The variadic functions wrap the va_list ones, which try a stack
 * buffer first and turn to the heap when that attempt is not enough. A formatting pass uses up its
 * va_list, so every retry works from a copy. One mutex guards the sink shared by DebugOutputW and
 * SetDebugOutputSink.
 */
#include "framework/base/Format.h"

#include "framework/base/StringHelpers.h"

#include <cstdio>
#include <cwchar>
#include <mutex>
#include <vector>

namespace Plox
{

namespace
{

constexpr int kStackChars = 160;
constexpr size_t kMaxChars = 1310720; // 160 doubled until it passes 1,000,000

std::mutex gSinkMutex;
std::function<void(const std::string&)> gDebugSink;

} // namespace

std::string FormatText(const char* format, ...)
{
    char buffer[2048];
    va_list args;
    va_start(args, format);
    // The first pass uses up args, so the copy has to be made before it for FormatTextV to read
    // the arguments again.
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::string result;
    if (needed < 0)
    {
        result.clear();
    }
    else if (static_cast<size_t>(needed) < sizeof buffer)
    {
        result.assign(buffer, static_cast<size_t>(needed));
    }
    else
    {
        result = FormatTextV(format, copy);
    }
    va_end(copy);
    return result;
}

std::string FormatTextV(const char* format, va_list args)
{
    char buffer[kStackChars];
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (needed < 0)
        return std::string();
    // vsnprintf reports the full length; a text of exactly 160 characters did
    // not fit beside its terminator and goes to the heap like any longer one.
    if (needed < kStackChars)
        return std::string(buffer, static_cast<size_t>(needed));

    // A text of 2,000,000 characters is cut to the cap here. The second pass still reports
    // 2,000,000, which is why the result is limited to length again below.
    const size_t length = std::min(static_cast<size_t>(needed), kMaxChars);
    std::vector<char> heap(length + 1);
    va_copy(copy, args);
    const int written = std::vsnprintf(heap.data(), heap.size(), format, copy);
    va_end(copy);
    if (written < 0)
        return std::string();
    return std::string(heap.data(), std::min(static_cast<size_t>(written), length));
}

std::string FormatTextUnbounded(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = FormatTextV(format, args);
    va_end(args);
    return result;
}

std::wstring StrFormatWideV(const wchar_t* format, va_list args)
{
    // vswprintf reports -1 both for a text that does not fit and for one it
    // cannot format, so the buffer is doubled until it fits or the cap is hit.
    wchar_t buffer[kStackChars];
    va_list copy;
    va_copy(copy, args);
    int written = std::vswprintf(buffer, kStackChars, format, copy);
    va_end(copy);
    if (written >= 0)
        return std::wstring(buffer, static_cast<size_t>(written));

    std::vector<wchar_t> heap;
    // 160 doubled 13 times is exactly the cap, so the last attempt has room for 1,310,720
    // characters and the terminator.
    for (size_t count = 2 * kStackChars; count <= kMaxChars; count *= 2)
    {
        heap.assign(count + 1, L'\0');
        va_copy(copy, args);
        written = std::vswprintf(heap.data(), heap.size(), format, copy);
        va_end(copy);
        if (written >= 0)
            return std::wstring(heap.data(), static_cast<size_t>(written));
    }
    return std::wstring();
}

std::wstring StrFormatWide(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring result = StrFormatWideV(format, args);
    va_end(args);
    return result;
}

void DebugOutputW(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = WideToNarrow(StrFormatWideV(format, args));
    va_end(args);
    // Formatting is finished before the lock is taken. The sink runs with the lock held, so it
    // must not call DebugOutputW or SetDebugOutputSink, which take the same non-recursive mutex.
    std::lock_guard<std::mutex> lock(gSinkMutex);
    if (gDebugSink)
    {
        gDebugSink(text);
        return;
    }
    std::fputs(text.c_str(), stderr);
}

void SetDebugOutputSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard<std::mutex> lock(gSinkMutex);
    gDebugSink = std::move(sink);
}

std::wstring FormatWithCommas(int value)
{
    if (value < 0)
        return std::wstring();
    const std::wstring digits = std::to_wstring(value);
    std::wstring result;
    result.reserve(digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i)
    {
        // A comma goes in where the digits left, this one included, are a multiple of three:
        // 1234567 gets one at i = 1 (6 left) and at i = 4 (3 left). Without i > 0, 123456 would
        // start with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += L',';
        result += digits[i];
    }
    return result;
}

} // namespace Plox
