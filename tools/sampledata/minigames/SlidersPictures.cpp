// The sliding blocks' pictures drawn apart from the kinds: the floor and the blocks, so that a
// player tells at a glance an empty cell (dark floor) from a block (light wood in a dark frame).
#include "SlidersData.h"

#include <cstdint>

namespace
{
constexpr std::uint32_t kFloor = 0xFF26282Eu;
constexpr std::uint32_t kWood = 0xFFCFA066u;
constexpr std::uint32_t kWoodFrame = 0xFF3A2410u;
constexpr int kFrame = 4;
} // namespace

ImageLib::ImagePtr SlidersPicture(const std::string& name)
{
    int width = 0;
    int height = 0;
    if (!SlidersPictureSize(name, width, height))
        return nullptr;
    if (name.rfind("IMAGE_MINIGAME_SLIDERS_TILE_", 0) == 0)
        return NamedSolid("FLOOR", width, height, kFloor);
    if (name != "IMAGE_MINIGAME_SLIDERS_BLOCK_2" && name != "IMAGE_MINIGAME_SLIDERS_BLOCK_3")
        return nullptr;
    // A block turns with its direction: no name, which would turn with it; the screen numbers it.
    ImageLib::ImagePtr block = Solid(width, height, kWood);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x < kFrame || y < kFrame || x >= width - kFrame || y >= height - kFrame)
                block->GetBits()[y * width + x] = kWoodFrame;
    return block;
}
