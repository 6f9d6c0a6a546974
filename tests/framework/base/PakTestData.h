#pragma once

#include <string>

namespace PloxTest
{

// UTF-16 bytes of a text (ASCII or BMP characters) with a byte-order signature.
inline std::string Utf16Bytes(const std::wstring& text, bool bigEndian)
{
    std::string out = bigEndian ? std::string("\xFE\xFF", 2) : std::string("\xFF\xFE", 2);
    for (wchar_t c : text)
    {
        const char hi = static_cast<char>((c >> 8) & 0xFF);
        const char lo = static_cast<char>(c & 0xFF);
        out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
}

} // namespace PloxTest
