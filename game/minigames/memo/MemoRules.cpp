/*
 * Pure arithmetic for the memo board, plus one shared random generator. Apart from ShuffleRandom,
 * the functions work only on their arguments and the header's constants and keep nothing between
 * calls. FindFreeHole ties the geometry together: it turns hole offsets into screen points with
 * HolePoint and tests them with Covers.
 */
#include "game/minigames/memo/MemoRules.h"

#include "framework/base/MTRand.h"
#include "framework/base/ProcessValues.h"

#include <algorithm>
#include <optional>

namespace MemoRules
{
namespace
{
// Seeded from the game's random source when first used in a run of the game; a second run in the
// same process seeds it again.
std::optional<Plox::LcgRandom> gShuffleRandom;
[[maybe_unused]] const bool gProcessValuesReset = Plox::RegisterProcessValuesReset([] { gShuffleRandom.reset(); });
} // namespace

Plox::LcgRandom& ShuffleRandom()
{
    if (!gShuffleRandom)
        gShuffleRandom.emplace(static_cast<std::uint32_t>(Plox::RandomNext()));
    return *gShuffleRandom;
}

int ClampJewelCount(int stored)
{
    return std::clamp(stored, kFirstStageJewels, kLastStageJewels);
}

Point ClampDragPoint(Point mouse)
{
    if (mouse.x < kDragLeft)
        mouse.x = kDragLeft;
    if (mouse.x > kDragRight)
        mouse.x = kDragRight;
    if (mouse.y > kDragBottom)
        mouse.y = kDragBottom;
    if (mouse.y < kDragTop)
        mouse.y = kDragTop;
    return mouse;
}

bool Covers(const Plox::TRect<int>& bounds, Point point)
{
    return point.x >= bounds.mX && point.x <= bounds.mX + bounds.mWidth && point.y >= bounds.mY &&
           point.y <= bounds.mY + bounds.mHeight;
}

Point HolePoint(Point offset, float boardX, float boardY)
{
    return {static_cast<int>(float(offset.x) + boardX), static_cast<int>(float(offset.y) + boardY)};
}

int FindFreeHole(const Plox::TRect<int>& dragged, float boardX, float boardY,
                 const std::vector<Plox::TRect<int>>& others)
{
    // Table order decides when the jewel covers several free holes: with 12 and 13 both free and
    // covered, 12 is returned.
    for (int j = 0; j < kHoleCount; ++j)
    {
        const Point point = HolePoint(kHoleOffsets[std::size_t(j)], boardX, boardY);
        if (!Covers(dragged, point))
            continue;
        const bool taken = std::any_of(others.begin(), others.end(),
                                       [&](const Plox::TRect<int>& other) { return Covers(other, point); });
        if (!taken)
            return j;
    }
    return -1;
}

float CollisionVolume(float speed, float minimum)
{
    // Full volume is reached at speed 5 (25 / 25); speed 4 gives 16 / 25 = 0.64.
    return std::clamp(speed * speed / 25.0f, minimum, 1.0f);
}

int CollisionPan(float x, float rightLimit)
{
    // With the limit at 667, an x of 357 gives 64.2, cut to 64.
    return static_cast<int>(x / rightLimit * 120.0f);
}

float ScatterVelocityX(float vx, float noise, float jewelX, float boardX, float boardHalfWidth)
{
    // A jewel half the half-width left of the centre gets -15. A zero half-width gives no spread,
    // which avoids a division by zero.
    const float spread = boardHalfWidth != 0.0f ? 30.0f * (jewelX - boardX) / boardHalfWidth : 0.0f;
    return vx + noise - 15.0f + spread;
}
} // namespace MemoRules
