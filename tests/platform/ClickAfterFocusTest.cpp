// A click made a moment after the window took the keyboard focus, on a real X display with the
// pointer's and the focus's events made by the X server's test input (xdotool). A program on a
// busy machine reads its events late, and then reads the focus and the press in one go: the press
// must reach it all the same, as it reaches a program that read the focus at once.
#include "platform/Window.h"

#include "support/ShellQuote.h"
#include "tests/platform/DisplayWindowTest.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Platform::WindowEventKind;

const char* const kTitle = "Plox click after focus";

using ClickAfterFocusTest = DisplayWindowTest;

// The window loses the focus to the desktop; then it takes the focus and is clicked 50 ms later
// while the program reads nothing (busy elsewhere), so the program reads both at once. Each of
// three rounds must bring the press (the toolkit dropped a press read within a few milliseconds
// of the focus, taking it for the click that gave the focus, however long before it was made).
TEST_F(ClickAfterFocusTest, APressReadTogetherWithTheFocusBeforeItArrives)
{
    Platform::WindowConfig config;
    config.title = kTitle;
    config.clientWidth = 200;
    config.clientHeight = 150;
    config.preferredPosition = Platform::Point{20, 20};
    ASSERT_TRUE(mWindow.Create(config)) << mWindow.LastError();
    const Platform::Point origin = mWindow.ClientOrigin();
    const Platform::Point inside{origin.x + 60, origin.y + 40};
    ASSERT_TRUE(PointerComesOver(inside)) << "the pointer never came over the window";
    const std::string focusAndClick = "search --name " + PloxTest::ShellQuote(std::string("^") + kTitle + "$") +
                                      " windowfocus sleep 0.05 click 1";
    for (int round = 1; round <= 3; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        // The desktop (the root window) takes the focus.
        Forget();
        ASSERT_TRUE(XInput("search --maxdepth 0 '' windowfocus 2>/dev/null"));
        ASSERT_TRUE(PumpUntil(WindowEventKind::FocusLost)) << "the window did not lose the focus";
        Forget();
        ASSERT_TRUE(XInput(focusAndClick));
        EXPECT_TRUE(PumpUntil(WindowEventKind::MouseDown)) << "the press made 50 ms after the focus came was lost";
        // The release, and what else the click brought, before the next round.
        PumpUntil(WindowEventKind::MouseUp);
    }
    mWindow.Destroy();
}

} // namespace
