/*
 * Checks how a display image keeps its pixels in two places, as 32-bit ARGB in memory and on a
 * surface in the display's pixel layout, and which of the two holds the picture after each
 * operation. A test typically builds an image from ARGB values, forces or draws on its surface,
 * then calls GetBits, which copies the surface back when no memory pixels are left. That order
 * matters: HasBits has to be asked before GetBits, since the read-back itself brings memory pixels
 * into being. Expected colours are worked out from the layout under test, because a trip through a
 * 16-bit surface loses low bits.
 */
#include "DisplayTestFixture.h"

#include "framework/base/ImageLib.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{

using Plox::Color;
using Plox::DDImage;
using Plox::TRect;
using PloxTest::DisplayFixture;

class DDImageTest : public DisplayFixture
{
protected:
    // What a surface in the test's layout gives back for an ARGB colour: the
    // low bits of narrow channels are lost.
    std::uint32_t ReadBack(std::uint32_t argb) const
    {
        const Platform::PixelFormat f = Platform::PixelFormat::ForLayout(GetParam());
        // Keeps the top bits of an 8-bit channel: for 5 bits the mask is 0xFF << 3, cut to 0xF8,
        // so 255 becomes 248 while 0x10, 0x20 and 0x30 pass unchanged.
        auto keep = [](std::uint32_t channel, int bits) { return channel & (0xFFu << (8 - bits)) & 0xFFu; };
        return 0xFF000000u | keep((argb >> 16) & 0xFF, f.redBits) << 16 |
               keep((argb >> 8) & 0xFF, f.greenBits) << 8 | keep(argb & 0xFF, f.blueBits);
    }

    // An opaque surface fill of red read back: a 32-bit fill stores each
    // channel times 255 / 256, a 16-bit one the full field.
    std::uint32_t FilledRed() const
    {
        // In 32 bits, 255 * 255 / 256 rounds down to 254, hence 0xFE rather than 0xFF.
        return GetParam() == Platform::PixelLayout::Xrgb8888 ? 0xFFFE0000u : ReadBack(0xFFFF0000);
    }

    // An opaque display image filled with one colour (on its surface).
    std::unique_ptr<DDImage> MakeFilled(int width, int height, std::uint32_t argb)
    {
        return MakeImage(width, height, std::vector<std::uint32_t>(std::size_t(width * height), argb));
    }
};

TEST_P(DDImageTest, TransparentPixelSharingAnOpaqueColourGetsAnUnusedKey)
{
    // Pixel 0 is transparent with the same RGB as the opaque pixel 1; black is
    // used too, so the key becomes the next free value, 1.
    auto sprite = MakeImage(3, 1, {0x00102030, 0xFF102030, 0xFF000000});
    ASSERT_TRUE(sprite->EnsureSurface());
    ASSERT_TRUE(sprite->mpImageSurface->SourceColorKey().has_value());
    EXPECT_EQ(*sprite->mpImageSurface->SourceColorKey(), 1u);

    auto target = MakeFilled(3, 1, 0xFF00FF00);
    target->Blit(sprite.get(), 0, 0, TRect<float>(0, 0, 3, 1), Color(255, 255, 255), Plox::kDrawModeNormal);
    // The blit went to the target's surface and left no memory pixels, so the GetBits below reads
    // real surface content.
    EXPECT_FALSE(target->HasBits());
    const std::uint32_t* bits = target->GetBits();
    const Platform::PixelFormat format = Platform::PixelFormat::ForLayout(GetParam());
    // The transparent pixel shows the target; the opaque pixel whose colour it
    // shared stays visible.
    EXPECT_EQ(bits[0], ReadBack(0xFF00FF00));
    EXPECT_EQ(bits[1], ReadBack(0xFF102030));
    // Looks at the surface itself, so that an error in the read-back conversion can't hide a wrong
    // blit.
    EXPECT_EQ(target->mpImageSurface->GetPixel(1, 0), format.Pack(0x10, 0x20, 0x30));
    EXPECT_EQ(bits[2], 0xFF000000u);
}

TEST_P(DDImageTest, WithoutAClashTheFirstTransparentColourIsTheKey)
{
    auto sprite = MakeImage(2, 1, {0x00FF00FF, 0xFF102030});
    ASSERT_TRUE(sprite->EnsureSurface());
    const Platform::PixelFormat format = Platform::PixelFormat::ForLayout(GetParam());
    // The opaque pixel has another colour, so the transparent pixel's own RGB can serve as the
    // key, packed in the surface's layout.
    EXPECT_EQ(*sprite->mpImageSurface->SourceColorKey(), format.Pack(255, 0, 255));
}

TEST_P(DDImageTest, PartialAlphaNeverGetsASurface)
{
    // Alpha 0x80 is neither clear nor opaque, and a colour key can only express those two; the
    // build is refused and the memory pixels remain the only copy.
    auto image = MakeImage(2, 1, {0x80FFFFFF, 0xFF000000});
    EXPECT_FALSE(image->BuildSurface());
    EXPECT_FALSE(image->HasSurface());
    EXPECT_TRUE(image->HasBits());
}

TEST_P(DDImageTest, ReadBackOfWhiteKeepsOnlyTheSurfaceBits)
{
    auto image = MakeFilled(2, 2, 0xFFFFFFFF);
    ASSERT_TRUE(image->EnsureSurface());
    // The surface must exist before this call, as it then holds the only copy of the picture and
    // GetBits has to rebuild from it.
    image->DiscardMemoryPixels();
    const std::uint32_t* bits = image->GetBits();
    ASSERT_NE(bits, nullptr);
    // 5:6:5 gives (248, 252, 248), 5:5:5 (248, 248, 248).
    const std::uint32_t expected = GetParam() == Platform::PixelLayout::Rgb565   ? 0xFFF8FCF8u
                                   : GetParam() == Platform::PixelLayout::Rgb555 ? 0xFFF8F8F8u
                                                                                 : 0xFFFFFFFFu;
    EXPECT_EQ(expected, ReadBack(0xFFFFFFFF));
    EXPECT_EQ(bits[0], expected);
    EXPECT_EQ(bits[3], expected);
    // A 2 x 2 image has pixels 0 to 3; element 4 is the guard value just past them, which the
    // read-back must leave intact.
    EXPECT_EQ(bits[4], Plox::MemoryImage::kGuard);
}

TEST_P(DDImageTest, DeleteSurfaceKeepsPixelsThatLivedOnlyOnIt)
{
    auto image = MakeFilled(4, 4, 0xFF0000FF);
    image->FillRect(TRect<float>(1, 1, 2, 2), Color(255, 0, 0), Plox::kDrawModeNormal);
    ASSERT_TRUE(image->HasSurface());
    ASSERT_FALSE(image->HasBits());
    image->DeleteDDSurface();
    EXPECT_FALSE(image->HasSurface());
    ASSERT_TRUE(image->HasBits());
    const std::uint32_t* bits = image->GetBits();
    EXPECT_EQ(bits[0], ReadBack(0xFF0000FF));
    // Index 5 is x 1, y 1 in a row of 4, the first pixel inside the filled rectangle; index 0
    // above lies outside it.
    EXPECT_EQ(bits[5], FilledRed());
}

TEST_P(DDImageTest, FillGoesToMemoryOnTransparentImagesAndToTheSurfaceOnOpaqueOnes)
{
    auto transparent = MakeImage(2, 2, {0x00000000, 0xFF000000, 0xFF000000, 0xFF000000});
    ASSERT_TRUE(transparent->EnsureSurface());
    // Holds the surface by its own pointer, so the later comparison looks at this same surface
    // whatever the image does with its member.
    const Plox::SurfacePtr surface = transparent->mpImageSurface;
    const std::uint32_t before = surface->GetPixel(1, 1);
    transparent->FillRect(TRect<float>(0, 0, 2, 2), Color(255, 0, 0), Plox::kDrawModeNormal);
    // The software draw works on the memory pixels; the surface is not drawn on.
    EXPECT_TRUE(transparent->HasBits());
    EXPECT_EQ(surface->GetPixel(1, 1), before);

    auto opaque = MakeFilled(2, 2, 0xFF000000);
    ASSERT_TRUE(opaque->HasBits());
    opaque->FillRect(TRect<float>(0, 0, 2, 2), Color(255, 0, 0), Plox::kDrawModeNormal);
    EXPECT_TRUE(opaque->HasSurface());
    EXPECT_FALSE(opaque->HasBits());
    EXPECT_EQ(opaque->GetBits()[3], FilledRed());
}

TEST_P(DDImageTest, NestedLocksLockTheSurfaceOnce)
{
    auto image = MakeFilled(2, 2, 0xFF000000);
    ASSERT_TRUE(image->LockPixels());
    ASSERT_TRUE(image->LockPixels());
    // Taken only after locking, since LockPixels needs a surface and the image may have had just
    // memory pixels until then.
    const Platform::Surface& surface = *image->mpImageSurface;
    EXPECT_EQ(surface.LockCount(), 1);
    EXPECT_EQ(image->GetLockDescription().format.bitCount,
              Platform::PixelFormat::ForLayout(GetParam()).bitCount);
    EXPECT_TRUE(image->UnlockPixels());
    EXPECT_EQ(surface.LockCount(), 1);
    EXPECT_TRUE(image->UnlockPixels());
    EXPECT_EQ(surface.LockCount(), 0);
    // Both locks are already given back, so one more unlock reports failure instead of taking the
    // count below zero.
    EXPECT_FALSE(image->UnlockPixels());
}

TEST_P(DDImageTest, WritingTheScreenImagesBitsReachesTheScreen)
{
    DDImage* screen = display->GetScreenImage();
    std::uint32_t* bits = screen->GetBits();
    ASSERT_NE(bits, nullptr);
    // Rows are 1024 pixels wide, so this is x 7, y 5.
    bits[5 * 1024 + 7] = 0xFFFF0000;
    // Writes through the GetBits pointer go unnoticed by the image; this call announces them so
    // that they are carried to the surface.
    screen->MarkPixelsChanged();
    EXPECT_TRUE(screen->IsSurfaceAttached());
    const Platform::PixelFormat format = Platform::PixelFormat::ForLayout(GetParam());
    EXPECT_EQ(display->mpRenderSurface->GetPixel(7, 5), format.Pack(255, 0, 0));
    ASSERT_TRUE(display->PresentFrame());
    // The presented frame has no alpha and shows a full 5-bit field as 255, where GetBits would
    // give 248.
    EXPECT_EQ(display->GetDisplay2D().LastPresentedFrame().At(7, 5), 0xFF0000u);
}

TEST_P(DDImageTest, PurgeWithSurfaceWantedKeepsOnlyTheSurface)
{
    auto image = MakeFilled(3, 3, 0xFF00FF00);
    // With this flag set, dropping the pixel data leaves a surface behind as the picture's only
    // copy.
    image->mbSurfaceWanted = true;
    image->DropPixelData();
    EXPECT_TRUE(image->HasSurface());
    EXPECT_FALSE(image->HasBits());
    EXPECT_TRUE(image->IsPurged());
    // A display change: free, then rebuild.
    image->FreeNativeData();
    // Freeing must first save the surface's pixels to memory, or Rebuild would have nothing to
    // build from.
    EXPECT_FALSE(image->HasSurface());
    ASSERT_TRUE(image->HasBits());
    image->Rebuild();
    EXPECT_TRUE(image->HasSurface());
    EXPECT_EQ(image->GetBits()[8], ReadBack(0xFF00FF00));
}

TEST_P(DDImageTest, TheDisplaysImageHostMakesItsImagesOnTheDisplay)
{
    PloxTest::TempDir dir;
    ImageLib::Image picture(4, 2);
    for (int i = 0; i < 8; ++i)
    {
        // The largest value, 7 * 0x102030 = 0x70E150, stays within 24 bits, so the alpha byte
        // remains 0xFF and each pixel differs.
        picture.GetBits()[i] = 0xFF000000u | std::uint32_t(i * 0x102030);
    }
    ASSERT_TRUE(ImageLib::WritePNGImage(dir.File("p.png"), picture));

    std::unique_ptr<DDImage> loaded = host.LoadImage(dir.File("p.png"), true);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetDisplay(), display.get());
    EXPECT_EQ(loaded->mName, dir.File("p.png"));
    EXPECT_EQ(host.LoadImage(dir.File("none.png"), true), nullptr);

    // Changed from the loaded state so that the copy can be seen to take over the column count as
    // well as the pixels.
    loaded->mNumCols = 2;
    std::unique_ptr<DDImage> copy = host.CopyImage(*loaded);
    EXPECT_EQ(copy->GetDisplay(), display.get());
    ASSERT_EQ(copy->GetWidth(), 4);
    ASSERT_EQ(copy->GetHeight(), 2);
    EXPECT_EQ(copy->mNumCols, 2);
    for (int i = 0; i < 8; ++i)
    {
        // Equality is exact in every layout: pixel 7 has green 0xE1, which a pass through a 16-bit
        // surface would turn into 0xE0.
        EXPECT_EQ(copy->GetBits()[i], picture.GetBits()[i]) << i;
    }
    EXPECT_EQ(host.CreateImage()->GetDisplay(), display.get());
}

INSTANTIATE_TEST_SUITE_P(Layouts, DDImageTest,
                         ::testing::Values(Platform::PixelLayout::Xrgb8888, Platform::PixelLayout::Rgb565,
                                           Platform::PixelLayout::Rgb555),
                         PloxTest::LayoutName);

} // namespace
