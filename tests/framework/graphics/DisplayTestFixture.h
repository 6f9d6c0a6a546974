/*
 * Gives display tests a window and an initialised display, once for each pixel layout they are
 * instantiated with. SetUp links the application state, image host and display before Init, and
 * TearDown unlinks them.
 */
#pragma once

#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/DisplayAppState.h"
#include "framework/graphics/DisplayImageHost.h"

#include "platform/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace PloxTest
{

// A 1024 x 768 window (SDL's dummy driver in tests) with a display back end
// initialised on it in the layout of the test parameter.
class DisplayFixture : public ::testing::TestWithParam<Platform::PixelLayout>
{
protected:
    void SetUp() override
    {
        Platform::WindowConfig config;
        config.title = "display back end test";
        config.clientWidth = 1024;
        config.clientHeight = 768;
        // A failed assertion here skips the test body, but TearDown still runs, so it has to cope
        // with a display that was never made.
        ASSERT_TRUE(window.Create(config)) << window.LastError();
        app.mWidth = 1024;
        app.mHeight = 768;
        app.mPixelLayout = GetParam();
        app.mImageHost = &host;
        display = std::make_unique<Plox::DDInterface>(&app);
        host.SetDisplay(display.get());
        ASSERT_EQ(display->Init(&window, true), 0) << display->msErrorText;
        display->GetDisplay2D().SetKeepPresentedFrame(true);
    }

    void TearDown() override
    {
        // The host holds a plain pointer, so it is cleared before the display is destroyed.
        host.SetDisplay(nullptr);
        display.reset();
    }

    // A display image of the given ARGB pixels.
    std::unique_ptr<Plox::DDImage> MakeImage(int width, int height, const std::vector<std::uint32_t>& pixels)
    {
        auto image = std::make_unique<Plox::DDImage>(display.get());
        // The vector must hold at least width * height pixels, since only its data pointer is
        // passed on.
        image->SetBits(pixels.data(), width, height, true);
        return image;
    }

    Platform::Window window;
    Plox::DisplayAppState app;
    Plox::DisplayImageHost host;
    std::unique_ptr<Plox::DDInterface> display;
};

inline std::string LayoutName(const ::testing::TestParamInfo<Platform::PixelLayout>& info)
{
    return Platform::PixelLayoutName(info.param);
}

} // namespace PloxTest
