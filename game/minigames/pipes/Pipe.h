#pragma once

#include <array>

// Directions of pipe openings, numbered clockwise; a quarter turn clockwise adds 1.
enum PipeDirection
{
    kPipeUp = 0,    // towards row 0
    kPipeRight = 1, // towards higher columns
    kPipeDown = 2,
    kPipeLeft = 3,
};

inline int OppositePipeDirection(int direction)
{
    return (direction + 2) % 4;
}

// One pipe of the rotating-pipes board: a grid cell, or the start or end pipe on
// the frame around the grid. It has two openings (both the same way for the start
// and end pipes) and plain links to the pipes next to it; the grid owns them all.
struct Pipe
{
    int openingA = kPipeUp;
    int openingB = kPipeUp;
    // Set while the pipe's quarter turn runs: the oil does not pass it.
    bool turning = false;
    // Up, right, down, left; null at the edge of the board.
    std::array<Pipe*, 4> neighbours{};
    // The pipe the oil came from in the last run (the start pipe: itself).
    Pipe* previous = nullptr;

    // Both openings turn clockwise by the number of quarter turns (0 to 3 used).
    void TurnBy(int quarterTurns);
    void Turn() { TurnBy(1); }
    bool HasOpening(int direction) const { return openingA == direction || openingB == direction; }
    // The pipe the oil goes on to from here: none while this pipe turns; else the
    // neighbour behind opening A, when it is not the previous pipe and opens back
    // towards this one; else the same test through opening B.
    Pipe* NextInFlow() const;
    // Every neighbour behind one of this pipe's openings points back at it.
    void LinkBack();
};
