#pragma once

#include "game/minigames/labyrinth/LabGeometry.h"

#include <cstdint>

// An arrow the player placed on a half-cell: the character turns into its
// direction when it stops there, which uses the arrow up.
class cLabArrow
{
public:
    cLabArrow(std::int16_t x, std::int16_t y, float time) : mX(x), mY(y), mChangeTime(time) {}

    std::int16_t mX;
    std::int16_t mY;
    // Game-clock seconds of the last placing or turn.
    float mChangeTime;
    // 0 once used up (and taken off the board).
    std::uint8_t mAlive = 1;
    std::uint8_t mDirection = kLabDown;
};
