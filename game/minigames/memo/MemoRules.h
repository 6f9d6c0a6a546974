#pragma once

#include "framework/base/LcgRandom.h"
#include "framework/graphics/TRect.h"

#include <array>
#include <vector>

// The fixed numbers and the pure rules of the memo board: where its holes are, where the world of
// its bodies ends, how the mouse is held while a jewel is dragged, which hole a dropped jewel
// snaps into, and the sounds and kicks of the gate's collisions. The screen (TMemoBoard) applies
// them; nothing here needs an application.
namespace MemoRules
{
struct Point
{
    int x;
    int y;
};

// The holes of the gate, as offsets from its centre; hole object "Hole" + j sits at entry j and
// jewel i's home is entry i of the (shuffled) hole list.
constexpr int kHoleCount = 17;
constexpr std::array<Point, kHoleCount> kHoleOffsets = {{{-77, -104},
                                                         {72, -107},
                                                         {-55, -46},
                                                         {50, -46},
                                                         {-72, 10},
                                                         {66, 10},
                                                         {-114, 44},
                                                         {-34, 42},
                                                         {29, 43},
                                                         {110, 47},
                                                         {-2, 79},
                                                         {-130, 136},
                                                         {-65, 130},
                                                         {-35, 135},
                                                         {29, 134},
                                                         {59, 130},
                                                         {124, 138}}};

// The gate's centre after every board set-up.
constexpr float kBoardX = 509.0f;
constexpr float kBoardY = 285.0f;
// The world of the bodies while the board is shown: floor line and side limits, in pixels.
constexpr float kFloorY = 565.0f;
constexpr float kLeftLimit = 357.0f;
constexpr float kRightLimit = 667.0f;
// Where the mouse is held while a jewel is dragged (y grows downwards).
constexpr int kDragLeft = 357;
constexpr int kDragRight = 667;
constexpr int kDragTop = 95;
constexpr int kDragBottom = 565;

// Gravity (vertical units per second squared) by phase of the gate.
constexpr float kGravityDefault = 9.8f;
constexpr float kGravityMoving = 0.0f;
constexpr float kGravitySlowing = 8.0f;
constexpr float kGravityFalling = 98.0f;
// The gate's rise speed (vertical units per second, negative is up), the time it rises before it
// is slowed, and the time it slows before it falls.
constexpr float kRiseSpeed = -6.0f;
constexpr float kRiseTime = 0.4f;
constexpr float kSlowTime = 0.75f;

// The button ids of the board.
constexpr int kJewelButtonBase = 9850;
constexpr int kResetButtonId = 9857;
constexpr int kAcceptButtonId = 10004;
// The jewel counts of the three stages.
constexpr int kFirstStageJewels = 2;
constexpr int kLastStageJewels = 4;
constexpr int kJewelKinds = 7;

// One half circle of the appearing sparkle: its radius and where its centre lies from the start
// (0: to the right, the sparkle passing below it; 180: to the left, passing above it).
struct Arc
{
    float radius;
    float startAngle;
};
constexpr std::array<Arc, 6> kAppearingArcs = {
    {{50.0f, 0.0f}, {50.0f, 180.0f}, {40.0f, 0.0f}, {30.0f, 180.0f}, {20.0f, 0.0f}, {10.0f, 180.0f}}};
// Speed of the appearing sparkle along its arcs, in pixels per second.
constexpr float kAppearingSpeed = 300.0f;
// The sparkle starts this far left of the jewel.
constexpr float kAppearingShiftX = -40.0f;

// The bang's shake of the scene: vertical steps in pixels, each taking kShakeStep seconds.
constexpr std::array<int, 7> kShakeOffsets = {10, -18, 16, -12, 10, -8, 2};
constexpr float kShakeStep = 0.05f;

// The generator behind the board's shuffles (the jewel kinds and the hole list): the classic
// 15-bit one, seeded once from the program's generator at its first use.
Plox::LcgRandom& ShuffleRandom();

// The stored jewel count of a profile limited to the counts the board has arrays for (2 to 4): a
// damaged or foreign value must not size the board beyond its four jewels.
int ClampJewelCount(int stored);

// The mouse point held inside the drag rectangle: x, then y, each limited to its range.
Point ClampDragPoint(Point mouse);

// True when the point lies inside the rectangle, edges included.
bool Covers(const Plox::TRect<int>& bounds, Point point);

// A hole's point for a gate at (boardX, boardY), truncated to whole pixels.
Point HolePoint(Point offset, float boardX, float boardY);

// The first hole of the fixed table whose point the dragged jewel covers and no other jewel
// covers; -1 when none. `others` are the bounds of the board's other jewels.
int FindFreeHole(const Plox::TRect<int>& dragged, float boardX, float boardY,
                 const std::vector<Plox::TRect<int>>& others);

// The volume of a collision sound for a body at that speed: speed squared over 25, between the
// floor value and 1.
float CollisionVolume(float speed, float minimum);
// The pan of a jewel's collision sound: its x over the right limit times 120, truncated.
int CollisionPan(float x, float rightLimit);
// A jewel's horizontal velocity after the gate's landing kick: jewels left of the gate's centre
// fly left, right of it right, with `noise` (0 to 30) minus 15 units of randomness.
float ScatterVelocityX(float vx, float noise, float jewelX, float boardX, float boardHalfWidth);
} // namespace MemoRules
