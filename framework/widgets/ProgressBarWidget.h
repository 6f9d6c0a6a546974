#pragma once

#include "framework/scene/TClipContent.h"

namespace Plox
{

class Image;

// A scene-graph node that draws a bar filling from three images: the
// background and the front image stretched over the fill image's size, and
// between them the filled part of the fill image (from the left, from the
// right, or from the bottom when vertical). It is drawn centred on the node's
// position. Images are not owned.
class ProgressBarWidget : public TRenderable
{
public:
    ProgressBarWidget(float maximum, float value, bool horizontal);
    ProgressBarWidget(float maximum, bool horizontal);

    TClipContent* Clone() const override;
    // Centres the bar on the matrix's translation.
    void Draw(Graphics* g, const PloxMatrix3& matrix) override;

    // Draws the bar with its top-left corner at (x, y).
    virtual void DrawAt(Graphics* g, int x, int y);
    virtual void SetFillImage(Image* image);
    virtual void SetBackImage(Image* image);
    virtual void SetFrontImage(Image* image);

    // Stores the value held to [0, maximum].
    void SetValue(float value);
    float GetValue() const { return mValue; }
    float GetMaximum() const { return mMaximum; }
    void SetFillFromRight(bool fromRight) { mFillFromRight = fromRight; }
    bool IsHorizontal() const { return mHorizontal; }
    // The fill image's size; 0 without one.
    int GetFillWidth() const;
    int GetFillHeight() const;
    // The fill width when horizontal, its height otherwise.
    int GetBarLength() const;
    // trunc(length x value / maximum); 0 for a maximum that is not positive.
    int GetFilledLength() const;

private:
    // value / maximum, or 0 when the maximum is not positive.
    float Fraction() const;

    float mValue = 0.0f;
    float mMaximum = 0.0f;
    Image* mBackImage = nullptr;
    Image* mFillImage = nullptr;
    Image* mFrontImage = nullptr;
    bool mHorizontal = true;
    bool mFillFromRight = false;
};

} // namespace Plox
