#pragma once

#include <cstdint>
#include <vector>

#include "framework/base/LcgRandom.h"

// The rules of the wheels minigame without its screen: wheels in four positions,
// each coupled to a partner that turns along with it, a target position per
// stage, the random coupling and scramble of a stage, and the angles the screen
// turns wheels and arms to. Random numbers come from the caller's generator (the
// game's "rand" generator), so a stage replays from its seed.
class WheelsRules
{
public:
    static constexpr int kPositions = 4;
    static constexpr int kFirstWheelCount = 4;
    static constexpr int kFirstTarget = 1;
    static constexpr int kMinMaxWheels = 4;
    static constexpr int kMaxMaxWheels = 7;

    // The scene's "MaxWheels" within 4 to 7 (the hint holds at most 7 wheels, and
    // arms are numbered by one digit); a value outside is logged and clamped.
    static int ClampMaxWheels(int maxWheels);
    // The scene's "Complexity", at least 1 (a scramble of no turns would never
    // leave the solved state); a smaller value is logged and raised to 1.
    static int ClampComplexity(int complexity);

    // A new stage sequence: 4 wheels, target 1, no positions or coupling yet.
    void Reset();

    // Couples every wheel to another one: shuffles 0 .. n - 1 until no wheel is
    // its own partner and no two wheels are each other's partners. False (and no
    // coupling) for fewer than 3 wheels, which cannot be coupled that way.
    bool ShuffleCoupling(Plox::LcgRandom& random);
    // Sets every wheel to the target, then turns random wheels backward `turns`
    // times (at least once), again and again until the stage is not solved.
    void ScrambleStage(int turns, Plox::LcgRandom& random);
    // Turns wheel w and its partner one step forward or backward (3 wraps to 0).
    void TurnWheel(bool forward, int w);
    // Every wheel stands at the target.
    bool IsSolved() const;

    // The next stage: the target advances (modulo 4) and one wheel is added.
    void CompleteStage();
    // The two halves of CompleteStage, which the screen runs seconds apart.
    void AdvanceTarget();
    void AddWheel() { ++mWheelCount; }

    int GetWheelCount() const { return mWheelCount; }
    void SetWheelCount(int count) { mWheelCount = count; }
    int GetTarget() const { return mTarget; }
    const std::vector<int>& GetPositions() const { return mPositions; }
    const std::vector<int>& GetPartners() const { return mPartners; }
    // Replaces the positions (each taken modulo 4), for a restored stage.
    void SetPositions(const std::vector<int>& positions);

    // The colour of a target position, packed ARGB: 0 yellow, 1 violet, 2 blue, 3 green.
    static std::uint32_t TargetColor(int target);
    // The angle a wheel in position p is shown at: (p + 0.5) x 90 degrees.
    static float WheelAngle(int position);
    // The turn that brings a wheel from its current angle to position p the short
    // way round (exactly 180 stays 180).
    static float TurnToPosition(float currentAngle, int position);
    // The resting angle of arm i (1 .. n - 1) among n arms: 360 / n x (i - 0.5).
    static float ArmAngle(int arm, int arms);
    // The turn of an arm from its current angle to its resting angle: always
    // downwards, -|f - a| with a taken in [0, 360).
    static float ArmTurn(float currentAngle, float restingAngle);
    // The angle a newly added arm n starts at: 360 - 180 / n.
    static float NewArmAngle(int arms);
    // Arrows the hint shows for a solution of L moves: 1 below 3, 2 for 3, 3 for
    // 4 or 5, 4 from 6.
    static int HintArrowCount(int moves);

private:
    int mWheelCount = kFirstWheelCount;
    int mTarget = kFirstTarget;
    std::vector<int> mPositions;
    std::vector<int> mPartners;
};
