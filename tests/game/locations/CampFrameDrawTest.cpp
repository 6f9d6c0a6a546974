// The camp's frame drawn by the game on the 2-D path, once by the rasterizer one pixel at a time
// and once with the vector forms, which copy the rows of pictures only moved (no rotation, no
// scale) as blits: the two frames are the same to the bit.

#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/raster/RasterSimd.h"
#include "framework/widgets/WidgetManager.h"

#include "tests/game/locations/A/CampTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

class CampFrameDraw : public CampTest::CampFixture
{
protected:
    void TearDown() override
    {
        Plox::SetRasterSimd(mSavedSimd);
        CampTest::CampFixture::TearDown();
    }

    // Every widget painted again onto a cleared screen; the screen's pixels as they lie on its
    // surface, row after row.
    std::vector<std::uint8_t> DrawFrame(Plox::RasterSimd simd)
    {
        Plox::SetRasterSimd(simd);
        Plox::DDImage* screen = app->GetDDInterface()->GetScreenImage();
        std::vector<std::uint8_t> pixels;
        if (screen == nullptr || !screen->LockPixels())
            return pixels;
        const auto& locked = screen->GetLockDescription();
        const std::size_t rowBytes = std::size_t(locked.width) * std::size_t(locked.format.bitCount / 8);
        for (int y = 0; y < locked.height; ++y)
            std::memset(locked.pixels + std::size_t(y) * std::size_t(locked.pitch), 0, rowBytes);
        screen->UnlockPixels();
        app->GetWidgetManager()->InvalidateTree();
        app->GetWidgetManager()->PaintDirtyWidgets();
        if (!screen->LockPixels())
            return pixels;
        const auto& drawn = screen->GetLockDescription();
        for (int y = 0; y < drawn.height; ++y)
        {
            const std::uint8_t* row = drawn.pixels + std::size_t(y) * std::size_t(drawn.pitch);
            pixels.insert(pixels.end(), row, row + rowBytes);
        }
        screen->UnlockPixels();
        return pixels;
    }

    Plox::RasterSimd mSavedSimd = Plox::ActiveRasterSimd();
};

// Each paint moves the camp's animations on, so the two frames come from two runs of the same
// start (the game replays exactly on its driven clock): the camp entered, the same updates, one
// paint each.
TEST_F(CampFrameDraw, MovedPicturesBlitTheRasterizersPixels)
{
    std::vector<std::uint8_t> frames[2];
    const Plox::RasterSimd forms[2] = {Plox::RasterSimd::kScalar, Plox::BestRasterSimd()};
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        if (run > 0)
        {
            // A second start of the same game, as the fixture makes it.
            TearDown();
            SetUp();
            ASSERT_FALSE(HasFatalFailure());
        }
        Plox::SetRasterSimd(forms[run]);
        // The rasterizer draws on the 2-D path, which a machine without a graphics card may
        // not choose by itself.
        app->Switch3D(false, true);
        SetReturningPlayer(true);
        ASSERT_TRUE(EnterCamp());
        ASSERT_NE(app->GetDDInterface(), nullptr);
        ASSERT_FALSE(app->GetDDInterface()->mb3DActive);
        frames[run] = DrawFrame(forms[run]);
        ASSERT_FALSE(frames[run].empty());
    }
    // The camp drew something: the frame is not the cleared screen.
    EXPECT_NE(frames[0], std::vector<std::uint8_t>(frames[0].size(), 0));
    ASSERT_EQ(frames[0].size(), frames[1].size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < frames[0].size(); ++i)
        differing += frames[0][i] != frames[1][i] ? 1 : 0;
    EXPECT_EQ(differing, 0u) << "bytes that differ between the one-pixel frame and the blitted one";
}

} // namespace
