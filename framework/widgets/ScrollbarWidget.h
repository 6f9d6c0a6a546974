#pragma once

#include "framework/graphics/Color.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"

#include <memory>

namespace Plox
{

class ScrollListener;
class ScrollbuttonWidget;

// A scroll bar drawn with grey rectangles: two arrow buttons (its children,
// ids 0 and 1), a proportional thumb that can be dragged, and a track that
// pages when clicked and keeps paging while held. Value, total size and page
// are in the owner's units; the value runs from 0 to total - page.
//
// Every change of the value is reported to the listener, which is required.
// Holding an arrow moves by one unit at once, again after 25 updates and then
// on every update; holding the track pages again after 25 updates and then
// every 5.
class ScrollbarWidget : public Widget, public ButtonListener
{
public:
    static constexpr int kUpButtonId = 0;
    static constexpr int kDownButtonId = 1;
    static constexpr int kMinThumbLength = 8;
    // Updates before a held arrow or track repeats, and the counts they
    // restart from (every update, every 5 updates).
    static constexpr int kRepeatDelay = 25;
    static constexpr int kArrowRepeatRestart = 24;
    static constexpr int kPageRepeatRestart = 20;

    enum UpdateMode : int
    {
        kUpdateNone = 0,
        kUpdatePagingBack = 1,
        kUpdatePagingForward = 2,
    };

    static constexpr Color kTrackColor{232, 232, 232};
    static constexpr Color kTrackPagingColor{48, 48, 48};

    // Starts disabled, with both buttons disabled; value, total and page 0.
    ScrollbarWidget(int id, ScrollListener* listener);
    // Detaches and deletes the buttons.
    ~ScrollbarWidget() override;

    virtual void SetHideWhenUnscrollable(bool hide);
    virtual void SetTotalSize(double total);
    virtual void SetPageLength(double page);
    // Stores, clamps and reports the value; a value the clamp changed is
    // reported twice (by the clamp, then again).
    virtual void SetValue(double value);
    virtual void SetHorizontal(bool horizontal);
    // Bounds of the bar; the buttons become squares at both ends.
    virtual void PlaceBarAndArrows(int x, int y, int width, int height);
    virtual bool IsScrolledToEnd() const;
    virtual void ScrollToEnd();
    virtual void PaintThumb(Graphics* g, int x, int y, int w, int h);
    // The bar's length between the two buttons.
    virtual int GetTrackLength() const;
    // 0 when nothing can scroll; else proportional to page / total, at least 8.
    virtual int GetThumbLength() const;
    // The thumb's start along the bar (the up button's width included).
    virtual int GetThumbOffset() const;
    // Keeps the value in range, enables (and shows) the bar while it can
    // scroll, and reports a value it changed.
    virtual void ClampAndRefresh();
    // Sets the value that puts the thumb at the position along the bar.
    virtual void SetThumbOffset(int position);
    // -1 before the thumb, 1 after it, 0 on it (along the bar's axis).
    virtual int CompareToThumb(int x, int y) const;

    void Tick() override;
    void Paint(Graphics* g) override;
    void OnMouseDownButton(int x, int y, int button, int clicks) override;
    void OnMouseUpButton(int x, int y, int button, int clicks) override;
    void OnMouseUpAt(int x, int y) override;
    void OnMouseDrag(int x, int y) override;

    void OnButtonDownId(int id) override;
    void OnButtonPress(int id, int button) override;
    void OnButtonHeld(int id) override;

    double GetValue() const { return mValue; }
    double GetTotalSize() const { return mMaxValue; }
    double GetPageLength() const { return mPageSize; }
    bool IsHorizontal() const { return mHorizontal; }
    int GetId() const { return mId; }
    int GetUpdateMode() const { return mUpdateMode; }
    ScrollbuttonWidget* GetUpButton() const { return mUpButton.get(); }
    ScrollbuttonWidget* GetDownButton() const { return mDownButton.get(); }

private:
    bool CanScroll() const { return mMaxValue > mPageSize; }
    int UpButtonWidth() const;
    void Report();

    std::unique_ptr<ScrollbuttonWidget> mUpButton;
    std::unique_ptr<ScrollbuttonWidget> mDownButton;
    bool mHideWhenUnscrollable = false;
    int mId;
    double mValue = 0.0;
    double mMaxValue = 0.0;
    double mPageSize = 0.0;
    bool mHorizontal = false;
    bool mPressingThumb = false;
    int mDragStartThumb = 0;
    int mMouseDownX = 0;
    int mMouseDownY = 0;
    int mUpdateMode = kUpdateNone;
    int mPageRepeatCount = 0;
    int mButtonRepeatCount = 0;
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    ScrollListener* mListener;
};

} // namespace Plox
