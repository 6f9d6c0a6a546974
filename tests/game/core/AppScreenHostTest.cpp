#include "game/core/AppScreenHost.h"
#include "framework/app/AppTestSupport.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

namespace
{
// The running program's screen host passes every request to the application base; before the
// window exists, pointer requests do nothing and unknown resources are missing.
TEST(AppScreenHostTest, PassesRequestsToTheApplication)
{
    AppTest::TestApp app;
    app.mWidth = 1024;
    app.mHeight = 768;
    AppScreenHost host(app);
    EXPECT_EQ(host.GetWidgetManager(), app.GetWidgetManager());
    EXPECT_EQ(host.GetWidth(), 1024);
    EXPECT_EQ(host.GetHeight(), 768);
    EXPECT_EQ(host.GetGlobalIntVar("OBSERVABLE_REVEALED"), 1) << "no points table yet";

    host.SetMouseIgnored(true);
    EXPECT_TRUE(app.IsMouseIgnored());
    host.WarpMouse(10, 20, true);
    host.ReleaseMouseConfinement();
    host.SetMouseIgnored(false);
    EXPECT_FALSE(app.IsMouseIgnored());

    EXPECT_EQ(host.FindParticle("PARTICLE_NONE"), nullptr);
    EXPECT_EQ(host.FindImage("IMAGE_NONE"), nullptr);
    EXPECT_EQ(host.FindImage(""), nullptr);
    EXPECT_EQ(host.FindSoundId("SND_NONE"), -1);
    EXPECT_EQ(host.PlaySoundId(-1, 0, 1.0, false), nullptr);
    int x = -1;
    int y = -1;
    host.GetMousePosition(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    Plox::Widget orphan;
    host.RemoveScreenDeferred(&orphan); // no shared owner: nothing to remove
    host.RemoveScreenDeferred(nullptr);
}
} // namespace
