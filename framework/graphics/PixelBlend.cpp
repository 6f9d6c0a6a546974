/*
 * Builds the saturation table at compile time and hands out a pointer to it; two channels add up
 * to at most 510, within its 512 entries.
 */
#include "framework/graphics/PixelBlend.h"

#include <array>

namespace Plox::PixelBlend
{
namespace
{

constexpr std::array<std::uint8_t, 512> MakeSaturationTable()
{
    std::array<std::uint8_t, 512> table{};
    for (int i = 0; i < 512; ++i)
    {
        table[std::size_t(i)] = std::uint8_t(i < 255 ? i : 255);
    }
    return table;
}

constexpr std::array<std::uint8_t, 512> kSaturation = MakeSaturationTable();

} // namespace

const std::uint8_t* SaturationTable()
{
    return kSaturation.data();
}

} // namespace Plox::PixelBlend
