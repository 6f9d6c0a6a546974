#include "AppTestSupport.h"
#include "ScreenshotTestSupport.h"

#include "framework/base/ImageLib.h"
#include "framework/base/UserDataDir.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/Graphics.h"

#include "platform/Display2D.h"
#include "platform/Window.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace
{

// On a real (or virtual) X display: the application draws a frame, shows it,
// saves a screenshot and reads it back; the picture equals the frame the
// display showed, and the display's own capture of the window shows it too.
// Runs only when PLOX_REAL_WINDOW_MS is set:
//   SDL_VIDEODRIVER=x11 PLOX_REAL_WINDOW_MS=1000 xvfb-run -a test_framework_app
//       --gtest_filter=RealScreenshotTest.*
TEST(RealScreenshotTest, TheSavedPictureIsTheFrameOnTheDisplay)
{
    const char* ms = std::getenv("PLOX_REAL_WINDOW_MS");
    if (ms == nullptr)
    {
        GTEST_SKIP() << "set PLOX_REAL_WINDOW_MS to open a real window";
    }
    AppTest::TestApp app;
    app.StartWindowed("RealScreenshotTest");
    ASSERT_TRUE(app.IsInitialized());
    app.GetMainWindow()->Show();
    Plox::DDInterface* display = app.GetDDInterface();
    display->GetDisplay2D().SetKeepPresentedFrame(true);
    {
        Plox::Graphics g(display->GetScreenImage());
        for (int i = 0; i < 8; ++i)
        {
            g.SetColor(Plox::Color((i & 1) ? 255 : 0, (i & 2) ? 255 : 0, (i & 4) ? 255 : 0));
            g.FillRect(i * 80, 0, 80, 480);
        }
        g.SetColor(Plox::Color(128, 128, 128));
        g.FillRect(200, 200, 240, 80);
    }
    // Present a few times while the window settles on the display.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atoi(ms));
    do
    {
        app.PumpMessages();
        app.PresentFrame(nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < until);

    const std::string path = app.TakeScreenshot();
    ASSERT_FALSE(path.empty());
    const Platform::PresentedFrame& frame = display->GetDisplay2D().LastPresentedFrame();
    ImageLib::ImagePtr picture = AppTest::ReadPictureOfFrame(path, frame);
    ASSERT_NE(picture, nullptr);

    // The X server's own picture of the window.
    PloxTest::TempDir folder;
    const std::string capture = folder.File("capture.png");
    const Platform::Point origin = app.GetMainWindow()->ClientOrigin();
    const std::string command = "import -window root -crop 640x480+" + std::to_string(origin.x) + "+" +
                                std::to_string(origin.y) + " \"" + capture + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ImageLib::ImagePtr shown = ImageLib::ReadPNGImage(capture);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->GetWidth(), 640);
    ASSERT_EQ(shown->GetHeight(), 480);
    int off = 0;
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; x += 7)
            if ((shown->GetBits()[std::size_t(y * 640 + x)] & 0xFFFFFFu) !=
                (picture->GetBits()[std::size_t(y * 640 + x)] & 0xFFFFFFu))
                ++off;
    EXPECT_EQ(off, 0);
    std::filesystem::remove(path);
}

} // namespace
