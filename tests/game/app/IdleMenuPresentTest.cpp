// The main menu at rest is neither painted nor presented again: a frame goes to the window only
// when what the menu shows changes (a clip hidden, the pointer over a button, a fade), and at
// least once a second as the loop's keep-alive. While only its glows pulse, only the area they
// draw in is painted and sent to the window, and that area comes out as a whole repaint draws it.
// The glows, drawn upright and unscaled, smoothed and tinted, come out of the rasterizer's vector
// forms as its one-pixel forms draw them.
#include "framework/graphics/DDInterface.h"
#include "framework/raster/RasterSimd.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TFaderInf.h"
#include "framework/widgets/ButtonEx.h"
#include "game/screens/ScenePictureState.h"

#include "tests/game/app/PlayerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace IdleMenuPresent
{

class IdleMenuPresentTest : public GameAppTest::PlayerFixture
{
protected:
    std::uint64_t Presents() { return app->GetDDInterface()->GetDisplay2D().PresentCount(); }

    // The sample menu's glows pulse for ever, which is a change in every frame: they are
    // stopped where they stand, as in a menu whose data has no pulsing glow (a prepared state).
    static void StopFaders(const Clip& clip)
    {
        if (auto* fader = dynamic_cast<Plox::TFaderInf*>(clip.GetContent().get()))
            fader->SetFinished(true);
        for (int i = 0; i < clip.GetChildCount(); ++i)
            if (const auto* child = dynamic_cast<const Clip*>(clip.GetChild(i).get()))
                StopFaders(*child);
    }

    // Every running glow of the clip and below it, with a copy of its state.
    using KeptFaders = std::vector<std::pair<Clip*, boost::shared_ptr<Plox::TFaderInf>>>;
    static void KeepFaders(Clip& clip, KeptFaders& kept)
    {
        if (auto* fader = dynamic_cast<Plox::TFaderInf*>(clip.GetContent().get()); fader && fader->IsRunning())
            kept.emplace_back(&clip, boost::shared_ptr<Plox::TFaderInf>(fader->Clone()));
        for (int i = 0; i < clip.GetChildCount(); ++i)
            if (auto* child = dynamic_cast<Clip*>(clip.GetChild(i).get()))
                KeepFaders(*child, kept);
    }

    // The running glows of the clip and below it, as they are.
    static void RunningGlows(Clip& clip, std::vector<Plox::TFaderInf*>& glows)
    {
        if (auto* fader = dynamic_cast<Plox::TFaderInf*>(clip.GetContent().get()); fader && fader->IsRunning())
            glows.push_back(fader);
        for (int i = 0; i < clip.GetChildCount(); ++i)
            if (auto* child = dynamic_cast<Clip*>(clip.GetChild(i).get()))
                RunningGlows(*child, glows);
    }

    // The draw buffer's pixels, row after row.
    std::vector<std::uint32_t> DrawBuffer()
    {
        const Platform::Surface& surface = *app->GetDDInterface()->mpRenderSurface;
        const int rowBytes = surface.Width() * surface.Format().bitCount / 8;
        std::vector<std::uint32_t> pixels(std::size_t(surface.Height()) * std::size_t((rowBytes + 3) / 4));
        auto* out = reinterpret_cast<std::uint8_t*>(pixels.data());
        for (int y = 0; y < surface.Height(); ++y)
            std::memcpy(out + std::size_t(y) * std::size_t((rowBytes + 3) / 4) * 4, surface.Row(y), std::size_t(rowBytes));
        return pixels;
    }

    // Plays until the menu's picture, but for its pulsing glows, stays the same for half a second.
    bool UntilOnlyGlowsMove()
    {
        const auto scene = Menu()->GetMenuScene();
        std::uint64_t last = 0;
        int sameFor = 0;
        return PlayUntil(
            [&]
            {
                const std::uint64_t now = ReadScenePictureState(*scene).fingerprint;
                sameFor = now == last ? sameFor + 1 : 0;
                last = now;
                return sameFor >= 50;
            },
            30.0f);
    }

    // True when some top-level widget waits for a whole repaint (the menu after a change it could
    // not place, the name field's caret): the next paint is no area paint then.
    bool WholeRepaintPending() const
    {
        for (const Plox::Widget* widget : app->GetWidgetManager()->GetChildren())
            if (widget->IsDirty())
                return true;
        return false;
    }

    // Paints the area the running glows draw in over the last frame, then the whole frame from
    // the same state (the glows put back as they were: they advance at every draw), and expects
    // the two frames to be the same pixel for pixel. True when the glows changed the area.
    bool ExpectAreaPaintMatchesWholePaint(const char* screen)
    {
        Plox::WidgetManager& manager = *app->GetWidgetManager();
        const auto state = ReadScenePictureState(*Menu()->GetMenuScene());
        EXPECT_TRUE(state.moving && state.movingAreaKnown) << screen;
        KeptFaders kept;
        KeepFaders(*Menu()->GetMenuScene()->GetRoot(), kept);
        EXPECT_FALSE(kept.empty()) << screen;

        const std::vector<std::uint32_t> before = DrawBuffer();
        const Plox::TPoint<int> at = Menu()->GetScreenPos();
        std::vector<Plox::TRect<int>> parts = state.changedParts;
        for (Plox::TRect<int>& part : parts)
            part = Plox::TRect<int>(part.mX + at.mX, part.mY + at.mY, part.mWidth, part.mHeight);
        manager.InvalidateArea(Plox::TRect<int>(state.movingArea.mX + at.mX, state.movingArea.mY + at.mY,
                                                state.movingArea.mWidth, state.movingArea.mHeight),
                               parts);
        EXPECT_TRUE(manager.PaintDirtyWidgets()) << screen;
        Plox::TRect<int> painted;
        EXPECT_TRUE(manager.GetPaintedArea(painted)) << screen << ": whole widgets were painted";
        const std::vector<std::uint32_t> byArea = DrawBuffer();

        // Only the parts said to change (what the present sends on) differ from the last frame.
        const std::vector<Plox::TRect<int>>& sent = manager.GetPaintedParts();
        const int width = app->GetDDInterface()->mpRenderSurface->Width();
        std::size_t outside = 0;
        std::int64_t sentPixels = 0;
        for (std::size_t i = 0; i < byArea.size(); ++i)
        {
            const int x = int(i % std::size_t(width));
            const int y = int(i / std::size_t(width));
            const bool inSent = std::any_of(sent.begin(), sent.end(),
                                            [&](const Plox::TRect<int>& part)
                                            {
                                                return x >= part.mX && x < part.mX + part.mWidth &&
                                                       y >= part.mY && y < part.mY + part.mHeight;
                                            });
            sentPixels += inSent;
            outside += byArea[i] != before[i] && !inSent;
        }
        EXPECT_EQ(outside, 0u) << screen << ": pixels changed outside the parts sent to the window";
        // The sample glows are clear in the middle: their rims are all that is sent.
        EXPECT_LT(sentPixels, std::int64_t(painted.mWidth) * painted.mHeight / 2) << screen;

        // The copies, as the glows were before the area's paint advanced them, take their place.
        for (auto& [clip, copy] : kept)
            clip->SetContent(copy);
        manager.InvalidateTree();
        manager.PaintDirtyWidgets();
        const std::vector<std::uint32_t> whole = DrawBuffer();

        std::size_t differing = 0;
        std::size_t first = 0;
        for (std::size_t i = 0; i < whole.size(); ++i)
            if (byArea[i] != whole[i] && differing++ == 0)
                first = i;
        EXPECT_EQ(differing, 0u) << screen << ": first at word " << first;
        return byArea != before;
    }
};

// A table of menu states with pulsing glows: in each, the glows' area is painted over the last
// frame a number of times, and each time compared with a whole repaint of the same state.
TEST_F(IdleMenuPresentTest, AnAreaPaintedAgainIsTheWholeRepaintsArea)
{
    StartToMenu();
    struct Case
    {
        const char* screen;
        std::function<void()> reach;
    };
    const std::vector<Case> cases = {
        {"the first start's name entry",
         [&] { ASSERT_TRUE(PlayUntil([&] { return Menu()->IsNameEntryOpen(); }, 5.0f)); }},
        {"the menu with a player", [&] { CreateFirstPlayer("Ann"); }},
        {"the pointer over Play",
         [&] { HoverGameAt(MiddleOf(*Menu()->GetPlayButton()).x, MiddleOf(*Menu()->GetPlayButton()).y); }},
    };
    for (const Case& c : cases)
    {
        c.reach();
        ASSERT_NE(Menu(), nullptr) << c.screen;
        ASSERT_TRUE(UntilOnlyGlowsMove()) << c.screen << ": the menu never came to rest";
        int compared = 0;
        bool changed = false;
        for (int update = 0; update < 600 && compared < 8; ++update)
        {
            Play(0.01f);
            const auto state = ReadScenePictureState(*Menu()->GetMenuScene());
            if (WholeRepaintPending() || !state.moving || !state.movingAreaKnown)
                continue;
            changed = ExpectAreaPaintMatchesWholePaint(c.screen) || changed;
            ++compared;
        }
        EXPECT_GE(compared, 3) << c.screen << ": the glows' area was hardly ever painted alone";
        EXPECT_TRUE(changed) << c.screen << ": the glows never changed the area";
    }
}

// The whole menu painted at several levels of its glows' pulse, from the same state by each form
// of the rasterizer (the glows put back between the paints: they advance at every draw): the
// vector forms, which read the texels of an upright unscaled glow's rows as rows, draw the one-pixel
// form's frame to the bit.
TEST_F(IdleMenuPresentTest, PulsingGlowsDrawTheOnePixelFormsFrame)
{
    const Plox::RasterSimd saved = Plox::ActiveRasterSimd();
    StartToMenu();
    CreateFirstPlayer("Ann");
    ASSERT_NE(Menu(), nullptr);
    ASSERT_FALSE(app->GetDDInterface()->mb3DActive) << "the rasterizer draws on the 2-D path";
    ASSERT_TRUE(UntilOnlyGlowsMove()) << "the menu never came to rest";
    const Plox::RasterSimd forms[] = {Plox::RasterSimd::kScalar, Plox::RasterSimd::kSse2,
                                      Plox::BestRasterSimd()};
    Plox::WidgetManager& manager = *app->GetWidgetManager();
    std::vector<std::vector<std::uint32_t>> levels;
    for (int level = 0; level < 6; ++level)
    {
        SCOPED_TRACE(level);
        Play(0.17f);
        KeptFaders kept;
        KeepFaders(*Menu()->GetMenuScene()->GetRoot(), kept);
        ASSERT_FALSE(kept.empty());
        std::vector<std::uint32_t> frames[3];
        for (int form = 0; form < 3; ++form)
        {
            for (auto& [clip, copy] : kept)
                clip->SetContent(boost::shared_ptr<Plox::TFaderInf>(copy->Clone()));
            Plox::SetRasterSimd(forms[form]);
            manager.InvalidateTree();
            manager.PaintDirtyWidgets();
            frames[form] = DrawBuffer();
        }
        Plox::SetRasterSimd(saved);
        for (int form = 1; form < 3; ++form)
        {
            std::size_t differing = 0;
            for (std::size_t i = 0; i < frames[0].size(); ++i)
                differing += frames[0][i] != frames[form][i] ? 1 : 0;
            EXPECT_EQ(differing, 0u) << "words that differ from the one-pixel frame in form " << form;
        }
        levels.push_back(frames[0]);
    }
    Plox::SetRasterSimd(saved);
    // The glows were drawn at different levels.
    std::sort(levels.begin(), levels.end());
    EXPECT_GE(std::unique(levels.begin(), levels.end()) - levels.begin(), 4);
}

TEST_F(IdleMenuPresentTest, AnUnchangedMenuIsNotPresentedAndAChangeIs)
{
    StartToMenu();
    CreateFirstPlayer("Ann");
    ASSERT_FALSE(app->GetDDInterface()->mb3DActive) << "the test counts the 2-D path's presents";
    ASSERT_NE(Menu(), nullptr);
    const auto scene = Menu()->GetMenuScene();
    // The intro moves, the menu's waver and the restored profile come to rest; the glows, started
    // again when the waver dies out, are stopped at every update.
    std::uint64_t last = 0;
    int sameFor = 0;
    ASSERT_TRUE(PlayUntil(
        [&]
        {
            StopFaders(*scene->GetRoot());
            const std::uint64_t now = ReadScenePictureState(*scene).fingerprint;
            sameFor = now == last ? sameFor + 1 : 0;
            last = now;
            return sameFor >= 50;
        },
        30.0f))
        << "the menu never came to rest";

    // Half a second at rest: nothing painted, nothing presented.
    std::uint64_t before = Presents();
    Play(0.5f);
    EXPECT_EQ(Presents(), before) << "an unchanged menu was presented again";

    // A clip hidden by the game: the next drawn frame is presented, then the menu rests again.
    const auto bar = scene->GetClipAs("_root.Bar");
    ASSERT_TRUE(bar);
    bar->SetVisible(false);
    before = Presents();
    Play(0.2f);
    EXPECT_EQ(Presents(), before + 1) << "a hidden clip was not presented once";
    before = Presents();
    Play(0.5f);
    EXPECT_EQ(Presents(), before) << "the menu went on presenting after the change";

    // The pointer moved over the Play button (which lights it): presented.
    before = Presents();
    HoverGameAt(MiddleOf(*Menu()->GetPlayButton()).x, MiddleOf(*Menu()->GetPlayButton()).y);
    Play(0.2f);
    EXPECT_GT(Presents(), before) << "the pointer's move was never presented";

    // The loop's keep-alive: at least one frame a second even at rest.
    Play(0.5f);
    before = Presents();
    Play(1.1f);
    EXPECT_GE(Presents(), before + 1);
    EXPECT_LE(Presents(), before + 2);
}

// Glows that hold their level draw the same pixels again: the menu at rest with its glows held
// is neither painted nor presented but for the loop's keep-alive, while each glow still advances
// once for every paint pass of the loop, as its draw would have advanced it; when the glows move
// again their area is painted and presented again. A prepared state: the sample glows never hold,
// so each is put at the top of its rise with a long hold.
TEST_F(IdleMenuPresentTest, GlowsHoldingTheirLevelAreNotPaintedButKeepTheirTime)
{
    StartToMenu();
    CreateFirstPlayer("Ann");
    ASSERT_NE(Menu(), nullptr);
    ASSERT_TRUE(UntilOnlyGlowsMove()) << "the menu never came to rest";
    std::vector<Plox::TFaderInf*> glows;
    RunningGlows(*Menu()->GetMenuScene()->GetRoot(), glows);
    ASSERT_FALSE(glows.empty());
    for (Plox::TFaderInf* glow : glows)
    {
        glow->SetFadeInDirection(true);
        glow->mHighWait = 60.0f;
        glow->SetTime(glow->GetFadeInTime() + 0.05f);
    }
    // The first paint after the jump shows the glows at their top; from then on they hold.
    Play(0.3f);
    const Plox::WidgetManager& manager = *app->GetWidgetManager();
    const std::uint64_t passes = manager.GetPaintPassCount();
    std::vector<float> times;
    for (const Plox::TFaderInf* glow : glows)
        times.push_back(glow->GetTime());
    std::uint64_t before = Presents();
    Play(0.9f);
    EXPECT_LE(Presents(), before + 1) << "glows holding their level were presented again";
    const auto passed = float(manager.GetPaintPassCount() - passes);
    ASSERT_GT(passed, 0.0f);
    for (std::size_t i = 0; i < glows.size(); ++i)
        EXPECT_NEAR(glows[i]->GetTime(), times[i] + 0.01f * passed, 1e-3f) << "glow " << i;

    // The hold ends: the glows fall, and each step of their tint is painted and presented.
    for (Plox::TFaderInf* glow : glows)
        glow->mHighWait = 0.0f;
    before = Presents();
    Play(0.5f);
    EXPECT_GE(Presents(), before + 3) << "the falling glows were not presented";
}

} // namespace IdleMenuPresent
