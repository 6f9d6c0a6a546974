/*
 * Checks what the image, tinted image, cel and string renderables send to the graphics layer. Each
 * test draws through a Graphics on a recording screen, or with a recording font, and compares the
 * logged matrix, source rectangle, position or colour. The cel test also steps the shared game
 * clock, because the cel shown depends on the updates run since the renderable was made.
 */
#include "framework/scene/TColorizedImageRenderable.h"
#include "framework/scene/TImageCellRenderable.h"
#include "framework/scene/TImageRenderable.h"
#include "framework/scene/TStringRenderable.h"

#include "framework/graphics/Graphics.h"
#include "framework/scene/GameClock.h"
#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Plox;
using PloxTest::DrawLog;
using PloxTest::RecordingFont;
using PloxTest::RecordingImage;

namespace
{

class ImageRenderablesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock is one shared object, so without this the updates counted by an earlier test
        // would carry over.
        GameClock::Instance().Reset();
        picture.mWidth = 30;
        picture.mHeight = 20;
        // Rotation and scale make this matrix differ from a plain translation, so the two drawing
        // modes can be told apart. The move comes last, which leaves the offset at 100, 40,
        // unscaled.
        PloxMatrix3::MakeRotation(turned, 0.5f);
        turned.Scale(2.0f, 2.0f);
        turned.Translate(100.0f, 40.0f);
    }

    // Declaration order matters here: screen is built on log and g on screen, so each must exist
    // before the next.
    DrawLog log;
    RecordingImage screen{log, 1024, 768};
    Graphics g{&screen};
    Image picture;
    PloxMatrix3 turned;
};

// A string renderable is abstract; the smallest kind that can be drawn.
class PlainString : public TStringRenderable
{
public:
    using TStringRenderable::TStringRenderable;
    // Only fills in the pure virtual; no test here clones a PlainString.
    TClipContent* Clone() const override { return nullptr; }
};

} // namespace

TEST_F(ImageRenderablesTest, ImageWithFullMatrixOrTranslationOnly)
{
    TImageRenderable full(&picture, true);
    full.Draw(&g, turned);
    TImageRenderable placed(&picture, false);
    placed.Draw(&g, turned);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].matrix, turned);
    PloxMatrix3 translation;
    PloxMatrix3::MakeTranslation(translation, 100.0f, 40.0f);
    EXPECT_EQ(log[1].matrix, translation);
    EXPECT_EQ(log[1].source, TRect<float>(0.0f, 0.0f, 30.0f, 20.0f));

    placed.SetVisible(false);
    placed.Draw(&g, turned);
    TImageRenderable none;
    none.Draw(&g, turned);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(ImageRenderablesTest, ColorizedImageTintsOnlyItsOwnDraw)
{
    TColorizedImageRenderable tinted(&picture, true);
    tinted.Draw(&g, turned);
    ASSERT_EQ(log.size(), 1u);
    // The default colour: opaque black.
    EXPECT_EQ(log[0].color, Color(0, 0, 0, 255));
    tinted.SetTint(Color(10, 20, 30, 40));
    // A colour unlike the tint, so that a tint left behind on g would show.
    g.SetColor(Color(1, 1, 1, 1));
    tinted.Draw(&g, turned);
    EXPECT_EQ(log[1].color, Color(10, 20, 30, 40));
    EXPECT_EQ(g.GetColor(), Color(1, 1, 1, 1));
    EXPECT_FALSE(g.GetTintImages());
    // Its copy is a plain image renderable.
    std::unique_ptr<TClipContent> copy(tinted.Clone());
    EXPECT_EQ(dynamic_cast<TColorizedImageRenderable*>(copy.get()), nullptr);
    ASSERT_NE(dynamic_cast<TImageRenderable*>(copy.get()), nullptr);
}

TEST_F(ImageRenderablesTest, CellRenderablePicksTheCelOfTheStrip)
{
    // Three 10 x 20 cels across, or four 30 x 5 cels down.
    picture.mNumCols = 3;
    auto record = std::make_unique<ImageAnimRecord>();
    record->mType = ImageAnimRecord::kLoop;
    record->mFrameDelay = 1;
    record->Compute(3, 0, 0, 0);
    picture.SetAnimRecord(std::move(record));

    TImageCellRenderable strip(&picture, true, false);
    // One update run since it was made: one step of its clock.
    GameClock::Instance().SetFromUpdateCount(10.0f, 1, 1.0f);
    strip.Draw(&g, turned);
    EXPECT_EQ(strip.GetClock(), 1);
    const int cel = picture.GetAnimCel(1);
    EXPECT_EQ(log.back().source, TRect<float>(float(cel) * 10.0f, 0.0f, 10.0f, 20.0f));

    picture.mNumCols = 1;
    picture.mNumRows = 4;
    // Back to zero before the next two are made, so that the single update below again puts both
    // one step on.
    GameClock::Instance().Reset();
    TImageCellRenderable down(&picture, false, false);
    TImageCellRenderable up(&picture, false, true);
    GameClock::Instance().SetFromUpdateCount(10.0f, 1, 1.0f);
    down.Draw(&g, turned);
    up.Draw(&g, turned);
    // Each cel is 20 / 4 = 5 high. For cel 1 the downward strip starts at y 5 and the upward one
    // at 20 - 2 * 5 = 10.
    EXPECT_EQ(log[1].source, TRect<float>(0.0f, float(cel) * 5.0f, 30.0f, 5.0f));
    EXPECT_EQ(log[2].source, TRect<float>(0.0f, 20.0f - float(cel + 1) * 5.0f, 30.0f, 5.0f));
}

TEST_F(ImageRenderablesTest, StringRenderableWritesAtTheTranslation)
{
    DrawLog textLog;
    RecordingFont font(&textLog, 12, 16, 10);
    PlainString text(L"ab", &font);
    text.Draw(&g, turned);
    ASSERT_EQ(textLog.size(), 1u);
    EXPECT_EQ(textLog[0].rect.mX, 100.0f);
    EXPECT_EQ(textLog[0].rect.mY, 40.0f);

    text.SetTextColor(200, 100, 50, 255);
    text.mPitch = 30;
    text.Draw(&g, turned);
    ASSERT_EQ(textLog.size(), 3u);
    // With a pitch set, each character is an entry of its own, and the second starts one pitch,
    // 30, after the first.
    EXPECT_EQ(textLog[1].rect.mX, 95.0f);
    EXPECT_EQ(textLog[2].rect.mX, 125.0f);
    EXPECT_EQ(textLog[2].color, Color(200, 100, 50, 255));
    EXPECT_EQ(g.GetFont(), nullptr);
}
