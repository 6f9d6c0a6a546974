#pragma once

#include "platform/ByteSource.h"
#include "platform/PcmFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform
{

// Expands one 8-bit G.711 mu-law byte to a 16-bit sample.
int16_t ExpandMuLaw(uint8_t byte);

// A Sun/NeXT ".snd" reader (big-endian header: data offset, data size,
// encoding, rate, channels). Encoding 1 (mu-law) becomes 16-bit PCM; encoding
// 2 (8-bit signed linear) becomes 8-bit unsigned PCM. Needs 1 or 2 channels
// and a rate above 0; the data size is clamped to the bytes in the file (a
// size of 0xFFFFFFFF means "to the end") and to whole frames.
bool ReadAu(ByteSource& source, PcmFormat& format, std::vector<uint8_t>& pcm, std::string& error);

} // namespace Platform
