#pragma once

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

namespace PloxTest
{

// The sources of the reference scene: a 32 x 32 sprite with a colour gradient
// and alpha falling from the centre, and a 30 x 30 nine-part box.
void MakeSceneSprite(Plox::MemoryImage& sprite);
void MakeSceneBox(Plox::MemoryImage& box);

// Draws the reference scene (every kind of draw the context offers) through g
// into a 1024 x 768 target.
void DrawReferenceScene(Plox::Graphics& g, Plox::MemoryImage& sprite, Plox::MemoryImage& box);

} // namespace PloxTest
