/*
 * Writes uncompressed TGA files and GIF files byte by byte into strings, and makes a pixel pattern
 * to fill them. MakeGif puts out the headers, colour table and optional transparency block in file
 * order, then sends its codes through a BitWriter, whose Finish has to come after the last Write.
 * The GIF data uses only single-index, clear and end codes, so it is valid but not compressed.
 */
#include "ImageFixtures.h"

namespace ImageFixtures
{
namespace
{

// Both formats store 16-bit numbers with the low byte first.
void Put16(std::string& out, int value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

// Packs codes least significant bit first into sub-blocks of up to 255 bytes.
class BitWriter
{
public:
    void Write(int code, int width)
    {
        // Fewer than 8 bits are left over between calls, so there is ample room. Writing 16 and
        // then 3, both 5 bits wide, gives 16 + 3 x 32 = 0x70 as the first byte, with 2 bits kept.
        mBits |= std::uint64_t(code) << mCount;
        mCount += width;
        while (mCount >= 8)
        {
            mBytes += char(mBits & 0xFF);
            mBits >>= 8;
            mCount -= 8;
        }
    }
    std::string Finish()
    {
        // Leftover bits go out as one last byte, filled up with zeros.
        if (mCount > 0)
        {
            mBytes += char(mBits & 0xFF);
        }
        std::string out;
        for (std::size_t i = 0; i < mBytes.size(); i += 255)
        {
            // Each block starts with its size: 600 bytes become blocks of 255, 255 and 90, and a
            // size of 0 ends the data.
            const std::size_t n = std::min<std::size_t>(255, mBytes.size() - i);
            out += char(n);
            out += mBytes.substr(i, n);
        }
        out += char(0);
        return out;
    }

private:
    std::uint64_t mBits = 0;
    int mCount = 0;
    std::string mBytes;
};

} // namespace

std::string MakeTga(int width, int height, const std::vector<std::uint32_t>& pixels, int depth,
                    int descriptor)
{
    std::string out(12, '\0');
    out[2] = 2;
    Put16(out, width);
    Put16(out, height);
    out += char(depth);
    out += char(descriptor);
    for (std::uint32_t p : pixels)
    {
        // TGA pixels are stored as blue, green, red, alpha.
        out += char(p & 0xFF);
        out += char((p >> 8) & 0xFF);
        out += char((p >> 16) & 0xFF);
        out += char(p >> 24);
    }
    return out;
}

std::string MakeGif(int width, int height, const std::vector<std::uint8_t>& indices,
                    const GifOptions& options)
{
    std::string out = "GIF89a";
    Put16(out, width);
    Put16(out, height);
    const bool hasTable = !options.palette.empty();
    int sizeBits = 0;
    // A table holds 2 << sizeBits colours, so 10 colours need sizeBits 3 and get 16 entries, the
    // last 6 black.
    while ((2u << sizeBits) < options.palette.size())
    {
        ++sizeBits;
    }
    const int tableFlag = hasTable ? 0x80 | sizeBits : 0;
    out += char(options.localTable ? 0 : tableFlag);
    out += '\0';
    out += '\0';
    auto putTable = [&]()
    {
        for (int i = 0; i < (2 << sizeBits); ++i)
        {
            const std::uint32_t c = i < int(options.palette.size()) ? options.palette[i] : 0;
            out += char((c >> 16) & 0xFF);
            out += char((c >> 8) & 0xFF);
            out += char(c & 0xFF);
        }
    };
    if (hasTable && !options.localTable)
    {
        putTable();
    }
    if (options.transparentIndex >= 0)
    {
        out += "\x21\xF9\x04\x01";
        // Zero bytes are added singly, since appending a literal stops at its first zero.
        out += '\0';
        out += '\0';
        out += char(options.transparentIndex);
        out += '\0';
    }
    out += ',';
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, width);
    Put16(out, height);
    // Only the interlace flag is set here; the caller must pass the rows already in pass order.
    out += char((options.localTable ? tableFlag : 0) | (options.interlaced ? 0x40 : 0));
    if (hasTable && options.localTable)
    {
        putTable();
    }
    const int s = options.minimumCodeSize;
    out += char(s);
    const int clear = 1 << s;
    const int width0 = s + 1;
    BitWriter bits;
    bits.Write(clear, width0);
    // Each code after the first adds a table entry; clear before the width
    // would grow.
    int added = 0;
    bool first = true;
    for (std::uint8_t index : indices)
    {
        // With s = 4 the codes are 5 bits wide and the condition holds once added is 13, so a
        // clear follows every 14 indices and the width never changes.
        if (!first && clear + 2 + added + 1 >= (1 << width0))
        {
            bits.Write(clear, width0);
            added = 0;
            first = true;
        }
        bits.Write(index, width0);
        // The first code after a clear has no predecessor, so it adds no table entry.
        if (!first)
        {
            ++added;
        }
        first = false;
    }
    bits.Write(clear + 1, width0);
    out += bits.Finish();
    out += ';';
    return out;
}

std::vector<std::uint32_t> MakePattern(int width, int height)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // Alpha runs through 0, 128 and three times 255 along each row. Pixel (1, 0) is
            // 0x80300700: alpha 128, red 37 + 11, green 7, blue 0.
            const std::uint32_t alpha = (x + y) % 5 == 0 ? 0 : (x + y) % 5 == 1 ? 128 : 255;
            const std::uint32_t rgb = (std::uint32_t(x * 37 + 11) & 0xFF) << 16 |
                                      (std::uint32_t(y * 53 + 7) & 0xFF) << 8 |
                                      (std::uint32_t(x * y * 13) & 0xFF);
            pixels.push_back(alpha << 24 | rgb);
        }
    }
    return pixels;
}

} // namespace ImageFixtures
