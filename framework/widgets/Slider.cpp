#include "framework/widgets/Slider.h"

#include "framework/base/SaturatingCast.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/SliderListener.h"
#include "framework/widgets/WidgetHostAccess.h"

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

double Slider::GetScaledWidth() const
{
    return double(mWidth) * double(mScale);
}

double Slider::GetTrackOffset() const
{
    return (1.0 - double(mScale)) * double(mWidth) * 0.5;
}

int Slider::ThumbWidth() const
{
    return mThumbImage != nullptr ? mThumbImage->GetWidth() : 0;
}

int Slider::GetThumbPosition() const
{
    return TruncateToInt((GetScaledWidth() - double(ThumbWidth())) * mValue);
}

int Slider::TrackX(int x) const
{
    return TruncateToInt(double(x) - GetTrackOffset());
}

bool Slider::IsOnThumb(int trackX) const
{
    const int thumb = GetThumbPosition();
    return trackX >= thumb && trackX < thumb + ThumbWidth();
}

void Slider::Paint(Graphics* g)
{
    if (mTrackImage != nullptr)
    {
        const int cap = mTrackImage->GetWidth() / 3;
        const int h = mTrackImage->GetHeight();
        const int ty = (mHeight - h) / 2;
        g->DrawImageRegion(mTrackImage, 0, ty, TRect<int>(0, 0, cap, h));
        // A track narrower than three pixels has no middle part to tile.
        const int tiles = cap > 0 ? (mWidth - cap - 1) / cap : 0;
        if (tiles > 0)
        {
            Graphics middle(*g);
            middle.IntersectClipArea(cap, ty, mWidth - 2 * cap, h);
            for (int i = 1; i <= tiles; ++i)
            {
                middle.DrawImageRegion(mTrackImage, cap * i, ty, TRect<int>(cap, 0, cap, h));
            }
        }
        g->DrawImageRegion(mTrackImage, mWidth - cap, ty, TRect<int>(2 * cap, 0, cap, h));
    }
    if (mThumbImage != nullptr)
    {
        const int x = TruncateToInt(GetTrackOffset() + (GetScaledWidth() - double(ThumbWidth())) * mValue);
        g->PaintImage(mThumbImage, x, (mHeight - mThumbImage->GetHeight()) / 2);
    }
}

void Slider::OnMouseLeave()
{
    if (!mDragging)
    {
        SelectHostCursor(*this, WidgetHost::kCursorArrow);
    }
}

void Slider::OnMouseMove(int x, int /*y*/)
{
    SelectHostCursor(*this, IsOnThumb(TrackX(x)) ? WidgetHost::kCursorDrag : WidgetHost::kCursorArrow);
}

void Slider::OnMouseDown(int x, int /*y*/, int /*clickCount*/)
{
    const int px = TrackX(x);
    if (IsOnThumb(px))
    {
        SelectHostCursor(*this, WidgetHost::kCursorDrag);
        mDragOffset = px - GetThumbPosition();
        mDragging = true;
        return;
    }
    const double scaled = GetScaledWidth();
    if (scaled > 0.0)
    {
        SetValue(double(px) / scaled);
    }
}

void Slider::OnMouseDrag(int x, int /*y*/)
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
    const double value = ClampUnit(double(TrackX(x) - mDragOffset) / travel);
    if (value != mValue)
    {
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
    mDragging = false;
    SelectHostCursor(*this, WidgetHost::kCursorArrow);
    if (mListener != nullptr)
    {
        mListener->OnSliderValue(mId, mValue, GetRangeValue());
        mListener->OnSliderReleased(mId);
    }
}

} // namespace Plox
