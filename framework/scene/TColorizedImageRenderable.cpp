/*
 * Draws the base image with the renderable's colour set and tinting on, then puts back the colour
 * and tint flag it found.
 */
#include "framework/scene/TColorizedImageRenderable.h"

#include "framework/graphics/Graphics.h"

namespace Plox
{

void TColorizedImageRenderable::Draw(Graphics* g, const PloxMatrix3& matrix)
{
    const Color savedColor = g->GetColor();
    const bool savedTint = g->GetTintImages();
    g->SetColor(mColor);
    g->SetTintImages(true);
    DrawImage(g, matrix);
    g->SetColor(savedColor);
    g->SetTintImages(savedTint);
}

} // namespace Plox
