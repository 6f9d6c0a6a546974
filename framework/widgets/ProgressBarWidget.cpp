/*
 * Paints a proportional bar in three layers, all sized by the fill image, so without a fill image
 * nothing is drawn at all. Draw turns the node's position into a top-left corner and hands over to
 * DrawAt, which scales the fill image's width or height by Fraction and cuts out that part.
 * SetValue keeps the stored value within the maximum, which is fixed at construction.
 */
#include "framework/widgets/ProgressBarWidget.h"

#include "framework/base/SaturatingCast.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/PixelBlend.h"

#include <algorithm>

namespace Plox
{

namespace
{

void DrawWholeStretched(Graphics* g, Image* image, int x, int y, int w, int h)
{
    // The null test must come first because the image's own size is read below; an empty target
    // rectangle draws nothing.
    if (image == nullptr || w <= 0 || h <= 0)
    {
        return;
    }
    g->DrawImageRegionStretched(
        image, TRect<float>(float(x), float(y), float(w), float(h)),
        TRect<float>(0.0f, 0.0f, float(image->GetWidth()), float(image->GetHeight())));
}

} // namespace

ProgressBarWidget::ProgressBarWidget(float maximum, float value, bool horizontal)
    : mValue(value), mMaximum(maximum), mHorizontal(horizontal)
{
}

ProgressBarWidget::ProgressBarWidget(float maximum, bool horizontal)
    : mMaximum(maximum), mHorizontal(horizontal)
{
}

TClipContent* ProgressBarWidget::Clone() const
{
    // A memberwise copy: the clone points to the same images, which neither object owns.
    return new ProgressBarWidget(*this);
}

void ProgressBarWidget::SetFillImage(Image* image)
{
    mFillImage = image;
}

void ProgressBarWidget::SetBackImage(Image* image)
{
    mBackImage = image;
}

void ProgressBarWidget::SetFrontImage(Image* image)
{
    mFrontImage = image;
}

void ProgressBarWidget::SetValue(float value)
{
    if (value == mValue)
    {
        return;
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. With maximum 50, a value of 60 is stored as 50; with maximum -1, it is stored as
    // 0.
    mValue = std::clamp(value, 0.0f, std::max(mMaximum, 0.0f));
}

int ProgressBarWidget::GetFillWidth() const
{
    return mFillImage != nullptr ? mFillImage->GetWidth() : 0;
}

int ProgressBarWidget::GetFillHeight() const
{
    return mFillImage != nullptr ? mFillImage->GetHeight() : 0;
}

int ProgressBarWidget::GetBarLength() const
{
    return mHorizontal ? GetFillWidth() : GetFillHeight();
}

int ProgressBarWidget::GetFilledLength() const
{
    if (!(mMaximum > 0.0f))
    {
        return 0;
    }
    return TruncateToInt(float(GetBarLength()) * mValue / mMaximum);
}

float ProgressBarWidget::Fraction() const
{
    return mMaximum > 0.0f ? mValue / mMaximum : 0.0f;
}

void ProgressBarWidget::Draw(Graphics* g, const PloxMatrix3& matrix)
{
    const PloxVector2 position = matrix.GetTranslation();
    // Only the translation is used, so rotation and scale in the matrix have no effect. A 60 by 20
    // fill image at (100, 50) gets its corner at (70, 40).
    DrawAt(g, TruncateToInt(position.x - float(GetFillWidth()) * 0.5f),
           TruncateToInt(position.y - float(GetFillHeight()) * 0.5f));
}

void ProgressBarWidget::DrawAt(Graphics* g, int x, int y)
{
    const float f = Fraction();
    const int fw = GetFillWidth();
    const int fh = GetFillHeight();
    DrawWholeStretched(g, mBackImage, x, y, fw, fh);
    if (mFillImage != nullptr)
    {
        const float fwf = float(fw);
        const float fhf = float(fh);
        if (mHorizontal && !mFillFromRight)
        {
            // Source and target have the same size, so the image is uncovered rather than
            // squeezed: width 100 at a quarter shows its first 25 columns.
            const int filled = TruncateToInt(fwf * f);
            if (filled > 0)
            {
                const TRect<float> part(0.0f, 0.0f, float(filled), fhf);
                g->DrawImageRegionStretched(mFillImage, TRect<float>(float(x), float(y), float(filled), fhf),
                                            part);
            }
        }
        else if (mHorizontal)
        {
            const float filled = fwf * f;
            // The same offset is applied to source and target, which keeps the picture in place as
            // it fills: width 100 at a quarter draws columns 75 to 100 at x + 75.
            const int start = TruncateToInt(fwf - filled);
            if (filled > 0.0f)
            {
                g->DrawImageRegionStretched(mFillImage, TRect<float>(float(x + start), float(y), filled, fhf),
                                            TRect<float>(float(start), 0.0f, filled, fhf));
            }
        }
        else
        {
            const int filled = TruncateToInt(fhf * f);
            if (filled > 0)
            {
                // Rows count downwards, so filling from the bottom starts at the empty part's
                // height: height 40 at a quarter skips 30 rows and draws the last 10.
                const int top = TruncateToInt(fhf - fhf * f);
                g->DrawImageRegionStretched(mFillImage,
                                            TRect<float>(float(x),
                                                         float(TruncateToInt(float(y) + fhf - fhf * f)), fwf,
                                                         float(filled)),
                                            TRect<float>(0.0f, float(top), fwf, float(filled)));
            }
        }
    }
    DrawWholeStretched(g, mFrontImage, x, y, fw, fh);
}

} // namespace Plox
