/*
 * Converts, trims, splits, scans and escapes text in narrow and wide strings. The narrow and wide
 * functions for case, trimming and splitting are thin wrappers over one template each, so both
 * widths follow the same rules. The two width conversions go character by character through the
 * shared UTF-8 encoder and decoder. No state is kept between calls; the token readers carry their
 * position in the caller's cursor.
 */
#include "framework/base/StringHelpers.h"

#include "framework/base/Utf8Encode.h"
#include "framework/base/Utf8Decode.h"
#include "platform/AsciiCase.h"

#include <algorithm>
#include <cstdint>

namespace Plox
{

namespace
{

template <class Str> Str Upper(Str text)
{
    std::transform(text.begin(), text.end(), text.begin(), Platform::AsciiToUpper<typename Str::value_type>);
    return text;
}

template <class Str> Str Lower(Str text)
{
    std::transform(text.begin(), text.end(), text.begin(), Platform::AsciiToLower<typename Str::value_type>);
    return text;
}

template <class Str> Str Trim(const Str& text)
{
    size_t first = 0;
    size_t last = text.size();
    // A byte of 0x80 or above turns negative or stays above 127, depending on whether char is
    // signed; IsBlank refuses both, so UTF-8 characters are never trimmed. For a text of blanks
    // only, first reaches last and the result is empty.
    while (first < last && IsBlank(static_cast<int>(text[first])))
        ++first;
    while (last > first && IsBlank(static_cast<int>(text[last - 1])))
        --last;
    return text.substr(first, last - first);
}

template <class Str> void Split(const Str& text, std::vector<Str>& parts, const Str& delimiters)
{
    // Both searches skip whole runs: "a,,b" split at "," takes "a" from 0 to 1, then goes on at 3
    // for "b". With no delimiters given, a text that is not empty becomes one part; an empty text
    // adds nothing.
    size_t pos = text.find_first_not_of(delimiters);
    while (pos != Str::npos)
    {
        const size_t end = text.find_first_of(delimiters, pos);
        parts.push_back(text.substr(pos, end == Str::npos ? Str::npos : end - pos));
        if (end == Str::npos)
            break;
        pos = text.find_first_not_of(delimiters, end);
    }
}

} // namespace

std::string WideToNarrow(const std::wstring& text)
{
    constexpr uint32_t kReplacement = 0xFFFD;
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        uint32_t code = static_cast<uint32_t>(text[i]);
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size())
        {
            const auto low = static_cast<uint32_t>(text[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF)
            {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                // The extra step of i keeps the low half from being read again as a lone
                // surrogate.
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        // A joined pair is 0x10000 or more by now, so a surrogate value seen here had no partner.
        if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            code = kReplacement;
        AppendUTF8Char(result, static_cast<wchar_t>(code));
    }
    return result;
}

std::wstring NarrowToWide(const std::string& text)
{
    std::wstring result;
    result.reserve(text.size());
    const auto* cursor = reinterpret_cast<const uint8_t*>(text.data());
    const auto* end = cursor + text.size();
    while (cursor < end)
    {
        wchar_t c = 0;
        // A result of 0 leaves the cursor where it was, so the fallbacks below look at the same
        // bytes.
        if (DecodeUTF8Char(cursor, static_cast<size_t>(end - cursor), c) > 0)
        {
            result += c;
            continue;
        }
        // The decoder refuses the two non-characters U+FFFE and U+FFFF, which
        // narrowing writes as they are.
        if (end - cursor >= 3 && cursor[0] == 0xEF && cursor[1] == 0xBF && (cursor[2] & 0xFE) == 0xBE)
        {
            // The last byte is BE or BF, so its low six bits give 0xFFFE or 0xFFFF.
            result += static_cast<wchar_t>(0xFFC0 | (cursor[2] & 0x3F));
            cursor += 3;
            continue;
        }
        // Only one byte is consumed, so the loop moves on and the next byte is tried as a fresh
        // start: E9 followed by "t" gives U+00E9 and then "t".
        result += static_cast<wchar_t>(*cursor++);
    }
    return result;
}

std::string StringToUpper(const std::string& text)
{
    return Upper(text);
}

std::string StringToLower(const std::string& text)
{
    return Lower(text);
}

std::wstring WideStringToUpper(const std::wstring& text)
{
    return Upper(text);
}

std::wstring WideStringToLower(const std::wstring& text)
{
    return Lower(text);
}

bool IsBlank(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string TrimString(const std::string& text)
{
    return Trim(text);
}

std::wstring WideStringTrim(const std::wstring& text)
{
    return Trim(text);
}

void SplitString(const std::string& text, std::vector<std::string>& parts, const std::string& delimiters)
{
    Split(text, parts, delimiters);
}

void SplitWideString(const std::wstring& text, std::vector<std::wstring>& parts,
                     const std::wstring& delimiters)
{
    Split(text, parts, delimiters);
}

bool ReadToken(std::string& out, const char** cursor, char stop)
{
    if (cursor == nullptr || *cursor == nullptr)
        return false;
    // The scan runs on a copy, so a false return leaves the caller's cursor as it was.
    const char* p = *cursor;
    // Signed comparison on purpose: bytes 0x80 to 0xFF are below 32 here.
    while (*p != '\0' && static_cast<signed char>(*p) <= 32)
        ++p;
    if (*p == '\0')
        return false;
    // Cleared only once a token is certain; on a false return out keeps its old text. If the first
    // byte after the blanks is stop, the token is empty and the result is still true, so the
    // caller has to step over stop before reading on.
    out.clear();
    // The final null is below 32 and ends the loop without a test of its own. A space is exactly
    // 32: skipped in front but kept inside, so "  big hat,x" with stop ',' gives "big hat".
    while (static_cast<signed char>(*p) >= 32 && *p != stop)
        out += *p++;
    *cursor = p;
    return true;
}

bool ReadWideToken(std::wstring& out, const wchar_t** cursor, wchar_t stop)
{
    if (cursor == nullptr || *cursor == nullptr)
        return false;
    const wchar_t* p = *cursor;
    // The unsigned comparison makes a character such as U+00E9 part of a token, where the narrow
    // form treats bytes from 0x80 up as blanks.
    while (*p != L'\0' && static_cast<uint32_t>(*p) <= 32)
        ++p;
    if (*p == L'\0')
        return false;
    out.clear();
    while (static_cast<uint32_t>(*p) >= 32 && *p != stop)
        out += *p++;
    *cursor = p;
    return true;
}

void UnescapeNewlines(std::wstring& text)
{
    // One pass: a backslash followed by "n" becomes a line break and two spaces become one; the
    // character after a pair is looked at afresh, never the one just written.
    std::size_t out = 0;
    // out never gets ahead of i, so writing in place cannot destroy characters still to be read.
    // Three spaces become two: the first two merge and the third is copied.
    std::size_t i = 0;
    while (i < text.size())
    {
        const bool pair = i + 1 < text.size();
        if (pair && text[i] == L'\\' && text[i + 1] == L'n')
        {
            text[out++] = L'\n';
            i += 2;
        }
        else if (pair && text[i] == L' ' && text[i + 1] == L' ')
        {
            text[out++] = L' ';
            i += 2;
        }
        else
        {
            text[out++] = text[i++];
        }
    }
    text.resize(out);
}

std::string UrlEncode(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    for (char c : text)
    {
        switch (c)
        {
        case '\t':
        case '\n':
        case '\r':
        case '%':
        case '&':
        case '+':
        case '?':
        {
            const auto byte = static_cast<unsigned char>(c);
            result += '%';
            // The high four bits pick the first digit and the low four the second: '&' is 0x26 and
            // becomes "%26".
            result += kHex[byte >> 4];
            result += kHex[byte & 0x0F];
            break;
        }
        case ' ':
            result += '+';
            break;
        default:
            result += c;
            break;
        }
    }
    return result;
}

std::string ExpandPercentVariables(const std::string& text, const std::map<std::string, std::string>& values)
{
    std::string result = text;
    size_t from = 0;
    for (;;)
    {
        const size_t open = result.find('%', from);
        if (open == std::string::npos)
            break;
        const size_t close = result.find('%', open + 1);
        // A '%' without a partner stays in the text as it is.
        if (close == std::string::npos)
            break;
        const auto found = values.find(result.substr(open + 1, close - open - 1));
        const std::string value = found != values.end() ? found->second : std::string();
        // Both percent signs go with the name. With x set to "12", "a%x%b" has open 1 and close 3,
        // so three characters are replaced, giving "a12b", and the search resumes at 3.
        result.replace(open, close - open + 1, value);
        // Go on after the inserted value: it is never expanded again.
        from = open + value.size();
    }
    return result;
}

} // namespace Plox
