// An image loaded from a file takes over the decoded pixel array: the pixels are the ones the
// decoder gave, bit for bit, with the guard after them, whichever way the picture was made.
#include "framework/base/ImageLib.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/ImageHost.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ImageHostLoadTests
{

// The same seed gives the same pixels, and the unsigned arithmetic wraps without harm. Alpha
// varies as well, so a loader that changed any channel would be noticed.
std::vector<std::uint32_t> Pattern(int width, int height, std::uint32_t seed)
{
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    std::uint32_t value = seed;
    for (std::uint32_t& pixel : pixels)
    {
        value = value * 1664525u + 1013904223u;
        pixel = value;
    }
    return pixels;
}

void WritePicture(const std::string& path, int width, int height, std::uint32_t seed, bool jpeg = false)
{
    ImageLib::Image image(width, height);
    const std::vector<std::uint32_t> pixels = Pattern(width, height, seed);
    std::copy(pixels.begin(), pixels.end(), image.GetBits());
    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, not
    // the test that called it.
    ASSERT_TRUE(jpeg ? ImageLib::WriteJPEGImage(path, image) : ImageLib::WritePNGImage(path, image));
}

TEST(ImageHostLoadTest, LoadedImagesHoldTheDecodedPixelsAndTheGuard)
{
    PloxTest::TempDir dir;
    struct Case
    {
        const char* name;
        std::function<void(PloxTest::TempDir&)> write;
        const char* load;
    };
    // All cases share one folder, so each uses its own letter; a reused name could pick up an
    // alpha file from an earlier case.
    const std::vector<Case> cases = {
        {"png", [](PloxTest::TempDir& d) { WritePicture(d.File("a.png"), 37, 11, 1); }, "a.png"},
        {"one pixel", [](PloxTest::TempDir& d) { WritePicture(d.File("b.png"), 1, 1, 2); }, "b.png"},
        {"jpeg", [](PloxTest::TempDir& d) { WritePicture(d.File("c.jpg"), 24, 9, 3, true); }, "c.jpg"},
        {"with its alpha file",
         [](PloxTest::TempDir& d)
         {
             // The picture and its alpha file have equal sizes but different seeds, so their
             // values can be told apart.
             WritePicture(d.File("e.png"), 13, 7, 4);
             WritePicture(d.File("_e.png"), 13, 7, 5);
         },
         "e.png"},
        {"alpha file alone", [](PloxTest::TempDir& d) { WritePicture(d.File("_f.png"), 9, 4, 6); }, "f.png"},
    };
    for (const Case& c : cases)
    {
        c.write(dir);
        const std::string path = dir.File(c.load);
        // A second, separate decode serves as the reference. The written pattern would not do, as
        // JPEG loses detail and an alpha file changes the result.
        const ImageLib::ImagePtr decoded = ImageLib::GetImage(path, true);
        ASSERT_TRUE(decoded) << c.name;
        std::unique_ptr<Plox::DDImage> image = Plox::GetImageHost().LoadImage(path, false);
        ASSERT_TRUE(image) << c.name;
        // Sizes must match before going on, because the count taken from the reference is used to
        // read the loaded image.
        ASSERT_EQ(image->GetWidth(), decoded->GetWidth()) << c.name;
        ASSERT_EQ(image->GetHeight(), decoded->GetHeight()) << c.name;
        const std::size_t count = std::size_t(decoded->GetWidth()) * std::size_t(decoded->GetHeight());
        const std::uint32_t* bits = image->GetBits();
        EXPECT_EQ(std::vector<std::uint32_t>(bits, bits + count),
                  std::vector<std::uint32_t>(decoded->GetBits(), decoded->GetBits() + count))
            << c.name;
        // One past the last pixel: the array holds count + 1 values.
        EXPECT_EQ(bits[count], Plox::MemoryImage::kGuard) << c.name;
        EXPECT_TRUE(image->IsAnalysisStale()) << c.name;
    }
}

} // namespace ImageHostLoadTests
