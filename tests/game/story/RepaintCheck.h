#pragma once

// The check of the partial repaint while the story plays: after every frame the application
// presents with changed parts, the screen image (what the window was given) must equal, pixel for
// pixel, a whole repaint of the same frame: every widget painted whole over a copy of the screen
// image, as a repaint of the whole tree would paint it on the screen. The first difference fails
// the test with the screen on top, the update and the box of the differing pixels, and writes
// both pictures as PNG files; the check then stops (one fault, reported once).

#include "game/app/GameApp.h"

namespace Story
{

// Puts the check on the application for the rest of its life (the application holds it).
void CheckRepaintsAgainstWholeRepaints(GameApp& app);

} // namespace Story
