// The HUD's notebook button opens the notebook above its screen with the HUD's timer held.
#include "HudTestSupport.h"

#include "game/screens/NotebookScreen.h"
#include "game/screens/TMenuWidget.h"

namespace
{
class NotebookHudTest : public HudTest::HudFixture
{
};

// The timer is held from the click itself, before the notebook is pushed, and the hold must last
// through the push until the removal.
TEST_F(NotebookHudTest, TheButtonHoldsTheTimerUntilTheNotebookIsRemoved)
{
    ScreenTest::TestScreen& screen = Push();
    TMenuWidget& hud = HudOf(screen);
    Click(hud.GetNotebookButton());
    EXPECT_TRUE(hud.IsTimerPaused());
    EXPECT_TRUE(hud.IsNoteFrozen());
    Update(50);
    ASSERT_EQ(menuHost.pushed.size(), 1u);
    const auto notebook = boost::dynamic_pointer_cast<NotebookScreen>(menuHost.pushed[0]);
    ASSERT_TRUE(notebook);
    // The menu host recorded the push without showing the screen, so the test inserts and detaches
    // the notebook itself; detaching it is what releases the timer.
    host.manager.InsertChild(notebook.get());
    Update(10);
    EXPECT_TRUE(hud.IsTimerPaused());
    host.manager.DetachChild(notebook.get());
    EXPECT_FALSE(hud.IsTimerPaused());
    menuHost.pushed.clear();
}
} // namespace
