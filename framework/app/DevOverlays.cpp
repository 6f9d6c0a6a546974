/*
 * Renders small text overlays into images and paints them at the lower right of the screen. The
 * Update methods decide when a text is due and pass it to DevOverlay::Render, while Draw only
 * paints the images made so far. Frame rate and mouse position share one image, so the one
 * rendered last is shown.
 */
#include "framework/app/DevOverlays.h"

#include "framework/app/services/DevReports.h"
#include "framework/base/Format.h"
#include "framework/base/SaturatingCast.h"
#include "framework/base/StringHelpers.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageHost.h"
#include "framework/graphics/SysFont.h"

#include <cmath>

namespace Plox
{

namespace
{

constexpr int kOverlayWidth = 50;
constexpr int kMargin = 10;

} // namespace

DevOverlay::DevOverlay() = default;
DevOverlay::~DevOverlay() = default;

void DevOverlay::Render(ImageHost& host, const std::wstring& text)
{
    // The font comes first because the image takes its height from it.
    if (mFont == nullptr)
        mFont = std::make_unique<SysFont>("Tahoma", 8);
    if (mImage == nullptr)
    {
        mImage = host.CreateImage();
        mImage->Create(kOverlayWidth, mFont->GetHeight() + 4);
        mImage->SetImageMode(false, false);
    }
    mText = text;
    Graphics graphics(mImage.get());
    graphics.SetColor(Color(0, 0, 0));
    graphics.FillRect(0, 0, mImage->GetWidth(), mImage->GetHeight());
    graphics.SetColor(Color(255, 255, 255));
    graphics.SetFont(mFont.get());
    graphics.DrawString(text, 2, mFont->GetAscent());
    mImage->MarkPixelsChanged();
}

void DevOverlays::Reset(std::uint32_t nowMs)
{
    mFrames = 0;
    mShownFps = 0;
    mTimerStart = nowMs;
    mResetPending = true;
}

void DevOverlays::UpdateFps(ImageHost& host, std::uint32_t nowMs)
{
    ++mFrames;
    // Unsigned subtraction stays right when the millisecond counter wraps past zero.
    const std::uint32_t elapsed = nowMs - mTimerStart;
    if (!mResetPending && elapsed < 1000)
        return;
    // This branch also avoids dividing by an elapsed time of 0 right after a reset.
    if (mResetPending)
    {
        mShownFps = 0;
        mResetPending = false;
    }
    else
    {
        // Adding 0.5 before the floor rounds to nearest: 59 frames in 1003 ms is 58.8, shown as
        // 59.
        mShownFps = TruncateToInt(std::floor(mFrames * 1000.0 / elapsed + 0.5));
    }
    mTimerStart = nowMs;
    mFrames = 0;
    mShared.Render(host, StrFormatWide(L"FPS: %d", mShownFps));
}

void DevOverlays::UpdateMouse(ImageHost& host, int x, int y)
{
    mShared.Render(host, StrFormatWide(L"%d,%d", x, y));
}

void DevOverlays::UpdateDemoTime(ImageHost& host, std::uint32_t tickMs, double speed,
                                 std::int64_t remainingMs)
{
    // At double speed the text is due every 500 ms. A speed of zero or less falls back to 1000 ms,
    // which avoids the division.
    const double interval = speed > 0.0 ? 1000.0 / speed : 1000.0;
    // The flag lets the first call render at once, whatever the tick count.
    if (mDemoTimeShown && static_cast<double>(tickMs - mLastDemoTimeRender) < interval)
        return;
    mDemoTimeShown = true;
    mLastDemoTimeRender = tickMs;
    mDemoTime.Render(host, NarrowToWide(FormatHoursMinutesSeconds(remainingMs / 1000)));
}

void DevOverlays::Draw(Graphics& graphics, int screenWidth, int screenHeight, bool demoPlayback) const
{
    DDImage* shared = mShared.GetImage();
    if (shared != nullptr)
    {
        graphics.PaintImage(shared, screenWidth - shared->GetWidth() - kMargin,
                            screenHeight - shared->GetHeight() - kMargin);
    }
    DDImage* demo = mDemoTime.GetImage();
    if (demoPlayback && demo != nullptr)
    {
        const int sharedHeight = shared != nullptr ? shared->GetHeight() : 0;
        // Leaves 5 pixels between the two: a shared image 17 high starts 27 above the bottom edge,
        // and this one ends 32 above it.
        graphics.PaintImage(demo, screenWidth - demo->GetWidth() - kMargin,
                            screenHeight - sharedHeight - demo->GetHeight() - 15);
    }
}

} // namespace Plox
