// The real main menu, reached as a player reaches it, painted with and without leaving out what
// later opaque pictures overwrite: the frames are the same to the bit, whole or glow area only,
// and the menu's background and panel are among the pictures that cover others.
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PaintCovers.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/SceneCovers.h"
#include "framework/scene/TFaderInf.h"
#include "framework/widgets/WidgetManager.h"
#include "game/screens/ScenePictureState.h"

#include "tests/game/app/PlayerTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace MenuCoverCulling
{

class MenuCoverCullingTest : public GameAppTest::PlayerFixture
{
protected:
    void TearDown() override
    {
        Scene::SetCoverCulling(true);
        GameAppTest::PlayerFixture::TearDown();
    }

    // The sample menu's glows pulse at every draw: they are stopped where they stand while the
    // paints are compared, so that every paint starts from the same state (a prepared state).
    static void StopFaders(const Clip& clip, bool stopped)
    {
        if (auto* fader = dynamic_cast<Plox::TFaderInf*>(clip.GetContent().get()))
            fader->SetFinished(stopped);
        for (int i = 0; i < clip.GetChildCount(); ++i)
            if (const auto* child = dynamic_cast<const Clip*>(clip.GetChild(i).get()))
                StopFaders(*child, stopped);
    }

    std::vector<std::uint32_t> DrawBuffer()
    {
        const Platform::Surface& surface = *app->GetDDInterface()->mpRenderSurface;
        const int rowBytes = surface.Width() * surface.Format().bitCount / 8;
        const std::size_t words = std::size_t((rowBytes + 3) / 4);
        std::vector<std::uint32_t> pixels(std::size_t(surface.Height()) * words);
        for (int y = 0; y < surface.Height(); ++y)
            std::memcpy(pixels.data() + std::size_t(y) * words, surface.Row(y), std::size_t(rowBytes));
        return pixels;
    }

    // The whole frame, or only the area over the frame before, painted with culling on or off.
    std::vector<std::uint32_t> Paint(bool cull, const Plox::TRect<int>* area)
    {
        Scene::SetCoverCulling(cull);
        Plox::WidgetManager& manager = *app->GetWidgetManager();
        if (area != nullptr)
            manager.InvalidateArea(*area);
        else
            manager.InvalidateTree();
        manager.PaintDirtyWidgets();
        return DrawBuffer();
    }
};

TEST_F(MenuCoverCullingTest, TheMenuPaintsTheSameWithAndWithoutCulling)
{
    StartToMenu();
    CreateFirstPlayer("Ann");
    ASSERT_NE(Menu(), nullptr);
    ASSERT_FALSE(app->GetDDInterface()->mb3DActive) << "the menu is drawn in software";
    Scene& scene = *Menu()->GetMenuScene();
    // The menu's opening moves come to rest: its picture, but for the glows, stays the same.
    std::uint64_t last = 0;
    int sameFor = 0;
    ASSERT_TRUE(PlayUntil(
        [&]
        {
            const std::uint64_t now = ReadScenePictureState(scene).fingerprint;
            sameFor = now == last ? sameFor + 1 : 0;
            last = now;
            return sameFor >= 50;
        },
        30.0f));

    Plox::MemoryImage screen;
    screen.Create(1024, 768);
    Plox::Graphics g(&screen);
    Plox::PaintCovers covers(&screen, 0.0f, 0.0f, g.GetClipArea());
    ListPaintCovers(*scene.GetRoot(), 0.0f, 0.0f, g, covers);
    EXPECT_GE(covers.GetCount(), 2u) << "the background and the menu panel cover";
    // The panel's clip keeps the waver of its slide-in, at rest.
    EXPECT_NE(scene.GetClipAs("_root.Menu")->GetModifier(), nullptr);

    // The glows' area as the idle menu paints it, then the glows stopped at a few levels of
    // their pulse.
    const auto state = ReadScenePictureState(scene);
    ASSERT_TRUE(state.movingAreaKnown);
    const Plox::TPoint<int> at = Menu()->GetScreenPos();
    const Plox::TRect<int> glows(state.movingArea.mX + at.mX, state.movingArea.mY + at.mY,
                                 state.movingArea.mWidth, state.movingArea.mHeight);
    for (int level = 0; level < 4; ++level)
    {
        SCOPED_TRACE(level);
        Play(0.37f);
        StopFaders(*scene.GetRoot(), true);
        const std::vector<std::uint32_t> whole = Paint(false, nullptr);
        ASSERT_TRUE(Paint(false, nullptr) == whole) << "the paint is repeatable";
        EXPECT_TRUE(Paint(true, nullptr) == whole) << "the whole frame";
        EXPECT_TRUE(Paint(true, &glows) == whole) << "the glows' area";
        StopFaders(*scene.GetRoot(), false);
    }
}

} // namespace MenuCoverCulling
