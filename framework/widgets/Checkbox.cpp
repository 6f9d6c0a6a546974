/*
 * Keeps one ticked flag and paints it from whichever artwork is set. A mouse press and SetChecked
 * both store the new flag first, then call the listener, then ask for a repaint, so a listener
 * that asks IsChecked already gets the new state.
 */
#include "framework/widgets/Checkbox.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/CheckboxListener.h"

namespace Plox
{

Checkbox::Checkbox(Image* emptyImage, Image* tickedImage, int id, CheckboxListener* listener)
    : mListener(listener), mId(id), mEmptyImage(emptyImage), mTickedImage(tickedImage)
{
    mShowsHandCursor = true;
}

void Checkbox::SetChecked(bool ticked, bool notify)
{
    mTicked = ticked;
    if (notify && mListener != nullptr)
    {
        mListener->OnCheckboxToggled(mId, mTicked);
    }
    Invalidate();
}

bool Checkbox::IsChecked() const
{
    return mTicked;
}

void Checkbox::OnMouseDownButton(int x, int y, int button, int clicks)
{
    Widget::OnMouseDownButton(x, y, button, clicks);
    mTicked = !mTicked;
    if (mListener != nullptr)
    {
        mListener->OnCheckboxToggled(mId, mTicked);
    }
    Invalidate();
}

void Checkbox::Paint(Graphics* g)
{
    if (mTickedRect.mWidth == 0 && mEmptyImage != nullptr && mTickedImage != nullptr)
    {
        g->PaintImage(mTicked ? mTickedImage : mEmptyImage, 0, 0);
        return;
    }
    if (mTickedRect.mWidth != 0 && mEmptyImage != nullptr)
    {
        g->DrawImageRegion(mEmptyImage, 0, 0, mTicked ? mTickedRect : mEmptyRect);
        return;
    }
    // A lone image that neither branch above could use leaves the box blank; the drawn square is
    // kept for a box with no image at all.
    if (mEmptyImage != nullptr || mTickedImage != nullptr)
    {
        return;
    }
    const int w = mWidth;
    const int h = mHeight;
    g->SetColor(mOutlineColor);
    g->FillRect(0, 0, w, h);
    g->SetColor(mFillColor);
    // One pixel in on each side: a 20 by 20 box gets an 18 by 18 fill at (1, 1).
    g->FillRect(1, 1, w - 2, h - 2);
    if (mTicked)
    {
        g->SetColor(mTickColor);
        g->DrawLine(1, 1, w - 2, h - 2);
        g->DrawLine(w - 1, 1, 1, h - 2);
    }
}

} // namespace Plox
