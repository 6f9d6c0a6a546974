/*
 * Packs a stage into small byte states that the solver can copy, compare and step. The functions
 * taking tables trust `count` to be at most 7 and partners to be below it, so the tables must be
 * checked before a search uses them.
 */
#include "game/minigames/wheels/WheelsState.h"

#include <algorithm>

void LoadWheelsCoupling(WheelsTables& tables, const std::vector<int>& partners)
{
    const std::size_t count = std::min<std::size_t>(partners.size(), WheelsTables::kMaxWheels);
    // A partner of -1 narrows to 255, which the solver's range check then rejects.
    for (std::size_t i = 0; i < count; ++i)
        tables.partner[i] = static_cast<std::uint8_t>(partners[i]);
}

WheelsState WheelsState::FromPositions(const std::vector<int>& positions)
{
    WheelsState state;
    const std::size_t count = std::min<std::size_t>(positions.size(), WheelsTables::kMaxWheels);
    for (std::size_t i = 0; i < count; ++i)
        state.bytes[1 + i] = static_cast<std::uint8_t>(positions[i] & 3);
    return state;
}

WheelsState WheelsState::MakeGoal(const WheelsTables& tables)
{
    WheelsState state;
    for (int i = 0; i < tables.count; ++i)
        state.bytes[1 + i] = tables.target;
    return state;
}

// Leaves out byte 0, so the same positions reached by different moves count as one state.
bool WheelsState::IsSameState(const WheelsState& other, const WheelsTables& tables) const
{
    return std::equal(bytes + 1, bytes + 1 + tables.count, other.bytes + 1);
}

void WheelsState::ApplyMove(int wheel, const WheelsTables& tables)
{
    bytes[0] = static_cast<std::uint8_t>(wheel);
    bytes[1 + wheel] = static_cast<std::uint8_t>((bytes[1 + wheel] + 1) % 4);
    const int partner = tables.partner[wheel];
    bytes[1 + partner] = static_cast<std::uint8_t>((bytes[1 + partner] + 1) % 4);
}

float WheelsStateDistance(const WheelsState& a, const WheelsState& b, const WheelsTables& tables)
{
    int sum = 0;
    // From 3 to 1 the difference -2 becomes 2, the forward steps 3 to 0 to 1.
    for (int i = 0; i < tables.count; ++i)
        sum += ((b.Position(i) - a.Position(i)) % 4 + 4) % 4;
    return static_cast<float>(sum);
}
