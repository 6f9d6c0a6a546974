#pragma once

// The check of the partial repaint while the story plays. It follows what the window was given
// (the whole frame, or only the parts a present names) and, after every present whose changed
// parts are not empty, holds that picture against a whole repaint of the same frame (every
// visible widget painted over black, as a new screen shows it after a screen-mode switch), pixel
// for pixel. The first difference fails the test with the screen on top, the update and the box
// of the differing pixels, and writes both pictures as PNG files beside the build; the check then
// stops (one fault, reported once).

#include "game/app/GameApp.h"

namespace Story
{

// Puts the check on the application for the rest of its life (the application holds it).
void CheckRepaintsAgainstWholeRepaints(GameApp& app);

} // namespace Story
