// The software cursor of the display back end: drawn from an image into each
// presented frame (where the draw buffer is shown, a window or full screen
// unscaled, into it for the copy to the window and taken out again after), and
// full screen scaled moved between frames straight on the primary surface with
// two small surfaces that hold the background under the old and the new
// position.

#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/DisplayAppState.h"
#include "framework/graphics/Graphics.h"

namespace Plox
{
namespace
{

Platform::Rect ToRect(const TRect<int>& r)
{
    return Platform::Rect{r.mX, r.mY, r.mWidth, r.mHeight};
}

} // namespace

bool DDInterface::SetCursorImage(Image* image)
{
    Platform::AutoCrit lock(mDisplayLock);
    const std::uint64_t serial = image != nullptr ? image->GetSerial() : 0;
    if (image == mpCursorImage && serial == mCursorSerial)
    {
        return false;
    }
    if (image != nullptr && mpApp != nullptr && mpApp->mOwnsImage && !mpApp->mOwnsImage(image))
    {
        return false;
    }
    mpCursorImage = image;
    mCursorSerial = serial;
    return true;
}

void DDInterface::SetCursorPos(int x, int y)
{
    miCursorX = x;
    miCursorY = y;
    if (mbPresenting)
    {
        // The present under way draws the cursor at the requested position.
        return;
    }
    Platform::AutoCrit lock(mDisplayLock);
    // On the 3-D path the device shows the frames and is the main thread's
    // alone, and where the draw buffer itself is shown (a window, full screen
    // unscaled) the next present (or ShowPrimary) draws the cursor at the
    // requested position.
    if (!mpPrimarySurface || mb3DActive || PresentsDrawBuffer())
    {
        return;
    }
    if (mbCursorAreaSaved)
    {
        // Every pass of the main loop puts the cursor where the mouse is: one that stays where
        // it was drawn, with the same cel, is left as it is (moving it to its own place would
        // copy its area four times and make the next present send it again).
        if (ShownCursorNow() == mDrawnCursor)
        {
            return;
        }
        MoveCursor(*mpPrimarySurface, true, x, y);
    }
    else
    {
        miCursorDrawnX = x;
        miCursorDrawnY = y;
        DrawCursor(*mpPrimarySurface, true);
    }
}

void DDInterface::CursorUpdate(int x, int y)
{
    const std::uint32_t sincePresent = Platform::GetTickCount() - mLastPresentTick.load();
    if (sincePresent > std::uint32_t(miFrameMs + 5))
    {
        SetCursorPos(x, y);
    }
    else
    {
        miCursorX = x;
        miCursorY = y;
    }
}

TRect<int> DDInterface::GetCursorSourceRect() const
{
    Platform::AutoCrit lock(const_cast<Platform::CriticalSection&>(mDisplayLock));
    if (mpCursorImage == nullptr)
    {
        return TRect<int>();
    }
    const Image& image = *mpCursorImage;
    const int celWidth = image.GetCelWidth();
    const int celHeight = image.GetCelHeight();
    TRect<int> rect(0, 0, celWidth, celHeight);
    const bool animated = celWidth != image.GetWidth() || celHeight != image.GetHeight();
    if (animated && celWidth > 0 && celHeight > 0)
    {
        const int cel = image.GetAnimCel(mpApp != nullptr ? mpApp->mUpdateCount.load() : 0);
        const int columns = image.GetWidth() / celWidth;
        const int rows = image.GetHeight() / celHeight;
        if (columns > 0 && rows > 0)
        {
            rect.mX = celWidth * (cel % columns);
            rect.mY = celHeight * ((cel / columns) % rows);
        }
    }
    return rect;
}

DDInterface::ShownCursor DDInterface::ShownCursorNow() const
{
    if (mpCursorImage == nullptr)
    {
        return ShownCursor{};
    }
    return CursorDrawnAt(miCursorX.load(), miCursorY.load());
}

DDInterface::ShownCursor DDInterface::CursorDrawnAt(int x, int y) const
{
    ShownCursor shown;
    shown.image = mpCursorImage;
    shown.serial = mpCursorImage != nullptr ? mpCursorImage->GetSerial() : 0;
    shown.x = x;
    shown.y = y;
    shown.cel = GetCursorSourceRect();
    return shown;
}

bool DDInterface::CursorChangedSincePresent() const
{
    Platform::AutoCrit lock(const_cast<Platform::CriticalSection&>(mDisplayLock));
    return !(ShownCursorNow() == mPresentedCursor);
}

bool DDInterface::IsCursorAreaImage(const DDImage* image) const
{
    return image != nullptr && (image == mpSavedAreaImage.get() || image == mpWorkAreaImage.get());
}

int DDInterface::CelOffsetX() const
{
    return (miCursorAreaWidth - GetCursorSourceRect().mWidth) / 2;
}

int DDInterface::CelOffsetY() const
{
    return (miCursorAreaHeight - GetCursorSourceRect().mHeight) / 2;
}

void DDInterface::CursorRects(int x, int y, const TRect<int>& bounds, Platform::Rect& target,
                              Platform::Rect& inArea) const
{
    const TRect<int> area(x - miCursorAreaWidth / 2, y - miCursorAreaHeight / 2, miCursorAreaWidth,
                          miCursorAreaHeight);
    const TRect<int> clipped = area.Intersection(bounds);
    inArea = Platform::Rect{clipped.mX - area.mX, clipped.mY - area.mY, clipped.mWidth, clipped.mHeight};
    // The primary surface is the client area, so screen and client
    // coordinates are the same here.
    target = ToRect(clipped);
}

void DDInterface::DrawCursorCel(DDImage& target, int x, int y)
{
    // A fresh drawing context clips the cel to the target, and to the cursor
    // area around it: only that area is saved and restored, so a cel larger
    // than the area would leave its edges behind in the frame.
    Graphics g(&target);
    g.IntersectClipArea(x - CelOffsetX(), y - CelOffsetY(), miCursorAreaWidth, miCursorAreaHeight);
    g.DrawImageRegion(mpCursorImage, x, y, GetCursorSourceRect());
}

TRect<int> DDInterface::CursorBounds(bool toScreen) const
{
    return toScreen ? mOutputRect : TRect<int>(0, 0, miWidth, miHeight);
}

void DDInterface::DrawCursor(Platform::Surface& surface, bool toScreen)
{
    if (mpCursorImage == nullptr || !mpPrimarySurface || !mpSavedAreaSurface || !mpWorkAreaSurface)
    {
        mbCursorAreaSaved = false;
        return;
    }
    Platform::Rect target;
    Platform::Rect inArea;
    CursorRects(miCursorDrawnX, miCursorDrawnY, CursorBounds(toScreen), target, inArea);
    // The surface copy clips to both surfaces itself, so parts outside the
    // surface are simply not saved.
    mbCursorAreaSaved = mpSavedAreaSurface->Blit(inArea, surface, target) == Platform::SurfaceResult::Ok;
    mpSavedAreaImage->DiscardMemoryPixels();

    // The cel is drawn over a copy of the background in the work area and the area copied in:
    // the frame image itself never has the cursor drawn on it (a log of what the game draws
    // there would take it for the game's).
    mpWorkAreaSurface->Blit(inArea, *mpSavedAreaSurface, inArea);
    mpWorkAreaImage->DiscardMemoryPixels();
    DrawCursorCel(*mpWorkAreaImage, CelOffsetX(), CelOffsetY());
    surface.Blit(target, *mpWorkAreaSurface, inArea);
    NoteCursorArea(surface, target);
    NoteDrawnCursor(miCursorDrawnX, miCursorDrawnY);
}

void DDInterface::NoteDrawnCursor(int x, int y)
{
    mDrawnCursor = CursorDrawnAt(x, y);
}

void DDInterface::NoteCursorArea(const Platform::Surface& surface, const Platform::Rect& area)
{
    if (&surface == mpPrimarySurface.get())
    {
        mFlipDamage.NoteOnPrimary(area);
        NoteUnshownOnPrimary(area);
    }
    else if (&surface == mpVideoSurface.get())
    {
        mFlipDamage.NoteOnBack(area);
    }
}

void DDInterface::RestoreCursorArea(Platform::Surface& surface, bool toScreen)
{
    if (!mbCursorAreaSaved || !mpPrimarySurface)
    {
        return;
    }
    Platform::Rect target;
    Platform::Rect inArea;
    CursorRects(miCursorDrawnX, miCursorDrawnY, CursorBounds(toScreen), target, inArea);
    surface.Blit(target, *mpSavedAreaSurface, inArea);
    NoteCursorArea(surface, target);
    if (&surface == mpRenderSurface.get() && mpFrameImage)
    {
        mpFrameImage->DiscardMemoryPixels();
    }
    mbCursorAreaSaved = false;
}

void DDInterface::MoveCursor(Platform::Surface& surface, bool /*toScreen*/, int x, int y)
{
    if (mpCursorImage == nullptr || !mpPrimarySurface || !mpSavedAreaSurface || !mpWorkAreaSurface)
    {
        mbCursorAreaSaved = false;
        return;
    }
    const int dx = x - miCursorDrawnX;
    const int dy = y - miCursorDrawnY;
    Platform::Rect oldTarget;
    Platform::Rect oldInArea;
    CursorRects(miCursorDrawnX, miCursorDrawnY, mOutputRect, oldTarget, oldInArea);
    Platform::Rect newTarget;
    Platform::Rect newInArea;
    CursorRects(x, y, mOutputRect, newTarget, newInArea);

    // The background under the new place, as the screen shows it now.
    mpWorkAreaSurface->Blit(newInArea, surface, newTarget);
    // Where the areas overlap, the screen shows the old cursor: take the clean
    // background from the saved area instead, and put the cursor at its new
    // place into the saved area, so restoring the old place draws it there.
    const TRect<int> overlap = TRect<int>(dx, dy, miCursorAreaWidth, miCursorAreaHeight)
                                   .Intersection(TRect<int>(0, 0, miCursorAreaWidth, miCursorAreaHeight));
    if (overlap.mWidth > 0 && overlap.mHeight > 0)
    {
        mpWorkAreaSurface->BlitAt(overlap.mX - dx, overlap.mY - dy, *mpSavedAreaSurface, ToRect(overlap));
        mpSavedAreaImage->DiscardMemoryPixels();
        DrawCursorCel(*mpSavedAreaImage, CelOffsetX() + dx, CelOffsetY() + dy);
    }
    // The old place restored (with the new cursor where they overlap).
    surface.Blit(oldTarget, *mpSavedAreaSurface, oldInArea);
    // The clean background at the new place becomes the saved one.
    mpSavedAreaSurface->BlitAt(0, 0, *mpWorkAreaSurface, mpWorkAreaSurface->Bounds());
    mpSavedAreaImage->DiscardMemoryPixels();
    mpWorkAreaImage->DiscardMemoryPixels();
    DrawCursorCel(*mpWorkAreaImage, CelOffsetX(), CelOffsetY());
    surface.Blit(newTarget, *mpWorkAreaSurface, newInArea);
    NoteCursorArea(surface, oldTarget);
    NoteCursorArea(surface, newTarget);
    miCursorDrawnX = x;
    miCursorDrawnY = y;
    NoteDrawnCursor(x, y);
}

} // namespace Plox
