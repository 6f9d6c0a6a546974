#include "game/core/NewTrophyQueue.h"

NewTrophyList& NewTrophyQueue()
{
    static NewTrophyList queue;
    return queue;
}

void ClearNewTrophyQueue()
{
    NewTrophyQueue().clear();
}
