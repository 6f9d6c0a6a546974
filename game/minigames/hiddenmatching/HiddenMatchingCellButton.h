#pragma once

#include "framework/widgets/ButtonEx.h"


// The invisible button of one board cell. A cell is a square standing on a corner; the button
// takes only the presses inside that diamond, so a press near a plate's edge never opens the
// neighbour whose bounds reach there.
class HiddenMatchingCellButton : public Plox::ButtonEx
{
public:
    // `halfDiagonal`: from the cell's centre to a corner; (centreX, centreY): the cell's centre
    // in the button's own coordinates.
    HiddenMatchingCellButton(int id, Plox::ButtonListener* listener, float centreX, float centreY,
                             float halfDiagonal)
        : ButtonEx(id, listener), mfCentreX(centreX), mfCentreY(centreY), mfHalfDiagonal(halfDiagonal)
    {
    }

    bool IsPointOpaque(int x, int y) const override
    {
        const float dx = float(x) - mfCentreX;
        const float dy = float(y) - mfCentreY;
        return (dx < 0.0f ? -dx : dx) + (dy < 0.0f ? -dy : dy) <= mfHalfDiagonal;
    }

private:
    float mfCentreX;
    float mfCentreY;
    float mfHalfDiagonal;
};
