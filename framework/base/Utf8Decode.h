#pragma once

#include <cstddef>
#include <cstdint>

namespace Plox
{

// Decodes one UTF-8 character at cursor, reading at most available bytes.
// Returns the number of bytes used and advances the cursor past them; returns 0
// and leaves the cursor alone for a missing, cut, overlong or malformed sequence,
// a surrogate (U+D800 to U+DFFF), U+FFFE, U+FFFF or a value above U+10FFFF.
int DecodeUTF8Char(const uint8_t*& cursor, size_t available, wchar_t& out);

} // namespace Plox
