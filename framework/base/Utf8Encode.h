#pragma once

#include <string>

namespace Plox
{

// Appends the UTF-8 bytes of one character. A surrogate (U+D800 to U+DFFF) or a value above
// U+10FFFF has no UTF-8 form and is written as U+FFFD.
void AppendUTF8Char(std::string& out, wchar_t c);

// The UTF-8 bytes of a wide text, character by character as AppendUTF8Char writes them.
std::string EncodeUTF8(const std::wstring& text);

} // namespace Plox
