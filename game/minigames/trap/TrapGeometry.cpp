/*
 * Turns board cells into positions around the board's centre, and directions into rotation angles.
 */
#include "game/minigames/trap/TrapGeometry.h"

#include "game/minigames/trap/TrapTypes.h"

Plox::PloxVector2 TrapGeometry::CellCentre(int x, int y) const
{
    const float cell = CellSize();
    const float half = boardSize / 2.0f;
    // With boardSize 8 and 4 cells a side, column 0 lies at 0.5 * 2 - 4 = -3 and column 3 at 3.
    return {(static_cast<float>(x) + 0.5f) * cell - half, (static_cast<float>(y) + 0.5f) * cell - half};
}

float TrapFireFigureAngle(int direction)
{
    switch (direction)
    {
    case kTrapUp:
        return 270.0f;
    case kTrapDown:
        return 90.0f;
    case kTrapRight:
        return 180.0f;
    default:
        return 0.0f;
    }
}

int TrapTurnAngle(int facing, int step, int randomNumber)
{
    if (!IsTrapDirection(facing) || !IsTrapDirection(step) || facing == step)
        return 0;
    if (step == OppositeTrapDirection(facing))
        return randomNumber % 2 == 0 ? -180 : 180;
    // [facing][step] for the quarter turns.
    static constexpr int kQuarter[4][4] = {
        {0, 0, 90, -90}, // facing up
        {0, 0, -90, 90}, // facing down
        {-90, 90, 0, 0}, // facing left
        {90, -90, 0, 0}, // facing right
    };
    // Equal and opposite directions have returned above, so the zeros are not reached. The
    // direction values must stay in the order up, down, left, right.
    return kQuarter[facing][step];
}
