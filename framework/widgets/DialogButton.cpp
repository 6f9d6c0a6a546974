/*
 * Paints a button from parts of one box image and centres the label over it. Paint deals with two
 * cases itself: with no image it hands over to ButtonWidget::Paint, and with a zero-width normal
 * rectangle it stretches the whole image for every state. Otherwise PaintBox picks the part from
 * the disabled, pressed and hover state kept by the base classes.
 */
#include "framework/widgets/DialogButton.h"

#include "framework/base/SaturatingCast.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/SysFont.h"
#include "framework/widgets/WidgetHostAccess.h"

namespace Plox
{

namespace
{

TRect<float> ToFloat(const TRect<int>& r)
{
    return TRect<float>(float(r.mX), float(r.mY), float(r.mWidth), float(r.mHeight));
}

} // namespace

DialogButton::DialogButton(Image* componentImage, int id, ButtonListener* listener)
    : ButtonWidget(id, listener), mComponentImage(componentImage)
{
    mShowsHandCursor = true;
    static constexpr int kColors[6][3] = {{255, 255, 255}, {255, 255, 255}, {0, 0, 0},
                                          {255, 255, 255}, {132, 132, 132}, {212, 212, 212}};
    SetColorTable(&kColors[0][0], 6);
}

// The first matching state wins. mComponentImage must be set, which Paint has checked by then.
void DialogButton::PaintBox(Graphics* g)
{
    const TRect<float> box(0.0f, 0.0f, float(mWidth), float(mHeight));
    // Without a disabled part that has an area, a disabled button takes one of the looks below.
    if (mDisabled && mDisabledRect.mWidth > 0 && mDisabledRect.mHeight > 0)
    {
        g->PaintImageBoxed(ToFloat(mDisabledRect), box, mComponentImage);
    }
    else if (IsShownPressed())
    {
        g->PaintImageBoxed(ToFloat(mDownRect), box, mComponentImage);
    }
    else if (mOverAlpha > 0.0)
    {
        // A partial fade needs the normal box beneath it; a full one does not. At mOverAlpha 0.5
        // the over box gets alpha 127, from 127.5 cut down.
        if (mOverAlpha < 1.0)
        {
            g->PaintImageBoxed(ToFloat(mNormalRect), box, mComponentImage);
        }
        const Color saved = g->GetColor();
        const bool savedTint = g->GetTintImages();
        g->SetColor(Color(255, 255, 255, TruncateToInt(mOverAlpha * 255.0)));
        g->SetTintImages(true);
        g->PaintImageBoxed(ToFloat(mOverRect), box, mComponentImage);
        g->SetTintImages(savedTint);
        g->SetColor(saved);
    }
    else if (mIsOver)
    {
        g->PaintImageBoxed(ToFloat(mOverRect), box, mComponentImage);
    }
    else
    {
        g->PaintImageBoxed(ToFloat(mNormalRect), box, mComponentImage);
    }
}

void DialogButton::Paint(Graphics* g)
{
    if (mDrawsNothing)
    {
        return;
    }
    if (mComponentImage == nullptr)
    {
        ButtonWidget::Paint(g);
        return;
    }
    // With no font and an empty label mFont stays null, and the label step below is skipped.
    if (!mFont && !mLabel.empty())
    {
        WidgetHost* host = HostOf(*this);
        mFont = std::make_unique<SysFont>(host != nullptr ? host->GetFontHost() : nullptr, "Arial Unicode MS",
                                          12, 1, false, false, false);
    }
    const bool pressed = IsShownPressed();
    const TRect<float> box(0.0f, 0.0f, float(mWidth), float(mHeight));
    int shiftX = 0;
    int shiftY = 0;
    if (mNormalRect.mWidth != 0)
    {
        PaintBox(g);
        if (pressed)
        {
            shiftX = mPressOffset.mX;
            shiftY = mPressOffset.mY;
            g->Translate(shiftX, shiftY);
        }
    }
    else
    {
        if (pressed)
        {
            shiftX = mPressOffset.mX;
            shiftY = mPressOffset.mY;
            g->Translate(shiftX, shiftY);
        }
        g->PaintImageBoxed(box, mComponentImage);
    }
    if (mFont)
    {
        g->SetFont(mFont.get());
        g->SetColor(GetColorOrBlack(mIsOver ? kColorLabelHilite : kColorLabel));
        const int ascent = mFont->GetAscent();
        const int x = (mWidth - mFont->StringWidth(mLabel)) / 2 + mLabelOffset.mX;
        // With ascent 12, height 24 and no padding or offset, the baseline is (12 + 24 - 2 - 0 -
        // 1) / 2 = 16.
        const int y = mLabelOffset.mY + (ascent + mHeight - ascent / 6 - mFont->GetTopPadding() - 1) / 2;
        g->DrawString(mLabel, x, y);
    }
    // Takes back the press shift, which is zero for a released button, so later drawing is not
    // displaced.
    g->Translate(-shiftX, -shiftY);
}

} // namespace Plox
