#include "DrawTestSupport.h"

#include "framework/base/PloxMatrix3.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/raster/LayerSamples.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A picture drawn again where it was, only its tint changed, is drawn from the samples the
// rasterizer kept of it: the image's identity and the count of its changes decide when those
// may be used. Each draw below is held to the same draw with the cache off.
namespace
{

using Plox::Color;
using Plox::MemoryImage;
using Plox::TRect;
using PloxTest::AllPixels;

constexpr int kSide = 48;
constexpr int kDest = 96;

// A rim of a faint colour round a clear middle, the colour set by seed.
std::vector<std::uint32_t> RimPixels(std::uint32_t seed)
{
    std::vector<std::uint32_t> pixels(kSide * kSide, 0u);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (x < 8 || y < 8 || x >= kSide - 8 || y >= kSide - 8)
                pixels[std::size_t(y * kSide + x)] =
                    0x70000000u | ((seed * 0x9E3779B9u + std::uint32_t(x * 7 + y)) & 0xFFFFFFu);
    return pixels;
}

// The picture drawn smoothed and tinted to level at the middle of both destinations, with the
// cache on in kept and off in fresh.
void DrawBoth(MemoryImage& picture, int level, MemoryImage& fresh, MemoryImage& kept)
{
    const Plox::PloxMatrix3 identity;
    const TRect<float> clip(0, 0, kDest, kDest);
    const TRect<float> part(0, 0, kSide, kSide);
    Plox::SetLayerCacheEnabled(false);
    fresh.CopyWithMatrix(&picture, 48.0f, 48.0f, identity, clip, Color(255, 255, 255, level), 0, part, true);
    Plox::SetLayerCacheEnabled(true);
    kept.CopyWithMatrix(&picture, 48.0f, 48.0f, identity, clip, Color(255, 255, 255, level), 0, part, true);
}

class KeptLayerDraw : public ::testing::Test
{
protected:
    KeptLayerDraw()
    {
        Plox::ForgetLayers();
        PloxTest::MakeFilled(mFresh, kDest, kDest, 0xFF204060u);
        PloxTest::MakeFilled(mKept, kDest, kDest, 0xFF204060u);
    }
    ~KeptLayerDraw() override
    {
        Plox::SetLayerCacheEnabled(true);
        Plox::ForgetLayers();
    }

    // Three frames of the picture, its level changing: the last two come from its samples.
    void DrawFrames(MemoryImage& picture, const char* what)
    {
        const std::uint64_t before = Plox::LayerDrawsFromSamples();
        for (const int level : {200, 120, 40})
        {
            DrawBoth(picture, level, mFresh, mKept);
            ASSERT_EQ(AllPixels(mFresh), AllPixels(mKept)) << what << ", level " << level;
        }
        EXPECT_EQ(Plox::LayerDrawsFromSamples() - before, 2u) << what;
    }

    MemoryImage mFresh;
    MemoryImage mKept;
};

TEST_F(KeptLayerDraw, PixelsChangedInPlaceAreSampledAgain)
{
    MemoryImage picture;
    const std::vector<std::uint32_t> first = RimPixels(1);
    picture.SetBits(first.data(), kSide, kSide, true);
    DrawFrames(picture, "first pixels");
    // Written through the writable bits, then marked changed, as the image's users do.
    const std::vector<std::uint32_t> second = RimPixels(2);
    std::copy(second.begin(), second.end(), picture.GetBits());
    picture.MarkPixelsChanged();
    DrawFrames(picture, "pixels written in place");
}

TEST_F(KeptLayerDraw, APictureMadeWhereAFreedOneLayIsSampledAfresh)
{
    auto picture = std::make_unique<MemoryImage>();
    const std::vector<std::uint32_t> first = RimPixels(3);
    picture->SetBits(first.data(), kSide, kSide, true);
    DrawFrames(*picture, "first picture");
    const std::uint64_t firstSerial = picture->AsRasterTexture(false).serial;
    picture.reset();
    // The next picture of the same size is likely made where the last one lay, its pixels too.
    picture = std::make_unique<MemoryImage>();
    const std::vector<std::uint32_t> second = RimPixels(4);
    picture->SetBits(second.data(), kSide, kSide, true);
    EXPECT_NE(picture->AsRasterTexture(false).serial, firstSerial);
    DrawFrames(*picture, "picture made after the first was freed");
}

TEST_F(KeptLayerDraw, ACopyIsAPictureOfItsOwn)
{
    MemoryImage picture;
    const std::vector<std::uint32_t> pixels = RimPixels(5);
    picture.SetBits(pixels.data(), kSide, kSide, true);
    const MemoryImage& original = picture;
    MemoryImage copy(original);
    const std::uint64_t serial = picture.AsRasterTexture(false).serial;
    EXPECT_NE(serial, 0u);
    EXPECT_EQ(picture.AsRasterTexture(false).serial, serial);
    EXPECT_NE(copy.AsRasterTexture(false).serial, serial);
    DrawFrames(picture, "original");
    DrawFrames(copy, "copy");
}

} // namespace
