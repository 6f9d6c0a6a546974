/*
 * Holds the count, target, positions and coupling of a stage and works out the angles that show
 * them. A stage is built in order: the wheel count and target are settled, ShuffleCoupling picks
 * partners, then ScrambleStage turns wheels away from the target through TurnWheel, which needs
 * those partners. The angle functions are pure and don't touch the stage.
 */
#include "game/minigames/wheels/WheelsRules.h"

#include "framework/base/Log.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace
{
// The remainder of a negative number is negative in C++, hence the second step: -1 becomes -1 + 4
// = 3, and 5 becomes 1 + 4 = 5, then 1.
int Wrap(int position)
{
    return ((position % WheelsRules::kPositions) + WheelsRules::kPositions) % WheelsRules::kPositions;
}

// Adds one turn at most, so the angle must lie above -360 and below 360 to end up in range; -90
// becomes 270.
float Normalised(float angle)
{
    return angle < 0.0f ? angle + 360.0f : angle;
}
} // namespace

int WheelsRules::ClampMaxWheels(int maxWheels)
{
    if (maxWheels >= kMinMaxWheels && maxWheels <= kMaxMaxWheels)
        return maxWheels;
    const int clamped = std::clamp(maxWheels, kMinMaxWheels, kMaxMaxWheels);
    WriteLog("MaxWheels %d is outside %d to %d; using %d", maxWheels, kMinMaxWheels, kMaxMaxWheels, clamped);
    return clamped;
}

int WheelsRules::ClampComplexity(int complexity)
{
    if (complexity >= 1)
        return complexity;
    WriteLog("Complexity %d is below 1; using 1", complexity);
    return 1;
}

void WheelsRules::Reset()
{
    mWheelCount = kFirstWheelCount;
    mTarget = kFirstTarget;
    mPositions.clear();
    mPartners.clear();
}

bool WheelsRules::ShuffleCoupling(Plox::LcgRandom& random)
{
    if (mWheelCount < 3)
        return false;
    mPartners.resize(mWheelCount);
    std::iota(mPartners.begin(), mPartners.end(), 0);
    for (;;)
    {
        Plox::RandomShuffle(mPartners.begin(), mPartners.end(), random);
        bool valid = true;
        // With four wheels, partners 1, 0, 3, 2 fail at once because wheels 0 and 1 point at each
        // other, while 1, 2, 3, 0 pass.
        for (int i = 0; i < mWheelCount && valid; ++i)
            valid = mPartners[i] != i && mPartners[mPartners[i]] != i;
        if (valid)
            return true;
    }
}

// Scrambling only backward keeps the stage solvable by forward turns: the same wheels turned
// forward, in any order, undo it.
void WheelsRules::ScrambleStage(int turns, Plox::LcgRandom& random)
{
    turns = std::max(turns, 1);
    mPositions.assign(mWheelCount, mTarget);
    // Without wheels the modulo below would divide by zero, and an empty stage counts as solved.
    if (mWheelCount <= 0)
        return;
    // A repeat happens only when the turns cancelled out, so it starts from the target again
    // without a new assign.
    do
    {
        for (int i = 0; i < turns; ++i)
            TurnWheel(false, random.Next() % mWheelCount);
    } while (IsSolved());
}

void WheelsRules::TurnWheel(bool forward, int w)
{
    const int count = static_cast<int>(mPositions.size());
    if (w < 0 || w >= count)
        return;
    const int d = forward ? 1 : -1;
    mPositions[w] = Wrap(mPositions[w] + d);
    // Without a coupling the wheel turns alone. With partner 2 for wheel 0, a backward turn of 0
    // takes 1, 1, 1, 1 to 0, 1, 0, 1.
    if (w < static_cast<int>(mPartners.size()))
    {
        const int p = mPartners[w];
        if (p >= 0 && p < count)
            mPositions[p] = Wrap(mPositions[p] + d);
    }
}

bool WheelsRules::IsSolved() const
{
    return std::all_of(mPositions.begin(), mPositions.end(), [&](int p) { return p == mTarget; });
}

// Positions and partners keep their old size until the next shuffle and scramble.
void WheelsRules::CompleteStage()
{
    AdvanceTarget();
    AddWheel();
}

void WheelsRules::AdvanceTarget()
{
    mTarget = (mTarget + 1) % kPositions;
}

void WheelsRules::SetPositions(const std::vector<int>& positions)
{
    mPositions.resize(positions.size());
    std::transform(positions.begin(), positions.end(), mPositions.begin(), Wrap);
}

std::uint32_t WheelsRules::TargetColor(int target)
{
    static constexpr std::uint32_t kColors[kPositions] = {
        0xFFFCD25Au, // yellow (252, 210, 90)
        0xFFDC00EFu, // violet (220, 0, 239)
        0xFF21FAF2u, // blue (33, 250, 242)
        0xFF8AE106u, // green (138, 225, 6)
    };
    return kColors[Wrap(target)];
}

float WheelsRules::WheelAngle(int position)
{
    return (static_cast<float>(position) + 0.5f) * 90.0f;
}

float WheelsRules::TurnToPosition(float currentAngle, int position)
{
    float e = WheelAngle(position) - Normalised(currentAngle);
    // From 315 degrees to position 0 the difference is 45 - 315 = -270, which becomes a turn of
    // 90.
    if (e > 180.0f && e < 360.0f)
        e -= 360.0f;
    else if (e < -180.0f && e > -360.0f)
        e += 360.0f;
    return e;
}

float WheelsRules::ArmAngle(int arm, int arms)
{
    if (arms <= 0)
        return 0.0f;
    return 360.0f / static_cast<float>(arms) * (static_cast<float>(arm) - 0.5f);
}

float WheelsRules::ArmTurn(float currentAngle, float restingAngle)
{
    return -std::fabs(restingAngle - Normalised(currentAngle));
}

// Equals ArmAngle(arms, arms): with 5 arms, 360 - 36 = 324, the middle of the last sector.
float WheelsRules::NewArmAngle(int arms)
{
    if (arms <= 0)
        return 0.0f;
    return 360.0f - 180.0f / static_cast<float>(arms);
}

int WheelsRules::HintArrowCount(int moves)
{
    if (moves <= 0)
        return 0;
    if (moves < 3)
        return 1;
    if (moves == 3)
        return 2;
    if (moves <= 5)
        return 3;
    return 4;
}
