// One 1024 x 768 frame of a small clip tree (an image, a turned and scaled
// child, a faded child, a text) drawn through a drawing context: held to a
// whole-frame checksum in a memory image, and to the same frame drawn onto the
// display's screen image.
#include "framework/base/Crc32.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/TextDrawTarget.h"
#include "framework/scene/Clip.h"
#include "framework/scene/GameClock.h"
#include "framework/scene/TFader.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TImageRenderable.h"
#include "framework/scene/TRenderableString.h"
#include "support/BlockFont.h"
#include "tests/framework/graphics/DisplayTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace Plox;

namespace
{

// A 64 x 48 picture: a colour gradient with a soft transparent border.
void MakePicture(MemoryImage& picture)
{
    std::vector<std::uint32_t> pixels(64 * 48);
    for (int y = 0; y < 48; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            const int edge = std::min(std::min(x, 63 - x), std::min(y, 47 - y));
            const std::uint32_t alpha = edge >= 4 ? 255u : std::uint32_t(edge * 60);
            pixels[size_t(y * 64 + x)] =
                alpha << 24 | std::uint32_t(x * 4) << 16 | std::uint32_t(y * 5) << 8 | std::uint32_t(200 - x);
        }
    }
    picture.SetBits(pixels.data(), 64, 48, true);
}

// The clip tree of the frame; it keeps what the nodes point to alive.
struct SceneTree
{
    SceneTree()
    {
        GameClock::Instance().Reset();
        MakePicture(picture);

        root = Clip::CreateRootClip("_root");
        root->SetPosition(200.0f, 150.0f);
        root->SetContent(boost::shared_ptr<TImageRenderable>(new TImageRenderable(&picture, true)));

        turned = root->CreateChild(boost::shared_ptr<TImageExRenderable>(new TImageExRenderable(&picture)),
                                   "Turned");
        turned->SetPosition(250.0f, 200.0f);
        turned->SetRotationDegrees(30.0f);
        turned->ScaleBy(1.5f);

        boost::shared_ptr<TImageExRenderable> fadedImage(new TImageExRenderable(&picture));
        fadedImage->GetFader()->SetAlpha(0.5f);
        faded = root->CreateChild(fadedImage, "Faded");
        faded->SetPosition(450.0f, 50.0f);

        boost::shared_ptr<TRenderableString> label(new TRenderableString(L"Plox scene", &font, false));
        label->SetWidth(200, false);
        label->SetJustificationAndRebuild(TRenderableString::kCentred, true);
        label->SetOwnColor(Color(255, 220, 40, 255));
        text = root->CreateChild(label, "Text");
        text->SetPosition(100.0f, 400.0f);

        // A red tint handed down to the turned child only.
        turned->SetOwnColorPacked(0xFFFF8080u);
    }

    void Draw(Graphics& g)
    {
        g.SetColor(Color(0, 0, 0, 255));
        g.FillRect(0, 0, 1024, 768);
        root->DrawAtOrigin(&g);
    }

    MemoryImage picture;
    PloxTest::BlockFont font;
    Clip::ClipPtr root;
    Clip::ClipPtr turned;
    Clip::ClipPtr faded;
    Clip::ClipPtr text;
};

std::uint32_t PixelAt(const std::uint32_t* bits, int x, int y)
{
    return bits[size_t(y) * 1024 + size_t(x)];
}

int ChannelDifference(std::uint32_t a, std::uint32_t b)
{
    int worst = 0;
    for (const int shift : {0, 8, 16})
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

} // namespace

TEST(SceneFrameTest, FrameMatchesItsChecksum)
{
    SceneTree tree;
    MemoryImage frame;
    frame.Create(1024, 768);
    Graphics g(&frame);
    tree.Draw(g);

    const std::uint32_t* bits = frame.GetBits();
    // The root's picture is centred on (200, 150): its opaque middle there.
    EXPECT_EQ(PixelAt(bits, 200, 150) & 0xFFFFFF, 0xFFFFFFu & (32u * 4 << 16 | 24u * 5 << 8 | (200u - 32)));
    // The faded child at (650, 200) is half the picture over black.
    const std::uint32_t fadedPixel = PixelAt(bits, 650, 200);
    EXPECT_NEAR(int((fadedPixel >> 16) & 0xFF), 128 / 2, 2);
    // The turned child is tinted red: no more green than red.
    const std::uint32_t turnedPixel = PixelAt(bits, 450, 350);
    EXPECT_NE(turnedPixel & 0xFFFFFF, 0u);
    EXPECT_LE((turnedPixel >> 8) & 0xFF, ((turnedPixel >> 16) & 0xFF) + 1);
    // Something of the text around (300, 550), nothing far below it.
    bool textDrawn = false;
    for (int y = 540; y < 565 && !textDrawn; ++y)
        for (int x = 200; x < 400 && !textDrawn; ++x)
            textDrawn = (PixelAt(bits, x, y) & 0xFFFFFF) != 0;
    EXPECT_TRUE(textDrawn);
    EXPECT_EQ(PixelAt(bits, 1000, 700), 0xFF000000u);

    const std::uint32_t checksum =
        UpdateCRC32(std::size_t(1024) * 768 * 4, 0, reinterpret_cast<const std::uint8_t*>(bits));
    EXPECT_EQ(checksum, 0x16281A87u) << std::hex << checksum;
}

namespace
{

class SceneFrameDisplayTest : public PloxTest::DisplayFixture
{
};

TEST_P(SceneFrameDisplayTest, FrameOnTheScreenMatchesTheMemoryImage)
{
    SceneTree memoryTree;
    MemoryImage memory;
    memory.Create(1024, 768);
    Graphics memoryContext(&memory);
    memoryTree.Draw(memoryContext);

    SceneTree screenTree;
    DDImage* screen = display->GetScreenImage();
    Graphics screenContext(screen);
    screenTree.Draw(screenContext);

    const std::uint32_t* expected = memory.GetBits();
    const std::uint32_t* shown = screen->GetBits();
    ASSERT_NE(shown, nullptr);
    // The tolerances of the display's own reference scene: rounding of the
    // 32-bit surface blend, the 5- and 6-bit fields of 16-bit surfaces.
    const int tolerance = GetParam() == Platform::PixelLayout::Xrgb8888 ? 2 : 28;
    for (int y = 0; y < 768; ++y)
    {
        for (int x = 0; x < 1024; ++x)
        {
            const int difference = ChannelDifference(PixelAt(expected, x, y), PixelAt(shown, x, y));
            ASSERT_LE(difference, tolerance) << "at (" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, SceneFrameDisplayTest,
                         ::testing::Values(Platform::PixelLayout::Xrgb8888, Platform::PixelLayout::Rgb565,
                                           Platform::PixelLayout::Rgb555),
                         PloxTest::LayoutName);

} // namespace
