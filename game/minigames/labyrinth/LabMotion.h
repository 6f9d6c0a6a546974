#pragma once

#include "game/minigames/labyrinth/LabGeometry.h"
#include "game/minigames/labyrinth/cFinalPath.h"

#include <cmath>
#include <cstdint>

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

// A position in field pixels moving toward the stand pixel of a target half-cell.
struct LabMover
{
    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    std::int16_t targetX = 0;
    std::int16_t targetY = 0;

    // Target = the path point's half-cell, approached at path speed on each axis.
    void AimAtPathPoint(const cFinalPath::Point& point)
    {
        targetX = static_cast<std::int16_t>(point.x / 16);
        targetY = static_cast<std::int16_t>(point.y / 16);
        vx = LabAimVelocity(x, LabStandPixel(targetX), kLabPathSpeed);
        vy = LabAimVelocity(y, LabStandPixel(targetY), kLabPathSpeed);
    }
    void ClampToTarget()
    {
        LabClampToTarget(x, vx, LabStandPixel(targetX));
        LabClampToTarget(y, vy, LabStandPixel(targetY));
    }
    bool IsResting() const { return vx == 0.0f && vy == 0.0f; }
};
