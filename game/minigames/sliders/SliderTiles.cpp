/*
 * Turns numbers into the names or resource ids of a board's tile and lock pictures, first counting
 * the usable tiles.
 */
#include "game/minigames/sliders/SliderTiles.h"

#include "game/resources/ResourceTables.h"

namespace
{
int TileId(int number)
{
    return resourceIdOfName(("IMAGE_MINIGAME_SLIDERS_TILE_" + std::to_string(number)).c_str());
}
} // namespace

int SliderTileCount(int noOfDifferentTiles)
{
    int count = 0;
    // With tiles 1, 2 and 4 present and 5 asked for, this gives 2.
    while (count < noOfDifferentTiles && TileId(count + 1) != Res::kResourceIdCount)
        ++count;
    return count;
}

int SliderTileId(Plox::LcgRandom& random, int count)
{
    if (count <= 0)
        return -1;
    return TileId(random.Next() % count + 1);
}

std::string SliderLockImageName(int dimension)
{
    const int n = dimension == 6 || dimension == 7 ? dimension : 5;
    return "IMAGE_MINIGAME_SLIDERS_KEY_LOCK_" + std::to_string(n);
}
