/*
 * Draws one cel of an image, picked by mClock, from a strip that runs across, down or up the
 * image. Draw calls CatchUp before it reads the clock.
 */
#include "framework/scene/TImageCellRenderable.h"

#include "framework/graphics/Graphics.h"

namespace Plox
{

TImageCellRenderable* TImageCellRenderable::Clone() const
{
    auto* copy = new TImageCellRenderable(*this);
    if (!mTicker.WasDrawn())
        copy->mTicker.Restart();
    return copy;
}

void TImageCellRenderable::Draw(Graphics* g, const PloxMatrix3& matrix)
{
    if (mImage == nullptr)
        return;
    CatchUp();
    mTicker.MarkDrawn();
    const int cel = mImage->GetAnimCel(mClock);
    const float cw = float(mImage->GetCelWidth());
    const float ch = float(mImage->GetCelHeight());
    TRect<float> source;
    // The horizontal flag wins if both are set. Counting from the bottom, cel 0 of a 96 high image
    // with cels 32 high starts at 64.
    if (mHorizontalStrip)
        source = TRect<float>(float(cel) * cw, 0.0f, cw, ch);
    else if (mRowsFromBottom)
        source = TRect<float>(0.0f, float(mImage->GetHeight()) - float(cel + 1) * ch, cw, ch);
    else
        source = TRect<float>(0.0f, float(cel) * ch, cw, ch);
    g->DrawImageRegionMatrix(mImage, matrix, source, 0.0f, 0.0f);
}

} // namespace Plox
