/*
 * Builds a random level by placing blocks on a real SlidersBoard, scrambling a separate state of
 * it and reading the start cells from that state, while the goals come from the board's own block
 * list. A second function turns the result into XML text in the form LoadSlidersLevel reads. The
 * random draws come from one generator seeded by the caller, so adding, dropping or reordering a
 * draw changes the level that a seed gives.
 */
#include "game/minigames/sliders/SlidersLevelGenerator.h"

#include "framework/base/MTRand.h"
#include "game/minigames/sliders/SliderState.h"

#include <algorithm>

SlidersLevel GenerateSlidersLevel(std::uint32_t seed, int dimension, int blocks, int scrambleMoves)
{
    Plox::MTRand random(seed);
    SlidersLevel level;
    level.dimension = std::clamp(dimension, SlidersBoard::kMinDimension, SlidersBoard::kMaxDimension);
    const int n = level.dimension;
    level.exitColumn = static_cast<int>(random.NextInt(static_cast<std::uint32_t>(n))) + 1;

    // The key in the exit column away from the exit, then blocks wherever they
    // fit; each block's goal is where it stands, the key's right above the exit.
    SlidersBoard board(n);
    board.SetExit(n + 1, level.exitColumn);
    // The lower limit keeps the bound at 1 or more: a 2 by 2 board would otherwise pass 0.
    const int keyRow = 1 + static_cast<int>(random.NextInt(static_cast<std::uint32_t>(std::max(1, n - 2))));
    board.AddSlider(keyRow, level.exitColumn, n - 1, level.exitColumn, false, 2, true);
    const int wanted = std::clamp(blocks, 1, SlidersBoard::kMaxBlocks);
    // A block that does not fit is dropped by AddSlider and costs one attempt; the limit of 400
    // ends the loop on a crowded board, with fewer blocks than wanted.
    for (int attempt = 0; attempt < 400 && static_cast<int>(board.GetBlocks().size()) < wanted; ++attempt)
    {
        const bool horizontal = random.NextInt(2) == 1;
        const int length = 2 + static_cast<int>(random.NextInt(2));
        const int row = 1 + static_cast<int>(random.NextInt(static_cast<std::uint32_t>(n)));
        const int column = 1 + static_cast<int>(random.NextInt(static_cast<std::uint32_t>(n)));
        board.AddSlider(row, column, row, column, horizontal, length, false);
    }

    // Random slides of any block from there (the exit stays closed to the key).
    SliderState state = SliderState::FromGrid(board, SliderMove{}, board.GetGrid());
    // The key always fits on the empty board, so count is at least 1 here.
    const int count = static_cast<int>(board.GetBlocks().size());
    for (int i = 0; i < scrambleMoves; ++i)
    {
        const int block = static_cast<int>(random.NextInt(static_cast<std::uint32_t>(count)));
        const int direction = random.NextInt(2) == 1 ? 1 : -1;
        int distance = 0;
        SliderState::Slide(board, state.cells, state.size, block, direction, distance);
    }

    for (int k = 0; k < count; ++k)
    {
        const SliderBlock& b = board.GetBlocks()[k];
        int row = 0;
        int column = 0;
        SliderState::FindBlock(k, state.cells, state.size, row, column);
        // For a board of 6 the key's goal row is 5: it covers rows 5 and 6, and the exit is in row
        // 7.
        level.sliders.push_back(
            SliderDefinition{row, column, b.key ? n - 1 : b.row, b.column, b.horizontal, b.length, b.key});
    }
    return level;
}

std::string SlidersLevelXml(const SlidersLevel& level)
{
    // The attribute names have to match those LoadSlidersLevel asks for, the spelling of dimention
    // included.
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SlidersLevelDefinition dimention=\"" +
                      std::to_string(level.dimension) + "\" exitPosition=\"" +
                      std::to_string(level.exitColumn) + "\">\n";
    for (const SliderDefinition& s : level.sliders)
    {
        xml += "  <slider row=\"" + std::to_string(s.row) + "\" col=\"" + std::to_string(s.column) +
               "\" goalRow=\"" + std::to_string(s.goalRow) + "\" goalCol=\"" + std::to_string(s.goalColumn) +
               "\" isHorizontal=\"" + (s.horizontal ? "true" : "false") + "\" length=\"" +
               std::to_string(s.length) + "\"" + (s.key ? " isKey=\"true\"" : "") + "/>\n";
    }
    xml += "</SlidersLevelDefinition>\n";
    return xml;
}
