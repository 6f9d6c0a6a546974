#pragma once

#include "game/minigames/trap/TrapTypes.h"

// The fire a fire figure shoots across the board, and what the last trace of
// it met. The burning flame on the figure belongs to the screen.
struct TrapFireLine
{
    int shots = 0; // bursts since the stage started
    int x = 0;     // the cell of the fire figure
    int y = 0;
    int reach = 0;  // how many cells the fire may cover
    int length = 0; // distance of the last thing the trace met
    int hitX = -1;  // the figure with rock that stopped the fire
    int hitY = -1;
    bool blocked = false;
    bool changed = false; // the last trace found a change that makes the line burst
    int direction = kTrapUp;
};
