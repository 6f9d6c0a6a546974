/*
 * Draws a push button from state images or as a bevelled rectangle, and turns mouse events into
 * listener calls. Entering and leaving prepare the over image's strength, Tick moves it by the
 * fade steps and Paint blends with it. The pressed look and the held report depend on the down and
 * over flags, which the code here only reads. Releases and drags reach the listener only while the
 * mouse is over the button and the application has focus. Images are plain pointers that are not
 * deleted here, whereas the font is a private duplicate.
 */
#include "framework/widgets/ButtonWidget.h"

#include "framework/base/SaturatingCast.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SysFont.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>
#include <cstdint>

namespace Plox
{

namespace
{

// Fades stop this close to their ends, so steps such as 0.1 that do not add
// up exactly in binary still reach 0 and 1 in the expected number of updates.
constexpr double kFadeEpsilon = 1e-9;

} // namespace

ButtonWidget::ButtonWidget(int id, ButtonListener* listener) : mId(id), mListener(listener)
{
    mSeeThrough = true;
    static constexpr int kDefaultColors[6][3] = {{0, 0, 0},       {0, 0, 0},       {0, 0, 0},
                                                 {255, 255, 255}, {132, 132, 132}, {212, 212, 212}};
    SetColorTable(&kDefaultColors[0][0], 6);
}

ButtonWidget::~ButtonWidget() = default;

void ButtonWidget::SetFont(const Font* font)
{
    // The button keeps its own duplicate, so the caller's font is not taken over. Null clears the
    // font, and the next Paint with a label creates the default one.
    mFont.reset(font != nullptr ? font->Duplicate() : nullptr);
}

bool ButtonWidget::IsShownPressed() const
{
    // Both flags are needed: a button held down while the mouse is off it looks released, and
    // looks pressed again once the mouse is back.
    return mIsDown && mIsOver && !mDisabled;
}

void ButtonWidget::Resize(int x, int y, int w, int h)
{
    SetBounds(float(x), float(y), w, h);
    // The hit rectangle is in local coordinates and is reset to the full size here, so a smaller
    // one has to be set after resizing.
    mHitRect = TRect<int>(0, 0, w, h);
}

void ButtonWidget::EnableExtraImage(bool use)
{
    mUseHitMask = use;
    // The normal image becomes the mask only if none is set, and a later change of images does not
    // replace it. Enabling before a normal image exists leaves the mask null, and the whole hit
    // rectangle then counts as opaque.
    if (use && mHitMaskImage == nullptr)
    {
        mHitMaskImage = mNormalImage;
    }
}

void ButtonWidget::SetButtonImages(Image* normal, Image* over, Image* down)
{
    mNormalImage = normal;
    mOverImage = over;
    mDownImage = down;
}

void ButtonWidget::PaintStateImage(Graphics* g, Image* image, const TRect<int>& source, int x, int y)
{
    if (image == nullptr)
    {
        return;
    }
    PloxMatrix3 matrix;
    // Only the rotation, negated, and the scale of the widget's transform are used; the place
    // comes from x and y.
    PloxMatrix3::MakeRotation(matrix, -mTransform.GetRotationAngle());
    const PloxVector2 scale = mTransform.GetScale();
    matrix.Scale(scale.x, scale.y);
    const TRect<float> part =
        source.mWidth != 0
            ? TRect<float>(float(source.mX), float(source.mY), float(source.mWidth), float(source.mHeight))
            : TRect<float>(0.0f, 0.0f, float(image->GetWidth()), float(image->GetHeight()));
    // The position passed is offset by half the full image's size, even when only a part is drawn:
    // a 100 by 40 image at (1, 1) gives (51, 21).
    g->DrawImageRegionMatrix(image, matrix, part, float(x) + float(image->GetWidth()) * 0.5f,
                             float(y) + float(image->GetHeight()) * 0.5f);
}

void ButtonWidget::Paint(Graphics* g)
{
    if (mDrawsNothing)
    {
        return;
    }
    if (!mLabel.empty())
    {
        // The font has to exist before the label is measured below.
        EnsureDefaultFont();
    }
    // Inversion swaps the two looks, so an inverted button is drawn pressed while it is up.
    const bool pressed = IsShownPressed() != mInverted;

    int labelX = 0;
    int labelY = 0;
    if (mFont)
    {
        const int labelWidth = mFont->StringWidth(mLabel);
        if (mLabelJustify == kLabelCentred)
        {
            labelX = (mWidth - labelWidth) / 2;
        }
        else if (mLabelJustify == kLabelRight)
        {
            labelX = mWidth - labelWidth;
        }
        const int ascent = mFont->GetAscent();
        // Centres the label by its ascent less a sixth, in whole numbers: height 30 and ascent 12
        // give (30 + 12 - 2 - 1) / 2 = 19.
        labelY = (mHeight + ascent - ascent / 6 - 1) / 2;
    }
    g->SetFont(mFont.get());

    const int w = mWidth;
    const int h = mHeight;
    const Color& labelColor = GetColorOrBlack(mIsOver ? kColorLabelHilite : kColorLabel);

    // The disabled image does not count here: without any of these three the button is drawn with
    // rectangles.
    if (mNormalImage == nullptr && mOverImage == nullptr && mDownImage == nullptr)
    {
        if (!mFrameless)
        {
            g->SetColor(GetColorOrBlack(kColorFace));
            g->FillRect(0, 0, w, h);
        }
        if (!mFrameless)
        {
            // Pressed: dark top-left edges, light bottom-right, the inner
            // shadow along the top-left; released: the reverse, the shadow
            // along the bottom-right.
            g->SetColor(GetColorOrBlack(pressed ? kColorDarkEdge : kColorLightEdge));
            // The top and left edges stop one pixel short, leaving the shared corners to the
            // bottom and right edges.
            g->FillRect(0, 0, w - 1, 1);
            g->FillRect(0, 0, 1, h - 1);
            g->SetColor(GetColorOrBlack(pressed ? kColorLightEdge : kColorDarkEdge));
            g->FillRect(0, h - 1, w, 1);
            g->FillRect(w - 1, 0, 1, h);
            g->SetColor(GetColorOrBlack(kColorShadow));
            if (pressed)
            {
                g->FillRect(1, 1, w - 3, 1);
                g->FillRect(1, 1, 1, h - 3);
            }
            else
            {
                g->FillRect(1, h - 2, w - 2, 1);
                g->FillRect(w - 2, 1, 1, h - 2);
            }
        }
        const int shift = pressed ? 1 : 0;
        g->SetColor(labelColor);
        g->DrawString(mLabel, labelX + shift, labelY + shift);
        return;
    }

    if (pressed)
    {
        // Without a down image the over or normal image is moved by one pixel to suggest the
        // press. The label moves in all three cases.
        if (HasImage(mDownImage, mDownRect))
        {
            PaintStateImage(g, mDownImage, mDownRect, 0, 0);
        }
        else if (HasImage(mOverImage, mOverRect))
        {
            PaintStateImage(g, mOverImage, mOverRect, 1, 1);
        }
        else
        {
            PaintStateImage(g, mNormalImage, mNormalRect, 1, 1);
        }
        g->SetColor(GetColorOrBlack(kColorLabelHilite));
        g->DrawString(mLabel, labelX + 1, labelY + 1);
        return;
    }

    // The first match wins: the disabled image, then the over image at its fade strength, then the
    // plain over image, then the normal one.
    if (mDisabled && HasImage(mDisabledImage, mDisabledRect))
    {
        PaintStateImage(g, mDisabledImage, mDisabledRect, 0, 0);
    }
    else if (mOverAlpha > 0.0 && HasImage(mOverImage, mOverRect))
    {
        // The normal image is needed underneath only while the over image is still partly
        // transparent.
        if (HasImage(mNormalImage, mNormalRect) && mOverAlpha < 1.0)
        {
            PaintStateImage(g, mNormalImage, mNormalRect, 0, 0);
        }
        const Color savedColor = g->GetColor();
        const bool savedTint = g->GetTintImages();
        // The strength becomes the alpha of a white tint, 0.5 giving 127. Colour and tint mode are
        // put back afterwards so that later drawing is not tinted.
        g->SetColor(Color(255, 255, 255, TruncateToInt(mOverAlpha * 255.0)));
        g->SetTintImages(true);
        PaintStateImage(g, mOverImage, mOverRect, 0, 0);
        g->SetTintImages(savedTint);
        g->SetColor(savedColor);
    }
    else if ((mIsOver || mIsDown) && HasImage(mOverImage, mOverRect))
    {
        PaintStateImage(g, mOverImage, mOverRect, 0, 0);
    }
    else if (HasImage(mNormalImage, mNormalRect))
    {
        PaintStateImage(g, mNormalImage, mNormalRect, 0, 0);
    }
    g->SetColor(labelColor);
    g->DrawString(mLabel, labelX, labelY);
}

void ButtonWidget::Tick()
{
    Widget::Tick();
    if (mIsDown && mIsOver && mListener != nullptr)
    {
        // The listener must not destroy the button in this call, since the fade code below still
        // uses it.
        mListener->OnButtonHeld(mId);
    }
    // Fading out waits until the button is neither held nor hovered. A step of 0.25 takes full
    // strength to 0 in four updates; a step of 0 ends it at once.
    if (!mIsDown && !mIsOver && mOverAlpha > 0.0)
    {
        mOverAlpha = mFadeOutStep > 0.0 ? std::max(0.0, mOverAlpha - mFadeOutStep) : 0.0;
        if (mOverAlpha < kFadeEpsilon)
        {
            mOverAlpha = 0.0;
        }
        Invalidate();
    }
    if (mIsOver && mFadeInStep > 0.0 && mOverAlpha < 1.0)
    {
        mOverAlpha = std::min(1.0, mOverAlpha + mFadeInStep);
        if (mOverAlpha > 1.0 - kFadeEpsilon)
        {
            mOverAlpha = 1.0;
        }
        Invalidate();
    }
}

void ButtonWidget::InvalidateForHover()
{
    // A repaint is requested only where hovering can change the look: the pressed state, an over
    // image or a different label colour.
    if (mIsDown || HasImage(mOverImage, mOverRect) ||
        GetColorOrBlack(kColorLabelHilite) != GetColorOrBlack(kColorLabel))
    {
        Invalidate();
    }
}

void ButtonWidget::OnMouseEnter()
{
    // Without a fade-in, strength left from a fade-out is dropped so that Paint shows the over
    // image in full. With one, the fade climbs on from the strength left.
    if (mFadeInStep == 0.0 && mOverAlpha > 0.0)
    {
        mOverAlpha = 0.0;
    }
    InvalidateForHover();
    if (mListener != nullptr)
    {
        mListener->OnButtonMouseEnter(mId);
    }
}

void ButtonWidget::OnMouseLeave()
{
    // Without a fade-out, a partly finished fade-in must be cleared here, or Paint would go on
    // blending the over image until the next Tick.
    if (mFadeOutStep == 0.0 && mOverAlpha > 0.0)
    {
        mOverAlpha = 0.0;
    }
    else if (mFadeOutStep > 0.0 && mOverAlpha == 0.0)
    {
        // The over image fades out from full strength.
        mOverAlpha = 1.0;
    }
    InvalidateForHover();
    if (mListener != nullptr)
    {
        mListener->OnButtonMouseLeave(mId);
    }
}

void ButtonWidget::OnMouseMove(int x, int y)
{
    if (mListener != nullptr)
    {
        mListener->OnButtonMouseMove(mId, x, y);
    }
}

void ButtonWidget::OnMouseDownButton(int x, int y, int button, int clicks)
{
    Widget::OnMouseDownButton(x, y, button, clicks);
    Invalidate();
    if (mListener != nullptr)
    {
        mListener->OnButtonDown(mId, button, clicks);
    }
}

void ButtonWidget::EnsureDefaultFont()
{
    if (mFont)
    {
        return;
    }
    WidgetHost* host = mManager != nullptr ? mManager->GetHost() : nullptr;
    // Without a manager or host the font is built with a null font host, and it stays in use after
    // the button is attached.
    mFont = std::make_unique<SysFont>(host != nullptr ? host->GetFontHost() : nullptr, "Arial Unicode MS", 10,
                                      0, false, false, false);
}

bool ButtonWidget::HasManagerFocus() const
{
    return mManager != nullptr && mManager->HasAppFocus();
}

void ButtonWidget::OnMouseUpButton(int /*x*/, int /*y*/, int button, int /*clicks*/)
{
    // Releasing outside the button cancels the press. The mouse button's number is not tested
    // here, so right and middle releases are reported too and the listener must tell them apart.
    if (mIsOver && HasManagerFocus())
    {
        Invalidate();
        if (mListener != nullptr)
        {
            mListener->OnButtonPress(mId, button);
        }
    }
}

void ButtonWidget::OnMouseDrag(int x, int y)
{
    if (mIsOver && HasManagerFocus())
    {
        Invalidate();
        if (mListener != nullptr)
        {
            mListener->OnButtonMouseDrag(mId, x, y);
        }
    }
}

void ButtonWidget::SetDisabled(bool disabled)
{
    Widget::SetDisabled(disabled);
    if (HasImage(mDisabledImage, mDisabledRect))
    {
        Invalidate();
    }
}

bool ButtonWidget::IsPointOpaque(int x, int y) const
{
    // The hit rectangle includes its right and bottom edges.
    if (x < mHitRect.mX || x > mHitRect.mX + mHitRect.mWidth || y < mHitRect.mY ||
        y > mHitRect.mY + mHitRect.mHeight)
    {
        return false;
    }
    if (mHitMaskImage == nullptr || !mUseHitMask)
    {
        return true;
    }
    // The mask is read at (x, y) with its own row length; a point outside the
    // mask (on the inclusive edges, or with a mask smaller than the hit
    // rectangle) is not opaque.
    auto* mask = dynamic_cast<MemoryImage*>(mHitMaskImage);
    // A mask that is not a MemoryImage makes every point miss, as the cast then gives null.
    if (mask == nullptr || x < 0 || y < 0 || x >= mask->GetWidth() || y >= mask->GetHeight())
    {
        return false;
    }
    const std::uint32_t* bits = mask->GetBits();
    if (bits == nullptr)
    {
        return false;
    }
    // Rows follow one another without gaps, so in a mask 64 wide the point (3, 2) is element 131.
    // Alpha is the top byte and must exceed the threshold, not just equal it.
    const std::uint32_t pixel = bits[std::size_t(y) * std::size_t(mask->GetWidth()) + std::size_t(x)];
    return int(pixel >> 24) > kHitMaskAlphaThreshold;
}

} // namespace Plox
