#include "framework/graphics/DDInterface.h"

#include "framework/base/Format.h"
#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/D3DTester.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DisplayAppState.h"
#include "framework/graphics/DisplayGeometry.h"
#include "framework/graphics/DisplayResult.h"
#include "framework/graphics/MemoryImageHost.h"
#include "framework/graphics/WindowScaling.h"

#include "platform/Window.h"

#include <algorithm>

namespace Plox
{

DDInterface::DDInterface(DisplayAppState* app)
    : mpApp(app), mpDevice3D(std::make_unique<Platform::Device3D>()), mpD3D(std::make_unique<D3DInterface>())
{
    if (mpApp != nullptr)
    {
        miCursorAreaWidth = mpApp->mCursorAreaWidth;
        miCursorAreaHeight = mpApp->mCursorAreaHeight;
    }
    OfferAsDefault(this);
}

DDInterface::~DDInterface()
{
    Cleanup();
    Platform::AutoCrit lock(mDisplayLock);
    mpD3D.reset();
    mpD3DTester.reset();
    // Images that outlive the display keep their surfaces (plain memory) but
    // no longer reach back to it.
    for (DDImage* image : mImageSet)
    {
        image->ForgetDisplay();
    }
    mImageSet.clear();
    msErrorText.clear();
    WithdrawAsDefault(this);
}

MemoryImageHost* DDInterface::GetImageHost() const
{
    return mpApp != nullptr && mpApp->mImageHost != nullptr ? mpApp->mImageHost : &GetMemoryImageHost();
}

void DDInterface::SetLinearFilter(bool linear)
{
    mbLinearFilter = linear;
    mDisplay.SetLinearFilter(linear);
}

void DDInterface::Cleanup()
{
    Platform::AutoCrit lock(mDisplayLock);
    mbInitialised = false;
    Close3D();
    mpSavedAreaImage.reset();
    mpWorkAreaImage.reset();
    mpSavedAreaSurface.reset();
    mpWorkAreaSurface.reset();
    mbCursorAreaSaved = false;
    mpFrameImage.reset();
    mpRenderSurface.reset();
    mpVideoSurface.reset();
    mpPrimarySurface.reset();
    mDisplay.Close();
}

void DDInterface::AddImage(DDImage* image)
{
    Platform::AutoCrit lock(mDisplayLock);
    mImageSet.insert(image);
}

void DDInterface::RemoveImage(DDImage* image)
{
    Platform::AutoCrit lock(mDisplayLock);
    mImageSet.erase(image);
}

std::size_t DDInterface::ImageCount() const
{
    Platform::AutoCrit lock(const_cast<Platform::CriticalSection&>(mDisplayLock));
    return mImageSet.size();
}

void DDInterface::RemoveImageTexture(MemoryImage* image)
{
    if (mpD3D)
    {
        mpD3D->ForgetImage(image);
    }
}

int DDInterface::CreateSurface(int width, int height, SurfacePtr& out)
{
    Platform::AutoCrit lock(mDisplayLock);
    out.reset();
    SurfacePtr surface = mDisplay.CreateSurface(width, height);
    if (!surface)
    {
        return kCreateFailed;
    }
    const Platform::PixelFormat& primary = mDisplay.Format();
    gSurfaceRGBOrder.store(primary.blueMask < primary.greenMask && primary.greenMask < primary.redMask);
    if (primary.bitCount != 16 && primary.bitCount != 32)
    {
        return kInvalidPixelFormat;
    }
    out = std::move(surface);
    return kCreateOk;
}

void DDInterface::ClearSurface(Platform::Surface& surface)
{
    surface.Fill(0);
}

bool DDInterface::CheckResult(bool ok, const char* text, const std::string& error)
{
    if (ok)
    {
        return false;
    }
    msErrorText = FormatText("%s: %s", text, error.c_str());
    return true;
}

bool DDInterface::ShowAgain()
{
    Platform::AutoCrit lock(mDisplayLock);
    if (!mbInitialised || mb3DActive || mHwnd == nullptr || !mHwnd->IsOpen() || mbPresenting)
    {
        return false;
    }
    return mDisplay.ShowAgain(*mHwnd);
}

void DDInterface::WindowToDraw(int& x, int& y) const
{
    if (!mbInitialised || mOutputRect.mWidth <= 0 || mOutputRect.mHeight <= 0)
    {
        return;
    }
    WindowScaling{TRect<int>(0, 0, miWidth, miHeight), mOutputRect}.ToGame(x, y);
}

bool DDInterface::FollowClientSize()
{
    Platform::AutoCrit lock(mDisplayLock);
    if (!mbInitialised || mHwnd == nullptr || !mHwnd->IsOpen())
    {
        return false;
    }
    const int width = mHwnd->ClientWidth();
    const int height = mHwnd->ClientHeight();
    if (width <= 0 || height <= 0 || (width == miOutputWidth && height == miOutputHeight))
    {
        return false;
    }
    if (mbWindowed)
    {
        PlaceInWindow(width, height);
        return true;
    }
    return PlaceInFullScreenWindow(width, height);
}

bool DDInterface::PlaceInFullScreenWindow(int width, int height)
{
    // The window system gave the full-screen window another size than the desktop's (a window
    // manager, a resize from outside): the picture, the pointer and the cursor follow the size
    // the window has. The game's own buffer in video memory is the screen's back buffer and
    // keeps the size it was made with.
    if (mbVideoMemoryScreen && !mb3DActive)
    {
        return false;
    }
    const Presentation presentation = ComputeFullScreenPresentation(miWidth, miHeight, width, height, mb3DActive);
    if (!mb3DActive)
    {
        // The screen buffers take the window's size: the frame is scaled once, to what is shown.
        if (!mDisplay.Open(mDisplay.Layout(), width, height, true))
        {
            return false;
        }
        mpPrimarySurface = mDisplay.Primary();
        mpVideoSurface = mDisplay.BackBuffer();
        if (presentation.mLetterbox)
        {
            ClearSurface(*mpPrimarySurface);
            ClearSurface(*mpVideoSurface);
        }
        // Nothing of the new buffers has been drawn: the next present draws them whole.
        ForgetScreenBuffers();
        mPresentedFrame.Forget();
        mbCursorAreaSaved = false;
        mShownCursorArea = Platform::Rect{};
    }
    miOutputWidth = width;
    miOutputHeight = height;
    mOutputAspect.Set(width, height);
    mOutputRect = presentation.mRect;
    mbLetterbox = presentation.mLetterbox;
    if (mpApp != nullptr)
    {
        mpApp->mPresentationRect = mOutputRect;
    }
    return true;
}

void DDInterface::PlaceInWindow(int clientWidth, int clientHeight)
{
    miOutputWidth = clientWidth;
    miOutputHeight = clientHeight;
    mOutputAspect.Set(clientWidth, clientHeight);
    mOutputRect = FitPictureInWindow(miWidth, miHeight, clientWidth, clientHeight);
    if (mpApp != nullptr)
    {
        mpApp->mPresentationRect = mOutputRect;
    }
}

std::uint32_t DDInterface::ColorToNative(std::uint32_t rgb) const
{
    auto channel = [](std::uint32_t value, std::uint32_t mask)
    { return std::uint32_t(std::uint64_t(value) * mask / 255u) & mask; };
    return channel((rgb >> 16) & 0xFF, miRedFieldMask) | channel((rgb >> 8) & 0xFF, miGreenFieldMask) |
           channel(rgb & 0xFF, miBlueFieldMask);
}

int DDInterface::Init(Platform::Window* window, bool windowed)
{
    Platform::AutoCrit lock(mDisplayLock);
    return InitLocked(window, windowed);
}

int DDInterface::InitLocked(Platform::Window* window, bool windowed)
{
    mbInitialised = false;
    Cleanup();

    // The video device takes the place of the DirectDraw object.
    Platform::DesktopInfo desktop;
    std::string error;
    const bool haveDesktop = Platform::QueryDesktop(desktop, &error);

    Test3D(window);

    mHwnd = window;
    miWidth = mpApp != nullptr ? mpApp->mWidth : 640;
    miHeight = mpApp != nullptr ? mpApp->mHeight : 480;
    mAspect.Set(miWidth, miHeight);
    miScreenWidth = desktop.mode.width;
    miScreenHeight = desktop.mode.height;
    mScreenAspect.Set(miScreenWidth, miScreenHeight);
    miOutputWidth = miWidth;
    miOutputHeight = miHeight;
    mOutputAspect = mAspect;
    mbLetterbox = false;
    mOutputRect = TRect<int>(0, 0, miWidth, miHeight);
    if (mpApp != nullptr)
    {
        mpApp->mPresentationRect = mOutputRect;
        miColourDepth = mpApp->mFullScreenColourDepth;
    }
    mbWindowed = windowed;
    mbCursorAreaSaved = false;
    DebugOutputW(L"Application requests %4lu x %4lu [%2d:%2d]\n", (unsigned long)miWidth,
                 (unsigned long)miHeight, mAspect.GetNumerator(), mAspect.GetDenominator());

    if (!haveDesktop)
    {
        CheckResult(false, "DirectDrawCreate", error);
        return kResultDDCreateFail;
    }
    if (window == nullptr || !window->IsOpen())
    {
        CheckResult(false, "DirectDrawCreate", "no window");
        return kResultDDCreateFail;
    }

    // Full screen scales the picture to the window as the window system made it: normally the
    // desktop, but a window that did not get the desktop's size must not be drawn past its edges.
    const int shownWidth = window->ClientWidth() > 0 ? window->ClientWidth() : miScreenWidth;
    const int shownHeight = window->ClientHeight() > 0 ? window->ClientHeight() : miScreenHeight;
    const int result = windowed ? InitWindowed() : InitFullScreen(shownWidth, shownHeight);
    if (result != kResultOk)
    {
        return result;
    }
    // Clicks, hover and the cursor map the window to the game through where the picture is shown.
    if (mpApp != nullptr)
    {
        mpApp->mPresentationRect = mOutputRect;
    }
    // The buffers' memory comes in on a thread of its own while the start-up goes on, instead of
    // page by page in the first presents, before the game's clock runs.
    mDisplay.PrefaultInBackground({mpPrimarySurface, mpVideoSurface, mpRenderSurface});
    DebugOutputW(L"Draw buffer is       %4lu x %4lu [%2d:%2d]\n", (unsigned long)miWidth,
                 (unsigned long)miHeight, mAspect.GetNumerator(), mAspect.GetDenominator());

    bool unusable = false;
    miRefreshRate = ClampRefreshRate(window->DesktopMode().refreshRate, &unusable);
    if (mpApp != nullptr && unusable)
    {
        mpApp->mRefreshUnusable = true;
    }
    miFrameMs = 1000 / miRefreshRate;

    if (CreateSurface(miCursorAreaWidth, miCursorAreaHeight, mpSavedAreaSurface) != kCreateOk)
    {
        CheckResult(false, "CreateSurface OldCursorArea", mDisplay.LastError());
        return kResultSurfaceFail;
    }
    if (CreateSurface(miCursorAreaWidth, miCursorAreaHeight, mpWorkAreaSurface) != kCreateOk)
    {
        CheckResult(false, "CreateSurface NewCursorArea", mDisplay.LastError());
        return kResultSurfaceFail;
    }
    mpSavedAreaImage = std::make_unique<DDImage>(this);
    mpSavedAreaImage->AttachSurface(mpSavedAreaSurface);
    mpSavedAreaImage->SetImageMode(false, false);
    mpWorkAreaImage = std::make_unique<DDImage>(this);
    mpWorkAreaImage->AttachSurface(mpWorkAreaSurface);
    mpWorkAreaImage->SetImageMode(false, false);

    const Platform::PixelFormat& format = mpPrimarySurface->Format();
    if (format.bitCount != 16 && format.bitCount != 32)
    {
        CheckResult(false, "Primary surface", "neither 16 nor 32 bits per pixel");
        return kResultInvalidColorDepth;
    }
    SetPixelFormat(format.bitCount, format.redMask, format.greenMask, format.blueMask);
    mRedSaturation = MakeSaturationTable(miRedFieldBits);
    mGreenSaturation = MakeSaturationTable(miGreenFieldBits);
    mBlueSaturation = MakeSaturationTable(miBlueFieldBits);
    mRedNative = MakeNativeChannelTable(miRedFieldMask);
    mGreenNative = MakeNativeChannelTable(miGreenFieldMask);
    mBlueNative = MakeNativeChannelTable(miBlueFieldMask);

    UseVideoMemoryScreen(mbVideoMemoryScreen);

    if (mb3DActive)
    {
        const int opened = Open3D();
        if (opened != kResultOk)
        {
            mb3DTroubleSeen = true;
            return opened;
        }
    }
    ++miInitGeneration;
    ForgetScreenBuffers();
    mbInitialised = true;
    return kResultOk;
}

int DDInterface::InitWindowed()
{
    // The picture fills the client area as the window system made it (normally the picture's
    // own size), its shape kept.
    PlaceInWindow(mHwnd->ClientWidth() > 0 ? mHwnd->ClientWidth() : miWidth,
                  mHwnd->ClientHeight() > 0 ? mHwnd->ClientHeight() : miHeight);
    DebugOutputW(L"Hack aspect is                   [%2d:%2d]\n",
                 mpApp != nullptr ? mpApp->mAspect.GetNumerator() : 4,
                 mpApp != nullptr ? mpApp->mAspect.GetDenominator() : 3);
    DebugOutputW(L"Window is            %4lu x %4lu [%2d:%2d]\n", (unsigned long)miOutputWidth,
                 (unsigned long)miOutputHeight, mOutputAspect.GetNumerator(), mOutputAspect.GetDenominator());
    // The primary surface stands for the window's client area.
    const Platform::PixelLayout layout =
        mpApp != nullptr ? mpApp->mPixelLayout : Platform::PixelLayout::Xrgb8888;
    const int clientWidth = std::max(mHwnd->ClientWidth(), miWidth);
    const int clientHeight = std::max(mHwnd->ClientHeight(), miHeight);
    if (!mDisplay.Open(layout, clientWidth, clientHeight, false))
    {
        CheckResult(false, "CreateSurface Windowed Primary", "cannot make the screen surfaces");
        return kResultSurfaceFail;
    }
    mpPrimarySurface = mDisplay.Primary();
    if (mpPrimarySurface->Format().bitCount != 16 && mpPrimarySurface->Format().bitCount != 32)
    {
        return kResultInvalidColorDepth;
    }
    if (CreateSurface(miWidth, miHeight, mpRenderSurface) != kCreateOk)
    {
        CheckResult(false, "CreateSurface Windowed DrawSurface", "cannot make the draw surface");
        return kResultSurfaceFail;
    }
    return kResultOk;
}

int DDInterface::InitFullScreen(int desktopWidth, int desktopHeight)
{
    DebugOutputW(L"Desktop is           %4lu x %4lu [%2d:%2d]\n", (unsigned long)desktopWidth,
                 (unsigned long)desktopHeight, mScreenAspect.GetNumerator(), mScreenAspect.GetDenominator());
    // The desktop keeps its own mode: the display mode is the desktop size.
    miOutputWidth = desktopWidth;
    miOutputHeight = desktopHeight;
    mOutputAspect = mScreenAspect;
    const Presentation presentation =
        ComputeFullScreenPresentation(miWidth, miHeight, desktopWidth, desktopHeight, mb3DActive);
    mOutputRect = presentation.mRect;
    mbLetterbox = presentation.mLetterbox;
    DebugOutputW(L"Display is           %4lu x %4lu [%2d:%2d]\n", (unsigned long)miOutputWidth,
                 (unsigned long)miOutputHeight, mOutputAspect.GetNumerator(), mOutputAspect.GetDenominator());
    if (mHwnd->Mode() != Platform::WindowMode::FullScreenDesktop)
    {
        CheckResult(false, "SetCooperativeLevel FullScreen", "the window is not full screen");
        return kResultExclusiveFail;
    }
    const Platform::PixelLayout layout =
        mpApp != nullptr ? mpApp->mPixelLayout : Platform::PixelLayout::Xrgb8888;
    if (!mDisplay.Open(layout, desktopWidth, desktopHeight, true))
    {
        CheckResult(false, "CreateSurface FullScreen Primary", "cannot make the screen surfaces");
        return kResultSurfaceFail;
    }
    mpPrimarySurface = mDisplay.Primary();
    mpVideoSurface = mDisplay.BackBuffer();
    if (mbLetterbox)
    {
        ClearSurface(*mpPrimarySurface);
        ClearSurface(*mpVideoSurface);
    }
    // The 2-D path draws the frame at its own size and scales it on the way to the screen: a
    // draw buffer of the desktop's size would hold pixels nothing draws or shows. The 3-D
    // device renders into a target of the presentation's size.
    const int drawWidth = mb3DActive ? std::max(mOutputRect.mWidth, miWidth) : miWidth;
    const int drawHeight = mb3DActive ? std::max(mOutputRect.mHeight, miHeight) : miHeight;
    if (CreateSurface(drawWidth, drawHeight, mpRenderSurface) != kCreateOk)
    {
        CheckResult(false, "CreateSurface FullScreen DrawSurface", "cannot make the draw surface");
        return kResultSurfaceFail;
    }
    return kResultOk;
}

void DDInterface::UseVideoMemoryScreen(bool use)
{
    Platform::AutoCrit lock(mDisplayLock);
    mbVideoMemoryScreen = use;
    if (!mpVideoSurface)
    {
        if (CreateSurface(miWidth, miHeight, mpVideoSurface) != kCreateOk)
        {
            mbVideoMemoryScreen = false;
        }
    }
    mpFrameImage = std::make_unique<DDImage>(this);
    mpFrameImage->AttachSurface(mbVideoMemoryScreen ? mpVideoSurface : mpRenderSurface);
    mpFrameImage->mbLockBarred = mbVideoMemoryScreen;
    mpFrameImage->mbSurfaceInVideoMemory = mbVideoMemoryScreen;
    mpFrameImage->SetImageMode(false, false);
}

bool DDInterface::PresentFrame(const TRect<int>* rects, std::size_t count)
{
    Platform::AutoCrit lock(mDisplayLock);
    if (!mbInitialised)
    {
        return false;
    }
    mbPresenting = true;
    if (mb3DActive)
    {
        ForgetScreenBuffers();
    }
    bool ok = false;
    if (mb3DActive || mbVideoMemoryScreen || !mpRenderSurface)
    {
        // The frame is not in the draw buffer: nothing to compare it with.
        mPresentedFrame.Forget();
        ok = mb3DActive ? Present3D() : PresentLocked(rects, count);
    }
    else if (rects == nullptr)
    {
        mPresentedFrame.TakeWhole(*mpRenderSurface);
        ok = PresentLocked(nullptr, 0);
    }
    else
    {
        // Only what differs from the frame last presented goes on: a screen painted whole
        // where little moves sends that little. An empty list says nothing changed.
        mPresentedFrame.Narrow(*mpRenderSurface, rects, count, mDifferingParts);
        if (mDifferingParts.empty())
        {
            mDifferingParts.emplace_back();
        }
        ok = PresentLocked(mDifferingParts.data(), mDifferingParts.size());
    }
    if (!ok)
    {
        mPresentedFrame.Forget();
    }
    mLastPresentTick = Platform::GetTickCount();
    mPresentedCursor = ShownCursorNow();
    mbPresenting = false;
    return ok;
}

bool DDInterface::PresentLocked(const TRect<int>* rects, std::size_t count)
{
    if (PresentsDrawBuffer())
    {
        return PresentWindowed(rects, count);
    }
    const bool popup = mpApp != nullptr && mpApp->mSystemPopupOpen.load();
    if (!popup)
    {
        return mbVideoMemoryScreen ? PresentFlipped(rects, count) : PresentScaledInPlace(rects, count);
    }
    // Over a system popup the frame goes straight into the shown buffer, without the cursor.
    ForgetScreenBuffers();
    mDrawnCursor = ShownCursor{};
    const Platform::Rect dest{mOutputRect.mX, mOutputRect.mY, mOutputRect.mWidth, mOutputRect.mHeight};
    const Platform::Rect source{0, 0, miWidth, miHeight};
    const Platform::SurfaceResult result = mpPrimarySurface->Blit(dest, *mpRenderSurface, source);
    if (CheckResult(result == Platform::SurfaceResult::Ok, "Redraw FullScreen Blt",
                    Platform::SurfaceResultName(result)))
    {
        return false;
    }
    return ShowPrimaryLocked("Redraw FullScreen Blt");
}

namespace
{

// The part of a buffer that copying `area` of the frame into `dest` writes: with a pixel to
// spare on each side when the frame is scaled, as nearest sampling takes the source pixel under
// a destination pixel's centre.
Platform::Rect BufferAreaOf(const TRect<int>& area, const Platform::Rect& dest, int frameWidth, int frameHeight)
{
    if (dest.width == frameWidth && dest.height == frameHeight)
    {
        return Platform::Rect{dest.x + area.mX, dest.y + area.mY, area.mWidth, area.mHeight}.Intersect(dest);
    }
    const auto low = [](int at, int to, int from)
    { return static_cast<int>(static_cast<std::int64_t>(at) * to / from) - 1; };
    const auto high = [](int at, int to, int from)
    { return static_cast<int>((static_cast<std::int64_t>(at) * to + from - 1) / from) + 1; };
    const int left = dest.x + low(area.mX, dest.width, frameWidth);
    const int top = dest.y + low(area.mY, dest.height, frameHeight);
    const int right = dest.x + high(area.mX + area.mWidth, dest.width, frameWidth);
    const int bottom = dest.y + high(area.mY + area.mHeight, dest.height, frameHeight);
    return Platform::Rect{left, top, right - left, bottom - top}.Intersect(dest);
}

// Whether any of `parts` shares a pixel with `area`.
bool MeetsAny(const std::vector<Platform::Rect>& parts, const Platform::Rect& area)
{
    return std::any_of(parts.begin(), parts.end(),
                       [&](const Platform::Rect& part) { return !part.Intersect(area).IsEmpty(); });
}

} // namespace

bool DDInterface::PresentFlipped(const TRect<int>* rects, std::size_t count)
{
    const Platform::Rect dest{mOutputRect.mX, mOutputRect.mY, mOutputRect.mWidth, mOutputRect.mHeight};
    const Platform::Rect source{0, 0, miWidth, miHeight};
    Platform::SurfaceResult result = Platform::SurfaceResult::Ok;
    if (mbVideoMemoryScreen)
    {
        // The game draws into the back buffer itself: nothing is known of what it holds.
        ForgetScreenBuffers();
    }
    else
    {
        FlipDamage::Change change;
        if (rects != nullptr)
        {
            change.emplace();
            for (std::size_t i = 0; i < count; ++i)
            {
                if (rects[i].mWidth > 0 && rects[i].mHeight > 0)
                {
                    change->push_back(BufferAreaOf(rects[i], dest, miWidth, miHeight));
                }
            }
        }
        if (mFlipDamage.PlanBackCopy(change, mFlipParts))
        {
            for (const Platform::Rect& part : mFlipParts)
            {
                if (result == Platform::SurfaceResult::Ok)
                {
                    result = mpVideoSurface->BlitClipped(dest, *mpRenderSurface, source, part);
                }
            }
        }
        else
        {
            result = mpVideoSurface->Blit(dest, *mpRenderSurface, source);
        }
        mFlipDamage.BackBufferRefreshed(change);
    }
    miCursorDrawnX = miCursorX.load();
    miCursorDrawnY = miCursorY.load();
    DrawCursor(*mpVideoSurface, true);
    if (CheckResult(result == Platform::SurfaceResult::Ok && mDisplay.Flip(), "Redraw FullScreen Flip",
                    Platform::SurfaceResultName(result)))
    {
        ForgetScreenBuffers();
        return false;
    }
    const bool partial = mFlipDamage.Flipped(mFlipParts);
    if (mbVideoMemoryScreen)
    {
        ForgetScreenBuffers();
    }
    return ShowPrimaryLocked("Redraw FullScreen Flip", partial ? &mFlipParts : nullptr);
}

void DDInterface::ForgetScreenBuffers()
{
    mFlipDamage.Reset();
    mbPrimaryHoldsFrame = false;
    mPrimaryUnshown.clear();
}

void DDInterface::NoteUnshownOnPrimary(const Platform::Rect& area)
{
    // A pointer moved many times between two presents leaves many areas: past a few they are
    // kept as the one rectangle around them all.
    constexpr std::size_t kMaxAreas = 8;
    if (area.IsEmpty())
    {
        return;
    }
    if (mPrimaryUnshown.size() < kMaxAreas)
    {
        Platform::AddUncovered(mPrimaryUnshown, area);
        return;
    }
    Platform::Rect around = area;
    for (const Platform::Rect& part : mPrimaryUnshown)
    {
        around = around.Union(part);
    }
    mPrimaryUnshown.assign(1, around);
}

bool DDInterface::PresentScaledInPlace(const TRect<int>* rects, std::size_t count)
{
    Platform::Surface& primary = *mpPrimarySurface;
    const Platform::Rect dest{mOutputRect.mX, mOutputRect.mY, mOutputRect.mWidth, mOutputRect.mHeight};
    const Platform::Rect source{0, 0, miWidth, miHeight};
    const bool partial = rects != nullptr && mbPrimaryHoldsFrame;
    mFlipParts.clear();
    if (partial)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            if (rects[i].mWidth > 0 && rects[i].mHeight > 0)
            {
                Platform::AddUncovered(mFlipParts, BufferAreaOf(rects[i], dest, miWidth, miHeight));
            }
        }
    }
    // The primary holds the last frame with the cursor: the cursor comes out first (where the
    // whole frame is copied anew its saved area is stale and nothing needs putting back). A
    // cursor drawn where it is now, with the cel of the moment, stays as it is where nothing
    // under it changed: taking it out and drawing it again would change no pixel, and its area
    // would be sent again for nothing.
    Platform::Rect cursorArea;
    Platform::Rect inArea;
    CursorRects(miCursorDrawnX, miCursorDrawnY, CursorBounds(true), cursorArea, inArea);
    const bool cursorStays = partial && mbCursorAreaSaved && ShownCursorNow() == mDrawnCursor &&
                             !MeetsAny(mFlipParts, cursorArea);
    if (partial && !cursorStays)
    {
        RestoreCursorArea(primary, true);
    }
    else if (!partial)
    {
        mbCursorAreaSaved = false;
    }
    mFlipDamage.Reset();
    mbPrimaryHoldsFrame = false;
    Platform::SurfaceResult result = Platform::SurfaceResult::Ok;
    if (partial)
    {
        for (const Platform::Rect& part : mFlipParts)
        {
            if (result == Platform::SurfaceResult::Ok)
            {
                result = primary.BlitClipped(dest, *mpRenderSurface, source, part);
            }
        }
    }
    else
    {
        result = primary.Blit(dest, *mpRenderSurface, source);
    }
    if (!cursorStays)
    {
        miCursorDrawnX = miCursorX.load();
        miCursorDrawnY = miCursorY.load();
        DrawCursor(primary, true);
    }
    if (CheckResult(result == Platform::SurfaceResult::Ok, "Redraw FullScreen Blt",
                    Platform::SurfaceResultName(result)))
    {
        ForgetScreenBuffers();
        return false;
    }
    // The window gets the scaled parts and wherever a cursor was drawn or taken out since the
    // last present (also between frames, as the pointer moved), each pixel once.
    if (partial)
    {
        for (const Platform::Rect& area : mPrimaryUnshown)
        {
            Platform::AddUncovered(mFlipParts, area);
        }
    }
    const bool shown = ShowPrimaryLocked("Redraw FullScreen Blt", partial ? &mFlipParts : nullptr);
    mPrimaryUnshown.clear();
    mbPrimaryHoldsFrame = shown;
    return shown;
}

bool DDInterface::PresentsDrawBuffer() const
{
    // Full screen with the frame unscaled (a desktop of the frame's size) shows the draw buffer
    // as a window does: the window is the only screen there is, so copying the frame into a
    // flipped buffer first and that buffer on to the window would copy each pixel twice. Scaled
    // full screen keeps the frame at the desktop's size in the primary, so only the changed parts
    // are scaled each present, not the whole frame.
    return mbWindowed || (mOutputRect.mWidth == miWidth && mOutputRect.mHeight == miHeight);
}

bool DDInterface::SendWindowParts(const Platform::Surface& shown, bool whole)
{
    // The frame goes where the picture is shown: in a window fitted into the client area, in
    // full screen at its place on the desktop.
    const Platform::Rect dest{mOutputRect.mX, mOutputRect.mY, mOutputRect.mWidth, mOutputRect.mHeight};
    // An empty list says that nothing changed, which no list at all would not.
    static const Platform::Rect nothing;
    return mDisplay.Present(*mHwnd, shown, Platform::Rect{0, 0, miWidth, miHeight}, dest,
                            whole                  ? nullptr
                            : mWindowParts.empty() ? &nothing
                                                   : mWindowParts.data(),
                            std::max<std::size_t>(mWindowParts.size(), 1));
}

bool DDInterface::PresentWindowed(const TRect<int>* changed, std::size_t count)
{
    Platform::Surface& shown = mbVideoMemoryScreen ? *mpVideoSurface : *mpRenderSurface;
    // The pointer's place in the window, where the picture shows it: the cursor goes into the
    // draw buffer there and is scaled with the picture.
    int cursorX = miCursorX.load();
    int cursorY = miCursorY.load();
    WindowToDraw(cursorX, cursorY);
    miCursorDrawnX = cursorX;
    miCursorDrawnY = cursorY;
    // No cursor over a system popup.
    const bool cursorWanted = (mpApp == nullptr || !mpApp->mSystemPopupOpen.load()) && mpCursorImage != nullptr &&
                              mpPrimarySurface && mpSavedAreaSurface && mpWorkAreaSurface;
    Platform::Rect cursorArea;
    if (cursorWanted)
    {
        Platform::Rect inArea;
        CursorRects(cursorX, cursorY, TRect<int>(0, 0, miWidth, miHeight), cursorArea, inArea);
    }
    // What changed, each pixel once.
    mWindowParts.clear();
    if (changed != nullptr)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            Platform::AddUncovered(mWindowParts,
                                   Platform::Rect{changed[i].mX, changed[i].mY, changed[i].mWidth, changed[i].mHeight});
        }
    }
    // A cursor the window shows where it is now, with the cel of the moment, over a frame that
    // did not change under it, is neither drawn into the frame again nor sent.
    const bool cursorAsShown = changed != nullptr && cursorWanted && !cursorArea.IsEmpty() &&
                               cursorArea == mShownCursorArea &&
                               mDrawnCursor == CursorDrawnAt(cursorX, cursorY) &&
                               !MeetsAny(mWindowParts, cursorArea);
    if (cursorAsShown)
    {
        bool ok = SendWindowParts(shown, false);
        if (ok && mDisplay.LastPresentWhole())
        {
            // The window could not keep what it showed: the whole frame went out without the
            // cursor, which is put back at once.
            DrawCursor(shown, false);
            const bool drawn = mbCursorAreaSaved;
            mWindowParts.assign(1, cursorArea);
            ok = SendWindowParts(shown, false) && drawn;
            RestoreCursorArea(shown, false);
        }
        mShownCursorArea = ok ? cursorArea : Platform::Rect{};
        return !CheckResult(ok, mbWindowed ? "Redraw Windowed" : "Redraw FullScreen", mDisplay.LastError());
    }
    if (cursorWanted)
    {
        DrawCursor(shown, false);
    }
    if (!mbCursorAreaSaved)
    {
        cursorArea = Platform::Rect{};
    }
    // The cursor's old and new areas go too.
    if (changed != nullptr)
    {
        Platform::AddUncovered(mWindowParts, mShownCursorArea);
        Platform::AddUncovered(mWindowParts, cursorArea);
    }
    const bool ok = SendWindowParts(shown, changed == nullptr);
    RestoreCursorArea(shown, false);
    mShownCursorArea = ok ? cursorArea : Platform::Rect{};
    return !CheckResult(ok, mbWindowed ? "Redraw Windowed" : "Redraw FullScreen", mDisplay.LastError());
}

bool DDInterface::ShowPrimary()
{
    Platform::AutoCrit lock(mDisplayLock);
    if (!mbInitialised)
    {
        return false;
    }
    if (PresentsDrawBuffer() && !mb3DActive)
    {
        mbPresenting = true;
        const TRect<int> nothingPainted;
        const bool ok = PresentWindowed(&nothingPainted, 1);
        mPresentedCursor = ShownCursorNow();
        mbPresenting = false;
        return ok;
    }
    return ShowPrimaryLocked("Show primary");
}

bool DDInterface::ShowPrimaryLocked(const char* text, const std::vector<Platform::Rect>* changed)
{
    if (mHwnd == nullptr)
    {
        return !CheckResult(false, text, "no window");
    }
    const Platform::Rect client{0, 0, mHwnd->ClientWidth(), mHwnd->ClientHeight()};
    // An empty list says that nothing changed, which no list at all would not.
    static const Platform::Rect nothing;
    const bool shown =
        changed != nullptr
            ? mDisplay.PresentPrimary(*mHwnd, client, changed->empty() ? &nothing : changed->data(), changed->size())
            : mDisplay.PresentPrimary(*mHwnd, client);
    if (shown && changed == nullptr)
    {
        mPrimaryUnshown.clear();
    }
    return !CheckResult(shown, text, mDisplay.LastError());
}

} // namespace Plox
