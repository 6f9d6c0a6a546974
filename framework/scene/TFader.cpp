/*
 * Draws one image scaled to the fader's own size, with its opacity worked into a tint. The own and
 * inherited colours are multiplied whenever either is set, so drawing only reads the product.
 * GetDrawnOpacity turns the alpha and that product into one number, from which Draw decides
 * whether to skip, draw without setting a tint, or tint.
 */
#include "framework/scene/TFader.h"

#include "framework/base/SaturatingCast.h"
#include "framework/graphics/Graphics.h"

#include <algorithm>

namespace Plox
{

TFader::TFader(Image* image) : mImage(image)
{
    if (image != nullptr)
    {
        mWidth = image->GetWidth();
        mHeight = image->GetHeight();
    }
}

void TFader::SetColor(const Color& color)
{
    mInheritedColor = color;
    mDrawingColor = MultiplyColors(mOwnColor, mInheritedColor);
}

void TFader::SetOwnColor(const Color& color)
{
    mOwnColor = color;
    mDrawingColor = MultiplyColors(mOwnColor, mInheritedColor);
}

void TFader::SetAlpha(float alpha)
{
    // A NaN comes out as the minimum, because with this order of arguments both comparisons fail.
    mAlpha = std::max(mMinAlpha, std::min(alpha, mMaxAlpha));
}

void TFader::SetSize(int width, int height)
{
    mWidth = width;
    mHeight = height;
}

void TFader::SetMaxAlpha(float value)
{
    mMaxAlpha = std::clamp(value, 0.0f, 1.0f);
}

void TFader::SetMinAlpha(float value)
{
    mMinAlpha = std::clamp(value, 0.0f, 1.0f);
}

int TFader::GetDrawnOpacity() const
{
    if (mImage == nullptr || mAlpha <= 0.01f || mImage->GetWidth() <= 0 || mImage->GetHeight() <= 0)
        return kDrawsNothing;
    if (mDrawingColor == Color::White && mAlpha >= 0.99f)
        return kDrawsUntinted;
    // Alpha 0.5 with a colour alpha of 255 gives 127.5, cut to 127. The clamp keeps the result
    // apart from the two special values, -1 and 256.
    if (mAlpha < 1.0f)
        return std::clamp(TruncateToInt(mAlpha * float(mDrawingColor.mAlpha)), 0, 255);
    return mDrawingColor.mAlpha;
}

void TFader::Draw(Graphics* g, const PloxMatrix3& matrix)
{
    // Nothing without a picture, at alpha 0.01 or below, or for a picture without a size (no
    // size to divide by).
    const int opacity = GetDrawnOpacity();
    if (opacity == kDrawsNothing)
        return;
    const int imageWidth = mImage->GetWidth();
    const int imageHeight = mImage->GetHeight();
    const TRect<float> source(0.0f, 0.0f, float(imageWidth), float(imageHeight));
    PloxMatrix3 scale;
    PloxMatrix3::MakeScale(scale, float(double(mWidth) / double(imageWidth)),
                           float(double(mHeight) / double(imageHeight)));

    const bool savedTint = g->GetTintImages();
    const Color savedColor = g->GetColor();
    if (opacity != kDrawsUntinted)
    {
        Color color = mDrawingColor;
        g->SetTintImages(true);
        // The opacity already contains the colour's alpha, so it replaces that alpha; multiplying
        // again would count it twice.
        color.mAlpha = opacity;
        g->SetColor(color);
    }
    // The scale is the right-hand factor, so it stretches the image before the caller's matrix
    // places it.
    g->DrawImageRegionMatrix(mImage, matrix * scale, source, 0.0f, 0.0f);
    g->SetTintImages(savedTint);
    g->SetColor(savedColor);
}

void TFader::DrawAt(Graphics* g, int x, int y, double angleDegrees, float scale)
{
    if (mImage == nullptr || mAlpha == 0.0f)
        return;
    PloxMatrix3 t;
    PloxMatrix3::MakeTranslation(t, float(x), float(y));
    PloxMatrix3 r;
    PloxMatrix3::MakeRotationDegrees(r, float(angleDegrees));
    PloxMatrix3 s;
    PloxMatrix3::MakeScale(s, scale, scale);
    // The offset is scaled and turned as well: x = 10 with scale 2 and angle 0 lands at 20.
    Draw(g, s * r * t);
}

} // namespace Plox
