#include "framework/scene/TFader.h"
#include "tests/framework/scene/DisplayTimings.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/cFaderControler2.h"

#include "framework/graphics/Graphics.h"
#include "framework/scene/GameClock.h"
#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include <optional>
#include <utility>

using namespace Plox;
using PloxTest::DrawLog;
using PloxTest::RecordingImage;

namespace
{

class TFaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GameClock::Instance().Reset();
        picture.mWidth = 40;
        picture.mHeight = 20;
    }

    DrawLog log;
    RecordingImage screen{log, 1024, 768};
    Graphics g{&screen};
    Image picture;

    // One update of the game clock (10 ms).
    void RunUpdate() { GameClock::Instance().SetFromUpdateCount(10.0f, ++updates, 1.0f); }
    // The loop's draw after each update.
    void DrawAfterUpdate(TFaderInf& fader)
    {
        RunUpdate();
        fader.Draw(&g, PloxMatrix3());
    }
    int updates = 0;
};

} // namespace

TEST_F(TFaderTest, AlphaIsHeldWithinItsBounds)
{
    TFader fader(&picture);
    EXPECT_EQ(fader.GetAlpha(), 0.0f);
    EXPECT_EQ(fader.GetWidth(), 40);
    fader.SetMinAlpha(0.2f);
    fader.SetMaxAlpha(0.8f);
    fader.SetAlpha(1.0f);
    EXPECT_FLOAT_EQ(fader.GetAlpha(), 0.8f);
    fader.SetAlpha(-1.0f);
    EXPECT_FLOAT_EQ(fader.GetAlpha(), 0.2f);
    fader.AddAlpha(0.1f);
    EXPECT_FLOAT_EQ(fader.GetAlpha(), 0.3f);
    // Crossed bounds: the minimum wins.
    fader.SetMinAlpha(0.6f);
    fader.SetMaxAlpha(0.4f);
    for (float v : {-1.0f, 0.5f, 2.0f})
    {
        fader.SetAlpha(v);
        EXPECT_FLOAT_EQ(fader.GetAlpha(), 0.6f);
    }
    // The bounds themselves stay within [0, 1].
    fader.SetMaxAlpha(3.0f);
    fader.SetMinAlpha(-3.0f);
    EXPECT_EQ(fader.GetMaxAlpha(), 1.0f);
    EXPECT_EQ(fader.GetMinAlpha(), 0.0f);
}

TEST_F(TFaderTest, DrawColourFollowsTheAlpha)
{
    TFader fader(&picture);
    fader.SetSize(80, 10);
    fader.SetAlpha(0.01f);
    fader.Draw(&g, PloxMatrix3());
    EXPECT_TRUE(log.empty());

    fader.SetAlpha(0.5f);
    fader.Draw(&g, PloxMatrix3());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].color, Color(255, 255, 255, 127));
    // Stretched to its own size.
    EXPECT_EQ(log[0].matrix.GetScale(), PloxVector2(2.0f, 0.5f));
    EXPECT_EQ(log[0].source, TRect<float>(0.0f, 0.0f, 40.0f, 20.0f));

    // Nearly opaque and white: the context's colour and tint flag are used as
    // they are.
    g.SetColor(Color(1, 2, 3, 4));
    fader.SetAlpha(0.995f);
    fader.Draw(&g, PloxMatrix3());
    EXPECT_EQ(log.back().color, Color::White); // tinting off: drawn untinted
    EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 4));

    // A colour: tinted, alpha scaled.
    fader.SetOwnColor(Color(255, 0, 0, 200));
    fader.SetColor(Color(255, 255, 255, 128));
    EXPECT_EQ(fader.GetDrawingColor(), MultiplyColors(Color(255, 0, 0, 200), Color(255, 255, 255, 128)));
    fader.SetAlpha(0.5f);
    fader.Draw(&g, PloxMatrix3());
    EXPECT_EQ(log.back().color.mAlpha, int(0.5f * float(fader.GetDrawingColor().mAlpha)));
    EXPECT_FALSE(g.GetTintImages());

    // DrawAt: nothing at alpha 0; otherwise placed at (x, y).
    log.clear();
    fader.SetAlpha(0.0f);
    fader.DrawAt(&g, 5, 6, 0.0, 1.0f);
    EXPECT_TRUE(log.empty());
    fader.SetAlpha(1.0f);
    fader.DrawAt(&g, 5, 6, 0.0, 1.0f);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].matrix.GetTranslation(), PloxVector2(5.0f, 6.0f));

    // No image: nothing.
    TFader none(nullptr);
    none.SetAlpha(1.0f);
    none.Draw(&g, PloxMatrix3());
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(TFaderTest, EndlessFaderStepsOncePerUpdate)
{
    TFaderInf fader(&picture);
    fader.SetFadeInTime(1.0f);
    fader.mHighWait = 0.5f;
    fader.SetFadeOutTime(2.0f);
    int draws = 0;
    auto drawUntil = [&](int n)
    {
        for (; draws < n; ++draws)
            DrawAfterUpdate(fader);
    };
    drawUntil(50);
    EXPECT_NEAR(fader.GetAlpha(), 0.5f, 1e-3f);
    drawUntil(100);
    EXPECT_NEAR(fader.GetAlpha(), 1.0f, 1e-3f);
    drawUntil(150);
    EXPECT_EQ(fader.GetAlpha(), 1.0f);
    EXPECT_TRUE(fader.IsFadeInDirection());
    drawUntil(152);
    EXPECT_FALSE(fader.IsFadeInDirection());
    const float before = fader.GetAlpha();
    drawUntil(153);
    EXPECT_NEAR(before - fader.GetAlpha(), 0.005f, 1e-4f);
    drawUntil(348);
    EXPECT_FALSE(fader.IsFadeInDirection());
    drawUntil(353);
    EXPECT_TRUE(fader.IsFadeInDirection());
    EXPECT_TRUE(fader.IsRunning());

    // Disabled: neither drawn nor advanced, over updates drawn or not; enabling continues.
    const float time = fader.GetTime();
    fader.SetEnabled(false);
    const size_t drawn = log.size();
    RunUpdate();
    DrawAfterUpdate(fader);
    EXPECT_EQ(log.size(), drawn);
    EXPECT_EQ(fader.GetTime(), time);
    fader.SetEnabled(true);
    DrawAfterUpdate(fader);
    EXPECT_NEAR(fader.GetTime(), time + 0.01f, 1e-5f);
    // A second draw after the same update takes no step.
    fader.Draw(&g, PloxMatrix3());
    EXPECT_NEAR(fader.GetTime(), time + 0.01f, 1e-5f);
}

// An update is 10 ms of game time whatever the display timing: with display timing a frame's
// period (1/60 s, 1/144 s) spans more or less than one update, and a glow run by the updates of
// half a second is half a second into its fade.
TEST_F(TFaderTest, HalfASecondOfUpdatesIsHalfASecondOfGlowWithAnyDisplayTiming)
{
    for (const PloxTest::DisplayTiming& timing : PloxTest::kDisplayTimings)
    {
        GameClock::Instance().Reset();
        TFaderInf fader(&picture);
        fader.SetFadeInTime(1.0f);
        fader.SetFadeOutTime(1.0f);
        for (int update = 1; update <= 50; ++update)
        {
            GameClock::Instance().SetFromUpdateCount(timing.periodMs, update, timing.updatesPerFrame);
            fader.Draw(&g, PloxMatrix3());
        }
        EXPECT_NEAR(GameClock::Instance().GetSeconds(), 0.5f, 1e-4f);
        EXPECT_NEAR(fader.GetTime(), 0.5f, 1e-4f) << "a frame of " << timing.periodMs << " ms";
        EXPECT_NEAR(fader.GetAlpha(), 0.5f, 1e-3f) << "a frame of " << timing.periodMs << " ms";
    }
}

TEST_F(TFaderTest, CountedFaderFinishesAndCallsBackOnce)
{
    TFaderInf fader(&picture);
    fader.SetFadeInTime(0.1f);
    fader.SetFadeOutTime(0.1f);
    fader.SetLoopForever(false);
    fader.SetRepeatCount(2);
    int calls = 0;
    fader.SetFinishCallback([&] { ++calls; });
    std::string phases = "r";
    for (int i = 0; i < 100 && fader.IsRunning(); ++i)
    {
        DrawAfterUpdate(fader);
        const char phase = fader.IsFadeInDirection() ? 'r' : 'f';
        if (phases.back() != phase)
            phases += phase;
    }
    EXPECT_EQ(phases, "rfr");
    EXPECT_TRUE(fader.IsFinished());
    EXPECT_EQ(calls, 1);
    DrawAfterUpdate(fader);
    EXPECT_EQ(calls, 1);

    // The additive flag and smooth flag apply to its own draw only.
    fader.Restart();
    fader.SetAdditive(true);
    fader.mSmooth = true;
    fader.SetAlpha(1.0f);
    log.clear();
    fader.Draw(&g, PloxMatrix3());
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().drawMode, 1);
    EXPECT_TRUE(log.back().flag);
    EXPECT_EQ(g.GetDrawMode(), 0);
    EXPECT_FALSE(g.GetSmoothSampling());
}

TEST_F(TFaderTest, SetTimeSetDirectionAndFinishInDirection)
{
    auto make = [&](bool rising)
    {
        auto fader = std::make_unique<TFaderInf>(&picture);
        fader->SetFadeInTime(1.0f);
        fader->mHighWait = 0.5f;
        fader->SetFadeOutTime(2.0f);
        fader->SetFadeInDirection(rising);
        return fader;
    };
    struct Case
    {
        bool rising;
        float t;
        bool risingAfter;
        float time;
        float alpha;
    };
    for (const Case& c : {Case{true, 7.0f, true, 0.0f, 0.0f}, Case{true, 2.0f, false, 0.5f, 0.75f},
                          Case{false, 2.5f, true, 0.5f, 0.5f}})
    {
        auto fader = make(c.rising);
        fader->SetTime(c.t);
        EXPECT_EQ(fader->IsFadeInDirection(), c.risingAfter) << c.t;
        EXPECT_NEAR(fader->GetTime(), c.time, 1e-5f) << c.t;
        EXPECT_NEAR(fader->GetAlpha(), c.alpha, 1e-5f) << c.t;
    }

    auto fader = make(true);
    fader->SetTime(0.25f);
    fader->SetDirection(false);
    EXPECT_FALSE(fader->IsFadeInDirection());
    EXPECT_NEAR(fader->GetTime(), 1.5f, 1e-5f);
    EXPECT_FALSE(fader->IsLoopForever());
    DrawAfterUpdate(*fader);
    EXPECT_LT(fader->GetAlpha(), 0.25f);
    EXPECT_GT(fader->GetAlpha(), 0.24f);

    // Equal bounds: the quotient is not a number and counts as 1.
    auto flat = make(true);
    flat->SetMaxAlpha(0.0f);
    flat->SetDirection(false);
    EXPECT_EQ(flat->GetTime(), 0.0f);

    auto finishing = make(true);
    finishing->FinishInDirection(false);
    EXPECT_EQ(finishing->GetRepeatCount(), 1);
    finishing->FinishInDirection(true);
    EXPECT_EQ(finishing->GetRepeatCount(), 0);
    // Not running: nothing.
    finishing->SetFinished(true);
    finishing->FinishInDirection(false);
    EXPECT_EQ(finishing->GetRepeatCount(), 0);

    // A copy keeps every field.
    std::unique_ptr<TFaderInf> copy(fader->Clone());
    EXPECT_EQ(copy->GetTime(), fader->GetTime());
    EXPECT_EQ(copy->IsFadeInDirection(), fader->IsFadeInDirection());
}

// A glow's level follows the updates, not the frames drawn: painted after every update, or once in
// a while as a loop that falls behind (or a demo's jump) paints, it comes to the same time and
// alpha at the same update; so does the catch-up a save of its scene makes, which holds the finish
// callback back to the next draw.
TEST_F(TFaderTest, PaintedAfterEveryUpdateOrOnceInAWhileAGlowComesToTheSameLevel)
{
    struct Run
    {
        int paintEvery;
        float time = 0.0f;
        float alpha = 0.0f;
        int calls = 0;
    };
    std::vector<Run> runs = {{1}, {4}, {10}, {33}, {500}};
    for (Run& run : runs)
    {
        GameClock::Instance().Reset();
        updates = 0;
        TFaderInf fader(&picture);
        fader.SetFadeInTime(0.7f);
        fader.mHighWait = 0.2f;
        fader.SetFadeOutTime(1.3f);
        fader.SetLoopForever(false);
        fader.SetRepeatCount(3);
        fader.SetFinishCallback([&run] { ++run.calls; });
        for (int update = 1; update <= 300; ++update)
        {
            RunUpdate();
            if (update % run.paintEvery == 0)
                fader.Draw(&g, PloxMatrix3());
        }
        fader.CatchUpForSave();
        run.time = fader.GetTime();
        run.alpha = fader.GetAlpha();
        EXPECT_EQ(run.calls, 0) << "the glow finishes only at update 440";
        for (int update = 301; update <= 500; ++update)
            RunUpdate();
        fader.CatchUpForSave();
        EXPECT_TRUE(fader.IsFinished());
        EXPECT_EQ(run.calls, 0) << "a save's catch-up runs no callback";
        fader.Draw(&g, PloxMatrix3());
        EXPECT_EQ(run.calls, 1) << "the next draw runs it";
    }
    for (const Run& run : runs)
    {
        SCOPED_TRACE(::testing::Message() << "painted every " << run.paintEvery << " updates");
        EXPECT_EQ(run.time, runs[0].time);
        EXPECT_EQ(run.alpha, runs[0].alpha);
    }
}

TEST_F(TFaderTest, FadeCommandsDriveTheAlphaOverTheirTime)
{
    TCommandManager manager;
    boost::shared_ptr<TFader> fader(new TFader(&picture));
    fader->SetAlpha(0.25f);
    ASSERT_TRUE(AddFadeCommand(fader, manager, true, 0.5f, 0.0f));
    // The speed is read now: 1.5 per second.
    manager.Update(0.1f);
    EXPECT_NEAR(fader->GetAlpha(), 0.4f, 1e-5f);
    for (int i = 0; i < 10; ++i)
        manager.Update(0.1f);
    EXPECT_FLOAT_EQ(fader->GetAlpha(), 1.0f);

    AddFadeToCommand(fader, manager, 0.5f, 1.0f, 0.5f);
    manager.Update(0.5f); // the delay
    EXPECT_FLOAT_EQ(fader->GetAlpha(), 1.0f);
    for (int i = 0; i < 20; ++i)
        manager.Update(0.1f);
    EXPECT_NEAR(fader->GetAlpha(), 0.5f, 1e-5f);

    AddFadeByCommand(fader, manager, -0.25f, 0.25f, 0.0f);
    for (int i = 0; i < 5; ++i)
        manager.Update(0.1f);
    EXPECT_NEAR(fader->GetAlpha(), 0.25f, 1e-5f);
}

TEST_F(TFaderTest, FadeOfNoTimeJumpsToTheTargetAndGoneFadersAreLeftAlone)
{
    TCommandManager manager;
    boost::shared_ptr<TFader> fader(new TFader(&picture));
    for (float time : {0.0f, -1.0f})
    {
        fader->SetAlpha(0.0f);
        AddFadeCommand(fader, manager, true, time, 0.0f);
        manager.Update(0.01f);
        EXPECT_EQ(fader->GetAlpha(), 1.0f) << time;
        AddFadeToCommand(fader, manager, 0.3f, time, 0.0f);
        manager.Update(0.01f);
        EXPECT_EQ(fader->GetAlpha(), 0.3f) << time;
        AddFadeByCommand(fader, manager, 0.2f, time, 0.0f);
        manager.Update(0.01f);
        EXPECT_FLOAT_EQ(fader->GetAlpha(), 0.5f) << time;
    }

    // A fader that goes while its command runs: the command runs out without
    // effect. One gone before the command is built: no command.
    AddFadeCommand(fader, manager, false, 1.0f, 0.0f);
    const boost::weak_ptr<TFader> weak = fader;
    fader.reset();
    for (int i = 0; i < 20; ++i)
        manager.Update(0.1f);
    EXPECT_FALSE(AddFadeCommand(weak, manager, true, 1.0f, 0.0f));
}

// Whether the next draw changes the picture, asked before each draw over whole cycles, agrees
// with what the draws put on the target: a fade that steps its tint at every draw, one that holds
// its level (shown whole, then not drawn at all), and one so slow that several draws show the
// same tint. Asking advances nothing and runs no callback.
TEST_F(TFaderTest, NextDrawChangesPictureAgreesWithWhatTheDrawsShow)
{
    struct Case
    {
        const char* name;
        float in, high, out, low;
        int leastUnchanged;
    };
    const Case cases[] = {
        {"a fade stepping at every draw", 1.0f, 0.0f, 1.0f, 0.0f, 0},
        {"a fade that holds", 0.5f, 0.5f, 0.5f, 0.3f, 75},
        {"a slow fade", 10.0f, 0.0f, 10.0f, 0.0f, 1000},
    };
    for (const Case& c : cases)
    {
        TFaderInf fader(&picture);
        fader.SetFadeInTime(c.in);
        fader.mHighWait = c.high;
        fader.SetFadeOutTime(c.out);
        fader.mLowWait = c.low;
        EXPECT_TRUE(fader.NextDrawChangesPicture()) << c.name << ": never drawn";
        // What a draw showed: nothing, or the picture in the draw's colour.
        std::optional<std::pair<bool, Color>> last;
        int unchanged = 0;
        const int draws = int((c.in + c.high + c.out + c.low) * 100.0f) + 10;
        for (int i = 0; i < draws; ++i)
        {
            RunUpdate();
            const float time = fader.GetTime();
            const bool predicted = fader.NextDrawChangesPicture();
            ASSERT_EQ(fader.GetTime(), time) << c.name << ": asking advanced the fader";
            log.clear();
            fader.Draw(&g, PloxMatrix3());
            const std::pair<bool, Color> shown =
                log.empty() ? std::pair<bool, Color>(false, Color()) : std::pair<bool, Color>(true, log.back().color);
            if (last)
            {
                EXPECT_EQ(predicted, shown != *last) << c.name << ", draw " << i;
            }
            unchanged += predicted ? 0 : 1;
            last = shown;
        }
        EXPECT_GE(unchanged, c.leastUnchanged) << c.name;
    }

    // At the end of its last half cycle, asking neither finishes the fader nor calls back.
    TFaderInf counted(&picture);
    counted.SetFadeInTime(0.05f);
    counted.SetLoopForever(false);
    int calls = 0;
    counted.SetFinishCallback([&] { ++calls; });
    for (int i = 0; i < 5; ++i)
        DrawAfterUpdate(counted);
    RunUpdate();
    for (int i = 0; i < 3; ++i)
        counted.NextDrawChangesPicture();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(counted.IsFinished());
    counted.Draw(&g, PloxMatrix3());
    EXPECT_EQ(calls, 1);
}
