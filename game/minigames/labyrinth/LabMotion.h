#pragma once

#include "game/minigames/labyrinth/LabGeometry.h"

#include <cmath>

// Movement on one axis toward a stand pixel, shared by the walking character
// and the hint sparkle.

// Speeds in pixels per tick.
constexpr float kLabWalkSpeed = 0.99f;
constexpr float kLabPathSpeed = 2.0f;

// `speed` toward the target, its sign from the difference; 0 when already there.
inline float LabAimVelocity(float position, float target, float speed)
{
    return target > position ? speed : target < position ? -speed : 0.0f;
}

// A coordinate that reaches or passes its target is put on it and stops there.
inline void LabClampToTarget(float& position, float& velocity, float target)
{
    if ((velocity > 0.0f && position >= target) || (velocity < 0.0f && position <= target))
    {
        position = target;
        velocity = 0.0f;
    }
}

// The half-cell that contains a pixel of the field.
inline int LabHalfCellOf(float pixel)
{
    return static_cast<int>(std::floor(pixel / static_cast<float>(kLabHalfCellPixels)));
}
