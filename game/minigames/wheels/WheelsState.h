#pragma once

#include <cstdint>
#include <vector>

// What the wheels solver knows of a stage: how many wheels (at most 7), the
// target position and each wheel's partner.
struct WheelsTables
{
    static constexpr int kMaxWheels = 7;

    std::uint8_t count = 0;
    std::uint8_t target = 0;
    std::uint8_t partner[kMaxWheels] = {};
};

// Copies at most 7 entries of the coupling into the tables.
void LoadWheelsCoupling(WheelsTables& tables, const std::vector<int>& partners);

// One state of the wheels solver: byte 0 is the wheel whose move produced it,
// bytes 1 to 7 the positions 0 to 3 of wheels 0 to 6. Only the first `count`
// positions take part in comparisons and moves.
struct WheelsState
{
    std::uint8_t bytes[8] = {};

    int Move() const { return bytes[0]; }
    int Position(int wheel) const { return bytes[1 + wheel]; }

    // Byte 0 is 0, then the first 7 positions at most.
    static WheelsState FromPositions(const std::vector<int>& positions);
    // Every wheel at the target.
    static WheelsState MakeGoal(const WheelsTables& tables);
    bool IsSameState(const WheelsState& other, const WheelsTables& tables) const;
    // One forward step of wheel i and of its partner; byte 0 records i.
    void ApplyMove(int wheel, const WheelsTables& tables);
};

// The sum over the wheels of the forward distance from a's position to b's
// (0 to 3 each). One move can lower it by 2, so it may overestimate.
float WheelsStateDistance(const WheelsState& a, const WheelsState& b, const WheelsTables& tables);
