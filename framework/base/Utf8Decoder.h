#pragma once

#include <cstddef>
#include <cstdint>

// Decodes one UTF-8 sequence at `cursor` (at most `available` bytes) into a
// 16-bit character. Returns the number of bytes used and advances the cursor
// past them; returns 0 and leaves the cursor where it was for nothing
// available, a stray continuation byte, a lead byte 0xFC..0xFF, a missing or
// malformed continuation byte, an overlong form, a surrogate, U+FFFE or U+FFFF.
// Sequences of 2 to 5 bytes are accepted; a value above U+FFFF, which a 16-bit
// character cannot hold, is stored as U+FFFD (the replacement character) while
// still consuming its bytes.
int DecodeUTF8Char(const unsigned char*& cursor, std::size_t available, std::uint16_t& out);
int DecodeUTF8Char(const char*& cursor, std::size_t available, std::uint16_t& out);
