/*
 * Decodes one UTF-8 character: the lead byte gives the length and the first bits, each later byte
 * adds six, and overlong forms and refused values are then rejected. The cursor and out change
 * only after the tests have passed, so a caller may try another reading at the same place.
 */
#include "framework/base/Utf8Decode.h"

namespace Plox
{

int DecodeUTF8Char(const uint8_t*& cursor, size_t available, wchar_t& out)
{
    if (available == 0 || cursor == nullptr)
        return 0;
    const uint8_t lead = cursor[0];
    if (lead < 0x80)
    {
        out = static_cast<wchar_t>(lead);
        ++cursor;
        return 1;
    }
    int length = 0;
    uint32_t value = 0;
    if (lead < 0xC0)
        return 0; // a continuation byte cannot start a character
    else if (lead < 0xE0)
        length = 2, value = lead & 0x1Fu;
    else if (lead < 0xF0)
        length = 3, value = lead & 0x0Fu;
    else if (lead < 0xF8)
        length = 4, value = lead & 0x07u;
    else if (lead < 0xFC)
        length = 5, value = lead & 0x03u;
    else
        return 0;

    if (static_cast<size_t>(length) > available)
        return 0;
    for (int i = 1; i < length; ++i)
    {
        if ((cursor[i] & 0xC0) != 0x80)
            return 0;
        // For E2 82 AC the value goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (cursor[i] & 0x3Fu);
    }

    // Overlong forms: the shortest sequence must have been used.
    switch (length)
    {
    case 2:
        if ((lead & 0x3E) == 0)
            return 0;
        break;
    case 3:
        if ((lead & 0x1F) == 0 && (cursor[1] & 0x20) == 0)
            return 0;
        break;
    case 4:
        if ((lead & 0x0F) == 0 && (cursor[1] & 0x30) == 0)
            return 0;
        break;
    default:
        if ((lead & 0x07) == 0 && (cursor[1] & 0x38) == 0)
            return 0;
        break;
    }
    // A five-byte form that passes the overlong test is at least 0x200000, so the upper limit
    // refuses it here.
    if ((value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF || value > 0x10FFFF)
        return 0;

    out = static_cast<wchar_t>(value);
    cursor += length;
    return length;
}

} // namespace Plox
