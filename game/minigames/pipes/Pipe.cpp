/*
 * Turns a pipe's openings and finds where oil can leave it, using direction numbers that also
 * index the neighbour links.
 */
#include "game/minigames/pipes/Pipe.h"

void Pipe::TurnBy(int quarterTurns)
{
    // Brings negative counts into 0 to 3 as well: -1 becomes (-1 + 4) % 4 = 3.
    const int turns = ((quarterTurns % 4) + 4) % 4;
    openingA = (openingA + turns) % 4;
    openingB = (openingB + turns) % 4;
}

Pipe* Pipe::NextInFlow() const
{
    if (turning)
        return nullptr;
    for (const int opening : {openingA, openingB})
    {
        Pipe* next = neighbours[opening];
        if (next != nullptr && next != previous && next->HasOpening(OppositePipeDirection(opening)))
            return next;
    }
    return nullptr;
}

void Pipe::LinkBack()
{
    for (const int opening : {openingA, openingB})
    {
        if (neighbours[opening] != nullptr)
            neighbours[opening]->neighbours[OppositePipeDirection(opening)] = this;
    }
}
