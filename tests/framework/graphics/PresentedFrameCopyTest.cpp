// A present that names the painted parts of a frame sends on only the pixels there that differ
// from the frame last presented: whatever a run of frames paints, a window brought up to date
// with only those parts must show each frame whole, and what did not change is not sent.
#include "framework/graphics/PresentedFrameCopy.h"

#include "platform/Surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{

using Plox::PresentedFrameCopy;
using Plox::TRect;

Platform::Rect ToRect(const TRect<int>& r)
{
    return Platform::Rect{r.mX, r.mY, r.mWidth, r.mHeight};
}

// Pixels of `a` apart from `b` (the same size and format).
int PixelsApart(const Platform::Surface& a, const Platform::Surface& b)
{
    const std::size_t bytes = std::size_t(a.Format().BytesPerPixel());
    int apart = 0;
    for (int y = 0; y < a.Height(); ++y)
    {
        for (int x = 0; x < a.Width(); ++x)
        {
            apart += std::memcmp(a.Row(y) + std::size_t(x) * bytes, b.Row(y) + std::size_t(x) * bytes, bytes) != 0;
        }
    }
    return apart;
}

bool Inside(const TRect<int>& inner, const std::vector<TRect<int>>& outers)
{
    for (const TRect<int>& outer : outers)
    {
        if (inner.Intersection(outer) == inner)
        {
            return true;
        }
    }
    return false;
}

struct Layout
{
    const char* name;
    Platform::PixelLayout layout;
};

class PresentedFrameCopyTest : public ::testing::TestWithParam<Layout>
{
protected:
    Platform::PixelFormat Format() const { return Platform::PixelFormat::ForLayout(GetParam().layout); }
};

TEST_P(PresentedFrameCopyTest, AWindowGivenOnlyTheDifferingPartsShowsEveryFrameWhole)
{
    const int width = 300;
    const int height = 200;
    Platform::Surface frame(width, height, Format());
    Platform::Surface window(width, height, Format());
    frame.Fill(0x1234u);
    window.Fill(0x1234u);
    PresentedFrameCopy copy;
    copy.TakeWhole(frame);
    std::mt19937 random(11);
    const auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::vector<TRect<int>> changed;
    for (int step = 0; step < 200; ++step)
    {
        // Some parts are painted with new pixels, some again as they were (a whole screen's
        // paint where little moves), some named without a paint; now and then the whole frame
        // is named.
        std::vector<TRect<int>> painted;
        for (int parts = uniform(0, 4); parts > 0; --parts)
        {
            const TRect<int> part(uniform(-30, width), uniform(-30, height), uniform(1, 140), uniform(1, 90));
            const int kind = uniform(0, 2);
            if (kind == 0)
            {
                frame.Fill(ToRect(part), std::uint32_t(uniform(0, 0xFFFFFF)));
            }
            else if (kind == 1)
            {
                // A pixel or two, at the part's corners.
                frame.SetPixel(part.mX, part.mY, std::uint32_t(uniform(0, 0xFFFF)));
                frame.SetPixel(part.mX + part.mWidth - 1, part.mY + part.mHeight - 1, std::uint32_t(uniform(0, 0xFFFF)));
            }
            painted.push_back(part);
        }
        if (uniform(0, 5) == 0)
        {
            painted.assign(1, TRect<int>(0, 0, width, height));
        }
        copy.Narrow(frame, painted.data(), painted.size(), changed);
        for (const TRect<int>& part : changed)
        {
            EXPECT_TRUE(Inside(part, painted)) << "step " << step << ": a part outside what was painted";
            ASSERT_EQ(window.Blit(ToRect(part), frame, ToRect(part)), Platform::SurfaceResult::Ok);
        }
        ASSERT_EQ(PixelsApart(window, frame), 0) << "step " << step;
    }
}

TEST_P(PresentedFrameCopyTest, WhatWasPaintedAgainAsItWasIsNotSent)
{
    Platform::Surface frame(1024, 768, Format());
    frame.Fill(Platform::Rect{100, 100, 400, 300}, 0x7777u);
    PresentedFrameCopy copy;
    copy.TakeWhole(frame);
    const TRect<int> whole(0, 0, 1024, 768);
    std::vector<TRect<int>> changed;

    frame.Fill(Platform::Rect{100, 100, 400, 300}, 0x7777u);
    copy.Narrow(frame, &whole, 1, changed);
    EXPECT_TRUE(changed.empty());

    // One pixel: the rows of its band that differ (one), over its tile of columns.
    frame.SetPixel(700, 500, 0x1111u);
    copy.Narrow(frame, &whole, 1, changed);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], TRect<int>(640, 500, 64, 1));

    // Sent once: the next present of the same frame sends nothing.
    copy.Narrow(frame, &whole, 1, changed);
    EXPECT_TRUE(changed.empty());

    // A tall change over several bands comes as one rectangle, not one per band.
    frame.Fill(Platform::Rect{10, 20, 30, 200}, 0x2222u);
    copy.Narrow(frame, &whole, 1, changed);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], TRect<int>(0, 20, 64, 200));
}

TEST_P(PresentedFrameCopyTest, WithNothingToCompareWithThePaintedPartsGoOnAsNamed)
{
    Platform::Surface frame(64, 48, Format());
    const std::vector<TRect<int>> painted{TRect<int>(1, 2, 3, 4), TRect<int>(10, 10, 5, 5)};
    std::vector<TRect<int>> changed;
    // No copy yet, a forgotten one, and one of a frame of another size.
    PresentedFrameCopy fresh;
    fresh.Narrow(frame, painted.data(), painted.size(), changed);
    EXPECT_EQ(changed, painted);

    PresentedFrameCopy forgotten;
    forgotten.TakeWhole(frame);
    forgotten.Forget();
    forgotten.Narrow(frame, painted.data(), painted.size(), changed);
    EXPECT_EQ(changed, painted);
    // Taken whole by that present: the next compares.
    forgotten.Narrow(frame, painted.data(), painted.size(), changed);
    EXPECT_TRUE(changed.empty());

    Platform::Surface other(32, 48, Format());
    PresentedFrameCopy resized;
    resized.TakeWhole(other);
    resized.Narrow(frame, painted.data(), painted.size(), changed);
    EXPECT_EQ(changed, painted);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PresentedFrameCopyTest,
                         ::testing::Values(Layout{"Xrgb8888", Platform::PixelLayout::Xrgb8888},
                                           Layout{"Rgb565", Platform::PixelLayout::Rgb565}),
                         [](const ::testing::TestParamInfo<Layout>& instance) { return std::string(instance.param.name); });

} // namespace
