#pragma once

#include "game/minigames/labyrinth/LabEffects.h"
#include "game/minigames/labyrinth/cLabArrow.h"

// What the walking character sees of the level it walks on: the half-cells
// it may enter, the keys and arrows lying on them, where the field is drawn
// and where effects go. The level implements it.
class LabBoard
{
public:
    virtual ~LabBoard() = default;

    // Inside the grid and not a wall.
    virtual bool IsOpen(int x, int y) const = 0;
    virtual bool HasKey(int x, int y) const = 0;
    // Picks up the key lying on the half-cell.
    virtual void TakeKey(int x, int y) = 0;
    // The arrow on the half-cell, or null.
    virtual cLabArrow* GetArrow(int x, int y) const = 0;
    virtual void RemoveArrow(int x, int y) = 0;
    virtual LabEffects& GetEffects() const = 0;
    // Top-left corner of the field on the screen.
    virtual float GetOriginX() const = 0;
    virtual float GetOriginY() const = 0;
};
