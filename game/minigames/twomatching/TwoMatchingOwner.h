#pragma once

class GamesBase;
class Scene;

// What the two-matching board needs of the screen that shows it: the screen itself for its
// commands, sounds, particles, controllers and buttons, the scene the board is drawn in (its
// "_root.Board" and slot clips), and the screen's part of the rules: the statistics, the points
// and the step to the next level.
class TwoMatchingOwner
{
public:
    virtual ~TwoMatchingOwner() = default;

    virtual GamesBase& GetBoardScreen() = 0;
    virtual Scene* GetBoardScene() = 0;
    // One comparison of two elements: true for a pair.
    virtual void ReportMove(bool correct) = 0;
    // The board's level was set (also past the last one).
    virtual void ReportLevelShown(unsigned level) = 0;
    // A pair closed the level.
    virtual void ReportLevelDone() = 0;
    // The pair's effects are over.
    virtual void OnLevelCleared() = 0;
};
