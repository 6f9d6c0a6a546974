// Indexed PNG files: the writer's indexed layout keeps every picture's pixels, and the reader
// gives the pixels libpng's own expansion gives, with a palette form that describes them in
// the order a palette is built from the pixels.
#include "ImageFixtures.h"
#include "framework/base/ImageDecoders.h"
#include "framework/base/ImageLib.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace PngIndexedTests
{

using ImageFixtures::Pixels;

ImageLib::ImagePtr Decode(ImageLib::ImagePtr (*decoder)(ImageLib::ByteSource&), const std::string& bytes)
{
    Platform::MemoryByteSource source(bytes.data(), bytes.size());
    return decoder(source);
}

// The colour type byte of a PNG file's header (3 indexed, 6 RGBA).
int ColourType(const std::string& bytes)
{
    return bytes.size() > 25 ? static_cast<unsigned char>(bytes[25]) : -1;
}

// The palette form describes the pixels: each index gives the pixel's colour, the colours
// are numbered as they first appear row by row, each once, the entries past them are 0, and
// its counts of clear and partly clear pixels are the pixels' own.
void ExpectFormDescribes(const ImageLib::Image& image, const std::string& name)
{
    const ImageLib::PaletteForm* form = image.GetPaletteForm();
    ASSERT_NE(form, nullptr) << name;
    ASSERT_TRUE(form->indices) << name;
    const std::size_t count = std::size_t(image.GetWidth()) * std::size_t(image.GetHeight());
    int used = 0;
    std::size_t clear = 0;
    std::size_t partial = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::uint32_t alpha = image.GetBits()[i] >> 24;
        clear += alpha == 0 ? 1 : 0;
        partial += alpha != 0 && alpha != 255 ? 1 : 0;
        const int index = form->indices[i];
        ASSERT_LE(index, used) << name << " pixel " << i << ": numbered out of order";
        if (index == used)
        {
            ++used;
        }
        ASSERT_EQ(form->colors[std::size_t(index)], image.GetBits()[i]) << name << " pixel " << i;
    }
    for (int i = 0; i < used; ++i)
    {
        for (int j = i + 1; j < used; ++j)
        {
            EXPECT_NE(form->colors[std::size_t(i)], form->colors[std::size_t(j)]) << name << " listed twice";
        }
    }
    for (int i = used; i < 256; ++i)
    {
        EXPECT_EQ(form->colors[std::size_t(i)], 0u) << name << " entry " << i;
    }
    EXPECT_EQ(form->clearCount, clear) << name;
    EXPECT_EQ(form->partialCount, partial) << name;
}

struct PictureCase
{
    const char* name;
    int width;
    int height;
    std::function<std::uint32_t(int x, int y)> pixel;
};

std::vector<std::uint32_t> Paint(const PictureCase& c)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < c.height; ++y)
    {
        for (int x = 0; x < c.width; ++x)
        {
            pixels.push_back(c.pixel(x, y));
        }
    }
    return pixels;
}

TEST(PngIndexedTest, IndexedLayoutKeepsEveryPictureAndReadsBackWithItsPaletteForm)
{
    const std::vector<PictureCase> cases = {
        {"one pixel", 1, 1, [](int, int) { return 0xFF102030u; }},
        {"flat areas with a label", 61, 23,
         [](int x, int y)
         {
             if (x > 10 && x < 50 && y > 5 && y < 18)
                 return (x * 7 + y * 3) % 5 == 0 ? 0xFF000000u : 0xFFF0E0D0u;
             return y < 12 ? 0xFF3366AAu : 0xFF224411u;
         }},
        {"exactly 256 colours", 16, 16,
         [](int x, int y) { return 0xFF000000u | std::uint32_t(y * 16 + x) * 0x010203u; }},
        {"257 colours stay true colour", 257, 1,
         [](int x, int) { return 0xFF000000u | std::uint32_t(x) * 0x000103u; }},
        {"clear and partial pixels, clear ones of different colours", 9, 7,
         [](int x, int y)
         {
             const int k = (x + 2 * y) % 5;
             return k == 0   ? 0x00000000u
                    : k == 1 ? 0x00FF00FFu
                    : k == 2 ? 0x80402010u
                             : 0xFF000000u | std::uint32_t(x * 20);
         }},
        {"one colour with two alphas", 5, 3, [](int x, int) { return x < 2 ? 0x7F123456u : 0xFF123456u; }},
        {"runs of every length from 1 on, across rows", 67, 11,
         [](int x, int y)
         {
             // Run k is k pixels long; neighbouring runs differ in colour, one in three is clear.
             int position = y * 67 + x;
             int run = 1;
             while (position >= run)
             {
                 position -= run;
                 ++run;
             }
             return run % 3 == 0 ? 0x00000000u : run % 3 == 1 ? 0xFF3366AAu : 0x80F0E0D0u;
         }},
    };
    PloxTest::TempDir dir;
    for (const PictureCase& c : cases)
    {
        const std::vector<std::uint32_t> pixels = Paint(c);
        ImageLib::Image source(c.width, c.height);
        std::copy(pixels.begin(), pixels.end(), source.GetBits());
        const std::string path = dir.File("pic.png");
        ASSERT_TRUE(ImageLib::WritePNGImage(path, source, ImageLib::PngLayout::kIndexedWhenFewColours))
            << c.name;
        const std::string bytes = PloxTest::ReadFileBytes(path);
        const bool fewColours = c.width != 257;
        EXPECT_EQ(ColourType(bytes), fewColours ? 3 : 6) << c.name;

        ImageLib::ImagePtr read = Decode(ImageLib::DecodePNG, bytes);
        ASSERT_TRUE(read) << c.name;
        // An indexed file's pixels are made only when asked for.
        EXPECT_EQ(read->HasPixelArray(), !fewColours) << c.name;
        EXPECT_EQ(Pixels(*read), pixels) << c.name;
        ImageLib::ImagePtr reference = Decode(ImageLib::DecodePNGWithLibpngTransforms, bytes);
        ASSERT_TRUE(reference) << c.name;
        EXPECT_EQ(Pixels(*reference), pixels) << c.name;
        EXPECT_EQ(reference->GetPaletteForm(), nullptr) << c.name;
        if (fewColours)
            ExpectFormDescribes(*read, c.name);
        else
            EXPECT_EQ(read->GetPaletteForm(), nullptr) << c.name;

        // The default layout stays RGBA, whatever the colours.
        ASSERT_TRUE(ImageLib::WritePNGImage(path, source)) << c.name;
        EXPECT_EQ(ColourType(PloxTest::ReadFileBytes(path)), 6) << c.name;
    }
}

// A picture held as its palette form alone keeps its pixels through whatever asks for them:
// dropping the form makes them first; handing the form over leaves the picture empty.
TEST(PngIndexedTest, PictureHeldAsItsPaletteFormKeepsItsPixels)
{
    const auto make = []
    {
        auto form = std::make_unique<ImageLib::PaletteForm>();
        form->indices = std::make_unique<std::uint8_t[]>(6);
        for (std::uint8_t i = 0; i < 6; ++i)
            form->indices[i] = i % 2;
        form->colors[0] = 0xFF102030u;
        form->colors[1] = 0x00000000u;
        return std::make_unique<ImageLib::Image>(3, 2, std::move(form));
    };
    const std::vector<std::uint32_t> expected = {0xFF102030u, 0, 0xFF102030u, 0, 0xFF102030u, 0};

    ImageLib::ImagePtr dropped = make();
    EXPECT_FALSE(dropped->HasPixelArray());
    dropped->DropPaletteForm();
    EXPECT_EQ(dropped->GetPaletteForm(), nullptr);
    EXPECT_EQ(Pixels(*dropped), expected);

    ImageLib::ImagePtr released = make();
    const std::unique_ptr<std::uint32_t[]> bits = released->ReleaseBits();
    ASSERT_TRUE(bits);
    EXPECT_EQ(std::vector<std::uint32_t>(bits.get(), bits.get() + 6), expected);
    EXPECT_EQ(released->GetWidth(), 0);

    ImageLib::ImagePtr handed = make();
    EXPECT_TRUE(handed->ReleasePaletteForm());
    EXPECT_EQ(handed->GetWidth(), 0);
    EXPECT_EQ(handed->GetHeight(), 0);

    ImageLib::ImagePtr kept = make();
    EXPECT_EQ(Pixels(*kept), expected);
    EXPECT_TRUE(kept->ReleasePaletteForm());
    EXPECT_EQ(Pixels(*kept), expected);
}

TEST(PngIndexedTest, CutIndexedFilesAreRefused)
{
    ImageLib::Image source(40, 30);
    for (int i = 0; i < 40 * 30; ++i)
        source.GetBits()[i] = 0xFF000000u | std::uint32_t((i * 37) % 200) * 0x010101u;
    PloxTest::TempDir dir;
    ASSERT_TRUE(
        ImageLib::WritePNGImage(dir.File("cut.png"), source, ImageLib::PngLayout::kIndexedWhenFewColours));
    const std::string bytes = PloxTest::ReadFileBytes(dir.File("cut.png"));
    ASSERT_EQ(ColourType(bytes), 3);
    // Inside the palette, inside the pixel data, and just before the end chunk.
    for (const std::size_t keep : {std::size_t(40), std::size_t(60), bytes.size() / 2, bytes.size() - 13})
    {
        EXPECT_FALSE(Decode(ImageLib::DecodePNG, bytes.substr(0, keep))) << "cut to " << keep;
    }
}

bool RunQuietly(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Palettes as another encoder orders them (by its own rule, not by first appearance),
// interlaced or not: the same pixels as libpng's expansion, and a form renumbered to them.
TEST(PngIndexedTest, OtherEncodersPalettesReadAsLibpngExpandsThem)
{
    if (!RunQuietly("convert -version"))
    {
        GTEST_SKIP() << "ImageMagick's convert is not installed; other encoders' palettes not checked";
    }
    PloxTest::TempDir dir;
    std::string pam = "P7\nWIDTH 13\nHEIGHT 9\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    for (int y = 0; y < 9; ++y)
    {
        for (int x = 0; x < 13; ++x)
        {
            pam += char(255 - x * 19);
            pam += char(y * 28);
            pam += char((x * 5 + y * 3) % 4 * 60);
            pam += char((x + y) % 7 == 0 ? 0 : 255);
        }
    }
    const std::string source = dir.Write("source.pam", pam);
    for (const std::string options : {"-define png:format=png8", "-define png:format=png8 -interlace PNG"})
    {
        const std::string file = dir.File("other.png");
        ASSERT_TRUE(RunQuietly("convert " + source + " " + options + " " + file)) << options;
        const std::string bytes = PloxTest::ReadFileBytes(file);
        ASSERT_EQ(ColourType(bytes), 3) << options;
        ImageLib::ImagePtr read = Decode(ImageLib::DecodePNG, bytes);
        ImageLib::ImagePtr reference = Decode(ImageLib::DecodePNGWithLibpngTransforms, bytes);
        ASSERT_TRUE(read && reference) << options;
        EXPECT_EQ(Pixels(*read), Pixels(*reference)) << options;
        ExpectFormDescribes(*read, options);
    }
}

} // namespace PngIndexedTests
