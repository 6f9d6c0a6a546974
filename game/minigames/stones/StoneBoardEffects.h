#pragma once

// What the stone board's rules ask of their screen. Tests fill it with a
// recording double.
class StoneBoardEffects
{
public:
    virtual ~StoneBoardEffects() = default;

    // The stone shows its picture number frame: the half-step row (row 0) when
    // halfStep is set, else the whole-step row (row 1).
    virtual void ShowStone(int stone, int frame, bool halfStep) = 0;
    // The stone buttons take clicks or not.
    virtual void SetStonesEnabled(bool enabled) = 0;
    // The board starts again: the screen fades out and then calls StartBoard.
    virtual void RestartBoard() = 0;
    // A board is solved (the win particle of the target symbol).
    virtual void BoardWon(int targetSymbol) = 0;
    // The six-stone board is solved: the screen hands over to the next location.
    virtual void AllBoardsWon() = 0;
};
