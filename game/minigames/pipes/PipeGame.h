#pragma once

#include "framework/scene/TCommandPoster.h"
#include "game/minigames/pipes/PipeGameEffects.h"
#include "game/minigames/pipes/PipeGrid.h"
#include "game/minigames/pipes/PipeLevel.h"
#include "game/minigames/pipes/PipeLevelVariables.h"

#include <optional>
#include <vector>

class TCommandManager;
namespace Plox
{
class LcgRandom;
class MTRand;
} // namespace Plox

// One pipe as a set-up laid it: its picture (bend or straight) and the quarter
// turns clockwise it was given at random.
struct LaidPipe
{
    PipeCell cell;
    bool straight = false;
    int quarterTurns = 0;
};

// The rules of the rotating-pipes game: levels, the board with its start and end
// pipes, quarter turns, the oil run and completion. Timed steps are commands in
// the screen's command manager; pictures, sounds and callbacks go to the effects.
class PipeGame
{
public:
    static constexpr int kFirstButtonId = 2000;
    static constexpr float kTurnTime = 0.25f;
    static constexpr float kStageFinishTime = 3.0f;

    // Kinds left random take the parity of the next Mersenne Twister value; the
    // random turns take the classic generator's value modulo 4.
    PipeGame(PipeGameEffects& effects, TCommandManager& commands, Plox::MTRand& kindRandom,
             Plox::LcgRandom& turnRandom);

    // The short run that plays only level 1 of 2.
    void SetSingleLevel(bool single) { mbSingleLevel = single; }
    bool IsSingleLevel() const { return mbSingleLevel; }
    // The level to play (levels done), as the profile stores it; a value outside
    // 0 .. PipeLevel::kMaxLevels is logged and read as 0.
    void SetLevel(int level);
    int GetLevel() const { return mLevel; }
    int GetLevelCount() const { return mLevelCount; }

    // Starts a level: the level count (2 and level 1 in the single-level run,
    // else "Levels"), then the description of the level to play, laid by LayLevel.
    void SetUpLevel(const PipeLevelVariables& variables);
    // Lays the level's board: every pipe by its kind (a random one for kind 0)
    // and turned at random, linked with its neighbours and the start and end pipes.
    void LayLevel(const PipeLevel& level);
    const PipeLevel& GetLevelDescription() const { return mDescription; }
    const std::vector<LaidPipe>& GetLaidPipes() const { return mLaid; }

    // The cell of a pipe button id (2000 + row x columns + column).
    std::optional<PipeCell> CellOfButton(int id) const;

    // A click on a pipe: unless it is turning or the board is locked, both
    // openings turn a quarter clockwise, the pipe turns for 0.24 s and the oil is
    // checked after 0.25 s. False when nothing turned.
    bool TurnPipe(PipeCell cell);
    void EndTurn(PipeCell cell);

    // Runs the oil from the start pipe; reaching the end pipe completes the level.
    // Returns the cells reached in order.
    std::vector<PipeCell> CheckFlow();
    // Counts the level done (once per level), calls the level callback, and after
    // 3 s when animated (else at once) sets up the next level or leaves won.
    void CompleteLevel(bool animate);
    // Counts every level done, completes without animation, and leaves the all-done
    // flag clear, so the statistics see no win.
    void Skip();

    bool IsLevelDone() const { return mbLevelDone; }
    bool IsAllDone() const { return mbAllDone; }
    // True from the completion that ends the game (the last level, the single one, or a skip)
    // until the next set-up: the leave is posted and waits for the stage's animation.
    bool IsEndPosted() const { return mbEndPosted; }
    bool IsBoardLocked() const { return mbBoardLocked; }

    const PipeGrid& GetGrid() const { return mGrid; }
    const Pipe& GetStart() const { return mStart; }
    const Pipe& GetEnd() const { return mEnd; }

private:
    // Puts a start or end pipe on the frame, linked both ways with its cell.
    void PlaceFramePipe(Pipe& pipe, PipeFramePoint point);

    PipeGameEffects& mEffects;
    TCommandPoster mCommands;
    Plox::MTRand& mKindRandom;
    Plox::LcgRandom& mTurnRandom;

    PipeGrid mGrid;
    Pipe mStart;
    Pipe mEnd;
    PipeLevel mDescription;
    std::vector<LaidPipe> mLaid;

    bool mbSingleLevel = false;
    bool mbBoardLocked = false;
    bool mbAllDone = false;
    bool mbLevelDone = false;
    bool mbEndPosted = false;
    int mLevelCount = 1;
    int mLevel = 0;
};
