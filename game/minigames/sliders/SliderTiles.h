#pragma once

#include <string>

#include "framework/base/LcgRandom.h"

// The pictures of a sliding-blocks board that are chosen by number.

// How many background tiles the board draws from: the scene's
// "NoOfDifferentTiles", cut to the tiles "IMAGE_MINIGAME_SLIDERS_TILE_1", "_2",
// ... that the resource id table holds without a gap, so no tile name is ever
// looked up that does not exist. 0 when not even the first one exists.
int SliderTileCount(int noOfDifferentTiles);

// The resource id of a random background tile: "IMAGE_MINIGAME_SLIDERS_TILE_" +
// (random mod count + 1); -1 when count is not positive.
int SliderTileId(Plox::LcgRandom& random, int count);

// The lock picture under the exit: "IMAGE_MINIGAME_SLIDERS_KEY_LOCK_" + N for N of
// 5, 6 or 7, the one of 5 for any other N.
std::string SliderLockImageName(int dimension);
