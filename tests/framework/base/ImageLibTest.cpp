/*
 * Exercises picture loading and saving through real files in a temporary folder: which file a bare
 * path resolves to, how a separate alpha picture is merged in, what survives a write and read, and
 * what is logged when a file is refused. Inputs come from the fixture builders or from the
 * library's own PNG writer, and results are compared as 0xAARRGGBB pixels. The alpha colour and
 * the log sink are shared by the whole process, so tests that change them have to put them back.
 */
#include "framework/base/ImageLib.h"
#include "ImageFixtures.h"
#include "framework/base/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

using namespace ImageFixtures;

namespace
{

// The pixel list must hold exactly width * height entries: the copy does not check it against the
// buffer of the image.
ImageLib::ImagePtr MakeImage(int width, int height, const std::vector<std::uint32_t>& pixels)
{
    auto image = std::make_unique<ImageLib::Image>(width, height);
    std::copy(pixels.begin(), pixels.end(), image->GetBits());
    return image;
}

std::vector<std::uint32_t> Solid(int count, std::uint32_t value)
{
    return std::vector<std::uint32_t>(std::size_t(count), value);
}

class ImageLibTest : public ::testing::Test
{
protected:
    // The alpha colour is global, so it goes back to white here even when a test stops early on a
    // failed assertion.
    void TearDown() override { ImageLib::gAlphaColor = 0xFFFFFF; }
    PloxTest::TempDir mDir;
};

} // namespace

TEST_F(ImageLibTest, PathWithoutExtensionTriesFormatsInOrder)
{
    // Both a .png and a .gif exist: .png comes first in the order.
    const auto pixels = MakePattern(3, 2);
    ASSERT_TRUE(ImageLib::WritePNGImage(mDir.File("pic.png"), *MakeImage(3, 2, pixels)));
    GifOptions options;
    options.palette = {0x000000, 0xFFFFFF};
    // Index 1 of the palette is white, which makes the GIF easy to tell from the PNG pattern.
    mDir.Write("pic.gif", MakeGif(3, 2, std::vector<std::uint8_t>(6, 1), options));
    auto image = ImageLib::GetImage(mDir.File("pic"), false);
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixels(*image), pixels);

    // A TGA beside them wins over both.
    mDir.Write("pic.tga", MakeTga(3, 2, Solid(6, 0xFF123456)));
    EXPECT_EQ(Pixels(*ImageLib::GetImage(mDir.File("pic"), false)), Solid(6, 0xFF123456));

    // An explicit extension tries only that format, in lower case, whatever its case.
    EXPECT_EQ(Pixels(*ImageLib::GetImage(mDir.File("pic.GIF"), false)), Solid(6, 0xFFFFFFFF));
    // No file has this extension, and the explicit extension keeps the search from falling back to
    // the three pictures that do exist.
    EXPECT_FALSE(ImageLib::GetImage(mDir.File("pic.bmp"), false));
    EXPECT_FALSE(ImageLib::GetImage(mDir.File("missing"), false));
}

TEST_F(ImageLibTest, AlphaFileByEitherNamingRule)
{
    const auto colour = Solid(4, 0xFF336699);
    // The new alpha is the low (blue) byte of the alpha picture, and that picture's own alpha
    // plays no part: 0xFF000000 gives 0x00, 0xFF000080 gives 0x80, and 0x00000010 still gives
    // 0x10. The colour bits of the main picture stay as they were.
    const std::vector<std::uint32_t> alpha = {0xFF000000, 0xFF0000FF, 0xFF000080, 0x00000010};
    const std::vector<std::uint32_t> expected = {0x00336699, 0xFF336699, 0x80336699, 0x10336699};
    for (const char* alphaName : {"_pic.tga", "pic_.png"})
    {
        // A folder per round keeps the alpha file of the first naming rule from being found while
        // the second is tested.
        PloxTest::TempDir dir;
        dir.Write("sub/pic.tga", MakeTga(2, 2, colour));
        if (std::string(alphaName) == "_pic.tga")
        {
            dir.Write(std::string("sub/") + alphaName, MakeTga(2, 2, alpha));
        }
        else
        {
            ASSERT_TRUE(
                ImageLib::WritePNGImage(dir.File(std::string("sub/") + alphaName), *MakeImage(2, 2, alpha)));
        }
        auto image = ImageLib::GetImage(dir.File("sub/pic"), true);
        ASSERT_TRUE(image) << alphaName;
        EXPECT_EQ(Pixels(*image), expected) << alphaName;
        // Without the lookup the picture keeps its own alpha.
        EXPECT_EQ(Pixels(*ImageLib::GetImage(dir.File("sub/pic"), false)), colour);
    }
}

TEST_F(ImageLibTest, AlphaFileOfAnotherSizeLeavesThePictureUnchanged)
{
    mDir.Write("pic.tga", MakeTga(2, 2, Solid(4, 0xFF336699)));
    // A 1 x 1 alpha picture cannot cover 2 x 2 pixels. Had its zero blue byte been applied, the
    // result would have turned transparent.
    mDir.Write("_pic.tga", MakeTga(1, 1, Solid(1, 0xFF000000)));
    EXPECT_EQ(Pixels(*ImageLib::GetImage(mDir.File("pic"), true)), Solid(4, 0xFF336699));
}

TEST_F(ImageLibTest, AlphaFileAloneTakesTheAlphaColour)
{
    mDir.Write("_glow.tga", MakeTga(2, 1, {0xFF0000FF, 0xFF000040}));
    // With no main picture, the colour comes from the alpha colour and the alpha from the blue
    // byte: 0x40 becomes 0x40FFFFFF by default and 0x40102030 after the change below.
    EXPECT_EQ(Pixels(*ImageLib::GetImage(mDir.File("glow"), true)),
              (std::vector<std::uint32_t>{0xFFFFFFFF, 0x40FFFFFF}));
    ImageLib::gAlphaColor = 0x102030;
    EXPECT_EQ(Pixels(*ImageLib::GetImage(mDir.File("glow"), true)),
              (std::vector<std::uint32_t>{0xFF102030, 0x40102030}));
}

TEST_F(ImageLibTest, PngWrittenReadsBackTheSamePixels)
{
    const auto pixels = MakePattern(17, 9);
    ASSERT_TRUE(ImageLib::WritePNGImage(mDir.File("shot.png"), *MakeImage(17, 9, pixels)));
    auto image = ImageLib::ReadPNGImage(mDir.File("shot.png"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 17);
    EXPECT_EQ(Pixels(*image), pixels);
    // The writer does not create missing folders; it returns false.
    EXPECT_FALSE(ImageLib::WritePNGImage(mDir.File("no/such/folder/x.png"), *MakeImage(1, 1, {0})));
}

TEST_F(ImageLibTest, JpegWrittenReadsBackOpaqueAndClose)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 0; x < 16; ++x)
        {
            // The source alpha is 0x40 so that the check for 0xFF below shows that JPEG drops it.
            // Red and green climb smoothly from 0 to 120, which keeps the compression error small.
            pixels.push_back(0x40000000u | std::uint32_t(x * 8) << 16 | std::uint32_t(y * 8) << 8 | 0x80);
        }
    }
    ASSERT_TRUE(ImageLib::WriteJPEGImage(mDir.File("shot.jpg"), *MakeImage(16, 16, pixels)));
    auto image = ImageLib::GetImage(mDir.File("shot"), false);
    ASSERT_TRUE(image);
    for (std::size_t i = 0; i < pixels.size(); ++i)
    {
        const std::uint32_t got = image->GetBits()[i];
        ASSERT_EQ(got >> 24, 0xFFu);
        for (int shift : {0, 8, 16})
        {
            // The tolerance covers both the lossy coding and the rounding of the colour
            // conversion.
            EXPECT_NEAR(int((got >> shift) & 0xFF), int((pixels[i] >> shift) & 0xFF), 12) << i;
        }
    }
}

TEST_F(ImageLibTest, RefusedFilesAreLoggedWithTheReasonMissingOnesAreNot)
{
    std::vector<std::string> lines;
    // The sink holds a reference to the local list, so it has to be removed before the test
    // returns.
    SetLogSink([&](const char* line) { lines.emplace_back(line); });
    std::string flipped = MakeTga(2, 2, Solid(4, 0xFF000000u));
    flipped[17] = 0x08; // bottom-left origin
    const std::string tga = mDir.Write("flipped.tga", flipped);
    // This is the bare PNG signature: enough to be taken for a PNG, with no chunks behind it.
    const std::string png = mDir.Write("short.png", "\x89PNG\r\n\x1a\n");
    const std::string gif = mDir.Write("none.gif", "GIF89a");
    EXPECT_FALSE(ImageLib::ReadTGAImage(tga));
    EXPECT_FALSE(ImageLib::ReadPNGImage(png));
    EXPECT_FALSE(ImageLib::ReadGIFImage(gif));
    EXPECT_FALSE(ImageLib::ReadJPEGImage(mDir.File("missing.jpg")));
    SetLogSink({});
    // Four reads failed but three lines are expected, because the missing JPEG must stay silent.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Cannot read the TGA picture \"" + tga +
                            "\": only 32-bit uncompressed pictures with a top-left origin are read");
    // The check stops at the fixed start of the message and leaves the wording of the reason open.
    EXPECT_EQ(lines[1].rfind("Cannot read the PNG picture \"" + png + "\": ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2],
              "Cannot read the GIF picture \"" + gif + "\": the data are cut short before the first picture");
}
