// Decodes arbitrary bytes character by character: the cursor must stay inside
// the data and move exactly by the bytes reported.
#include "framework/base/Utf8Decode.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::uint8_t* cursor = data;
    const std::uint8_t* end = data + size;
    while (cursor < end)
    {
        const std::uint8_t* before = cursor;
        wchar_t c = 0;
        const int used = Plox::DecodeUTF8Char(cursor, static_cast<std::size_t>(end - cursor), c);
        if (cursor != before + used || cursor > end ||
            (used != 0 && (c == 0xFFFE || c == 0xFFFF || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))))
            std::abort();
        cursor = used == 0 ? before + 1 : cursor;
    }
    return 0;
}
