/*
 * Reads a level file item by item and hands it to a builder as it goes. LoadSlidersLevel checks
 * the root's numbers before it calls CreateBoard, then ReadSliders checks a block's length and
 * cells before it calls AddSlider, so the builder gets only values within the board. A failed
 * check throws out of the reading code, and RunLevelReader, which wraps the whole run, turns that
 * into false. SlidersBoardBuilder is the builder that passes everything straight to a
 * SlidersBoard.
 */
#include "game/minigames/sliders/SlidersLevelReader.h"

#include "game/minigames/common/LevelReader.h"

namespace
{
// Every cell of a block lies inside the N by N playing cells.
bool BlockInside(int n, int row, int column, bool horizontal, int length)
{
    if (row < 1 || column < 1 || row > n || column > n)
        return false;
    // An upright block of length 3 at row 4 ends at row 6: inside a board of 6, outside one of 5.
    return (horizontal ? column : row) + length - 1 <= n;
}

// Reads the "slider" elements up to the root's end element.
void ReadSliders(LevelReader& reader, SlidersLevelBuilder& builder, int n)
{
    int placed = 0;
    Plox::XMLItem item;
    while (reader.ReadNext(item))
    {
        // A slider's own end is read at the bottom of the loop, so an end seen here is the root's.
        if (item.mType == Plox::XMLItem::kEnd)
            return;
        if (item.mType != Plox::XMLItem::kStart)
            continue;
        if (item.mValue != L"slider")
            ThrowLevelError("Nieoczekiwana sekcja '%s'", LevelText(item.mValue).c_str());
        SliderDefinition slider;
        slider.row = RequiredIntAttribute(item, L"row");
        slider.column = RequiredIntAttribute(item, L"col");
        slider.goalRow = RequiredIntAttribute(item, L"goalRow");
        slider.goalColumn = RequiredIntAttribute(item, L"goalCol");
        slider.horizontal = OptionalBoolAttribute(item, L"isHorizontal");
        slider.length = RequiredIntAttribute(item, L"length");
        slider.key = OptionalBoolAttribute(item, L"isKey");

        if (slider.length != 2 && slider.length != 3)
            ThrowLevelError("Block length %d is not 2 or 3", slider.length);
        if (!BlockInside(n, slider.row, slider.column, slider.horizontal, slider.length))
            ThrowLevelError("Block at row %d, column %d lies outside the %d x %d board", slider.row,
                            slider.column, n, n);
        if (!BlockInside(n, slider.goalRow, slider.goalColumn, slider.horizontal, slider.length))
            ThrowLevelError("Block goal at row %d, column %d lies outside the %d x %d board", slider.goalRow,
                            slider.goalColumn, n, n);
        // Tested before the builder is asked: after 20 placed blocks a further slider is an error
        // even if it would overlap. Dropped blocks do not count.
        if (placed == SlidersBoard::kMaxBlocks)
            ThrowLevelError("More than %d blocks", SlidersBoard::kMaxBlocks);
        if (builder.AddSlider(slider))
            ++placed;

        // The slider's own end element (a self-closing element gives one too).
        Plox::XMLItem end;
        if (!reader.ReadNext(end))
            break;
        if (end.mType != Plox::XMLItem::kEnd)
            ThrowLevelError("Nieoczekiwana sekcja '%s'", LevelText(end.mValue).c_str());
    }
    // Reached only when the items run out before the root's end element.
    reader.ThrowEarlyEnd(L"SlidersLevelDefinition");
}
} // namespace

void SlidersBoardBuilder::CreateBoard(int dimension, int exitColumn)
{
    mBoard = std::make_unique<SlidersBoard>(dimension);
    // The board clamps its dimension but the exit row is worked out from the raw value, so the
    // dimension has to be within 2 to 7 already, or SetExit ignores the cell.
    mBoard->SetExit(dimension + 1, exitColumn);
}

bool SlidersBoardBuilder::AddSlider(const SliderDefinition& slider)
{
    // Without CreateBoard first, a block is refused.
    return mBoard != nullptr &&
           mBoard->AddSlider(slider.row, slider.column, slider.goalRow, slider.goalColumn, slider.horizontal,
                             slider.length, slider.key);
}

std::string SlidersLevelPath(const std::string& instance, int stage)
{
    return "properties\\MinigameInstances\\SlidersMinigameLevels\\SlidersMinigameLevel_" + instance + "_" +
           std::to_string(stage) + ".xml";
}

bool LoadSlidersLevel(const std::string& path, SlidersLevelBuilder& builder)
{
    return RunLevelReader(
        [&]
        {
            LevelReader reader(path);
            const Plox::XMLItem root = reader.ReadRoot(L"SlidersLevelDefinition");
            const int n = RequiredIntAttribute(root, L"dimention");
            const int exit = RequiredIntAttribute(root, L"exitPosition");
            if (n < SlidersBoard::kMinDimension || n > SlidersBoard::kMaxDimension)
                ThrowLevelError("Board dimension %d is outside %d to %d", n, SlidersBoard::kMinDimension,
                                SlidersBoard::kMaxDimension);
            if (exit < 1 || exit > n)
                ThrowLevelError("Exit column %d is outside 1 to %d", exit, n);
            builder.CreateBoard(n, exit);
            ReadSliders(reader, builder, n);
            return true;
        });
}
