// Decodes arbitrary bytes character by character: the cursor must stay inside
// the data and move exactly by the bytes reported.
#include "framework/base/Utf8Decoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const unsigned char* cursor = data;
    const unsigned char* end = data + size;
    while (cursor < end)
    {
        const unsigned char* before = cursor;
        std::uint16_t c = 0;
        const int used = DecodeUTF8Char(cursor, static_cast<std::size_t>(end - cursor), c);
        if (cursor != before + used || cursor > end || (used != 0 && (c == 0xFFFE || c == 0xFFFF)))
            std::abort();
        cursor = used == 0 ? before + 1 : cursor;
    }
    return 0;
}
