#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/minigames/sliders/SlidersLevelReader.h"

// A whole sliding-blocks level as its file holds it.
struct SlidersLevel
{
    int dimension = 0;
    int exitColumn = 0;
    std::vector<SliderDefinition> sliders;
};

// Makes a level from a seed: a vertical key of length 2 in the exit column away
// from the exit, up to `blocks` - 1 other blocks at random free places, then
// `scrambleMoves` random slides of any block (the exit stays closed to the key).
// Each block's goal is where it stood before the slides, the key's right above
// the exit. Not every level made so can be solved. Used for tests and benchmarks.
SlidersLevel GenerateSlidersLevel(std::uint32_t seed, int dimension, int blocks, int scrambleMoves);

// The level as the text of a level file.
std::string SlidersLevelXml(const SlidersLevel& level);
