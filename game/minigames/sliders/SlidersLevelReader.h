#pragma once

#include <memory>
#include <string>

#include "game/minigames/sliders/SlidersBoard.h"

// One "slider" element of a level file.
struct SliderDefinition
{
    int row = 0;
    int column = 0;
    int goalRow = 0;
    int goalColumn = 0;
    bool horizontal = false;
    int length = 0;
    bool key = false;
};

// Receives a level while it is read: the board first, then its blocks in file
// order. The screen builds its clips here; SlidersBoardBuilder builds the rules
// alone.
class SlidersLevelBuilder
{
public:
    virtual ~SlidersLevelBuilder() = default;
    virtual void CreateBoard(int dimension, int exitColumn) = 0;
    // True when the block was placed (a block over another one is dropped).
    virtual bool AddSlider(const SliderDefinition& slider) = 0;
};

// Builds a SlidersBoard from a level.
class SlidersBoardBuilder : public SlidersLevelBuilder
{
public:
    void CreateBoard(int dimension, int exitColumn) override;
    bool AddSlider(const SliderDefinition& slider) override;

    // Null until the root element was read.
    std::unique_ptr<SlidersBoard>& Board() { return mBoard; }

private:
    std::unique_ptr<SlidersBoard> mBoard;
};

// "properties\MinigameInstances\SlidersMinigameLevels\SlidersMinigameLevel_" +
// instance + "_" + stage + ".xml".
std::string SlidersLevelPath(const std::string& instance, int stage);

// Reads a level file: the root "SlidersLevelDefinition" with "dimention" (N) and
// "exitPosition" (the exit column), then one "slider" per block with "row",
// "col", "goalRow", "goalCol", "length" (required ints), "isHorizontal" and
// "isKey" (true only for "true"). The board is created after the root, the blocks
// are added as they are read. N must be 2 to 7, the exit 1 to N, a block 2 or 3
// cells long with its start and goal cells inside the board, and at most 20
// blocks may be placed. Any error is logged and gives false; the blocks read
// before it stay with the builder.
bool LoadSlidersLevel(const std::string& path, SlidersLevelBuilder& builder);
