#pragma once

#include "framework/graphics/DrawRecorder.h"
#include "framework/graphics/WindowScaling.h"
#include "framework/widgets/WidgetContainer.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Plox
{

class Graphics;
class Image;
class WidgetHost;

// The root of the widget tree and the only way input reaches widgets. Its
// children are the top-level widgets, back to front. It hit-tests the mouse
// top-down, captures the mouse for the widget a button went down on, tracks the
// hover widget, keeps one focus widget and a table of held keys, ticks the tree
// once per update, paints the top-level widgets that were invalidated and runs
// modal levels.
//
// Mouse positions given to it are in game coordinates (ScaleToGame converts
// window positions). The manager holds plain pointers to widgets and never
// deletes them; a widget leaving the tree (or being deleted while in it) goes
// through ForgetWidget, so no pointer outlives its widget.
class WidgetManager : public WidgetContainer
{
public:
    // Button bits of the pressed and held masks.
    static constexpr int kButtonLeft = 1;
    static constexpr int kButtonRight = 2;
    static constexpr int kButtonMiddle = 4;
    static constexpr int kKeyTableSize = 255;
    static constexpr int kNoPendingOverlay = 2147483647;

    // The host may be null (nothing is asked of the application then).
    explicit WidgetManager(WidgetHost* host);
    // Detaches every widget (without deleting it).
    ~WidgetManager() override;

    WidgetHost* GetHost() const { return mHost; }

    // Stores both rectangles (x, y, w, h); the manager's size becomes the game
    // size plus twice its offset.
    void SetWindowScaling(const TRect<int>& gameRect, const TRect<int>& windowRect);
    // Window to game coordinates and back, through the scaling (WindowScaling::ToGame and
    // ToWindow).
    void ScaleToGame(int& x, int& y) const;
    void ScaleToWindow(int& x, int& y) const;
    const TRect<int>& GetGameRect() const { return mScaling.mGame; }
    const TRect<int>& GetWindowRect() const { return mScaling.mWindow; }
    const WindowScaling& GetWindowScaling() const { return mScaling; }

    // The back-buffer image painted into; null draws nowhere.
    void SetTargetImage(Image* image)
    {
        mTargetImage = image;
        ForgetWrittenPaint();
    }
    Image* GetTargetImage() const { return mTargetImage; }
    // The context being painted through; null outside painting.
    Graphics* GetCurrentGraphics() const { return mCurrentGraphics; }

    // One update of the tree; returns the changed flag.
    bool TickAllWidgets();
    // The per-frame pass with the elapsed fraction; returns the changed flag.
    bool TickWidgetsFractional(float fraction);
    // Paints the dirty top-level widgets, and every visible top-level widget over
    // the area asked for by InvalidateArea clipped to that area; true when
    // anything was painted.
    bool PaintDirtyWidgets();
    // Asks for the area (in the coordinates top-level widgets are placed in) to be
    // painted again at the next PaintDirtyWidgets: every widget over it paints,
    // clipped to it, in their order, so the area comes out as a whole repaint
    // would draw it while the rest of the target is left as it is.
    void InvalidateArea(const TRect<int>& area);
    // The same, where only `changedParts` (within the area) will come out other than they are:
    // the widgets over the area paint only those parts (the rest of the area keeps its pixels),
    // and the present sends only them on. Parts asked again whole (a plain InvalidateArea, a
    // dirty widget) are painted whole.
    void InvalidateArea(const TRect<int>& area, const std::vector<TRect<int>>& changedParts);
    // After PaintDirtyWidgets: true, with the part of the target image painted,
    // when only areas were painted; false when whole widgets were (or overlays,
    // which may paint anywhere): then the whole target may have changed.
    bool GetPaintedArea(TRect<int>& area) const;
    // With GetPaintedArea true: the rectangles of the painted area whose pixels may have changed
    // (the whole area unless the invalidations named smaller parts), in the target's pixels.
    const std::vector<TRect<int>>& GetPaintedParts() const { return mPaintedParts; }
    // On (a software target only): a pass that paints whole widgets writes the whole frame's
    // draws down first (black, then every visible widget, dirty or not), compares them with the
    // last such pass's and draws only where they differ, cut to those parts (the pixels come out
    // as a whole repaint on a new screen makes them), and names those parts as the painted area.
    // A screen that paints itself whole at every update, where only a few things move, then
    // draws and presents only what moved; a widget that goes (a message closed) leaves nothing
    // behind, since what lay under it is in the draws whether or not it was painted again.
    void SetComparesWholePaints(bool compares)
    {
        mComparesWholePaints = compares;
        ForgetWrittenPaint();
    }
    bool GetComparesWholePaints() const { return mComparesWholePaints; }
    // The target was drawn on outside the paint passes, or must be painted anew: the next pass
    // that paints whole widgets draws everything it writes down.
    void ForgetWrittenPaint() { mWrittenPaintHeld = false; }
    // The draws of the last written-down pass (what the target shows when it is held).
    const RecordedDraws& GetWrittenPaint() const { return mWrittenPaint; }
    bool IsWrittenPaintHeld() const { return mWrittenPaintHeld; }
    // Every widget is painted again, everything drawn anew.
    void InvalidateTree() override;
    // Paints the whole frame onto `target` (an image of the target's size, not the target
    // itself): every visible top-level widget over black, as a new screen shows it after every
    // widget is invalidated; and leaves the manager and its widgets as they were (dirty flags,
    // the written-down paint, the painted parts). A whole repaint to hold a partly painted frame
    // against.
    void PaintWholeInto(Image& target);
    // How many times PaintDirtyWidgets ran, whether or not it painted anything.
    std::uint64_t GetPaintPassCount() const { return mPaintPasses; }

    bool DispatchKeyDown(int virtualKey);
    bool DispatchKeyUp(int virtualKey);
    bool DispatchChar(wchar_t ch);
    // clickCount: 1 left, 2 left double, -1 right, -2 right double, 3 middle.
    bool DispatchMouseDown(int x, int y, int clickCount);
    // clickCount: 1 left, -1 right, 3 middle.
    bool DispatchMouseUp(int x, int y, int clickCount);
    bool DispatchMouseMotion(int x, int y);
    void UpdateHover(int x, int y);
    bool DispatchMouseDrag(int x, int y);
    // The mouse left the window; the position is not used.
    bool DispatchMouseExit(int x, int y);
    void DispatchMouseWheel(int delta);
    void OnAppActivated();
    void OnAppDeactivated();
    // Sends the pending button releases to the pressed widget.
    void ReleaseHeldButtons();
    // Re-evaluates the hover widget after the tree changed.
    void RefreshHover();
    // Top-down hit test in game coordinates; the local point is written only
    // when a widget is found (either pointer may be null).
    Widget* WidgetAtPoint(int x, int y, int* localX, int* localY);

    void SetFocus(Widget* widget) override;
    void ForgetWidget(Widget* widget) override;
    void DetachChild(Widget* widget) override;

    // Makes the widget the base modal widget; widgets below it get the
    // modifier (by default: no mouse, no focus).
    void PushModalLevel(Widget* widget);
    void PushModalLevel(Widget* widget, const FlagModifier& belowModal);
    // Pops the most recent level when it was pushed for the widget.
    void PopModalLevel(Widget* widget);

    // Records an overlay request for the current paint.
    void RequestOverlay(Widget* widget, int priority);
    // Paints the pending overlays of the lowest priority, repeatedly, while
    // that priority is below the limit.
    void PaintRequestedOverlays(int limit);
    int GetLowestPendingOverlay() const { return mLowestPendingOverlay; }

    bool IsLeftHeld() const { return (mHeldButtons & kButtonLeft) != 0; }
    bool IsRightHeld() const { return (mHeldButtons & kButtonRight) != 0; }
    bool IsMiddleHeld() const { return (mHeldButtons & kButtonMiddle) != 0; }
    int GetHeldButtons() const { return mHeldButtons; }
    int GetPressedButtons() const { return mPressedButtons; }

    // Key table: held virtual keys 0 to 254. The application base may also set
    // and clear entries directly.
    bool IsKeyDown(int virtualKey) const;
    void SetKeyDown(int virtualKey, bool down);

    bool HasAppFocus() const { return mAppHasFocus; }
    Widget* GetFocusWidget() const { return mFocusWidget; }
    Widget* GetPressedWidget() const { return mPressedWidget; }
    Widget* GetHoverWidget() const { return mHoverWidget; }
    Widget* GetBaseModalWidget() const { return mBaseModalWidget; }
    bool IsMouseInWindow() const { return mMouseInWindow; }
    TPoint<int> GetLastMousePos() const { return {mLastMouseX, mLastMouseY}; }
    int GetWidgetFlags() const { return mWidgetFlags; }
    void SetWidgetFlags(int flags) { mWidgetFlags = flags; }
    // Applied to the widget flags while the application has no focus.
    void SetLostFocusModifier(const FlagModifier& modifier) { mLostFocusModifier = modifier; }
    const FlagModifier& GetBelowModalModifier() const { return mBelowModalModifier; }
    // The number of modal levels pushed and not popped.
    std::size_t GetModalDepth() const { return mModalStack.size(); }

    // The default below-modal modifier: remove the mouse and focus bits.
    static constexpr FlagModifier kDefaultBelowModal{0, kWidgetFlagMouse | kWidgetFlagFocus};

private:
    struct OverlayRequest
    {
        Widget* mWidget;
        int mPriority;
        bool mDone;
    };
    struct ModalRecord
    {
        Widget* mWidget;
        Widget* mPreviousBaseModal;
        Widget* mPreviousFocus;
        FlagModifier mPreviousBelowModal;
    };

    // Follows one widget through a callback: ForgetWidget clears it when the
    // widget leaves the manager (or is deleted, or disabled) meanwhile.
    class WidgetWatch;

    WidgetFlagsRecord MakeFlagsRecord() const;
    int CurrentFlags() const;
    Widget* FindWidgetAtPoint(WidgetContainer* container, int x, int y, int flags, int* localX, int* localY);
    // Entering: the over flag, OnMouseEnter and the hand cursor when the
    // widget shows it; leaving: the reverse.
    void SetOver(Widget* widget, bool over);
    // Leaves and clears the hover widget, if any.
    void ClearHover();
    // After the press on `catcher` (one that passes presses on): when it no longer takes the mouse
    // at the point, the press goes to the widget now there.
    void PassPressOn(Widget* catcher, int x, int y, int clickCount);
    // Releases every set bit of mask on the widget (left, right, middle).
    void ReleaseButtons(Widget* widget, int mask);
    void SetModalBase(Widget* widget, const FlagModifier& belowModal);
    // Clears the widget from the saved entries of every modal record.
    void ForgetInModalRecords(const Widget* widget);
    bool BelongsHere(const Widget* widget) const;
    void PaintOverlayRequest(OverlayRequest& request);
    // What a whole frame is painted on: black over the whole target, as a new screen holds it.
    static void PaintFrameGround(const Graphics& graphics, const Image& target);
    void PrepareStretchMode(Graphics& g, bool on3D) const;
    static int ButtonBit(int clickCount);

    friend class WidgetContainer;

    WidgetHost* mHost;
    Graphics* mCurrentGraphics = nullptr;
    Image* mTargetImage = nullptr;
    std::vector<OverlayRequest> mOverlays;
    int mLowestPendingOverlay = kNoPendingOverlay;
    bool mAppHasFocus = true;
    Widget* mFocusWidget = nullptr;
    Widget* mPressedWidget = nullptr;
    Widget* mHoverWidget = nullptr;
    Widget* mBaseModalWidget = nullptr;
    FlagModifier mLostFocusModifier;
    FlagModifier mBelowModalModifier;
    std::vector<ModalRecord> mModalStack;
    WindowScaling mScaling;
    // The area asked to be painted again (empty: none), and what the last paint covered.
    TRect<int> mInvalidArea;
    std::vector<TRect<int>> mInvalidParts;
    std::vector<TRect<int>> mAskedParts;
    TRect<int> mPaintedArea;
    std::vector<TRect<int>> mPaintedParts;
    // mPaintedParts apart from each other, as the clip parts of the widgets painted in the area.
    std::vector<TRect<int>> mClipParts;
    bool mPaintedWholeWidgets = false;
    std::uint64_t mPaintPasses = 0;
    // Written-down paints (SetComparesWholePaints): the recorder, the last pass's draws and
    // whether the target still shows them.
    bool mComparesWholePaints = false;
    DrawRecorder mRecorder;
    RecordedDraws mWrittenPaint;
    bool mWrittenPaintHeld = false;
    // Draws the pass written down onto the target where it differs from the last; false when
    // nothing differed.
    bool DrawWrittenPaint();
    bool mMouseInWindow = false;
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    int mPressedButtons = 0;
    int mHeldButtons = 0;
    std::array<bool, kKeyTableSize> mKeyTable{};
    int mWidgetFlags = kDefaultWidgetFlags;
    std::vector<WidgetWatch*> mWatches;
};

} // namespace Plox
