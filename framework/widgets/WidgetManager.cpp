/*
 * Routes mouse, keyboard, focus and modal state to a tree of widgets and repaints what has changed
 * in it. Input calls hit-test the tree from the top down, and hover, pressed and focus pointers
 * decide which widget hears of the event. Widget callbacks may remove widgets, so code that uses a
 * pointer after a callback guards it with a watch, which ForgetWidget clears. Painting takes the
 * dirty flags and the invalid area gathered since the last pass, paints children bottom to top,
 * then the overlays they requested. On some software targets the pass is recorded first and only
 * its differences from the last frame are drawn.
 */
#include "framework/widgets/WidgetManager.h"

#include "framework/base/SaturatingCast.h"
#include "framework/graphics/ChangedParts.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetHost.h"
#include "platform/VirtualKeys.h"

#include <algorithm>
#include <cstdint>

namespace Plox
{

// Guards a widget pointer held across a callback. ForgetWidget nulls the pointer, so Alive turns
// false once the widget is forgotten, even if its object still exists; it is also false from the
// start for a null widget. Meant for the stack, since the manager keeps its address until the
// destructor runs.
class WidgetManager::WidgetWatch
{
public:
    WidgetWatch(WidgetManager& manager, Widget* widget) : mManager(manager), mWidget(widget)
    {
        mManager.mWatches.push_back(this);
    }
    ~WidgetWatch()
    {
        auto& watches = mManager.mWatches;
        watches.erase(std::find(watches.begin(), watches.end(), this));
    }
    WidgetWatch(const WidgetWatch&) = delete;
    WidgetWatch& operator=(const WidgetWatch&) = delete;

    bool Alive() const { return mWidget != nullptr; }

private:
    friend class WidgetManager;
    WidgetManager& mManager;
    Widget* mWidget;
};

WidgetManager::WidgetManager(WidgetHost* host) : mHost(host)
{
    // The manager is the root of its own tree: children inserted here are attached to the manager
    // this field names.
    mManager = this;
}

WidgetManager::~WidgetManager()
{
    // Detaches the children while the manager's fields still exist, because detaching can run
    // widget callbacks. A child that is still at the front afterwards is unlinked by hand, so each
    // round makes progress. The widgets are not deleted.
    while (!mChildren.empty())
    {
        Widget* child = mChildren.front();
        DetachChild(child);
        if (!mChildren.empty() && mChildren.front() == child)
        {
            child->mParent = nullptr;
            mChildren.pop_front();
        }
    }
    mManager = nullptr;
}

void WidgetManager::SetWindowScaling(const TRect<int>& gameRect, const TRect<int>& windowRect)
{
    mScaling = WindowScaling{gameRect, windowRect};
    // The game's offset counts as a margin on both sides: an offset of 80 and a game width of 640
    // give a manager 800 wide.
    mWidth = gameRect.mWidth + 2 * gameRect.mX;
    mHeight = gameRect.mHeight + 2 * gameRect.mY;
}

void WidgetManager::ScaleToGame(int& x, int& y) const
{
    mScaling.ToGame(x, y);
}

void WidgetManager::ScaleToWindow(int& x, int& y) const
{
    mScaling.ToWindow(x, y);
}

int WidgetManager::CurrentFlags() const
{
    return mAppHasFocus ? mWidgetFlags : mLostFocusModifier.Apply(mWidgetFlags);
}

// With a base modal widget the pass starts below it, and the walk over the children flips
// mAtOrAboveModal on reaching it; with none, the normal flags apply throughout. The below-modal
// flags are built on CurrentFlags, so losing the application focus affects both words.
WidgetFlagsRecord WidgetManager::MakeFlagsRecord() const
{
    WidgetFlagsRecord record;
    record.mFlags = CurrentFlags();
    record.mBelowModalFlags = mBelowModalModifier.Apply(record.mFlags);
    record.mAtOrAboveModal = mBaseModalWidget == nullptr;
    return record;
}

bool WidgetManager::TickAllWidgets()
{
    WidgetFlagsRecord record = MakeFlagsRecord();
    ++mUpdateCount;
    mLastTickCount = mUpdateCount;
    TickTree(record);
    // The flag also covers invalidation from before this tick, so true means that a paint is due,
    // not that this tick caused it.
    return mDirty;
}

bool WidgetManager::TickWidgetsFractional(float fraction)
{
    WidgetFlagsRecord record = MakeFlagsRecord();
    TickTreeDelta(record, fraction);
    return mDirty;
}

void WidgetManager::PrepareStretchMode(Graphics& g, bool on3D) const
{
    g.SetQuickStretch(!on3D);
    g.SetSmoothSampling(on3D);
}

void WidgetManager::InvalidateArea(const TRect<int>& area)
{
    InvalidateArea(area, {area});
}

void WidgetManager::InvalidateArea(const TRect<int>& area, const std::vector<TRect<int>>& changedParts)
{
    // Two records are kept: the bounding area and the parts that really changed. Areas (0,0,10,10)
    // and (90,0,10,10) make a bounding area of (0,0,100,10), while the parts let the paint skip
    // the middle. Parts are cut to their area so that none reaches outside the bounding area.
    mInvalidArea = mInvalidArea.Union(area);
    for (const TRect<int>& part : changedParts)
    {
        AddChangedPart(mInvalidParts, part.Intersection(area));
    }
}

// Reports what the last pass touched. On false the area is still written but does not cover
// everything painted, so the caller has to treat the whole target as changed.
bool WidgetManager::GetPaintedArea(TRect<int>& area) const
{
    area = mPaintedArea;
    return !mPaintedWholeWidgets;
}

// A visible child is painted for one of two reasons: it is dirty, and then paints whole through an
// unclipped graphics, or it overlaps the invalid area, and then paints clipped to it. Returns
// whether a widget painted or, for a recorded pass, whether the target was drawn to.
bool WidgetManager::PaintDirtyWidgets()
{
    ++mPaintPasses;
    WidgetFlagsRecord record = MakeFlagsRecord();
    // Only direct children are counted, so a dirty nested widget brings about a whole paint only
    // when its top-level ancestor is marked too.
    const auto dirtyCount =
        std::count_if(mChildren.begin(), mChildren.end(), [](const Widget* w) { return w->IsDirty(); });
    mOverlays.clear();
    mLowestPendingOverlay = kNoPendingOverlay;
    const TRect<int> area = mInvalidArea;
    const bool areaAsked = area.mWidth > 0 && area.mHeight > 0;
    mInvalidArea = TRect<int>();
    // The parts this pass paints; what is asked while it paints goes to the next pass.
    mAskedParts.swap(mInvalidParts);
    mInvalidParts.clear();
    mPaintedArea = TRect<int>();
    mPaintedParts.clear();
    mPaintedWholeWidgets = false;

    const bool on3D = mHost != nullptr && mHost->Is3DActive();
    // A pass that paints whole widgets on a software target is written down and compared.
    const bool writesDown = mComparesWholePaints && dirtyCount != 0 && !on3D && mTargetImage != nullptr &&
                            !IsImage3D(mTargetImage);
    if (writesDown)
    {
        mRecorder.Begin(*mTargetImage, Graphics(mTargetImage).DrawsOnSurface());
    }
    // In a recorded pass the widgets draw into the recorder, and nothing reaches the target until
    // DrawWrittenPaint replays it.
    Graphics graphics(writesDown ? &mRecorder : mTargetImage);
    mCurrentGraphics = &graphics;
    DDImage* surfaceImage = dynamic_cast<DDImage*>(mTargetImage);
    // One lock spans the whole pass, overlays and replay included, and is released only if it was
    // obtained here.
    const bool locked = surfaceImage != nullptr && surfaceImage->LockPixels();

    bool painted = false;
    if (writesDown)
    {
        // A written-down pass is the whole frame: every visible widget over black, as a new
        // screen shows it. Where it differs from the last, it is drawn so, pixels no widget
        // covers included (the last frame's pictures there go with them).
        PaintFrameGround(graphics, *mTargetImage);
    }
    if (dirtyCount != 0 || areaAsked)
    {
        Graphics base(graphics);
        // Moves widget coordinates onto the target's pixels: with a game offset of 80, a widget at
        // x 80 lands on pixel 0. The clip below is set after this move and so is given in widget
        // coordinates.
        base.Translate(-mScaling.mGame.mX, -mScaling.mGame.mY);
        Graphics inArea(base);
        inArea.IntersectClipArea(area.mX, area.mY, area.mWidth, area.mHeight);
        if (areaAsked)
        {
            // In the target's pixels: the widgets' place moved by the game's offset.
            const TRect<int> onTarget(area.mX - mScaling.mGame.mX, area.mY - mScaling.mGame.mY, area.mWidth, area.mHeight);
            mPaintedArea = mTargetImage != nullptr
                               ? onTarget.Intersection(
                                     TRect<int>(0, 0, mTargetImage->GetWidth(), mTargetImage->GetHeight()))
                               : onTarget;
            for (const TRect<int>& part : mAskedParts)
            {
                const TRect<int> changed =
                    TRect<int>(part.mX - mScaling.mGame.mX, part.mY - mScaling.mGame.mY, part.mWidth, part.mHeight)
                        .Intersection(mPaintedArea);
                AddChangedPart(mPaintedParts, changed);
            }
            // Where the parts leave some of the area out, the widgets paint only the parts (the
            // rest keeps the pixels it has). The 3-D renderer draws the area whole.
            const bool partsLeaveOut =
                !mPaintedParts.empty() && !(mPaintedParts.size() == 1 && mPaintedParts[0] == mPaintedArea);
            // Two 10 by 10 parts in a 100 by 10 area leave pixels out, so the widgets are clipped
            // to the parts; a single part equal to the area needs no extra clip. The list is
            // passed on by address and must stay unchanged while children paint with it.
            mClipParts = partsLeaveOut && !on3D ? PartsApart(mPaintedParts) : std::vector<TRect<int>>();
            inArea.SetClipParts(mClipParts.empty() ? nullptr : &mClipParts);
        }
        ForEachChildSafely(
            [&](Widget* widget, const ChildCursor& cursor)
            {
                // Tested before any early return, so that a clean or hidden modal widget still
                // switches the flags for the widgets above it.
                if (widget == mBaseModalWidget)
                {
                    record.mAtOrAboveModal = true;
                }
                // A recorded frame has to hold every visible widget, since one left out would look
                // like a difference from the last frame.
                const bool whole = widget->IsDirty() || (writesDown && widget->mVisible);
                const bool inAskedArea = !whole && areaAsked && widget->mVisible &&
                                         widget->GetBounds().Intersection(area).mWidth > 0;
                if (!whole && !inAskedArea)
                {
                    return;
                }
                if (!widget->mVisible)
                {
                    // Nothing to paint; a stale flag would stop the invalidation
                    // of the widgets above it when it is shown again.
                    widget->mDirty = false;
                    return;
                }
                Graphics widgetGraphics(whole ? base : inArea);
                PrepareStretchMode(widgetGraphics, on3D);
                widgetGraphics.OffsetByFloat(widget->mX, widget->mY);
                widget->PaintTree(record, &widgetGraphics);
                // A modified cursor means that painting moved or removed this widget; it may no
                // longer exist, so its flag is not touched.
                if (whole && !cursor.mModified)
                {
                    widget->mDirty = false;
                }
                mPaintedWholeWidgets = mPaintedWholeWidgets || whole;
                painted = true;
            });
        // The area was asked for but no visible widget lay in it, so no painted area is reported.
        if (!painted)
        {
            mPaintedArea = TRect<int>();
            mPaintedParts.clear();
        }
    }
    // Overlays start from the pass's unclipped graphics and can draw outside the invalid area, so
    // mPaintedArea cannot describe a pass that had some.
    mPaintedWholeWidgets = mPaintedWholeWidgets || !mOverlays.empty();
    PaintRequestedOverlays(kNoPendingOverlay);
    if (writesDown)
    {
        painted = DrawWrittenPaint();
    }
    else if (painted || mPaintedWholeWidgets)
    {
        // Drawn straight onto the target: the last written-down paint no longer says what it shows.
        ForgetWrittenPaint();
    }

    if (locked)
    {
        surfaceImage->UnlockPixels();
    }
    mCurrentGraphics = nullptr;
    return painted;
}

// Brings the target from the last recorded frame to the new one. Without a held frame everything
// is replayed; otherwise the replay is limited to the parts where the two differ. Returns false
// when they are equal and nothing was drawn.
bool WidgetManager::DrawWrittenPaint()
{
    RecordedDraws draws = mRecorder.TakeDraws();
    DrawsChange change;
    change.whole = !mWrittenPaintHeld;
    if (mWrittenPaintHeld)
    {
        change = CompareDraws(mWrittenPaint, draws);
    }
    bool drawn = true;
    if (change.whole)
    {
        ReplayDraws(draws, *mTargetImage);
        mPaintedWholeWidgets = true;
    }
    else
    {
        // Only where the draws differ: that is the painted area, part by part.
        mPaintedWholeWidgets = false;
        mPaintedArea = TRect<int>();
        mPaintedParts.clear();
        for (const TRect<int>& part : change.parts)
        {
            mPaintedArea = mPaintedArea.Union(part);
            AddChangedPart(mPaintedParts, part);
        }
        ReplayDraws(draws, *mTargetImage, change.parts);
        drawn = !change.parts.empty();
    }
    // Moved only after the comparison and the replay, which both still need the draws. It is
    // stored even when nothing differed.
    mWrittenPaint = std::move(draws);
    mWrittenPaintHeld = true;
    return drawn;
}

namespace
{

// The dirty flags of a tree, in the order the tree is walked, so that a paint that clears them
// can put them back.
void SaveDirtyFlags(Widget* widget, std::vector<bool>& flags)
{
    // Parents come before their children: a widget with two children stores its own flag, then the
    // first child's, then the second's.
    flags.push_back(widget->IsDirty());
    for (Widget* child : widget->GetChildren())
    {
        SaveDirtyFlags(child, flags);
    }
}

void RestoreDirtyFlags(Widget* widget, const std::vector<bool>& flags, std::size_t& at)
{
    // Flags are matched by position alone, so the tree must have the same shape as when they were
    // saved. The check keeps the walk from reading past the end if widgets were added.
    if (at < flags.size())
    {
        widget->SetDirty(flags[at++]);
    }
    for (Widget* child : widget->GetChildren())
    {
        RestoreDirtyFlags(child, flags, at);
    }
}

} // namespace

// Fills the target with opaque black. Works on a copy, so the colour does not leak into the
// caller's graphics. The size comes from the target, because the graphics may be drawing into the
// recorder.
void WidgetManager::PaintFrameGround(const Graphics& graphics, const Image& target)
{
    Graphics ground(graphics);
    ground.SetColor(Color(0, 0, 0, 255));
    ground.FillRect(0, 0, target.GetWidth(), target.GetHeight());
}

// Paints every visible widget into another image without using up the pending repaint: the dirty
// flags, the current graphics and the overlay requests are saved first and put back at the end.
// That also lets it run in the middle of a normal paint pass.
void WidgetManager::PaintWholeInto(Image& target)
{
    std::vector<bool> dirty;
    for (Widget* widget : mChildren)
    {
        SaveDirtyFlags(widget, dirty);
    }
    Graphics* const savedGraphics = mCurrentGraphics;
    std::vector<OverlayRequest> savedOverlays;
    // Leaves an empty list for this paint, so overlays requested here go into this image and those
    // waiting for an outer pass stay with that pass.
    savedOverlays.swap(mOverlays);
    const int savedLowestOverlay = mLowestPendingOverlay;
    mLowestPendingOverlay = kNoPendingOverlay;

    WidgetFlagsRecord record = MakeFlagsRecord();
    Graphics graphics(&target);
    mCurrentGraphics = &graphics;
    DDImage* surfaceImage = dynamic_cast<DDImage*>(&target);
    const bool locked = surfaceImage != nullptr && surfaceImage->LockPixels();
    PaintFrameGround(graphics, target);
    Graphics base(graphics);
    base.Translate(-mScaling.mGame.mX, -mScaling.mGame.mY);
    ForEachChildSafely(
        [&](Widget* widget, const ChildCursor&)
        {
            if (widget == mBaseModalWidget)
            {
                record.mAtOrAboveModal = true;
            }
            if (!widget->mVisible)
            {
                return;
            }
            Graphics widgetGraphics(base);
            PrepareStretchMode(widgetGraphics, false);
            widgetGraphics.OffsetByFloat(widget->mX, widget->mY);
            widget->PaintTree(record, &widgetGraphics);
        });
    PaintRequestedOverlays(kNoPendingOverlay);
    if (locked)
    {
        surfaceImage->UnlockPixels();
    }

    mCurrentGraphics = savedGraphics;
    mOverlays.swap(savedOverlays);
    mLowestPendingOverlay = savedLowestOverlay;
    std::size_t at = 0;
    for (Widget* widget : mChildren)
    {
        RestoreDirtyFlags(widget, dirty, at);
    }
}

void WidgetManager::InvalidateTree()
{
    WidgetContainer::InvalidateTree();
    // Without this the next recorded pass could find equal draws and leave the target as it is,
    // although a full repaint was asked for.
    ForgetWrittenPaint();
}

// Queues a late paint above the normal widgets. A widget may be queued several times, for instance
// once for each priority. Requests made outside a pass are lost, because PaintDirtyWidgets empties
// the list when it starts.
void WidgetManager::RequestOverlay(Widget* widget, int priority)
{
    if (widget == nullptr)
    {
        return;
    }
    mOverlays.push_back({widget, priority, false});
    mLowestPendingOverlay = std::min(mLowestPendingOverlay, priority);
}

void WidgetManager::PaintOverlayRequest(OverlayRequest& request)
{
    if (mCurrentGraphics == nullptr)
    {
        return;
    }
    Widget* widget = request.mWidget;
    // Starts from the pass's graphics and not from the one the widget painted with, so the clips
    // of its parents do not cut the overlay.
    Graphics g(*mCurrentGraphics);
    g.Translate(-mScaling.mGame.mX, -mScaling.mGame.mY);
    // The widget's place in the root, so nested widgets paint where they are.
    const TPoint<int> pos = widget->GetScreenPos();
    g.Translate(pos.mX, pos.mY);
    PrepareStretchMode(g, g.mbOn3D);
    widget->PaintOverlayLayer(&g, request.mPriority);
}

// Paints the requests with a priority below the limit, lowest first and in request order among
// equals. With priorities 5, 1 and 3 and a limit of 4 it paints 1 and 3 and leaves 5 pending. A
// limit of kNoPendingOverlay paints everything and then empties the list.
void WidgetManager::PaintRequestedOverlays(int limit)
{
    while (true)
    {
        if (mLowestPendingOverlay == kNoPendingOverlay)
        {
            mOverlays.clear();
            return;
        }
        if (mLowestPendingOverlay >= limit)
        {
            return;
        }
        const int current = mLowestPendingOverlay;
        // By index: painting may append requests.
        for (std::size_t i = 0; i < mOverlays.size(); ++i)
        {
            if (!mOverlays[i].mDone && mOverlays[i].mPriority == current)
            {
                // Marked before painting, so a nested call does not paint it again. The copy is
                // needed because a new request can reallocate the vector during the paint.
                mOverlays[i].mDone = true;
                OverlayRequest request = mOverlays[i];
                PaintOverlayRequest(request);
            }
        }
        // Found afresh from what is left, so a request added meanwhile is picked up even when its
        // priority is lower than the one just painted.
        mLowestPendingOverlay = kNoPendingOverlay;
        for (const OverlayRequest& request : mOverlays)
        {
            if (!request.mDone)
            {
                mLowestPendingOverlay = std::min(mLowestPendingOverlay, request.mPriority);
            }
        }
    }
}

// The click count also carries the button: negative counts mean right, 3 means middle, and others,
// such as 1 and the double click's 2, mean left.
int WidgetManager::ButtonBit(int clickCount)
{
    if (clickCount < 0)
    {
        return kButtonRight;
    }
    return clickCount == 3 ? kButtonMiddle : kButtonLeft;
}

bool WidgetManager::IsKeyDown(int virtualKey) const
{
    return virtualKey >= 0 && virtualKey < kKeyTableSize && mKeyTable[std::size_t(virtualKey)];
}

void WidgetManager::SetKeyDown(int virtualKey, bool down)
{
    if (virtualKey >= 0 && virtualKey < kKeyTableSize)
    {
        mKeyTable[std::size_t(virtualKey)] = down;
    }
}

bool WidgetManager::DispatchKeyDown(int virtualKey)
{
    // The table is updated before the callback, so a widget that asks for key states while
    // handling the key sees this one down.
    SetKeyDown(virtualKey, true);
    if (mFocusWidget != nullptr)
    {
        mFocusWidget->OnKeyPressed(virtualKey);
    }
    return true;
}

bool WidgetManager::DispatchKeyUp(int virtualKey)
{
    SetKeyDown(virtualKey, false);
    // The release of Tab while Control is down is kept from the focus widget, but the key table
    // has already been updated.
    if (virtualKey == Platform::VirtualKey::Tab && IsKeyDown(Platform::VirtualKey::Control))
    {
        return true;
    }
    if (mFocusWidget != nullptr)
    {
        mFocusWidget->OnKeyReleased(virtualKey);
    }
    return true;
}

bool WidgetManager::DispatchChar(wchar_t ch)
{
    // The tab character and the Tab virtual key share the number 9, so the same test filters the
    // typed character.
    if (ch == wchar_t(Platform::VirtualKey::Tab) && IsKeyDown(Platform::VirtualKey::Control))
    {
        return true;
    }
    if (mFocusWidget != nullptr)
    {
        mFocusWidget->OnCharTyped(ch);
    }
    return true;
}

// Tells a widget that the mouse entered or left. Callers set or clear mHoverWidget first, so the
// callback sees the new state. The callback may remove the widget, hence the watch before the
// cursor is changed.
void WidgetManager::SetOver(Widget* widget, bool over)
{
    WidgetWatch watch(*this, widget);
    widget->mIsOver = over;
    if (over)
    {
        widget->OnMouseEnter();
    }
    else
    {
        widget->OnMouseLeave();
    }
    if (watch.Alive() && widget->ShowsHandCursor())
    {
        widget->ShowHandCursor(over);
    }
}

void WidgetManager::ClearHover()
{
    if (mHoverWidget != nullptr)
    {
        Widget* old = mHoverWidget;
        // Cleared before the leave callback, so that removing the widget from inside it does not
        // send a second leave.
        mHoverWidget = nullptr;
        SetOver(old, false);
    }
}

// Finds the topmost widget at a point given in the container's coordinates. Children are tried
// from last to first, the reverse of the drawing order, and a widget's own children before the
// widget itself, so the deepest hit wins. The flags are narrowed on the way down, and a widget
// without the mouse flag hides its whole subtree from the search.
Widget* WidgetManager::FindWidgetAtPoint(WidgetContainer* container, int x, int y, int flags, int* localX,
                                         int* localY)
{
    flags = container->mFlagModifier.Apply(flags);
    bool belowModal = false;
    for (auto it = container->mChildren.rbegin(); it != container->mChildren.rend(); ++it)
    {
        Widget* widget = *it;
        int childFlags = widget->mFlagModifier.Apply(flags);
        if (belowModal)
        {
            childFlags = mBelowModalModifier.Apply(childFlags);
        }
        const bool considered = (childFlags & kWidgetFlagMouse) != 0 &&
                                (widget->mVisible || widget->mHitWhenHidden) && !widget->mDisabled &&
                                (!container->mExclusiveMouse || widget->mExclusiveAllowed);
        if (considered)
        {
            // The point in the child's own coordinates, with the fraction dropped: x 105 in a
            // child at 100.5 gives 4.
            const int childX = TruncateToInt(float(x) - widget->mX);
            const int childY = TruncateToInt(float(y) - widget->mY);
            Widget* found = FindWidgetAtPoint(widget, childX, childY, childFlags, localX, localY);
            if (found != nullptr)
            {
                return found;
            }
            // A widget that is not mouse-visible is passed through itself, although its children,
            // tried above, can still be hit.
            if (widget->mMouseVisible)
            {
                const TRect<int> inner = widget->GetInnerBounds();
                if (x >= inner.mX && x < inner.mX + inner.mWidth && y >= inner.mY &&
                    y < inner.mY + inner.mHeight && widget->IsPointOpaque(childX, childY))
                {
                    *localX = childX;
                    *localY = childY;
                    return widget;
                }
            }
        }
        // Set after the modal widget was tried, so only siblings behind it get the below-modal
        // flags. With children A, M, B and M modal, B and M are tested normally and A with the
        // modifier.
        if (widget == mBaseModalWidget)
        {
            belowModal = true;
        }
    }
    return nullptr;
}

// The outputs are written only on a hit, so callers can preset them with a fallback; either may be
// null.
Widget* WidgetManager::WidgetAtPoint(int x, int y, int* localX, int* localY)
{
    int foundX = 0;
    int foundY = 0;
    Widget* widget = FindWidgetAtPoint(this, x, y, CurrentFlags(), &foundX, &foundY);
    if (widget == nullptr || widget->mDisabled)
    {
        return nullptr;
    }
    if (localX != nullptr)
    {
        *localX = foundX;
    }
    if (localY != nullptr)
    {
        *localY = foundY;
    }
    return widget;
}

// Moves the hover to the widget under the point: the old one hears leave, then the new one hears
// enter and a move. When the widget stays the same, a move is sent only if the position changed,
// so a repeated call at the same point is silent.
void WidgetManager::UpdateHover(int x, int y)
{
    const int previousX = mLastMouseX;
    const int previousY = mLastMouseY;
    mLastMouseX = x;
    mLastMouseY = y;
    int localX = 0;
    int localY = 0;
    Widget* widget = WidgetAtPoint(x, y, &localX, &localY);
    if (widget != mHoverWidget)
    {
        WidgetWatch watch(*this, widget);
        ClearHover();
        if (widget == nullptr || !watch.Alive() || mHoverWidget != nullptr)
        {
            // The leave callback removed the new widget or hovered another one.
            return;
        }
        mHoverWidget = widget;
        SetOver(widget, true);
        if (watch.Alive())
        {
            widget->OnMouseMove(localX, localY);
        }
        return;
    }
    if (widget != nullptr && (previousX != x || previousY != y))
    {
        widget->OnMouseMove(localX, localY);
    }
}

bool WidgetManager::DispatchMouseMotion(int x, int y)
{
    // While a button is down, motion is a drag for the pressed widget and not a search for a new
    // hover.
    if (mPressedButtons != 0)
    {
        return DispatchMouseDrag(x, y);
    }
    mMouseInWindow = true;
    UpdateHover(x, y);
    return true;
}

bool WidgetManager::DispatchMouseDown(int x, int y, int clickCount)
{
    const int bit = ButtonBit(clickCount);
    mHeldButtons |= bit;
    UpdateHover(x, y);
    int localX = x;
    int localY = y;
    // Looked up again after UpdateHover, because its enter and leave callbacks can change the
    // tree.
    Widget* under = WidgetAtPoint(x, y, &localX, &localY);
    // The first press captures the mouse: a second button pressed meanwhile goes to the same
    // widget, wherever the pointer is.
    Widget* target = mPressedWidget != nullptr ? mPressedWidget : under;
    mPressedButtons |= bit;
    mPressedWidget = target;
    if (target == nullptr)
    {
        return true;
    }
    WidgetWatch watch(*this, target);
    if (target->AcceptsFocus())
    {
        SetFocus(target);
        if (!watch.Alive())
        {
            return true;
        }
    }
    target->mIsDown = true;
    target->OnMouseDown(localX, localY, clickCount);
    if (watch.Alive() && target->mPassesPressOn)
    {
        PassPressOn(target, x, y, clickCount);
    }
    return true;
}

// Hands a press on to the widget below when the catcher uncovered it in its own OnMouseDown.
// Nothing happens if the catcher lost the press or is still the one hit at the point. The button
// stays in mPressedButtons, so the later release goes to the new widget; the catcher gets no
// OnMouseUp.
void WidgetManager::PassPressOn(Widget* catcher, int x, int y, int clickCount)
{
    if (mPressedWidget != catcher || WidgetAtPoint(x, y, nullptr, nullptr) == catcher)
    {
        return;
    }
    catcher->mIsDown = false;
    // The uncovered widget is under the mouse now: a button counts its press only while it is.
    UpdateHover(x, y);
    int localX = x;
    int localY = y;
    Widget* below = WidgetAtPoint(x, y, &localX, &localY);
    mPressedWidget = below;
    if (below == nullptr)
    {
        return;
    }
    WidgetWatch watch(*this, below);
    if (below->AcceptsFocus())
    {
        SetFocus(below);
        if (!watch.Alive())
        {
            return;
        }
    }
    below->mIsDown = true;
    below->OnMouseDown(localX, localY, clickCount);
}

bool WidgetManager::DispatchMouseUp(int x, int y, int clickCount)
{
    const int bit = ButtonBit(clickCount);
    mHeldButtons &= ~bit;
    if (mPressedWidget != nullptr && (mPressedButtons & bit) != 0)
    {
        mPressedButtons &= ~bit;
        Widget* widget = mPressedWidget;
        // The capture lasts until the last button goes up: with left and right down, releasing
        // left keeps the widget for the right one. It is dropped before the callback, so removing
        // the widget there causes no second release.
        if (mPressedButtons == 0)
        {
            mPressedWidget = nullptr;
        }
        widget->mIsDown = false;
        // The release point is the mouse position minus the widget's own
        // position (not its place in the root).
        widget->OnMouseUp(TruncateToInt(float(x) - widget->mX), TruncateToInt(float(y) - widget->mY),
                          clickCount);
    }
    else
    {
        // Reached, for example, when DetachChild dropped the pressed widget. The bit still has to
        // go, or later motion would go on counting as a drag.
        mPressedButtons &= ~bit;
    }
    UpdateHover(x, y);
    return true;
}

// The pressed widget gets every position in its own coordinates, even outside its bounds. During a
// drag only that widget can be hovered: the hover ends when the pointer leaves it and returns when
// it comes back.
bool WidgetManager::DispatchMouseDrag(int x, int y)
{
    mMouseInWindow = true;
    mLastMouseX = x;
    mLastMouseY = y;
    if (mHoverWidget != nullptr && mHoverWidget != mPressedWidget)
    {
        ClearHover();
    }
    if (mPressedWidget == nullptr)
    {
        return true;
    }
    Widget* pressed = mPressedWidget;
    WidgetWatch watch(*this, pressed);
    const TPoint<int> pos = pressed->GetScreenPos();
    pressed->OnMouseDrag(x - pos.mX, y - pos.mY);
    // The drag callback may have removed the widget or ended the press, and then its hover is no
    // longer this call's concern.
    if (!watch.Alive() || mPressedWidget != pressed)
    {
        return true;
    }
    if (WidgetAtPoint(x, y, nullptr, nullptr) == pressed)
    {
        if (mHoverWidget == nullptr)
        {
            mHoverWidget = pressed;
            SetOver(pressed, true);
        }
    }
    else
    {
        ClearHover();
    }
    return true;
}

bool WidgetManager::DispatchMouseExit(int /*x*/, int /*y*/)
{
    mMouseInWindow = false;
    ClearHover();
    return true;
}

void WidgetManager::DispatchMouseWheel(int delta)
{
    if (mFocusWidget != nullptr)
    {
        mFocusWidget->OnMouseWheel(delta);
    }
}

// Sends one OnMouseUp for each button in the mask, at the last known mouse position. The click
// counts mirror ButtonBit, so left and middle together give 1 and then 3. It stops as soon as a
// callback removes the widget.
void WidgetManager::ReleaseButtons(Widget* widget, int mask)
{
    static constexpr int kBits[3] = {kButtonLeft, kButtonRight, kButtonMiddle};
    static constexpr int kClickCounts[3] = {1, -1, 3};
    WidgetWatch watch(*this, widget);
    for (int i = 0; i < 3 && watch.Alive(); ++i)
    {
        if ((mask & kBits[i]) != 0)
        {
            widget->mIsDown = false;
            widget->OnMouseUp(TruncateToInt(float(mLastMouseX) - widget->mX),
                              TruncateToInt(float(mLastMouseY) - widget->mY), kClickCounts[i]);
        }
    }
}

void WidgetManager::ReleaseHeldButtons()
{
    if (mPressedWidget == nullptr || mPressedButtons == 0)
    {
        return;
    }
    // Cleared first, so a widget forgotten during its release is not released
    // a second time.
    Widget* widget = mPressedWidget;
    const int mask = mPressedButtons;
    mPressedWidget = nullptr;
    mPressedButtons = 0;
    ReleaseButtons(widget, mask);
}

// Re-evaluates the hover for a mouse that has not moved, for when the widgets under it have.
// During a press it only takes the hover away and gives it to nobody else.
void WidgetManager::RefreshHover()
{
    if (mPressedWidget != nullptr)
    {
        if (mHoverWidget != nullptr &&
            WidgetAtPoint(mLastMouseX, mLastMouseY, nullptr, nullptr) != mPressedWidget)
        {
            ClearHover();
        }
        return;
    }
    if (mMouseInWindow)
    {
        UpdateHover(mLastMouseX, mLastMouseY);
    }
}

bool WidgetManager::BelongsHere(const Widget* widget) const
{
    return widget->GetManager() == this;
}

// The old widget loses the focus before the new one gains it. If the loss callback focuses another
// widget, that choice stands; a widget removed meanwhile or belonging to another manager is not
// focused. While the application is inactive the widget is only remembered, and OnAppActivated
// tells it later.
void WidgetManager::SetFocus(Widget* widget)
{
    if (widget == mFocusWidget)
    {
        return;
    }
    WidgetWatch watch(*this, widget);
    Widget* old = mFocusWidget;
    mFocusWidget = nullptr;
    if (old != nullptr)
    {
        old->OnFocusLost();
    }
    if (widget != nullptr && watch.Alive() && mFocusWidget == nullptr && BelongsHere(widget))
    {
        mFocusWidget = widget;
        if (mAppHasFocus)
        {
            widget->OnFocusGained();
        }
    }
}

void WidgetManager::OnAppActivated()
{
    if (mAppHasFocus)
    {
        return;
    }
    mAppHasFocus = true;
    if (mFocusWidget != nullptr)
    {
        mFocusWidget->OnFocusGained();
    }
}

void WidgetManager::OnAppDeactivated()
{
    if (!mAppHasFocus)
    {
        return;
    }
    mHeldButtons = 0;
    // Releases the held keys while the focus widget still has the focus, so it hears of each and
    // no key stays stuck. In ascending order Tab, 9, comes before Control, 17, so with both down
    // its release is filtered out.
    for (int key = 0; key < kKeyTableSize; ++key)
    {
        if (mKeyTable[std::size_t(key)])
        {
            DispatchKeyUp(key);
        }
    }
    mAppHasFocus = false;
    // The widget is told of the loss but stays in mFocusWidget, so that OnAppActivated can give
    // the focus back.
    if (mFocusWidget != nullptr)
    {
        mFocusWidget->OnFocusLost();
    }
}

// Drops the manager's live references to a widget, which must still be a usable object because the
// leave, release and focus callbacks run from here. Each pointer is cleared before its callback,
// so a nested call finds nothing left to do.
void WidgetManager::ForgetWidget(Widget* widget)
{
    // Done first, so that callers further up the stack already see the widget as gone when the
    // callbacks below run.
    for (WidgetWatch* watch : mWatches)
    {
        if (watch->mWidget == widget)
        {
            watch->mWidget = nullptr;
        }
    }
    for (OverlayRequest& request : mOverlays)
    {
        if (request.mWidget == widget)
        {
            // Marked and not erased, because PaintRequestedOverlays may be walking this list by
            // index.
            request.mDone = true;
        }
    }
    if (widget == mHoverWidget)
    {
        mHoverWidget = nullptr;
        SetOver(widget, false);
    }
    if (widget == mPressedWidget)
    {
        const int mask = mPressedButtons;
        mPressedWidget = nullptr;
        mPressedButtons = 0;
        ReleaseButtons(widget, mask);
    }
    if (widget == mFocusWidget)
    {
        mFocusWidget = nullptr;
        widget->OnFocusLost();
    }
    if (widget == mBaseModalWidget)
    {
        mBaseModalWidget = nullptr;
    }
}

// The records stay on the stack and only lose what they would have restored. mWidget is left
// alone, since PopModalLevel just compares it.
void WidgetManager::ForgetInModalRecords(const Widget* widget)
{
    for (ModalRecord& record : mModalStack)
    {
        if (record.mPreviousBaseModal == widget)
        {
            record.mPreviousBaseModal = nullptr;
        }
        if (record.mPreviousFocus == widget)
        {
            record.mPreviousFocus = nullptr;
        }
    }
}

void WidgetManager::DetachChild(Widget* widget)
{
    // The child test keeps the press intact when the call is for a widget nested deeper, which the
    // base method would not detach either.
    if (widget != nullptr && widget == mPressedWidget && ContainsChild(widget))
    {
        // Leaves without a release.
        mPressedWidget = nullptr;
    }
    WidgetContainer::DetachChild(widget);
}

// Sets the modal widget and takes from the widgets below it what the modifier removes: hover and
// press with the mouse flag, focus with the focus flag. Widgets at or above it keep theirs. A null
// widget only stores the modifier.
void WidgetManager::SetModalBase(Widget* widget, const FlagModifier& belowModal)
{
    mBaseModalWidget = widget;
    mBelowModalModifier = belowModal;
    if (widget == nullptr)
    {
        return;
    }
    if ((belowModal.mRemove & kWidgetFlagMouse) != 0)
    {
        if (mHoverWidget != nullptr && IsLayeredBelow(mHoverWidget, widget))
        {
            ClearHover();
        }
        if (mPressedWidget != nullptr && IsLayeredBelow(mPressedWidget, widget))
        {
            ReleaseHeldButtons();
        }
    }
    if ((belowModal.mRemove & kWidgetFlagFocus) != 0 && mFocusWidget != nullptr &&
        IsLayeredBelow(mFocusWidget, widget))
    {
        Widget* old = mFocusWidget;
        mFocusWidget = nullptr;
        old->OnFocusLost();
    }
}

void WidgetManager::PushModalLevel(Widget* widget)
{
    PushModalLevel(widget, kDefaultBelowModal);
}

void WidgetManager::PushModalLevel(Widget* widget, const FlagModifier& belowModal)
{
    // Saved before SetModalBase, which may clear the focus that PopModalLevel is to restore.
    mModalStack.push_back({widget, mBaseModalWidget, mFocusWidget, mBelowModalModifier});
    SetModalBase(widget, belowModal);
}

void WidgetManager::PopModalLevel(Widget* widget)
{
    // Only the topmost level can be ended; a call for another widget changes nothing.
    if (mModalStack.empty() || mModalStack.back().mWidget != widget)
    {
        return;
    }
    // Goes on until a restored level has a modal widget. With A and then B pushed, popping B
    // restores A and stops; if A has been nulled in B's record, A's own level is popped as well.
    while (!mModalStack.empty())
    {
        // A copy, because the record leaves the stack before its values are used and the focus
        // callbacks may push new levels.
        const ModalRecord record = mModalStack.back();
        mModalStack.pop_back();
        SetModalBase(record.mPreviousBaseModal, record.mPreviousBelowModal);
        // The earlier focus returns only when nothing holds it now, so a widget focused in the
        // meantime keeps it.
        if (mFocusWidget == nullptr && record.mPreviousFocus != nullptr)
        {
            SetFocus(record.mPreviousFocus);
        }
        if (mBaseModalWidget != nullptr)
        {
            break;
        }
    }
}

} // namespace Plox
