#include "framework/scene/TImageExRenderable.h"
#include "tests/framework/scene/DisplayTimings.h"

#include "framework/graphics/Graphics.h"
#include "framework/scene/GameClock.h"
#include "framework/scene/TFader.h"
#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Plox;
using PloxTest::DrawLog;
using PloxTest::RecordingImage;

namespace
{

class TImageExRenderableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GameClock::Instance().Reset();
        // 256 x 128 in 4 columns and 2 rows of 64 x 64 cels.
        sheet.mWidth = 256;
        sheet.mHeight = 128;
        sheet.mNumCols = 4;
        sheet.mNumRows = 2;
    }

    void Draw(TImageExRenderable& node, const PloxMatrix3& m = PloxMatrix3()) { node.Draw(&g, m); }
    // The sheet's eight cels as a loop, each shown for `frameDelay` updates.
    void LoopTheSheet(int frameDelay)
    {
        auto record = std::make_unique<ImageAnimRecord>();
        record->mType = ImageAnimRecord::kLoop;
        record->mFrameDelay = frameDelay;
        record->Compute(8, 0, 0, 0);
        sheet.SetAnimRecord(std::move(record));
    }
    // Runs `count` updates of the game clock (10 ms each).
    void RunUpdates(int count)
    {
        updates += count;
        GameClock::Instance().SetFromUpdateCount(10.0f, updates, 1.0f);
    }

    int updates = 0;

    DrawLog log;
    RecordingImage screen{log, 1024, 768};
    Graphics g{&screen};
    Image sheet;
};

} // namespace

TEST_F(TImageExRenderableTest, CelGridComesFromTheImage)
{
    TImageExRenderable node(&sheet);
    EXPECT_EQ(node.GetCelWidth(), 64);
    EXPECT_EQ(node.GetCelHeight(), 64);
    EXPECT_EQ(node.GetColumns(), 4);
    EXPECT_EQ(node.GetRows(), 2);
    EXPECT_EQ(node.GetFrameCount(), 8);
    EXPECT_EQ(node.GetSourceRect(), TRect<float>(0.0f, 0.0f, 64.0f, 64.0f));

    TImageExRenderable empty;
    EXPECT_EQ(empty.GetFrameCount(), 1);
    Draw(empty);
    EXPECT_TRUE(log.empty());
}

TEST_F(TImageExRenderableTest, ReversePlayShowsTheMirroredFrame)
{
    TImageExRenderable node(&sheet);
    node.mReverse = true;
    node.PlayFrom(2);
    Draw(node);
    // 8 - (2 mod 8) - 1 = 5: column 1 of row 1.
    EXPECT_EQ(node.GetCurrentFrame(), 5);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].source, TRect<float>(64.0f, 64.0f, 64.0f, 64.0f));
    EXPECT_EQ(log[0].image, &sheet);
}

TEST_F(TImageExRenderableTest, TheClockCountsTheUpdatesAndTheDrawShowsItsFrame)
{
    LoopTheSheet(1);
    ASSERT_NE(sheet.GetAnimCel(0), sheet.GetAnimCel(3));

    TImageExRenderable node(&sheet);
    node.Play();
    Draw(node);
    EXPECT_EQ(node.GetCurrentFrame(), sheet.GetAnimCel(0));
    EXPECT_EQ(node.GetClock(), 0);
    // Three updates between two draws: three steps; a second draw after the same update none.
    RunUpdates(3);
    Draw(node);
    EXPECT_EQ(node.GetCurrentFrame(), sheet.GetAnimCel(3));
    EXPECT_EQ(node.GetClock(), 3);
    Draw(node);
    EXPECT_EQ(node.GetClock(), 3);
    // Updates with no draw between them are owed and taken at the next draw.
    RunUpdates(2);
    RunUpdates(1);
    Draw(node);
    EXPECT_EQ(node.GetClock(), 6);
    EXPECT_EQ(node.GetCurrentFrame(), sheet.GetAnimCel(6));

    // Paused: the clock stands, the updates before the pause still count; stopped: the frame
    // stays.
    RunUpdates(1);
    node.PauseAnimation();
    RunUpdates(4);
    Draw(node);
    EXPECT_EQ(node.GetClock(), 7);
    node.ResumeAnimation();
    RunUpdates(1);
    node.StopAnimation();
    const int16_t frame = node.GetCurrentFrame();
    RunUpdates(5);
    Draw(node);
    EXPECT_EQ(node.GetCurrentFrame(), frame);
    EXPECT_EQ(node.GetClock(), 8);
    node.Play();
    EXPECT_EQ(node.GetClock(), 0);
}

// What a picture shows and what its scene saves follow the updates, not the frames drawn: a loop
// that paints after every update and one that falls behind (or a demo's jump that paints once in a
// while) come to the same frame, clock and scroll at the same update.
TEST_F(TImageExRenderableTest, PaintedAfterEveryUpdateOrOnceInAWhileItComesToTheSameState)
{
    LoopTheSheet(3);
    struct Run
    {
        int paintEvery;
        int clock = 0;
        int16_t frame = 0;
        float scroll = 0.0f;
    };
    std::vector<Run> runs = {{1}, {3}, {10}, {37}, {1000}};
    for (Run& run : runs)
    {
        GameClock::Instance().Reset();
        updates = 0;
        TImageExRenderable node(&sheet);
        node.mScrollSpeedX = 130.0f;
        node.Play();
        for (int update = 1; update <= 250; ++update)
        {
            RunUpdates(1);
            if (update % run.paintEvery == 0)
                Draw(node);
            if (update == 120)
                node.PlayFrom(1);
        }
        // A draw at the end, or the catch-up a save of its scene makes.
        if (run.paintEvery % 2 == 0)
            Draw(node);
        else
            node.CatchUp();
        run.clock = node.GetClock();
        run.frame = node.GetCurrentFrame();
        run.scroll = node.GetScrollX();
    }
    for (const Run& run : runs)
    {
        SCOPED_TRACE(::testing::Message() << "painted every " << run.paintEvery << " updates");
        EXPECT_EQ(run.clock, 130);
        EXPECT_EQ(run.frame, runs[0].frame);
        EXPECT_EQ(run.scroll, runs[0].scroll);
    }
    EXPECT_EQ(runs[0].frame, 1 + sheet.GetAnimCel(130));
}

// A scroll moves by its speed per second of game time, an update being 10 ms whatever the
// display timing (a frame's period of 1/60 s spans more than one update).
TEST_F(TImageExRenderableTest, ASecondOfUpdatesScrollsBySpeedWithAnyDisplayTiming)
{
    for (const PloxTest::DisplayTiming& timing : PloxTest::kDisplayTimings)
    {
        GameClock::Instance().Reset();
        TImageExRenderable node(&sheet);
        node.mScrollSpeedX = 130.0f;
        for (int update = 1; update <= 100; ++update)
        {
            GameClock::Instance().SetFromUpdateCount(timing.periodMs, update, timing.updatesPerFrame);
            if (update % 2 == 0)
                Draw(node);
        }
        EXPECT_NEAR(node.GetScrollX(), 130.0f, 1e-2f) << "a frame of " << timing.periodMs << " ms";
    }
}

TEST_F(TImageExRenderableTest, FixedResourceCelShowsWithoutPlaying)
{
    TImageExRenderable node(&sheet, 3);
    Draw(node);
    EXPECT_EQ(node.GetCurrentFrame(), 2);
    EXPECT_EQ(log.back().source, TRect<float>(128.0f, 0.0f, 64.0f, 64.0f));
}

TEST_F(TImageExRenderableTest, NarrowedSourceKeepsTheCelsLeftEdge)
{
    TImageExRenderable node(&sheet);
    node.SetSourceRect(0.0f, 0.0f, 32.0f, 64.0f);
    Draw(node);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].source, TRect<float>(0.0f, 0.0f, 32.0f, 64.0f));
    // Drawn centred on (32 - 64) / 2: its left edge is where the whole cel's was.
    EXPECT_FLOAT_EQ(log[0].rect.mX, -16.0f);
    // Negative values become 0.
    node.SetSourceRect(-5.0f, -1.0f, -2.0f, 10.0f);
    EXPECT_EQ(node.GetSourceRect(), TRect<float>(0.0f, 0.0f, 0.0f, 10.0f));
}

TEST_F(TImageExRenderableTest, ScrollingWrapsTheSourceInFourPieces)
{
    TImageExRenderable node(&sheet);
    // -1000 px/s over a 10 ms period: -10 per update.
    node.mScrollSpeedX = -1000.0f;
    RunUpdates(1);
    Draw(node);
    EXPECT_FLOAT_EQ(node.GetScrollX(), -10.0f);
    // Offset 54 = -10 wrapped into 64; the empty pieces are not drawn.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].source, TRect<float>(0.0f, 0.0f, 10.0f, 64.0f));
    EXPECT_EQ(log[0].matrix.GetTranslation(), PloxVector2(27.0f, 0.0f));
    EXPECT_EQ(log[1].source, TRect<float>(10.0f, 0.0f, 54.0f, 64.0f));
    EXPECT_EQ(log[1].matrix.GetTranslation(), PloxVector2(-5.0f, 0.0f));

    // Both directions: four pieces tiling the 64 x 64 frame.
    log.clear();
    node.mScrollSpeedY = 2000.0f;
    RunUpdates(1);
    Draw(node);
    ASSERT_EQ(log.size(), 4u);
    float area = 0.0f;
    for (const auto& r : log)
        area += r.source.mWidth * r.source.mHeight;
    EXPECT_FLOAT_EQ(area, 64.0f * 64.0f);
}

TEST_F(TImageExRenderableTest, FaderAlphaHidesOrFadesTheNode)
{
    TImageExRenderable node(&sheet);
    const boost::shared_ptr<TFader> fader = node.GetFader();
    EXPECT_EQ(node.GetFader(), fader);
    struct Case
    {
        float alpha;
        size_t draws;
        int shownAlpha;
    };
    for (const Case& c : {Case{0.04f, 0, 0}, Case{0.5f, 1, 127}, Case{0.96f, 1, 255}})
    {
        log.clear();
        fader->SetAlpha(c.alpha);
        Draw(node);
        ASSERT_EQ(log.size(), c.draws) << c.alpha;
        if (c.draws > 0)
        {
            EXPECT_EQ(log[0].color, Color(255, 255, 255, c.shownAlpha)) << c.alpha;
        }
    }
    // With a tint, the fade colour is the bitwise AND of the two packed colours.
    log.clear();
    node.mUseTint = true;
    node.SetTintColor(Color(255, 0, 128, 255));
    fader->SetAlpha(0.5f);
    Draw(node);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].color, Color(255, 0, 128, 127));
    // The context is given back as it was.
    EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));
    EXPECT_FALSE(g.GetTintImages());
}

TEST_F(TImageExRenderableTest, ColoursTintAndDrawMode)
{
    TImageExRenderable node(&sheet);
    node.SetColor(Color(100, 200, 50, 255));
    node.SetTintColor(Color(255, 0, 255, 128));
    EXPECT_EQ(node.GetTintedColor(), MultiplyColors(Color(100, 200, 50, 255), Color(255, 0, 255, 128)));
    Draw(node);
    EXPECT_EQ(log.back().color, Color(100, 200, 50, 255));
    EXPECT_TRUE(log.back().flag); // smooth by default
    node.mUseTint = true;
    node.SetDrawMode(1);
    node.SetDrawMode(2); // ignored
    Draw(node);
    EXPECT_EQ(log.back().color, node.GetTintedColor());
    EXPECT_EQ(log.back().drawMode, 1);
    EXPECT_EQ(g.GetDrawMode(), 0);

    node.mSetVisible(false);
    const size_t before = log.size();
    Draw(node);
    EXPECT_EQ(log.size(), before);

    // A copy shares the fader.
    const boost::shared_ptr<TFader> fader = node.GetFader();
    std::unique_ptr<TImageExRenderable> copy(node.Clone());
    EXPECT_EQ(copy->GetFader(), fader);
}
