/*
 * Encodes generated pictures with ImageMagick, decodes them through ImageLib and compares the
 * result pixel by pixel with ImageMagick's own decoding of the same file. One parameterised suite
 * walks through the file formats with small pictures, and the other stresses GIF compression with
 * larger ones. Both build a PAM source in memory, write it to a temporary folder and run convert
 * twice, first to encode and then to dump raw RGBA bytes. Where convert is not installed the tests
 * are skipped rather than failed.
 */
#include "framework/base/ImageLib.h"
#include "framework/base/LcgRandom.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Files written by ImageMagick must decode to the pixels ImageMagick itself
// reports for them.
namespace
{

bool HaveConvert()
{
    // The shell returns a non-zero status when the command is not found, so this also answers
    // false for a missing program.
    return std::system("convert -version >/dev/null 2>&1") == 0;
}

bool RunQuietly(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// A 12 x 7 RGBA picture as a PAM file: distinct colours, some transparent
// pixels, optionally some half-transparent ones.
std::string MakePam(bool partialAlpha)
{
    std::string pam = "P7\nWIDTH 12\nHEIGHT 7\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    for (int y = 0; y < 7; ++y)
    {
        for (int x = 0; x < 12; ++x)
        {
            // Red reaches 231 and green 216, while blue wraps around: at x = 11, y = 6 it is 143 *
            // 3 = 429, stored as 173.
            pam += char(x * 21);
            pam += char(y * 36);
            pam += char((x * 7 + y * 11) * 3);
            // The alpha pattern shifts by two columns per row. Pixel (0, 0) has k = 0 and is
            // transparent; pixel (1, 0) has k = 1 and gets alpha 128 if partial alpha is wanted,
            // otherwise 255; pixel (4, 1) has k = 6 % 6 = 0 and is transparent again.
            const int k = (x + 2 * y) % 6;
            pam += char(k == 0 ? 0 : (k == 1 && partialAlpha) ? 128 : 255);
        }
    }
    return pam;
}

struct Case
{
    const char* name;
    const char* file;   // written by ImageMagick, read back without extension
    const char* option; // ImageMagick options before the output
    bool partialAlpha;
    int tolerance;          // per channel
    bool ignoreTransparent; // colour of fully transparent pixels is not compared
};

class IndependentDecoderTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(IndependentDecoderTest, MatchesImageMagick)
{
    if (!HaveConvert())
    {
        GTEST_SKIP() << "ImageMagick's convert is not installed; independent decoder check skipped";
    }
    const Case& c = GetParam();
    PloxTest::TempDir dir;
    const std::string source = dir.Write("source.pam", MakePam(c.partialAlpha));
    const std::string file = dir.File(c.file);
    ASSERT_TRUE(RunQuietly("convert " + source + " " + c.option + " " + file)) << c.name;
    const std::string reference = dir.File("reference.rgba");
    // The reference comes from the encoded file, not from the PAM source, so losses made by the
    // encoder (JPEG rounding, palette reduction) are not counted against the decoder.
    ASSERT_TRUE(RunQuietly("convert " + file + " -depth 8 rgba:" + reference)) << c.name;
    const std::string expected = PloxTest::ReadFileBytes(reference);
    // Stops here if the dump has another size, since the loop below reads four bytes for each of
    // the 84 pixels.
    ASSERT_EQ(expected.size(), std::size_t(12 * 7 * 4)) << c.name;

    // The path goes in without its extension, so GetImage has to find the file by trying its
    // formats.
    const std::string path = file.substr(0, file.rfind('.'));
    auto image = ImageLib::GetImage(path, false);
    ASSERT_TRUE(image) << c.name;
    ASSERT_EQ(image->GetWidth(), 12);
    ASSERT_EQ(image->GetHeight(), 7);
    for (int i = 0; i < 12 * 7; ++i)
    {
        const std::uint32_t got = image->GetBits()[i];
        // The dump holds bytes in the order R, G, B, A, while a decoded pixel is one 0xAARRGGBB
        // number, so channels are picked out by index on one side and by shift on the other.
        const auto* e = reinterpret_cast<const std::uint8_t*>(expected.data()) + i * 4;
        const int alpha = e[3];
        // Alpha must match exactly even for the lossy formats; the tolerance applies to the colour
        // channels alone.
        ASSERT_EQ(int(got >> 24), alpha) << c.name << " pixel " << i;
        if (alpha == 0 && c.ignoreTransparent)
        {
            // ImageMagick may report some colour behind a transparent GIF pixel, whereas the
            // decoder is expected to give plain zero.
            EXPECT_EQ(got, 0u) << c.name << " pixel " << i;
            continue;
        }
        EXPECT_NEAR(int((got >> 16) & 0xFF), e[0], c.tolerance) << c.name << " pixel " << i;
        EXPECT_NEAR(int((got >> 8) & 0xFF), e[1], c.tolerance) << c.name << " pixel " << i;
        EXPECT_NEAR(int(got & 0xFF), e[2], c.tolerance) << c.name << " pixel " << i;
    }
}

// Lossless formats demand equality, and the JPEG and JPEG 2000 cases allow 2 to 4 steps per
// channel. The GIF cases use no partial alpha, since a GIF pixel is either transparent or opaque.
// The names become test names, so they must be unique and hold just letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, IndependentDecoderTest,
    ::testing::Values(
        Case{"PngRgba", "rgba.png", "", true, 0, false},
        Case{"PngPaletteWithTransparency", "pal.png", "-define png:format=png8", false, 0, false},
        Case{"PngGrey", "grey.png", "-alpha off -colorspace Gray -define png:color-type=0", false, 0, false},
        Case{"PngGreyAlpha", "greya.png", "-colorspace Gray -define png:color-type=4", true, 0, false},
        Case{"Png16Bit", "deep.png", "-depth 16 -define png:format=png64", true, 0, false},
        Case{"PngInterlaced", "inter.png", "-interlace PNG", true, 0, false},
        Case{"JpegColour", "colour.jpg", "-alpha off -quality 90", false, 3, false},
        Case{"JpegGrey", "grey.jpg", "-alpha off -colorspace Gray -quality 90", false, 3, false},
        Case{"GifTransparent", "trans.gif", "", false, 0, true},
        Case{"GifInterlaced", "inter.gif", "-interlace GIF", false, 0, true},
        Case{"Tga32", "pic.tga", "-orient TopLeft -compress None -define tga:image-origin=TopLeft", true, 0,
             false},
        Case{"Jp2", "pic.jp2", "-alpha off -quality 100", false, 2, false},
        Case{"J2k", "pic.j2k", "-alpha off", false, 4, false}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// Pictures whose GIF encoding leans on the LZW dictionary: long runs of one index
// (each run is coded with the code that repeats the previous string plus its first
// index), a repeating tile (strings built on strings), and noise over many codes (the
// code width grows to 12 bits, the table fills and the encoder clears it).
struct LzwCase
{
    const char* name;
    int width;
    int height;
    std::function<int(int x, int y)> index; // 0 to 15
};

// GoogleTest finds this by argument lookup and uses it to show the parameter; otherwise it would
// print the raw bytes of the struct.
void PrintTo(const LzwCase& c, std::ostream* os)
{
    *os << c.name;
}

class GifLzwTest : public ::testing::TestWithParam<LzwCase>
{
};

TEST_P(GifLzwTest, RealEncoderOutputMatchesImageMagick)
{
    if (!HaveConvert())
    {
        GTEST_SKIP() << "ImageMagick's convert is not installed; independent decoder check skipped";
    }
    const LzwCase& c = GetParam();
    std::string pam = "P7\nWIDTH " + std::to_string(c.width) + "\nHEIGHT " + std::to_string(c.height) +
                      "\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n";
    for (int y = 0; y < c.height; ++y)
    {
        for (int x = 0; x < c.width; ++x)
        {
            // Red alone differs for each index from 0 to 15, so the picture has at most 16 colours
            // and fits a GIF palette without merging. Index 3 gives red 51, green 207 and blue (15
            // % 16) * 17 = 255.
            const int k = c.index(x, y);
            pam += char(k * 17);
            pam += char(255 - k * 16);
            pam += char((k * 5 % 16) * 17);
        }
    }
    PloxTest::TempDir dir;
    const std::string source = dir.Write("source.pam", pam);
    const std::string file = dir.File("lzw.gif");
    // Dithering is switched off so that the encoder keeps the planned runs and tiles instead of
    // scattering colours.
    ASSERT_TRUE(RunQuietly("convert " + source + " +dither " + file));
    const std::string reference = dir.File("reference.rgba");
    ASSERT_TRUE(RunQuietly("convert " + file + " -depth 8 rgba:" + reference));
    const std::string expected = PloxTest::ReadFileBytes(reference);
    const int count = c.width * c.height;
    ASSERT_EQ(expected.size(), std::size_t(count) * 4);

    auto image = ImageLib::GetImage(file.substr(0, file.rfind('.')), false);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->GetWidth(), c.width);
    ASSERT_EQ(image->GetHeight(), c.height);
    // Mismatches are counted and reported once with the first position, because one decoding slip
    // could otherwise print a failure for thousands of pixels.
    int wrong = 0;
    int firstWrong = -1;
    for (int i = 0; i < count; ++i)
    {
        const auto* e = reinterpret_cast<const std::uint8_t*>(expected.data()) + i * 4;
        const std::uint32_t want =
            std::uint32_t(e[3]) << 24 | std::uint32_t(e[0]) << 16 | std::uint32_t(e[1]) << 8 | e[2];
        if (image->GetBits()[i] != want)
        {
            firstWrong = firstWrong < 0 ? i : firstWrong;
            ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << "first wrong pixel " << firstWrong;
}

// In Runs the run length depends on the row: row 0 changes index every 3 pixels and row 28 every
// 31. In Tile the remainder binds tighter than the exclusive or, so x = 4, y = 2 gives 12 ^ 2 =
// 14, still below 16.
INSTANTIATE_TEST_SUITE_P(
    Pictures, GifLzwTest,
    ::testing::Values(LzwCase{"Runs", 300, 40,
                              [](int x, int y) { return ((x + y * 7) / (3 + y % 29)) % 16; }},
                      LzwCase{"Tile", 240, 60, [](int x, int y) { return (x % 5) * 3 % 16 ^ (y % 3); }},
                      LzwCase{"Noise", 256, 160,
                              [](int x, int y)
                              {
                                  // A fresh generator per pixel makes the noise a function of
                                  // position, so it repeats on each run. Seeds do not collide
                                  // because x stays below 1000.
                                  Plox::LcgRandom random(std::uint32_t(y * 1000 + x));
                                  return random.Next() % 16;
                              }}),
    [](const ::testing::TestParamInfo<LzwCase>& param) { return std::string(param.param.name); });

} // namespace
