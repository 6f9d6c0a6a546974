// A present held back while the loading thread runs must not lose what was painted for it: the
// next present shows it, even when nothing new was painted since.
#include "AppTestSupport.h"

#include "framework/graphics/DDInterface.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

namespace
{

// A widget that fills itself with its colour.
class PatchWidget : public Plox::Widget
{
public:
    void Paint(Plox::Graphics* g) override
    {
        g->SetColor(colour);
        g->FillRect(0, 0, mWidth, mHeight);
    }

    Plox::Color colour;
};

TEST(HeldPresentTest, APaintWhosePresentWasHeldBackReachesTheWindowWithTheNextPresent)
{
    AppTest::TestApp app;
    app.StartWindowed("HeldPresentTest");
    ASSERT_TRUE(app.IsInitialized());
    Plox::DDInterface* display = app.GetDDInterface();
    ASSERT_NE(display, nullptr);
    display->GetDisplay2D().SetKeepPresentedFrame(true);
    PatchWidget patch;
    patch.mX = 100;
    patch.mY = 100;
    patch.mWidth = 40;
    patch.mHeight = 30;
    patch.colour = Plox::Color(255, 0, 0);
    app.GetWidgetManager()->InsertChild(&patch);
    const auto shownAtPatch = [&] { return display->GetDisplay2D().LastPresentedFrame().At(110, 110); };

    // The loading thread runs: a present waits 50 ms for the one before.
    app.SetLoadingThrottle(true);
    app.mForceDraw = true;
    ASSERT_TRUE(app.DrawFrame());
    const std::uint32_t red = shownAtPatch();
    EXPECT_GT((red >> 16) & 0xFFu, 200u);

    // Painted green, but too soon to present.
    patch.colour = Plox::Color(0, 255, 0);
    patch.Invalidate();
    app.mUpdatedSinceDraw = true;
    EXPECT_FALSE(app.DrawFrame());
    EXPECT_EQ(shownAtPatch(), red);

    // Later, with nothing painted since, the next present shows the green.
    app.clock.Advance(100);
    app.mUpdatedSinceDraw = true;
    EXPECT_TRUE(app.DrawFrame());
    EXPECT_GT((shownAtPatch() >> 8) & 0xFFu, 200u);
    EXPECT_LT((shownAtPatch() >> 16) & 0xFFu, 10u);
    app.GetWidgetManager()->DetachChild(&patch);
}

} // namespace
