#pragma once

#include "framework/base/AspectRatio.h"
#include "framework/graphics/FlipDamage.h"
#include "framework/graphics/ImageDisplay.h"
#include "framework/graphics/PresentedFrameCopy.h"
#include "framework/graphics/TRect.h"

#include "platform/Device3D.h"
#include "platform/Display2D.h"
#include "platform/Surface.h"
#include "platform/Threads.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Platform
{
class Window;
}

namespace Plox
{

class D3DInterface;
class D3DTester;
class DDImage;
class Image;
class MemoryImage;
class MemoryImageHost;
struct DisplayAppState;

// The display back end: keeps the screen on emulated display surfaces (a
// primary, a back buffer or secondary, and the draw surface each frame is
// drawn into), exposes the draw surface as the screen image, presents each
// frame into the window, keeps the set of live display images and draws the
// software cursor. The screen format (NativeDisplay) is filled by Init.
//
// Threads: the main thread calls Init, PresentFrame, Cleanup and
// ShowPrimary; the cursor thread calls SetCursorPos and CursorUpdate. Every
// surface access holds mDisplayLock. Only the main thread talks to the window
// system (inside Display2D's present).
//
// With mb3DActive the draw surface is the back buffer of a 3-D device on the
// window's renderer, drawn by the D3DInterface and shown by the device
// (DDInterface3D.cpp).
class DDInterface : public ImageDisplay
{
public:
    explicit DDInterface(DisplayAppState* app);
    ~DDInterface() override;
    DDInterface(const DDInterface&) = delete;
    DDInterface& operator=(const DDInterface&) = delete;

    // Builds every surface for the window; a DisplayResult code (0 on success,
    // the failure text in msErrorText otherwise).
    int Init(Platform::Window* window, bool windowed);
    void Cleanup();
    // Shows the finished frame with the cursor; false when it could not be shown.
    // `rects`, when given, are `count` rectangles that together make the part of
    // the draw buffer painted since the last present (empty ones: nothing): only
    // the pixels there that differ from the frame last presented, and where the
    // cursor was and is, are copied towards the window; without them the whole
    // frame is.
    bool PresentFrame(const TRect<int>* rects = nullptr, std::size_t count = 1);
    // Shows the cursor where the mouse is now. Where the draw buffer is shown (a
    // window, full screen unscaled) the cursor is drawn into the last frame and
    // only the areas where it was and is are shown again; full screen scaled
    // shows the primary surface as the cursor moves between frames left it.
    // Main thread only.
    bool ShowPrimary();

    DDImage* GetScreenImage() const { return mpFrameImage.get(); }
    void UseVideoMemoryScreen(bool use);

    void AddImage(DDImage* image) override;
    void RemoveImage(DDImage* image) override;
    std::size_t ImageCount() const;
    // Drops the image's 3-D textures (nothing without a 3-D renderer).
    void RemoveImageTexture(MemoryImage* image);
    // The 3-D decision; true when a test ran.
    bool Test3D(Platform::Window* window);
    D3DInterface* GetRenderer() const override { return mpD3D.get(); }
    D3DTester* GetTester() const { return mpD3DTester.get(); }
    Platform::Device3D& GetDevice3D() { return *mpDevice3D; }
    // For tests: each 3-D present keeps the frame it shows (the draw buffer
    // with the cursor, 0xAARRGGBB rows of the draw width).
    void SetKeepPresentedFrame3D(bool keep) { mbKeepPresented3D = keep; }
    const std::vector<std::uint32_t>& LastPresentedFrame3D() const { return mPresented3D; }

    int CreateSurface(int width, int height, SurfacePtr& out) override;
    static void ClearSurface(Platform::Surface& surface);
    // False for success; for a failure stores "text: error" and returns true.
    bool CheckResult(bool ok, const char* text, const std::string& error);

    // Shows the last presented picture again (the window system lost it under another window),
    // without presenting anew; false when it cannot (a present is needed).
    bool ShowAgain();
    // Window (client) to draw-buffer coordinates, through where the picture is shown.
    void WindowToDraw(int& x, int& y) const;
    // Shows the picture in the client area as it is now (the desktop may have resized the
    // window, also a full-screen one): fitted into a window, or scaled as full screen scales
    // it. True when the place of the picture changed.
    bool FollowClientSize();
    std::uint32_t ColorToNative(std::uint32_t rgb) const;
    bool GetLinearFilter() const { return mbLinearFilter; }
    void SetLinearFilter(bool linear);

    MemoryImageHost* GetImageHost() const override;
    DisplayAppState* GetApp() const { return mpApp; }
    Platform::Display2D& GetDisplay2D() { return mDisplay; }

    // --- software cursor ---
    bool SetCursorImage(Image* image);
    Image* GetCursorImage() const { return mpCursorImage; }
    void SetCursorPos(int x, int y);
    // The cursor thread's step: moves the cursor on the screen at once when
    // more than a frame time plus 5 ms has passed since the last present,
    // else only asks the next present to draw it there.
    void CursorUpdate(int x, int y);
    // The cursor drawn into (and taken out of) a surface: the screen-sized buffers
    // (toScreen) at its window position, the draw buffer at its draw-buffer position.
    void DrawCursor(Platform::Surface& surface, bool toScreen);
    void MoveCursor(Platform::Surface& surface, bool toScreen, int x, int y);
    void RestoreCursorArea(Platform::Surface& surface, bool toScreen);
    TRect<int> GetCursorSourceRect() const;
    // True when the cursor picture would show other than in the last presented frame: moved,
    // another picture, or another cel of an animated one. A frame whose widgets are unchanged
    // is still presented then, so the pointer never freezes.
    bool CursorChangedSincePresent() const;
    bool IsCursorAreaImage(const DDImage* image) const override;

    // Fields as the rest of the display code reads them.
    bool mbLinearFilter = true;
    Image* mpCursorImage = nullptr;
    // The serial of the cursor picture as it was set.
    std::uint64_t mCursorSerial = 0;
    DisplayAppState* mpApp = nullptr;
    std::atomic<bool> mbPresenting{false};
    SurfacePtr mpVideoSurface;
    int miWidth = 0;
    int miHeight = 0;
    AspectRatio mAspect;
    int miScreenWidth = 0;
    int miScreenHeight = 0;
    AspectRatio mScreenAspect;
    bool mbLetterbox = false;
    int miOutputWidth = 0;
    int miOutputHeight = 0;
    AspectRatio mOutputAspect;
    TRect<int> mOutputRect;
    int miColourDepth = 32;
    int miRefreshRate = 60;
    int miFrameMs = 16;
    std::vector<int> mRedSaturation;
    std::vector<int> mGreenSaturation;
    std::vector<int> mBlueSaturation;
    std::vector<int> mRedNative;
    std::vector<int> mGreenNative;
    std::vector<int> mBlueNative;
    bool mbInitialised = false;
    Platform::Window* mHwnd = nullptr;
    bool mbWindowed = true;
    std::unique_ptr<DDImage> mpFrameImage;
    bool mbVideoMemoryScreen = false;
    int miInitGeneration = 0;
    // Cursor.
    int miCursorAreaWidth = 64;
    int miCursorAreaHeight = 64;
    std::atomic<int> miCursorX{0};
    std::atomic<int> miCursorY{0};
    int miCursorDrawnX = 0;
    int miCursorDrawnY = 0;
    bool mbCursorAreaSaved = false;
    // The cursor as the last present showed it.
    // The picture is known by its serial, which no other picture ever gets: one freed and another
    // made at its address is another cursor.
    struct ShownCursor
    {
        Image* image = nullptr;
        std::uint64_t serial = 0;
        int x = 0;
        int y = 0;
        TRect<int> cel;
        bool operator==(const ShownCursor&) const = default;
    };
    ShownCursor ShownCursorNow() const;
    ShownCursor CursorDrawnAt(int x, int y) const;
    ShownCursor mPresentedCursor;
    // The cursor as it was last drawn, where its area is saved: put again at the same place
    // with the same cel it would change no pixel.
    ShownCursor mDrawnCursor;
    // Where the window shows a cursor since the last windowed present (empty: none).
    Platform::Rect mShownCursorArea;
    // What scaled full screen's two buffers hold, so a present copies only what changed (the
    // flip serves the game's own back buffer in video memory).
    FlipDamage mFlipDamage;
    // Scaled full screen from the draw buffer keeps the frame in the primary alone: true when the
    // primary holds the last presented frame (the cursor apart), and the areas of the primary the
    // cursor changed since the window last got them.
    bool mbPrimaryHoldsFrame = false;
    std::vector<Platform::Rect> mPrimaryUnshown;
    std::vector<Platform::Rect> mFlipParts;
    // The parts a windowed present sends (kept to reuse their room).
    std::vector<Platform::Rect> mWindowParts;
    // The frame as last presented from the draw buffer, and the parts of a present's painted
    // rectangles that differ from it (kept to reuse their room).
    PresentedFrameCopy mPresentedFrame;
    std::vector<TRect<int>> mDifferingParts;
    SurfacePtr mpSavedAreaSurface;
    SurfacePtr mpWorkAreaSurface;
    std::unique_ptr<DDImage> mpSavedAreaImage;
    std::unique_ptr<DDImage> mpWorkAreaImage;
    std::string msErrorText;
    // The 3-D path failed to start during this run (the application asks at its end whether to
    // keep it). The application clears it when a present fails: its recovery starts the display
    // again, which notes a 3-D start that fails anew.
    bool mb3DTroubleSeen = false;

private:
    int InitLocked(Platform::Window* window, bool windowed);
    int InitWindowed();
    // The picture's place in a client area of that size (a window).
    void PlaceInWindow(int clientWidth, int clientHeight);
    int InitFullScreen(int desktopWidth, int desktopHeight);
    // The picture's place in a full-screen window of that size; the screen buffers take it.
    bool PlaceInFullScreenWindow(int width, int height);
    bool PresentLocked(const TRect<int>* rects, std::size_t count);
    // True when frames go to the window straight from the draw buffer: in a
    // window, and full screen when the frame is shown unscaled.
    bool PresentsDrawBuffer() const;
    // That present: the draw buffer goes to the window in one copy, the cursor
    // drawn into it for the copy and taken out after (no primary surface or
    // flip in between); a cursor the window already shows, still and over an
    // unchanged part of the frame, is left there. `changed` and `count` as
    // PresentFrame's.
    bool PresentWindowed(const TRect<int>* changed, std::size_t count);
    // Sends the parts listed in mWindowParts of `shown` (all of it when `whole`)
    // to the window.
    bool SendWindowParts(const Platform::Surface& shown, bool whole);
    bool ShowPrimaryLocked(const char* text, const std::vector<Platform::Rect>* changed = nullptr);
    // Scaled full screen's present: the frame copied into the back buffer (only what changed when the
    // buffers' content is known), the cursor drawn there, the flip, the primary to the window.
    bool PresentFlipped(const TRect<int>* rects, std::size_t count);
    // Scaled full screen's present from the draw buffer: the cursor taken out of the primary, the
    // changed parts scaled into it once, the cursor drawn again, and the parts that changed sent to
    // the window. No flip: a second buffer would need each change scaled twice.
    bool PresentScaledInPlace(const TRect<int>* rects, std::size_t count);
    // Nothing is known any more of what the screen buffers hold: the next present copies all.
    void ForgetScreenBuffers();
    // An area of the primary that changed and is not yet in the window.
    void NoteUnshownOnPrimary(const Platform::Rect& area);
    // A cursor cel drawn into or taken out of `surface` at `area`: noted when it is one of the flip's buffers.
    void NoteCursorArea(const Platform::Surface& surface, const Platform::Rect& area);
    void NoteDrawnCursor(int x, int y);
    // The 3-D path's parts of Init, Cleanup and PresentFrame.
    int Open3D();
    void Close3D();
    bool Present3D();
    // The cursor on the 3-D path: drawn by the renderer into the device's
    // back buffer just before it is shown, the pixels under it kept and put
    // back after, so the draw surface holds the frame without the cursor.
    void DrawCursor3D();
    void RestoreCursor3D();
    // The area around a cursor position clipped to `bounds`: the target
    // rectangle on the surface and the matching rectangle inside the area.
    void CursorRects(int x, int y, const TRect<int>& bounds, Platform::Rect& target,
                     Platform::Rect& inArea) const;
    // Draws the current cursor cel with its top-left corner at (x, y) of the
    // image, clipped to the image and to the cursor area it is centred in.
    void DrawCursorCel(DDImage& target, int x, int y);
    // What the cursor is clipped to: the picture's place on the screen, or the draw buffer.
    TRect<int> CursorBounds(bool toScreen) const;
    int CelOffsetX() const;
    int CelOffsetY() const;

    Platform::Display2D mDisplay;
    std::unique_ptr<Platform::Device3D> mpDevice3D;
    std::unique_ptr<D3DInterface> mpD3D;
    std::unique_ptr<D3DTester> mpD3DTester;
    std::set<DDImage*> mImageSet;
    std::atomic<std::uint32_t> mLastPresentTick{0};
    std::vector<std::uint32_t> mCursorBackground3D;
    Platform::Rect3D mCursorBackgroundRect3D;
    bool mbKeepPresented3D = false;
    std::vector<std::uint32_t> mPresented3D;
};

} // namespace Plox
