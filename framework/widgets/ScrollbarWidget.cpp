/*
 * Keeps a scroll value in the owner's units and converts it to and from a thumb position in
 * pixels. Track clicks, thumb drags, held arrows and held paging all end in SetValue, which
 * clamps, reports to the listener and repaints. ClampAndRefresh is the shared step after a change
 * of value, total or page, and also decides whether the bar and its arrows are enabled. Mouse-down
 * picks paging or dragging, Tick repeats the paging, and mouse-up ends both.
 */
#include "framework/widgets/ScrollbarWidget.h"

#include "framework/base/SaturatingCast.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ScrollListener.h"
#include "framework/widgets/ScrollbuttonWidget.h"

#include <algorithm>

namespace Plox
{

ScrollbarWidget::ScrollbarWidget(int id, ScrollListener* listener) : mId(id), mListener(listener)
{
    SetDisabled(true);
    mUpButton = std::make_unique<ScrollbuttonWidget>(kUpButtonId, this, ScrollbuttonWidget::kArrowFollowsBar);
    mDownButton =
        std::make_unique<ScrollbuttonWidget>(kDownButtonId, this, ScrollbuttonWidget::kArrowFollowsBar);
    mUpButton->SetDisabled(true);
    mDownButton->SetDisabled(true);
    InsertChild(mUpButton.get());
    InsertChild(mDownButton.get());
}

ScrollbarWidget::~ScrollbarWidget()
{
    // The unique_ptr members delete the buttons after this body has run, so they are taken out of
    // the child list first and it is not left with dangling pointers.
    DetachChild(mUpButton.get());
    DetachChild(mDownButton.get());
}

void ScrollbarWidget::SetHideWhenUnscrollable(bool hide)
{
    mHideWhenUnscrollable = hide;
    if (hide)
    {
        // Hidden at once, whatever the current sizes; the next ClampAndRefresh shows the bar again
        // if the total exceeds the page.
        SetShown(false);
        mUpButton->SetShown(false);
        mDownButton->SetShown(false);
    }
}

void ScrollbarWidget::SetTotalSize(double total)
{
    mMaxValue = total;
    // A smaller total can pull the value back and so report it: with page 20 and value 70, a total
    // of 50 moves the value to 30.
    ClampAndRefresh();
    Invalidate();
}

void ScrollbarWidget::SetPageLength(double page)
{
    mPageSize = page;
    ClampAndRefresh();
    Invalidate();
}

void ScrollbarWidget::SetValue(double value)
{
    mValue = value;
    ClampAndRefresh();
    Report();
    Invalidate();
}

void ScrollbarWidget::Report()
{
    if (mListener != nullptr)
    {
        mListener->OnScrollPosition(mId, mValue);
    }
}

void ScrollbarWidget::SetHorizontal(bool horizontal)
{
    mHorizontal = horizontal;
    mUpButton->mHorizontal = horizontal;
    mDownButton->mHorizontal = horizontal;
}

// Button positions are relative to the bar, and their side is the bar's thickness: a vertical bar
// 16 by 132 puts the down button at y 116. The orientation is read here, so SetHorizontal must be
// called before this; it does not move the buttons itself.
void ScrollbarWidget::PlaceBarAndArrows(int x, int y, int width, int height)
{
    SetBounds(float(x), float(y), width, height);
    if (mHorizontal)
    {
        mUpButton->Resize(0, 0, height, height);
        mDownButton->Resize(width - height, 0, height, height);
    }
    else
    {
        mUpButton->Resize(0, 0, width, width);
        mDownButton->Resize(0, height - width, width, width);
    }
}

bool ScrollbarWidget::IsScrolledToEnd() const
{
    // Less than a full unit left also counts as the end: with total 100 and page 20, a value of 79
    // is at the end and 78.5 is not.
    return mMaxValue - mPageSize - mValue <= 1.0;
}

void ScrollbarWidget::ScrollToEnd()
{
    mValue = mMaxValue - mPageSize;
    ClampAndRefresh();
    // The clamp reports only a value it had to alter, so going through SetValue makes sure the
    // listener hears of the jump.
    SetValue(mValue);
}

int ScrollbarWidget::UpButtonWidth() const
{
    return mUpButton->mWidth;
}

int ScrollbarWidget::GetTrackLength() const
{
    return (mHorizontal ? mWidth : mHeight) - 2 * UpButtonWidth();
}

int ScrollbarWidget::GetThumbLength() const
{
    // Nothing to scroll (an empty total included): no thumb.
    if (!CanScroll() || mMaxValue <= 0.0)
    {
        return 0;
    }
    // Adding 0.5 rounds to the nearest pixel. A track of 100 with page 20 of total 100 gives 20;
    // page 2 would give 2 and is raised to the minimum so the thumb can still be grabbed.
    const int length = TruncateToInt(double(GetTrackLength()) * mPageSize / mMaxValue + 0.5);
    return std::max(length, kMinThumbLength);
}

int ScrollbarWidget::GetThumbOffset() const
{
    if (!CanScroll())
    {
        return UpButtonWidth();
    }
    const double room = double(GetTrackLength() - GetThumbLength());
    // The thumb travels over the track minus its own length. With track 100, thumb 20, buttons 16,
    // total 100, page 20 and value 40, this is 80 * 40 / 80 + 16 = 56. CanScroll above guarantees
    // a divisor greater than zero.
    return TruncateToInt(room * mValue / (mMaxValue - mPageSize) + 0.5) + UpButtonWidth();
}

void ScrollbarWidget::SetThumbOffset(int position)
{
    // A thumb that fills the track has nowhere to go.
    const int room = GetTrackLength() - GetThumbLength();
    if (room <= 0)
    {
        return;
    }
    // Inverse of GetThumbOffset: with the same numbers, position 56 gives value 40. Positions
    // beyond the track are left for SetValue to clamp.
    SetValue((mMaxValue - mPageSize) * double(position - UpButtonWidth()) / double(room));
}

int ScrollbarWidget::CompareToThumb(int x, int y) const
{
    const int p = mHorizontal ? x : y;
    const int thumb = GetThumbOffset();
    if (p < thumb)
    {
        return -1;
    }
    return p >= thumb + GetThumbLength() ? 1 : 0;
}

void ScrollbarWidget::ClampAndRefresh()
{
    const double before = mValue;
    // The upper limit goes first because it can be negative: with total 5 and page 10 the value
    // drops to -5 here, and the next test brings it to 0.
    if (mValue > mMaxValue - mPageSize)
    {
        mValue = mMaxValue - mPageSize;
    }
    if (mValue < 0.0)
    {
        mValue = 0.0;
    }
    const bool scrollable = CanScroll();
    SetDisabled(!scrollable);
    mUpButton->SetDisabled(!scrollable);
    mDownButton->SetDisabled(!scrollable);
    if (mHideWhenUnscrollable)
    {
        SetShown(scrollable);
        mUpButton->SetShown(scrollable);
        mDownButton->SetShown(scrollable);
    }
    if (mValue != before)
    {
        Report();
    }
}

void ScrollbarWidget::PaintThumb(Graphics* g, int x, int y, int w, int h)
{
    ScrollbuttonWidget::PaintBevel(g, x, y, w, h);
}

void ScrollbarWidget::Paint(Graphics* g)
{
    const int s = GetThumbLength();
    const int t = GetThumbOffset();
    const int length = mHorizontal ? mWidth : mHeight;
    const Color& before = mUpdateMode == kUpdatePagingBack ? kTrackPagingColor : kTrackColor;
    const Color& after = mUpdateMode == kUpdatePagingForward ? kTrackPagingColor : kTrackColor;
    if (mHorizontal)
    {
        g->SetColor(before);
        g->FillRect(0, 0, t, mHeight);
        if (s > 0)
        {
            PaintThumb(g, t, 0, s, mHeight);
        }
        g->SetColor(after);
        // The offset already includes the up button, so the two track parts and the thumb together
        // span the whole bar: length 132 with t 56 and s 20 leaves 56 here.
        g->FillRect(t + s, 0, length - t - s, mHeight);
    }
    else
    {
        g->SetColor(before);
        g->FillRect(0, 0, mWidth, t);
        if (s > 0)
        {
            PaintThumb(g, 0, t, mWidth, s);
        }
        g->SetColor(after);
        g->FillRect(0, t + s, mWidth, length - t - s);
    }
}

void ScrollbarWidget::OnMouseDownButton(int x, int y, int /*button*/, int /*clicks*/)
{
    if (!mDisabled)
    {
        switch (CompareToThumb(x, y))
        {
        case -1:
            SetValue(mValue - mPageSize);
            mUpdateMode = kUpdatePagingBack;
            mPageRepeatCount = 0;
            break;
        case 1:
            SetValue(mValue + mPageSize);
            mUpdateMode = kUpdatePagingForward;
            mPageRepeatCount = 0;
            break;
        default:
            mPressingThumb = true;
            // The drag is measured from this starting point, not added up move by move, so
            // rounding and clamping at the ends do not build up.
            mDragStartThumb = GetThumbOffset();
            mMouseDownX = x;
            mMouseDownY = y;
            break;
        }
    }
    // Tick compares this position with the thumb while the track is held, so it must be current
    // before the first update.
    mLastMouseX = x;
    mLastMouseY = y;
}

void ScrollbarWidget::OnMouseDrag(int x, int y)
{
    mLastMouseX = x;
    mLastMouseY = y;
    if (mPressingThumb)
    {
        SetThumbOffset(mDragStartThumb + (mHorizontal ? x - mMouseDownX : y - mMouseDownY));
    }
}

void ScrollbarWidget::OnMouseUpButton(int /*x*/, int /*y*/, int /*button*/, int /*clicks*/)
{
    mUpdateMode = kUpdateNone;
    mPressingThumb = false;
    Invalidate();
}

void ScrollbarWidget::OnMouseUpAt(int /*x*/, int /*y*/) {}

void ScrollbarWidget::Tick()
{
    Widget::Tick();
    if (mUpdateMode == kUpdateNone)
    {
        return;
    }
    // Paging goes on only while the mouse is still on the side being paged towards, so the thumb
    // stops once it reaches or passes the mouse.
    const int side = CompareToThumb(mLastMouseX, mLastMouseY);
    const bool back = mUpdateMode == kUpdatePagingBack;
    if ((back && side < 0) || (!back && side > 0))
    {
        if (++mPageRepeatCount == kRepeatDelay)
        {
            SetValue(back ? mValue - mPageSize : mValue + mPageSize);
            // Restarting at 20 rather than 0 leaves five updates until the count is 25 again.
            mPageRepeatCount = kPageRepeatRestart;
        }
    }
    else
    {
        // The thumb has reached the mouse.
        mUpdateMode = kUpdateNone;
        Invalidate();
    }
}

void ScrollbarWidget::OnButtonDownId(int id)
{
    mButtonRepeatCount = 0;
    SetValue(id == kUpButtonId ? mValue - 1.0 : mValue + 1.0);
}

void ScrollbarWidget::OnButtonPress(int /*id*/, int /*button*/) {}

void ScrollbarWidget::OnButtonHeld(int id)
{
    if (++mButtonRepeatCount == kRepeatDelay)
    {
        SetValue(id == kUpButtonId ? mValue - 1.0 : mValue + 1.0);
        // One below the delay, so the next held update already reaches 25 and moves another unit.
        mButtonRepeatCount = kArrowRepeatRestart;
    }
}

} // namespace Plox
