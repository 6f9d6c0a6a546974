#pragma once

#include "framework/widgets/Widget.h"

namespace Plox
{

class Image;
class SliderListener;

// A horizontal slider: a three-part track image (left cap, tiled middle, right
// cap, each a third of the image) and a thumb image. The value runs from 0 to
// 1 along the track; the range maps it to the number reported beside it. The
// track may use only a centred fraction of the widget's width (the scale).
//
// Clicking the track moves the thumb's left edge to the click without telling
// the listener; dragging the thumb reports every change; every release reports
// the value and then the release.
class Slider : public Widget
{
public:
    // Either image may be null (a slider without a track draws only its thumb).
    Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener);

    // Clamps to [0, 1] and redraws; the listener is not told.
    virtual void SetValue(double value);
    virtual void SetRange(double minimum, double maximum);
    // Sets the value from a number of the range. An empty range (equal bounds)
    // maps no number to a value, so the value stays as it is.
    virtual void SetRangeValue(double rangeValue);
    virtual double GetRangeValue() const;
    virtual bool SliderQuery() const;
    // The fraction of the widget's width the track uses, centred.
    virtual void SetScale(float scale);

    void Paint(Graphics* g) override;
    void OnMouseLeave() override;
    void OnMouseMove(int x, int y) override;
    void OnMouseDown(int x, int y, int clickCount) override;
    void OnMouseUpAt(int x, int y) override;
    void OnMouseDrag(int x, int y) override;

    double GetValue() const { return mValue; }
    int GetId() const { return mId; }
    bool IsDragging() const { return mDragging; }
    float GetScale() const { return mScale; }
    double GetRangeMinimum() const { return mRangeMinimum; }
    double GetRangeMaximum() const { return mRangeMaximum; }

    // Width x scale: the pixels the track covers.
    double GetScaledWidth() const;
    // Where the scaled track starts inside the widget.
    double GetTrackOffset() const;
    // The thumb's left edge, measured from the track offset.
    int GetThumbPosition() const;

private:
    int ThumbWidth() const;
    int TrackX(int x) const;
    bool IsOnThumb(int trackX) const;

    double mRangeMinimum = 0.0;
    double mRangeMaximum = 1.0;
    SliderListener* mListener;
    double mValue = 0.0;
    int mId;
    Image* mTrackImage;
    Image* mThumbImage;
    bool mDragging = false;
    int mDragOffset = 0;
    float mScale = 1.0f;
};

} // namespace Plox
