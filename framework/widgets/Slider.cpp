/*
 * Turns mouse positions into a value from 0 to 1 and draws the thumb at the place that value
 * gives. Mouse points pass through TrackX first, which takes off the centred track's offset, so
 * hit tests and drags work in track pixels. mValue is the one stored position; the range value,
 * the shown number and the thumb's place are computed from it on demand. A press on the thumb sets
 * mDragging and mDragOffset, which OnMouseDrag relies on, and the release clears the flag.
 */
#include "framework/widgets/Slider.h"

#include "framework/base/SaturatingCast.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/SliderListener.h"
#include "framework/widgets/WidgetHostAccess.h"

#include <cmath>
#include <string>

namespace Plox
{

namespace
{

double ClampUnit(double value)
{
    // NaN fails both tests and would stay NaN; it becomes 0.
    if (!(value > 0.0))
    {
        return 0.0;
    }
    return value < 1.0 ? value : 1.0;
}

} // namespace

Slider::Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener)
    : mListener(listener), mId(id), mTrackImage(trackImage), mThumbImage(thumbImage)
{
}

void Slider::SetValue(double value)
{
    mValue = ClampUnit(value);
    InvalidateFull();
}

void Slider::SetRange(double minimum, double maximum)
{
    // mValue stays as it is, so the thumb does not move but GetRangeValue answers differently:
    // value 0.5 means 5 in a range of 0 to 10 and 50 in one of 0 to 100.
    mRangeMinimum = minimum;
    mRangeMaximum = maximum;
}

void Slider::SetRangeValue(double rangeValue)
{
    const double span = mRangeMaximum - mRangeMinimum;
    if (span == 0.0)
    {
        return;
    }
    // Reversed bounds work too, because the signs cancel: in a range from 10 down to 0, the number
    // 8 gives -2 / -10 = 0.2. Numbers outside the range are clamped by SetValue.
    SetValue((rangeValue - mRangeMinimum) / span);
}

double Slider::GetRangeValue() const
{
    return mRangeMinimum + (mRangeMaximum - mRangeMinimum) * mValue;
}

bool Slider::SliderQuery() const
{
    return true;
}

void Slider::SetScale(float scale)
{
    mScale = scale;
}

void Slider::SetHorizontal(bool horizontal)
{
    mHorizontal = horizontal;
    InvalidateFull();
}

void Slider::SetShowsValue(bool shows, Font* font, const Color& color)
{
    mShowsValue = shows;
    mValueFont = font;
    mValueColor = color;
    InvalidateFull();
}

int Slider::GetShownNumber() const
{
    return TruncateToInt(std::round(GetRangeValue()));
}

double Slider::GetScaledWidth() const
{
    return double(Length()) * double(mScale);
}

double Slider::GetTrackOffset() const
{
    // Half of the unused length lies on either side: a length of 200 at scale 0.5 leaves 100
    // pixels over, so the track starts at 50.
    return (1.0 - double(mScale)) * double(Length()) * 0.5;
}

int Slider::ThumbWidth() const
{
    if (mThumbImage == nullptr)
    {
        return 0;
    }
    return mHorizontal ? mThumbImage->GetWidth() : mThumbImage->GetHeight();
}

int Slider::GetThumbPosition() const
{
    // The thumb travels the track less its own size, so it still fits at value 1. A scaled track
    // of 200 with a thumb of 20 puts value 0.5 at pixel 90.
    return TruncateToInt((GetScaledWidth() - double(ThumbWidth())) * mValue);
}

int Slider::TrackX(int x, int y) const
{
    return TruncateToInt(double(mHorizontal ? x : y) - GetTrackOffset());
}

bool Slider::IsOnThumb(int trackX) const
{
    const int thumb = GetThumbPosition();
    return trackX >= thumb && trackX < thumb + ThumbWidth();
}

void Slider::PaintTrack(Graphics* g) const
{
    if (mHorizontal)
    {
        const int cap = mTrackImage->GetWidth() / 3;
        const int h = mTrackImage->GetHeight();
        const int ty = (mHeight - h) / 2;
        g->DrawImageRegion(mTrackImage, 0, ty, TRect<int>(0, 0, cap, h));
        // A track narrower than three pixels has no middle part to tile.
        const int tiles = cap > 0 ? (mWidth - cap - 1) / cap : 0;
        if (tiles > 0)
        {
            // The tile count is rounded up and the clip cuts the surplus: width 95 with caps of 10
            // gives 8 tiles covering 10 to 89, of which the clip keeps 10 to 84. Clipping a copy
            // leaves g's own clip alone for the right cap.
            Graphics middle(*g);
            middle.IntersectClipArea(cap, ty, mWidth - 2 * cap, h);
            for (int i = 1; i <= tiles; ++i)
            {
                middle.DrawImageRegion(mTrackImage, cap * i, ty, TRect<int>(cap, 0, cap, h));
            }
        }
        g->DrawImageRegion(mTrackImage, mWidth - cap, ty, TRect<int>(2 * cap, 0, cap, h));
        return;
    }
    // The same three parts, stacked.
    const int cap = mTrackImage->GetHeight() / 3;
    const int w = mTrackImage->GetWidth();
    const int tx = (mWidth - w) / 2;
    g->DrawImageRegion(mTrackImage, tx, 0, TRect<int>(0, 0, w, cap));
    const int tiles = cap > 0 ? (mHeight - cap - 1) / cap : 0;
    if (tiles > 0)
    {
        Graphics middle(*g);
        middle.IntersectClipArea(tx, cap, w, mHeight - 2 * cap);
        for (int i = 1; i <= tiles; ++i)
        {
            middle.DrawImageRegion(mTrackImage, tx, cap * i, TRect<int>(0, cap, w, cap));
        }
    }
    g->DrawImageRegion(mTrackImage, tx, mHeight - cap, TRect<int>(0, 2 * cap, w, cap));
}

void Slider::PaintNumber(Graphics* g, int thumbX, int thumbY) const
{
    const std::wstring text = std::to_wstring(GetShownNumber());
    const int thumbWidth = mThumbImage != nullptr ? mThumbImage->GetWidth() : 0;
    const int thumbHeight = mThumbImage != nullptr ? mThumbImage->GetHeight() : 0;
    const int x = thumbX + (thumbWidth - mValueFont->StringWidth(text)) / 2;
    // DrawString takes the baseline, so the ascent is added to the top of the centred text box.
    const int y = thumbY + (thumbHeight - mValueFont->GetHeight()) / 2 + mValueFont->GetAscent();
    Graphics pen(*g);
    pen.SetFont(mValueFont);
    pen.SetColor(mValueColor);
    pen.DrawString(text, x, y);
}

void Slider::Paint(Graphics* g)
{
    if (mTrackImage != nullptr)
    {
        PaintTrack(g);
    }
    // Along the track the thumb follows the value; across it, it is centred.
    const int along = TruncateToInt(GetTrackOffset() + (GetScaledWidth() - double(ThumbWidth())) * mValue);
    const int thumbWidth = mThumbImage != nullptr ? mThumbImage->GetWidth() : 0;
    const int thumbHeight = mThumbImage != nullptr ? mThumbImage->GetHeight() : 0;
    const int x = mHorizontal ? along : (mWidth - thumbWidth) / 2;
    const int y = mHorizontal ? (mHeight - thumbHeight) / 2 : along;
    if (mThumbImage != nullptr)
    {
        g->PaintImage(mThumbImage, x, y);
    }
    if (mShowsValue && mValueFont != nullptr)
    {
        PaintNumber(g, x, y);
    }
}

void Slider::OnMouseLeave()
{
    // The pointer may leave the widget in mid-drag; the drag cursor then stays until OnMouseUpAt
    // resets it.
    if (!mDragging)
    {
        SelectHostCursor(*this, WidgetHost::kCursorArrow);
    }
}

void Slider::OnMouseMove(int x, int y)
{
    SelectHostCursor(*this, IsOnThumb(TrackX(x, y)) ? WidgetHost::kCursorDrag : WidgetHost::kCursorArrow);
}

void Slider::OnMouseDown(int x, int y, int /*clickCount*/)
{
    const int px = TrackX(x, y);
    if (IsOnThumb(px))
    {
        SelectHostCursor(*this, WidgetHost::kCursorDrag);
        // Remembers where inside the thumb it was gripped, so that the thumb does not jump to the
        // pointer on the first drag step.
        mDragOffset = px - GetThumbPosition();
        mDragging = true;
        return;
    }
    const double scaled = GetScaledWidth();
    // A track scaled to nothing has no place to click and would make the division meaningless.
    if (scaled > 0.0)
    {
        SetValue(double(px) / scaled);
    }
}

void Slider::OnMouseDrag(int x, int y)
{
    if (!mDragging)
    {
        return;
    }
    // A thumb as wide as the track has no room to travel: the value stays.
    const double travel = GetScaledWidth() - double(ThumbWidth());
    if (travel <= 0.0)
    {
        return;
    }
    // With a track of 200, a thumb of 20 and a grip 5 pixels into the thumb, track pixel 95 gives
    // (95 - 5) / 180 = 0.5. Past either end the clamp holds the value at 0 or 1.
    const double value = ClampUnit(double(TrackX(x, y) - mDragOffset) / travel);
    if (value != mValue)
    {
        // Stored before the listener is called, so a listener that asks the slider sees the new
        // value.
        mValue = value;
        if (mListener != nullptr)
        {
            mListener->OnSliderValue(mId, mValue, GetRangeValue());
        }
        InvalidateFull();
    }
}

void Slider::OnMouseUpAt(int /*x*/, int /*y*/)
{
    // Cleared before the callbacks, so IsDragging is already false inside them. The report below
    // is not tied to a drag, which is how a value set by a click on the track reaches the
    // listener.
    mDragging = false;
    SelectHostCursor(*this, WidgetHost::kCursorArrow);
    if (mListener != nullptr)
    {
        mListener->OnSliderValue(mId, mValue, GetRangeValue());
        mListener->OnSliderReleased(mId);
    }
}

} // namespace Plox
