#pragma once

// Sound files made by the tests themselves: tones as PCM, WAV and AU
// containers, a silent MP3 and (through sox) an Ogg Vorbis file.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace SoundTest
{

inline void Put16(std::string& out, uint32_t v)
{
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

inline void Put32(std::string& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

inline void PutBe32(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((v >> shift) & 0xFF);
}

inline std::string Chunk(const std::string& id, const std::string& body)
{
    std::string out = id;
    Put32(out, uint32_t(body.size()));
    return out + body;
}

// 16-bit or 8-bit PCM bytes of a sine tone (each channel a different pitch).
inline std::string Tone(unsigned channels, unsigned bits, unsigned rate, unsigned frames,
                        double amplitude = 0.5)
{
    std::string out;
    for (unsigned i = 0; i < frames; ++i)
        for (unsigned c = 0; c < channels; ++c)
        {
            const double v = amplitude * std::sin(2.0 * std::numbers::pi * (440.0 + 220.0 * c) * i / rate);
            if (bits == 8)
                out += char(uint8_t(128 + int(std::lround(v * 127))));
            else
                Put16(out, uint16_t(int16_t(std::lround(v * 32767))));
        }
    return out;
}

inline std::string FmtBody(unsigned tag, unsigned channels, unsigned rate, unsigned bits, unsigned extra = 0)
{
    std::string body;
    Put16(body, tag);
    Put16(body, channels);
    Put32(body, rate);
    Put32(body, rate * channels * bits / 8);
    Put16(body, channels * bits / 8);
    Put16(body, bits);
    if (extra > 0)
    {
        Put16(body, extra - 2);
        body += std::string(extra - 2, '\x7');
    }
    return body;
}

// A WAV file; chunks placed before the data chunk go in between.
inline std::string Wav(unsigned channels, unsigned bits, unsigned rate, const std::string& pcm,
                       unsigned fmtExtra = 0, const std::string& beforeData = "", unsigned tag = 1)
{
    const std::string body = "WAVE" + Chunk("fmt ", FmtBody(tag, channels, rate, bits, fmtExtra)) +
                             beforeData + Chunk("data", pcm);
    std::string out = "RIFF";
    Put32(out, uint32_t(body.size()));
    return out + body;
}

// An AU file: encoding 1 mu-law or 2 signed 8-bit linear.
inline std::string Au(uint32_t encoding, uint32_t channels, uint32_t rate, const std::string& data,
                      uint32_t size, uint32_t offset = 24)
{
    std::string out = ".snd";
    PutBe32(out, offset);
    PutBe32(out, size);
    PutBe32(out, encoding);
    PutBe32(out, rate);
    PutBe32(out, channels);
    out.resize(offset, '\0');
    return out + data;
}

// A silent MPEG-1 Layer III stream at 44.1 kHz, 128 kbit/s, mono: every
// frame has zero side information, which decodes to 1152 silent samples.
inline std::string SilentMp3(unsigned frames)
{
    std::string frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    frame[3] = char(0xC0);
    std::string out;
    for (unsigned i = 0; i < frames; ++i)
        out += frame;
    return out;
}

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Encodes a WAV file to Ogg Vorbis with sox; "" when sox cannot.
inline std::string OggFromWav(const std::string& wavPath, const std::string& oggPath)
{
    const std::string command = "sox -q '" + wavPath + "' -t ogg '" + oggPath + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return "";
    return ReadAll(oggPath);
}

// Device tests run on SDL's dummy audio driver whatever the runner's
// environment says, so they never need a sound card.
inline void UseDummyAudioDriver()
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

inline std::vector<uint8_t> Bytes(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

} // namespace SoundTest
