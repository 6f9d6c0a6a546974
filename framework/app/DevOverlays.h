#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Plox
{

class DDImage;
class Font;
class Graphics;
class ImageHost;

// One overlay: a 50-pixel-wide image, as high as its font plus 4, that shows
// one line of white text on black (no transparency, no alpha), with its own
// 8-point system font. Both are made on first use.
class DevOverlay
{
public:
    DevOverlay();
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    void Render(ImageHost& host, const std::wstring& text);
    DDImage* GetImage() const { return mImage.get(); }
    const std::wstring& GetText() const { return mText; }

private:
    std::unique_ptr<Font> mFont;
    std::unique_ptr<DDImage> mImage;
    std::wstring mText;
};

// The developer overlays drawn over the game: frames per second or the mouse
// position in the shared overlay, and during demo playback the time left.
class DevOverlays
{
public:
    // Starts the frame count again: the next frame-rate rendering shows 0.
    void Reset(std::uint32_t nowMs);
    // Counts one frame; renders "FPS: %d" after a reset or once 1000 ms have
    // passed since the last rendering (frames x 1000 / elapsed, rounded).
    void UpdateFps(ImageHost& host, std::uint32_t nowMs);
    // Renders "%d,%d".
    void UpdateMouse(ImageHost& host, int x, int y);
    // Renders "hh:mm:ss" of the time left once 1000 / speed ms have passed
    // since its last rendering.
    void UpdateDemoTime(ImageHost& host, std::uint32_t tickMs, double speed, std::int64_t remainingMs);
    // Draws the shared overlay at the lower right corner, 10 pixels in, and
    // during playback the demo time above it.
    void Draw(Graphics& graphics, int screenWidth, int screenHeight, bool demoPlayback) const;

    const DevOverlay& GetShared() const { return mShared; }
    const DevOverlay& GetDemoTime() const { return mDemoTime; }

private:
    DevOverlay mShared;
    DevOverlay mDemoTime;
    int mFrames = 0;
    int mShownFps = 0;
    std::uint32_t mTimerStart = 0;
    bool mResetPending = true;
    bool mDemoTimeShown = false;
    std::uint32_t mLastDemoTimeRender = 0;
};

} // namespace Plox
