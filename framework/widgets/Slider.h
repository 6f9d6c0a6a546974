#pragma once

#include "framework/widgets/Widget.h"

#include "framework/graphics/Color.h"

namespace Plox
{

class Font;
class Image;
class SliderListener;

// A slider: a three-part track image (left cap, tiled middle, right cap, each
// a third of the image) and a thumb image. The value runs from 0 to 1 along
// the track; the range maps it to the number reported beside it. The track
// may use only a centred fraction of the widget's length (the scale).
// Horizontal by default; a vertical slider runs from top (0) to bottom (1)
// and takes its track's parts from the image's thirds top to bottom. It can
// show its number, rounded to a whole one, centred on the thumb.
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
    // The fraction of the widget's length the track uses, centred.
    virtual void SetScale(float scale);

    void SetHorizontal(bool horizontal);
    bool IsHorizontal() const { return mHorizontal; }
    // The number is drawn only with a font.
    void SetShowsValue(bool shows, Font* font, const Color& color);
    bool ShowsValue() const { return mShowsValue; }
    // The number as shown: the range value rounded to a whole number.
    int GetShownNumber() const;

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

    // Length (width, or height when vertical) x scale: the pixels the track covers.
    double GetScaledWidth() const;
    // Where the scaled track starts inside the widget.
    double GetTrackOffset() const;
    // The thumb's leading edge (left, or top when vertical), measured from the track offset.
    int GetThumbPosition() const;

private:
    int Length() const { return mHorizontal ? mWidth : mHeight; }
    // The thumb's size along the track.
    int ThumbWidth() const;
    // The local point's place along the track.
    int TrackX(int x, int y) const;
    void PaintTrack(Graphics* g) const;
    void PaintNumber(Graphics* g, int thumbX, int thumbY) const;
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
    bool mHorizontal = true;
    bool mShowsValue = false;
    Font* mValueFont = nullptr;
    Color mValueColor = Color(255, 255, 255);
};

} // namespace Plox
