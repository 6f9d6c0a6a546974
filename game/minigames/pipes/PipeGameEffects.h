#pragma once

#include "game/minigames/pipes/PipeLevel.h"

#include <vector>

// What the rules of the pipes game ask of their screen: pictures, sounds and the
// launching location's callbacks. Tests fill it with a recording double.
class PipeGameEffects
{
public:
    virtual ~PipeGameEffects() = default;

    // A quarter turn of the pipe in the cell has started (sound, turning clip).
    virtual void PipeTurnStarted(PipeCell cell) = 0;
    // The oil run: every pipe of the board back to white, then the cells the oil
    // reached from the start pipe, in flow order, in oil colour.
    virtual void ShowOil(const std::vector<PipeCell>& reached) = 0;
    // The location's level callback: levels done so far, whether that was all.
    virtual void LevelDone(int levelsDone, bool allDone) = 0;
    // The end of a level on the screen: reset area off, end button out, and with
    // animate the stage-finish show (sounds, final tube, hinge, oil).
    virtual void LevelFinished(int levelsDone, bool allDone, bool animate) = 0;
    // Set up the next level (after the delay the rules waited).
    virtual void StartNextLevel() = 0;
    // Leave the screen won, then the location's on-win callback.
    virtual void ExitWon() = 0;
};
