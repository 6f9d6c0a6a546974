// Pictures decoded ahead on threads are the pictures a caller decodes itself, whatever order
// the caller asks in; pictures nobody asked for ahead, asked twice or with another colour
// are decoded by the caller. Runs under ThreadSanitizer (the threaded test list).
#include "framework/base/DecodeAhead.h"
#include "framework/base/ImageLib.h"
#include "support/TempDir.h"
#include "tests/framework/base/ImageFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace DecodeAheadTests
{

using ImageFixtures::Pixels;

// A picture of distinct colours and alpha values that depend on the seed.
ImageLib::ImagePtr Pattern(int width, int height, std::uint32_t seed)
{
    auto image = std::make_unique<ImageLib::Image>(width, height);
    std::uint32_t value = seed * 2654435761u + 1;
    for (int i = 0; i < width * height; ++i)
    {
        value = value * 1664525u + 1013904223u;
        image->GetBits()[i] = value;
    }
    return image;
}

class DecodeAheadTest : public ::testing::Test
{
protected:
    void TearDown() override { ImageLib::gAlphaColor = 0xFFFFFF; }

    // Writes a patterned PNG and returns its path.
    std::string WritePicture(const std::string& name, int width, int height, std::uint32_t seed)
    {
        const std::string path = mDir.File(name);
        EXPECT_TRUE(ImageLib::WritePNGImage(path, *Pattern(width, height, seed)));
        return path;
    }

    // What GetImage gives with no session (the reference), as pixels; empty for nothing.
    static std::vector<std::uint32_t> Direct(const std::string& path, std::uint32_t alphaColor)
    {
        ImageLib::gAlphaColor = alphaColor;
        ImageLib::ImagePtr image = ImageLib::GetImage(path, true);
        ImageLib::gAlphaColor = 0xFFFFFF;
        return image ? Pixels(*image) : std::vector<std::uint32_t>();
    }

    PloxTest::TempDir mDir;
};

TEST_F(DecodeAheadTest, PicturesAskedInAnyOrderEqualTheirDirectDecodes)
{
    std::vector<ImageLib::PictureRequest> requests;
    for (int i = 0; i < 16; ++i)
    {
        requests.push_back({WritePicture("p" + std::to_string(i) + ".png", 17 + i * 9, 5 + i * 3, i), 0xFFFFFF});
    }
    // A picture with its alpha file beside it, and alpha files alone in two colours.
    WritePicture("_p0.png", 17, 5, 99);
    WritePicture("_lone.png", 12, 7, 50);
    requests.push_back({mDir.File("lone.png"), 0x00FF8040});
    requests.push_back({mDir.File("lone.png"), 0x000000FF});
    // Repeated, missing and empty requests.
    requests.push_back(requests[3]);
    requests.push_back({mDir.File("missing.png"), 0xFFFFFF});
    requests.push_back({std::string(), 0xFFFFFF});

    std::vector<std::vector<std::uint32_t>> expected;
    for (const ImageLib::PictureRequest& request : requests)
    {
        expected.push_back(request.path.empty() ? std::vector<std::uint32_t>() : Direct(request.path, request.alphaColor));
    }
    ASSERT_FALSE(expected[0].empty());
    ASSERT_TRUE(expected[requests.size() - 2].empty());

    // The last ones first (possibly before any thread reached them), then the rest.
    std::vector<std::size_t> order(requests.size());
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        order[i] = i;
    }
    std::reverse(order.begin(), order.begin() + 8);
    std::rotate(order.begin(), order.begin() + 8, order.end());
    ImageLib::DecodeAheadSession session(requests, 3, ImageLib::DecodeQuietly);
    for (const std::size_t i : order)
    {
        if (requests[i].path.empty())
        {
            continue;
        }
        EXPECT_EQ(Direct(requests[i].path, requests[i].alphaColor), expected[i]) << requests[i].path;
    }
}

TEST_F(DecodeAheadTest, OnlyTheFirstAskWithTheRequestedColourTakesThePictureAhead)
{
    const std::string path = WritePicture("one.png", 40, 30, 7);
    const std::vector<std::uint32_t> expected = Direct(path, 0xFFFFFF);
    {
        ImageLib::DecodeAheadSession session({{path, 0xFFFFFF}}, 2, ImageLib::DecodeQuietly);
        EXPECT_FALSE(ImageLib::TakeDecodedAhead(path, 0x123456));
        ImageLib::ImagePtr first = ImageLib::TakeDecodedAhead(path, 0xFFFFFF);
        if (first) // null only when the ask came before any thread started on it
        {
            EXPECT_EQ(Pixels(*first), expected);
        }
        EXPECT_FALSE(ImageLib::TakeDecodedAhead(path, 0xFFFFFF));
        EXPECT_EQ(Direct(path, 0xFFFFFF), expected);
    }
    // No session, and a session without threads, hold nothing.
    EXPECT_FALSE(ImageLib::TakeDecodedAhead(path, 0xFFFFFF));
    ImageLib::DecodeAheadSession none({{path, 0xFFFFFF}}, 0, ImageLib::DecodeQuietly);
    EXPECT_FALSE(ImageLib::TakeDecodedAhead(path, 0xFFFFFF));
}

TEST_F(DecodeAheadTest, ASessionEndedBeforeItsPicturesWereTakenDropsThem)
{
    std::vector<ImageLib::PictureRequest> requests;
    for (int i = 0; i < 8; ++i)
    {
        requests.push_back({WritePicture("q" + std::to_string(i) + ".png", 300, 200, i), 0xFFFFFF});
    }
    {
        ImageLib::DecodeAheadSession session(requests, 3, ImageLib::DecodeQuietly);
    }
    for (const ImageLib::PictureRequest& request : requests)
    {
        EXPECT_FALSE(ImageLib::TakeDecodedAhead(request.path, request.alphaColor));
    }
    EXPECT_GE(ImageLib::DecodeAheadThreadCount(), 0);
    EXPECT_LE(ImageLib::DecodeAheadThreadCount(), 3);
}

} // namespace DecodeAheadTests
