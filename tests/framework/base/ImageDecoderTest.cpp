/*
 * Builds small picture files in memory, passes them to the decoders through a MemoryByteSource,
 * and checks the 32-bit pixels that come back, or a null picture for files that must be refused.
 * In most GIF cases each pixel's index is its row number, so one pixel's colour tells which row it
 * came from. The PNG helpers further down assemble a file by hand, in order to reach chunks whose
 * stated length is far larger than the file.
 */
#include "ImageFixtures.h"
#include "framework/base/ImageDecoders.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <vector>

using namespace ImageFixtures;

namespace
{

// The source gets a pointer and a size, so files with zero bytes inside arrive whole.
ImageLib::ImagePtr Decode(ImageLib::ImagePtr (*decoder)(ImageLib::ByteSource&), const std::string& bytes)
{
    Platform::MemoryByteSource source(bytes.data(), bytes.size());
    return decoder(source);
}

} // namespace

TEST(TgaDecoderTest, ReadsTopLeftPixelsStraight)
{
    // The pattern has pixels with alpha 0 and 128 that still carry colour, so a decoder that
    // multiplied colour by alpha or cleared transparent pixels would fail the comparison.
    const auto pixels = MakePattern(5, 3);
    auto image = Decode(ImageLib::DecodeTGA, MakeTga(5, 3, pixels));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 5);
    EXPECT_EQ(image->GetHeight(), 3);
    EXPECT_EQ(Pixels(*image), pixels);
}

TEST(TgaDecoderTest, RefusesOtherLayoutsAndShortFiles)
{
    const auto pixels = MakePattern(4, 4);
    // The file is 18 header bytes and 4 x 4 x 4 = 64 pixel bytes, 82 in all; the cuts below leave
    // 10 and 81. Descriptor 0x08 states eight alpha bits but leaves out bit 0x20, which marks a
    // top-left origin.
    const std::string good = MakeTga(4, 4, pixels);
    struct Case
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"24-bit depth", MakeTga(4, 4, pixels, 24)},
        {"bottom-left origin", MakeTga(4, 4, pixels, 32, 0x08)},
        {"header cut short", good.substr(0, 10)},
        {"one pixel byte missing", good.substr(0, good.size() - 1)},
        {"zero width", MakeTga(0, 4, {})},
        {"empty file", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(Decode(ImageLib::DecodeTGA, c.bytes)) << c.what;
    }
}

class GifDecoderTest : public ::testing::Test
{
protected:
    // A 4 x 10 picture whose index is the row number.
    std::vector<std::uint8_t> RowIndices() const
    {
        std::vector<std::uint8_t> indices;
        for (int y = 0; y < 10; ++y)
        {
            indices.insert(indices.end(), 4, std::uint8_t(y));
        }
        return indices;
    }
    // Holds 16 colours, all different, so that a wrong index always shows. Entry 3, for example,
    // is 0x300000 + 0x0609 = 0x300609.
    GifOptions TenColors() const
    {
        GifOptions options;
        for (std::uint32_t i = 0; i < 16; ++i)
        {
            options.palette.push_back(0x100000u * i + 0x0203u * i);
        }
        return options;
    }
    // Palette entries have no alpha, so the expected pixel is the entry made opaque: index 3 gives
    // 0xFF300609.
    std::uint32_t Color(const GifOptions& options, int index) const
    {
        return 0xFF000000u | options.palette[index];
    }
};

TEST_F(GifDecoderTest, DecodesRowsInOrderWithGlobalOrLocalTable)
{
    for (bool local : {false, true})
    {
        GifOptions options = TenColors();
        // The same colours move from the table after the file header to one after the image
        // header; the picture must not change.
        options.localTable = local;
        auto image = Decode(ImageLib::DecodeGIF, MakeGif(4, 10, RowIndices(), options));
        ASSERT_TRUE(image);
        for (int y = 0; y < 10; ++y)
        {
            // Looks at the last column, so the row must be filled to its end.
            EXPECT_EQ(image->GetBits()[y * 4 + 3], Color(options, y)) << "row " << y;
        }
    }
}

TEST_F(GifDecoderTest, InterlacedPicturesComeOutInNormalRowOrder)
{
    // The file holds the rows in pass order: 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    const int order[] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
    // The passes take every 8th row from 0, every 8th from 4, every 4th from 2, then the odd rows.
    // Each stored row still carries its final row number as index, so a decoder that ignored the
    // interlace flag would show row 8 as the second one.
    std::vector<std::uint8_t> stored;
    for (int row : order)
    {
        stored.insert(stored.end(), 4, std::uint8_t(row));
    }
    GifOptions options = TenColors();
    options.interlaced = true;
    auto image = Decode(ImageLib::DecodeGIF, MakeGif(4, 10, stored, options));
    ASSERT_TRUE(image);
    for (int y = 0; y < 10; ++y)
    {
        EXPECT_EQ(image->GetBits()[y * 4], Color(options, y)) << "row " << y;
    }
}

TEST_F(GifDecoderTest, TransparentIndexGivesZero)
{
    GifOptions options = TenColors();
    options.transparentIndex = 3;
    auto image = Decode(ImageLib::DecodeGIF, MakeGif(4, 10, RowIndices(), options));
    ASSERT_TRUE(image);
    // The whole pixel is 0, colour included, not just its alpha. Row 2 shows that the other
    // indices stay opaque.
    EXPECT_EQ(image->GetBits()[3 * 4 + 1], 0u);
    EXPECT_EQ(image->GetBits()[2 * 4 + 1], Color(options, 2));
}

TEST_F(GifDecoderTest, MissingTableIsBlackAndIndicesPastTheTableAreClamped)
{
    GifOptions none;
    auto black = Decode(ImageLib::DecodeGIF, MakeGif(4, 10, RowIndices(), none));
    ASSERT_TRUE(black);
    // Pixel 20 starts row 5. Without any colour table its index gives opaque black, and the file
    // is not refused.
    EXPECT_EQ(black->GetBits()[20], 0xFF000000u);

    GifOptions four;
    four.palette = {0x112233, 0x445566, 0x778899, 0xAABBCC};
    auto clamped = Decode(ImageLib::DecodeGIF, MakeGif(4, 10, RowIndices(), four));
    ASSERT_TRUE(clamped);
    // Row 9 has index 9, but the table ends at 3, so the last colour is used.
    EXPECT_EQ(clamped->GetBits()[9 * 4], 0xFFAABBCCu);
}

TEST_F(GifDecoderTest, PixelsTheDataNeverReachStayZero)
{
    // Only six indices before the end code.
    std::vector<std::uint8_t> few(6, 1);
    auto image = Decode(ImageLib::DecodeGIF, MakeGif(4, 10, few, TenColors()));
    ASSERT_TRUE(image);
    // Six indices fill row 0 and two pixels of row 1. Pixel 5 is thus the last one written, 6 the
    // first untouched and 39 the last of the picture.
    EXPECT_EQ(image->GetBits()[5], 0xFF000000u | TenColors().palette[1]);
    EXPECT_EQ(image->GetBits()[6], 0u);
    EXPECT_EQ(image->GetBits()[39], 0u);
}

TEST_F(GifDecoderTest, RefusesBadHeaders)
{
    const std::string good = MakeGif(4, 10, RowIndices(), TenColors());
    const std::string badSignature = "GIF90a" + good.substr(6);
    GifOptions bigCodes = TenColors();
    bigCodes.minimumCodeSize = 9;
    // The signature and screen header take 13 bytes and the 16 colours 48, so this file has a
    // valid start and then ends without a picture.
    const std::string onlyTrailer = good.substr(0, 13 + 48) + ";";
    for (const std::string& bytes : {badSignature, good.substr(0, 12), onlyTrailer, std::string(),
                                     MakeGif(0, 10, {}, TenColors()), MakeGif(4, 10, RowIndices(), bigCodes)})
    {
        EXPECT_FALSE(Decode(ImageLib::DecodeGIF, bytes));
    }
}

TEST(LibraryDecoderTest, GarbageAndTruncatedFilesGiveNull)
{
    const std::string garbage(300, '\x5A');
    EXPECT_FALSE(Decode(ImageLib::DecodePNG, garbage));
    EXPECT_FALSE(Decode(ImageLib::DecodeJPEG, garbage));
    EXPECT_FALSE(Decode(ImageLib::DecodeJPEG2000, garbage));
    // A complete signature, or the first markers of a JPEG below, is not enough without a picture
    // behind it.
    EXPECT_FALSE(Decode(ImageLib::DecodePNG, "\x89PNG\r\n\x1a\n"));
    EXPECT_FALSE(Decode(ImageLib::DecodeJPEG, ""));
    EXPECT_FALSE(Decode(ImageLib::DecodeJPEG, "\xFF\xD8\xFF"));
}

namespace
{

// The CRC of a PNG chunk (reflected CRC-32 over type and data).
std::uint32_t PngCrc(const std::string& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes)
    {
        crc ^= static_cast<std::uint8_t>(c);
        // The subtraction gives all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied only for a set bit.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its numbers with the highest byte first: 13 becomes 00 00 00 0D.
std::string Big32(std::uint32_t v)
{
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// Signature and the header of a 1 x 1 grey picture; the chunks follow.
std::string PngStart()
{
    // The lengths are given explicitly because the texts contain zero bytes, where a plain literal
    // would end. The length field counts the 13 data bytes only, while the CRC also covers the
    // four letters of the type.
    const std::string ihdr =
        std::string("IHDR") + Big32(1) + Big32(1) + std::string("\x08\x00\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + Big32(13) + ihdr + Big32(PngCrc(ihdr));
}

// This is the highest use since the process started, in kilobytes on Linux. It never falls, so
// only a difference between two readings says anything about the code in between.
long PeakResidentKilobytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

TEST(LibraryDecoderTest, ChunksClaimingHugeLengthsAllocateNothingLarge)
{
    // Each file is a few dozen bytes; its last chunk claims far more data than
    // follows. Whatever the chunk, the decoder must give up without taking
    // memory for the claim.
    const char* kinds[] = {"tEXt", "zTXt", "iCCP", "eXIf", "prVt", "IDAT"};
    const long before = PeakResidentKilobytes();
    for (const char* kind : kinds)
    {
        SCOPED_TRACE(kind);
        // 33 bytes of valid start, 4 of length, 4 of type and 3 of data make 44. The start needs
        // its correct CRC, so that the decoder gets as far as the last chunk.
        const std::string file = PngStart() + Big32(0x7FFFFFF0u) + kind + "abc";
        EXPECT_EQ(file.size(), 44u);
        EXPECT_FALSE(Decode(ImageLib::DecodePNG, file));
    }
    // Under 64 MB more at the peak (the claims add up to 12 GB).
    EXPECT_LT(PeakResidentKilobytes() - before, 64 * 1024);
}
