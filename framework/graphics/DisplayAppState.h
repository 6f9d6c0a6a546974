#pragma once

#include "framework/base/AspectRatio.h"
#include "framework/graphics/TRect.h"

#include "platform/PixelFormat.h"

#include <atomic>
#include <functional>
#include <string>

namespace Platform
{
class Registry;
}

namespace Plox
{

class Image;
class MemoryImageHost;

// What the display back end needs of the application, in one place: the
// application fills the fields it reads before Init and reads back the two it
// writes. Fields touched by the cursor thread are atomic.
struct DisplayAppState
{
    DisplayAppState() { mAspect.Set(4, 3); }

    // --- read by the back end ---
    // The draw buffer (the game's screen) in pixels.
    int mWidth = 640;
    int mHeight = 480;
    // Bits per pixel asked for in full screen (16 or 32).
    int mFullScreenColourDepth = 32;
    // The pixel layout of every display surface: a setting, 32-bit by default;
    // the 16-bit layouts run the 16-bit drawing paths end to end.
    Platform::PixelLayout mPixelLayout = Platform::PixelLayout::Xrgb8888;
    // Choose the 3-D path by the hardware test / a test was asked for.
    bool mAuto3D = false;
    bool mTest3DRequested = false;
    // Video memory (MB) the 3-D test asks for at least and recommends.
    int mMinVidMemory = 6;
    int mRecVidMemory = 14;
    // The settings store and the application key below "SOFTWARE\\" the 3-D
    // test keeps its outcome under (none: the test stores nothing).
    Platform::Registry* mRegistry = nullptr;
    std::string mRegistryKey;
    // The configured aspect (only logged).
    AspectRatio mAspect;
    // The area saved around the software cursor.
    int mCursorAreaWidth = 64;
    int mCursorAreaHeight = 64;
    // Update steps so far: chooses the cel of an animated cursor.
    std::atomic<int> mUpdateCount{0};
    // Set between the begin and end of a system popup; full-screen presents
    // then copy straight to the screen instead of flipping.
    std::atomic<bool> mSystemPopupOpen{false};
    // The window is minimised.
    std::atomic<bool> mMinimized{false};
    // A demo plays back.
    bool mDemoPlayback = false;
    // The image host images of this display are made with (the application's;
    // null = the installed one).
    MemoryImageHost* mImageHost = nullptr;
    // Whether the resource manager owns an image; only such images may become
    // the cursor. Empty accepts every image.
    std::function<bool(const Image*)> mOwnsImage;

    // --- written by the back end ---
    // The application's copy of the presentation rectangle: reset to the draw
    // size at each Init; the shell copies the back end's rectangle after a
    // successful one.
    TRect<int> mPresentationRect;
    // The monitor refresh is unknown, below 60 Hz or above 100 Hz: frames
    // must not be timed by the display.
    bool mRefreshUnusable = false;
};

} // namespace Plox
