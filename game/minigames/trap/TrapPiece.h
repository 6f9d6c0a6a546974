#pragma once

#include "game/minigames/trap/TrapTypes.h"

#include <vector>

// The content of one board cell. The kind and the dead-end constraints travel
// with a pushed figure; the cell the file gave, the crystal distance and the
// vertical flag stay with the cell.
struct TrapPiece
{
    int kind = kTrapEmpty;
    // The cell the level file gave, 0-based; -1 for the empty pieces of a new board.
    int y = -1;
    int x = -1;
    // A crystal's offset to its partner end (signed, along its row or column).
    int distance = 0;
    // A crystal pair lies in a column (true) or in a row (false).
    bool vertical = false;

    // Constraints of the dead-end test.
    bool notMovable = false;
    bool destroyed = false;
    bool blockFire = false;
    std::vector<TrapPlace> blockFirePlaces;
    std::vector<TrapPlace> bannedPlaces;

    void ClearConstraints()
    {
        notMovable = false;
        destroyed = false;
        blockFire = false;
        blockFirePlaces.clear();
        bannedPlaces.clear();
    }
};
