/*
 * Turns an AU stream into PCM in one pass: the header is read and checked, the sound bytes are
 * loaded whole, then each is converted by its encoding. Both accepted encodings store one byte per
 * sample, which the size arithmetic relies on. The format and samples are written only after every
 * check has passed, so a failed read changes nothing but the error text.
 */
#include "platform/AuReader.h"

#include <algorithm>
#include <cstring>

namespace Platform
{

namespace
{

uint32_t Be32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

constexpr uint32_t kEncodingMuLaw = 1;
constexpr uint32_t kEncodingLinear8 = 2;
constexpr uint32_t kSizeUnknown = 0xFFFFFFFF;

} // namespace

int16_t ExpandMuLaw(uint8_t byte)
{
    // The top bit set means positive; the other seven bits count down as loudness grows. Byte 0x80
    // gives (40672 - 256 * 128) * 4 = 31616, 0x00 gives -31616, and both 0xFF and 0x7F give 0.
    const int sign = byte >= 0x80 ? 1 : -1;
    const int m = byte | 0x80;
    int magnitude;
    if (m >= 240)
        magnitude = (255 - m) * 2;
    else if (m >= 224)
        magnitude = (247 - m) * 4;
    else if (m >= 208)
        magnitude = (235 - m) * 8;
    else if (m >= 192)
        magnitude = (221 - m) * 16;
    else if (m >= 176)
        magnitude = (206 - m) * 32;
    else if (m >= 160)
        magnitude = 12192 - 64 * m;
    else if (m >= 144)
        magnitude = 22368 - 128 * m;
    else
        magnitude = 40672 - 256 * m;
    return int16_t(sign * magnitude * 4);
}

bool ReadAu(ByteSource& source, PcmFormat& format, std::vector<uint8_t>& pcm, std::string& error)
{
    const int64_t fileSize = source.Size();
    uint8_t header[24];
    if (!source.ReadExact(header, 24) || std::memcmp(header, ".snd", 4) != 0)
    {
        error = "not an AU file";
        return false;
    }
    const uint32_t offset = Be32(header + 4);
    const uint32_t size = Be32(header + 8);
    const uint32_t encoding = Be32(header + 12);
    const uint32_t rate = Be32(header + 16);
    const uint32_t channels = Be32(header + 20);
    if (encoding != kEncodingMuLaw && encoding != kEncodingLinear8)
    {
        error = "unsupported AU encoding";
        return false;
    }
    if ((channels != 1 && channels != 2) || rate == 0)
    {
        error = "unsupported AU format (1 or 2 channels, rate above 0)";
        return false;
    }
    // An offset above 24 skips extra header bytes. Rejecting one past the end keeps the
    // subtraction below from going negative.
    if (offset < 24 || int64_t(offset) > fileSize || !source.Seek(offset, ByteSource::FromStart))
    {
        error = "AU data offset outside the file";
        return false;
    }
    const uint64_t available = uint64_t(fileSize - offset);
    uint64_t bytes = size == kSizeUnknown ? available : std::min<uint64_t>(size, available);
    // Drops a trailing partial frame: 7 bytes of stereo become 6, and a lone byte becomes 0, which
    // is refused below.
    bytes -= bytes % channels;
    std::vector<uint8_t> data(size_t(bytes), 0);
    if (bytes == 0 || !source.ReadExact(data.data(), data.size()))
    {
        error = "AU file has no sound data";
        return false;
    }
    format.channels = uint16_t(channels);
    format.sampleRate = rate;
    if (encoding == kEncodingLinear8)
    {
        // Signed 8-bit samples: flipping the sign bit gives the unsigned form.
        format.bitsPerSample = 8;
        for (uint8_t& byte : data)
            byte ^= 0x80;
        pcm = std::move(data);
        return true;
    }
    format.bitsPerSample = 16;
    pcm.resize(data.size() * 2);
    for (size_t i = 0; i < data.size(); ++i)
    {
        const uint16_t sample = uint16_t(ExpandMuLaw(data[i]));
        // Low byte first: -31616 is 0x8480, stored as 0x80, 0x84.
        pcm[2 * i] = uint8_t(sample & 0xFF);
        pcm[2 * i + 1] = uint8_t(sample >> 8);
    }
    return true;
}

} // namespace Platform
