/*
 * Paints one whole image at a node. Draw only forwards to the const DrawImage, which derived
 * classes can also call.
 */
#include "framework/scene/TImageRenderable.h"

#include "framework/graphics/Graphics.h"

namespace Plox
{

void TImageRenderable::DrawImage(Graphics* g, const PloxMatrix3& matrix) const
{
    if (!mVisible || mImage == nullptr)
        return;
    if (mFullMatrix)
    {
        g->PaintImageWithMatrix(mImage, matrix, 0.0f, 0.0f);
        return;
    }
    // Only the matrix's translation column is carried over, which drops rotation and scale.
    PloxMatrix3 placed;
    PloxMatrix3::MakeTranslation(placed, matrix.m[0][2], matrix.m[1][2]);
    g->PaintImageWithMatrix(mImage, placed, 0.0f, 0.0f);
}

void TImageRenderable::Draw(Graphics* g, const PloxMatrix3& matrix)
{
    DrawImage(g, matrix);
}

} // namespace Plox
