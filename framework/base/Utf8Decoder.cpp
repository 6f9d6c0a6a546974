/*
 * Decodes one UTF-8 sequence into a 16-bit character. The byte overload does the work and writes
 * its results only after its checks pass; the char overload calls it on a copy of the cursor and
 * then moves its own.
 */
#include "framework/base/Utf8Decoder.h"

int DecodeUTF8Char(const unsigned char*& cursor, std::size_t available, std::uint16_t& out)
{
    if (available == 0)
        return 0;
    const unsigned char lead = cursor[0];
    if (lead < 0x80)
    {
        out = lead;
        ++cursor;
        return 1;
    }
    std::size_t length = 0;
    std::uint32_t value = 0;
    if ((lead & 0xE0) == 0xC0)
    {
        length = 2;
        value = lead & 0x1F;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        length = 3;
        value = lead & 0x0F;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        length = 4;
        value = lead & 0x07;
    }
    else if ((lead & 0xFC) == 0xF8)
    {
        length = 5;
        value = lead & 0x03;
    }
    else
    {
        return 0; // continuation byte as lead, or 0xFC..0xFF
    }
    if (length > available)
        return 0;
    for (std::size_t i = 1; i < length; ++i)
    {
        if ((cursor[i] & 0xC0) != 0x80)
            return 0;
        // C3 A9 starts with 0x3 and becomes 0xC0 | 0x29 = 0xE9.
        value = (value << 6) | (cursor[i] & 0x3F);
    }
    // Overlong forms: the shortest encoding must have been used.
    const unsigned char second = cursor[1];
    switch (length)
    {
    case 2:
        if ((lead & 0x3E) == 0)
            return 0;
        break;
    case 3:
        // E0 with bit 0x20 of the second byte clear means a value below 0x800, which fits in two
        // bytes.
        if ((lead & 0x1F) == 0 && (second & 0x20) == 0)
            return 0;
        break;
    case 4:
        if ((lead & 0x0F) == 0 && (second & 0x30) == 0)
            return 0;
        break;
    default:
        if ((lead & 0x07) == 0 && (second & 0x38) == 0)
            return 0;
        break;
    }
    if ((value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF)
        return 0;
    // F0 9F 98 80 decodes to 0x1F600, so U+FFFD is stored and 4 is returned.
    out = value > 0xFFFF ? std::uint16_t{0xFFFD} : static_cast<std::uint16_t>(value);
    cursor += length;
    return static_cast<int>(length);
}

int DecodeUTF8Char(const char*& cursor, std::size_t available, std::uint16_t& out)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(cursor);
    const int used = DecodeUTF8Char(bytes, available, out);
    // On failure used is 0 and the cursor stays in place.
    cursor += used;
    return used;
}
