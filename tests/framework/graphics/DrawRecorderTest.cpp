// A paint written down and drawn only where it differs from the last must leave the target as a
// whole paint leaves it, frame after frame, and draw little where little moves.
#include "DrawTestSupport.h"

#include "framework/graphics/DrawRecorder.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

using Plox::Color;
using Plox::DrawRecorder;
using Plox::Graphics;
using Plox::MemoryImage;
using Plox::TRect;

constexpr int kWidth = 240;
constexpr int kHeight = 160;

void MakePicture(MemoryImage& image, int width, int height, std::uint32_t seed, bool translucent)
{
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const std::uint32_t alpha = translucent ? std::uint32_t(40 + (x * 7 + y * 3) % 200) : 255u;
            const std::uint32_t rgb = (std::uint32_t(x * 37 + y * 11) * 2654435761u + seed) & 0xFFFFFFu;
            pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = (alpha << 24) | rgb;
        }
    }
    image.SetBits(pixels.data(), width, height, true);
}

// The pictures a frame is made of: an opaque background, pictures over it that stay, and
// pictures, fills and shapes that move a little (by fractions of a pixel, turning) each frame.
struct Pictures
{
    MemoryImage background;
    MemoryImage glow;
    MemoryImage arrow;
    MemoryImage compass;
    Pictures()
    {
        MakePicture(background, kWidth, kHeight, 1, false);
        MakePicture(glow, 50, 40, 2, true);
        MakePicture(arrow, 24, 16, 3, true);
        MakePicture(compass, 30, 30, 4, false);
    }
};

// What a frame draws; `moving` says which of the moving things move in this run.
struct Moves
{
    const char* name;
    bool arrowBobs;
    bool compassTurns;
    bool fillSlides;
    bool shapeSlides;
    bool textChanges;
    bool lineCrossed;
    // The glow stays where it is; only the tint it is drawn with changes: its colour, or its
    // alpha (a fade).
    bool glowTints = false;
    bool glowFades = false;
    // A message box (a dimmed panel, a picture and a block of text over the rest) shows for the
    // first frames and then goes, leaving what lies under it to show again.
    bool boxCloses = false;
    // A turned picture inside a clip whose edges lie between pixels (a widget placed at a fraction
    // of a pixel), with a small fill sliding down across it: the parts drawn again cut the clip.
    bool clipBetweenPixels = false;
};

void PaintFrame(Graphics& g, Pictures& pictures, const Moves& moves, int frame)
{
    g.PaintImage(&pictures.background, 0, 0);
    const int step = frame;
    g.SetTintImages(true);
    g.SetColor(Color(moves.glowTints ? 120 + 40 * (step % 3) : 200, 180, 160,
                     moves.glowFades ? 90 + 50 * (step % 3) : 230));
    g.PaintImageAtFloat(&pictures.glow, 120.5f, 70.25f);
    g.SetTintImages(false);
    g.PaintImageAtFloat(&pictures.arrow, 30.0f, 40.0f + (moves.arrowBobs ? 0.37f * float(step % 9) : 0.0f));
    Plox::PloxMatrix3 turn;
    Plox::PloxMatrix3::MakeRotation(turn, moves.compassTurns ? 0.05f * float(step) : 0.3f);
    g.PaintImageWithMatrix(&pictures.compass, turn, 190.0f, 30.0f);
    g.PaintImageTurnedAtFloat(&pictures.arrow, 150.0f, 20.0f, moves.compassTurns ? 0.07 * step : 0.2);
    g.SetColor(Color(200, 30, 60, 120));
    g.FillRect(TRect<float>(10.0f + (moves.fillSlides ? 1.5f * float(step % 7) : 0.0f), 110.0f, 30.0f, 20.0f));
    g.SetColor(Color(20, 200, 60, 160));
    const int dx = moves.shapeSlides ? step % 5 : 0;
    const Plox::TPoint<int> shape[3] = {{60 + dx, 100}, {90 + dx, 140}, {50 + dx, 150}};
    g.FillPolygon(shape, 3, false);
    // A block of text pixels, made for the draw each frame.
    std::vector<std::uint32_t> text(16 * 8, moves.textChanges && step % 2 == 1 ? 0xFF10F010u : 0xFFF0F010u);
    g.PaintArgbBitmap(text.data(), 16, 8, 200, 130);
    // A line, which cannot be cut: the fill slides over it only in one run.
    g.SetColor(Color(255, 255, 255, 255));
    g.DrawLine(moves.lineCrossed ? 20 : 150, moves.lineCrossed ? 118 : 100, moves.lineCrossed ? 60 : 230,
               moves.lineCrossed ? 124 : 100);
    if (moves.clipBetweenPixels)
    {
        Graphics inWidget(g);
        inWidget.OffsetByFloat(20.0f, 20.4f);
        inWidget.IntersectClipArea(0, 0, 40, 40);
        Plox::PloxMatrix3 tilt;
        Plox::PloxMatrix3::MakeRotation(tilt, 0.4f);
        inWidget.PaintImageWithMatrix(&pictures.compass, tilt, 20.0f, 20.0f);
        g.SetColor(Color(250, 250, 250, 90));
        g.FillRect(TRect<float>(30.0f, 12.0f + float(step % 40), 12.0f, 3.0f));
    }
    if (moves.boxCloses && step < 12)
    {
        g.SetColor(Color(0, 0, 0, 96));
        g.FillRect(TRect<float>(0.0f, 0.0f, float(kWidth), float(kHeight)));
        g.SetTintImages(true);
        g.SetColor(Color(255, 255, 255, 255 - 10 * step));
        g.PaintImage(&pictures.compass, 100, 60);
        g.SetTintImages(false);
        std::vector<std::uint32_t> words(40 * 10, 0xFFE0E0E0u);
        g.PaintArgbBitmap(words.data(), 40, 10, 95, 95);
    }
}

class DrawRecorderTest : public testing::TestWithParam<Moves>
{
};

TEST_P(DrawRecorderTest, DrawingOnlyWhereTheDrawsDifferLeavesTheFrameAsAWholePaint)
{
    const Moves& moves = GetParam();
    Pictures pictures;
    MemoryImage whole;
    MemoryImage compared;
    PloxTest::MakeFilled(whole, kWidth, kHeight, 0xFF000000u);
    PloxTest::MakeFilled(compared, kWidth, kHeight, 0xFF000000u);
    DrawRecorder recorder;
    Plox::RecordedDraws last;
    std::int64_t drawnPixels = 0;
    const int frames = 30;
    for (int frame = 0; frame < frames; ++frame)
    {
        Graphics wholePaint(&whole);
        PaintFrame(wholePaint, pictures, moves, frame);

        recorder.Begin(compared, false);
        Graphics written(&recorder);
        PaintFrame(written, pictures, moves, frame);
        Plox::RecordedDraws draws = recorder.TakeDraws();
        if (frame == 0)
        {
            Plox::ReplayDraws(draws, compared);
        }
        else
        {
            const Plox::DrawsChange change = Plox::CompareDraws(last, draws);
            if (change.whole)
            {
                Plox::ReplayDraws(draws, compared);
                drawnPixels += std::int64_t(kWidth) * kHeight;
            }
            else
            {
                Plox::ReplayDraws(draws, compared, change.parts);
                for (const TRect<int>& part : change.parts)
                {
                    drawnPixels += std::int64_t(part.mWidth) * part.mHeight;
                }
            }
        }
        last = std::move(draws);
        ASSERT_EQ(PloxTest::AllPixels(compared), PloxTest::AllPixels(whole)) << moves.name << ", frame " << frame;
    }
    // Only what moved is drawn again (with what it reaches that cannot be cut): a small share
    // of the frame, none when nothing moves.
    const std::int64_t framePixels = std::int64_t(kWidth) * kHeight;
    const bool anyMoves = moves.arrowBobs || moves.compassTurns || moves.fillSlides || moves.shapeSlides ||
                          moves.textChanges || moves.glowTints || moves.glowFades || moves.boxCloses ||
                          moves.clipBetweenPixels;
    if (anyMoves)
    {
        EXPECT_GT(drawnPixels, 0) << moves.name;
    }
    else
    {
        EXPECT_EQ(drawnPixels, 0) << moves.name;
    }
    EXPECT_LT(drawnPixels, framePixels * (frames - 1) / 4) << moves.name;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DrawRecorderTest,
    testing::Values(
        Moves{"nothing moves", false, false, false, false, false, false},
        Moves{"the arrow bobs", true, false, false, false, false, false},
        Moves{"the compass and the turned arrow turn", false, true, false, false, false, false},
        Moves{"a translucent fill slides", false, false, true, false, false, false},
        Moves{"a shape slides", false, false, false, true, false, false},
        Moves{"the text block changes", false, false, false, false, true, false},
        Moves{"everything moves", true, true, true, true, true, false},
        Moves{"a fill slides over a line", false, false, true, false, false, true},
        Moves{"the glow changes its colour only", false, false, false, false, false, false, true, false},
        Moves{"the glow changes its alpha only", false, false, false, false, false, false, false, true},
        Moves{"a message box closes", false, false, false, false, false, false, false, false, true},
        Moves{"a fill slides across a clip between pixels", false, false, false, false, false, false, false,
              false, false, true}),
    [](const testing::TestParamInfo<Moves>& instance)
    {
        std::string name;
        for (const char* c = instance.param.name; *c != '\0'; ++c)
        {
            name += (std::isalnum(static_cast<unsigned char>(*c)) != 0) ? *c : '_';
        }
        return name;
    });

// A picture whose pixels change, drawn with the same place and settings, is drawn again; so is
// a picture made where a freed one stood.
TEST(DrawRecorderPictureTest, APictureRepaintedOrReplacedAtTheSameAddressCountsAsChanged)
{
    MemoryImage target;
    PloxTest::MakeFilled(target, 64, 64, 0xFF000000u);
    MemoryImage picture;
    MakePicture(picture, 20, 20, 7, false);
    DrawRecorder recorder;
    auto paint = [&](MemoryImage* image)
    {
        recorder.Begin(target, false);
        Graphics g(&recorder);
        g.PaintImage(image, 10, 10);
        return recorder.TakeDraws();
    };
    const Plox::RecordedDraws first = paint(&picture);
    EXPECT_TRUE(Plox::CompareDraws(first, paint(&picture)).parts.empty());
    picture.FillRect(TRect<float>(0, 0, 4, 4), Color(1, 2, 3, 255), 0);
    const Plox::DrawsChange changed = Plox::CompareDraws(first, paint(&picture));
    ASSERT_EQ(changed.parts.size(), 1u);
    EXPECT_EQ(changed.parts[0].Intersection(TRect<int>(10, 10, 20, 20)), TRect<int>(10, 10, 20, 20));

    Plox::RecordedDraws before;
    {
        MemoryImage gone;
        MakePicture(gone, 20, 20, 7, false);
        before = paint(&gone);
    }
    MemoryImage next;
    MakePicture(next, 20, 20, 8, false);
    EXPECT_FALSE(Plox::CompareDraws(before, paint(&next)).parts.empty());
}

} // namespace
