/*
 * Checks how the sliders game chooses its pictures: the number of tiles to draw from, a random
 * tile id within that number, and the lock image for a board size. Names are looked up in the
 * resource table, where kResourceIdCount stands for a name not found.
 */
#include "game/minigames/sliders/SliderTiles.h"

#include "game/resources/ResourceTables.h"

#include <gtest/gtest.h>

namespace
{

TEST(SliderTilesTest, TileCountIsCutToTheTilesThatExist)
{
    // The id table names one tile, "IMAGE_MINIGAME_SLIDERS_TILE_1".
    EXPECT_EQ(SliderTileCount(1), 1);
    EXPECT_EQ(SliderTileCount(4), 1);
    // Zero and negative requests both give 0, which SliderTileId below must accept.
    EXPECT_EQ(SliderTileCount(0), 0);
    EXPECT_EQ(SliderTileCount(-2), 0);

    Plox::LcgRandom random(7);
    const int tile = resourceIdOfName("IMAGE_MINIGAME_SLIDERS_TILE_1");
    ASSERT_NE(tile, Res::kResourceIdCount);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(SliderTileId(random, SliderTileCount(4)), tile);
    // No tile to draw from: no id, and no division by zero.
    EXPECT_EQ(SliderTileId(random, 0), -1);
}

TEST(SliderTilesTest, LockPictureFollowsTheBoardSize)
{
    struct Case
    {
        int dimension;
        const char* name;
    };
    // Sizes 5 to 7 have a picture of their own; the smaller boards, 4 and 2, use the one for 5.
    for (const Case& c :
         {Case{5, "IMAGE_MINIGAME_SLIDERS_KEY_LOCK_5"}, Case{6, "IMAGE_MINIGAME_SLIDERS_KEY_LOCK_6"},
          Case{7, "IMAGE_MINIGAME_SLIDERS_KEY_LOCK_7"}, Case{4, "IMAGE_MINIGAME_SLIDERS_KEY_LOCK_5"},
          Case{2, "IMAGE_MINIGAME_SLIDERS_KEY_LOCK_5"}})
    {
        EXPECT_EQ(SliderLockImageName(c.dimension), c.name) << c.dimension;
        EXPECT_NE(resourceIdOfName(SliderLockImageName(c.dimension).c_str()), Res::kResourceIdCount);
    }
}

} // namespace
