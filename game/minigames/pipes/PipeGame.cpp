/*
 * Runs the pipe game from laying a board to leaving the screen. A set-up reads a level and lays
 * the grid and frame pipes; a click then turns one pipe and posts two commands, the first freeing
 * the pipe and the second running the oil. Oil that reaches the end pipe completes the level,
 * which posts either the next level or the exit. The board lock and the level-done flag keep late
 * clicks and repeated oil runs from acting on a finished level.
 */
#include "game/minigames/pipes/PipeGame.h"

#include "framework/base/LcgRandom.h"
#include "framework/base/Log.h"
#include "framework/base/MTRand.h"
#include "game/minigames/pipes/PipeLevelReader.h"

PipeGame::PipeGame(PipeGameEffects& effects, TCommandManager& commands, Plox::MTRand& kindRandom,
                   Plox::LcgRandom& turnRandom)
    : mEffects(effects), mCommands(commands), mKindRandom(kindRandom), mTurnRandom(turnRandom)
{
}

void PipeGame::SetLevel(int level)
{
    const bool valid = level >= 0 && level <= PipeLevel::kMaxLevels;
    if (!valid)
        WriteLog("TRotateGame: stored level %d read as 0", level);
    mLevel = valid ? level : 0;
}

void PipeGame::SetUpLevel(const PipeLevelVariables& variables)
{
    mbLevelDone = false;
    mbEndPosted = false;
    if (mbSingleLevel)
    {
        // With level 1 of 2, a single completion raises the level to 2, which meets the count and
        // ends the game.
        mLevelCount = 2;
        mLevel = 1;
    }
    else
    {
        mLevelCount = PipeLevelReader::ReadLevelCount(variables);
    }
    LayLevel(PipeLevelReader::Read(variables, mLevel));
}

void PipeGame::LayLevel(const PipeLevel& level)
{
    mDescription = level;
    // The grid must have its final size before any neighbour pointer is taken, since resizing
    // replaces the pipes.
    mGrid.Resize(level.columns, level.rows);
    mLaid.clear();
    mbBoardLocked = false;

    for (int row = 0; row < mGrid.GetRows(); ++row)
    {
        for (int column = 0; column < mGrid.GetColumns(); ++column)
        {
            int kind = level.KindAt(row, column);
            // The grid keeps the kind as described, so a random cell stays 0 there; the drawn
            // value only picks the shape below.
            mGrid.SetKind(row, column, kind);
            if (kind == 0)
                kind = mKindRandom.Next();

            Pipe& pipe = *mGrid.PipeAt(row, column);
            pipe.neighbours = {mGrid.PipeAt(row - 1, column), mGrid.PipeAt(row, column + 1),
                               mGrid.PipeAt(row + 1, column), mGrid.PipeAt(row, column - 1)};
            const bool straight = kind % 2 == 0;
            // A bend starts as left and up, a straight pipe as down and up. One quarter turn makes
            // the bend up and right: (3 + 1) % 4 = 0 and 0 + 1 = 1.
            pipe.openingA = straight ? kPipeDown : kPipeLeft;
            pipe.openingB = kPipeUp;
            pipe.turning = false;
            pipe.previous = nullptr;

            const int turns = mTurnRandom.Next() % 4;
            pipe.TurnBy(turns);
            mLaid.push_back(LaidPipe{PipeCell{column, row}, straight, turns});
        }
    }

    // Frame pipes come after the loop, which would otherwise overwrite the border cells' links to
    // them with null.
    PlaceFramePipe(mStart, level.start);
    PlaceFramePipe(mEnd, level.end);
    mStart.LinkBack();
    mEnd.LinkBack();
    // Placing the start pipe reset this link, so it is set last.
    mStart.previous = &mStart;
}

void PipeGame::PlaceFramePipe(Pipe& pipe, PipeFramePoint point)
{
    pipe = Pipe{};
    const std::optional<PipeFrameEntry> entry = FindFrameEntry(point, mGrid.GetColumns(), mGrid.GetRows());
    if (!entry)
        return; // the reader only passes points on the frame
    pipe.openingA = entry->direction;
    pipe.openingB = entry->direction;
    pipe.neighbours[entry->direction] = mGrid.PipeAt(entry->row, entry->column);
}

std::optional<PipeCell> PipeGame::CellOfButton(int id) const
{
    const int columns = mGrid.GetColumns();
    // With 5 columns, id 2007 gives index 7, hence column 7 % 5 = 2 and row 7 / 5 = 1.
    const int index = id - kFirstButtonId;
    if (id < kFirstButtonId || columns == 0 || index >= columns * mGrid.GetRows())
        return std::nullopt;
    return PipeCell{index % columns, index / columns};
}

bool PipeGame::TurnPipe(PipeCell cell)
{
    Pipe* pipe = mGrid.PipeAt(cell.row, cell.column);
    if (pipe == nullptr || pipe->turning || mbBoardLocked)
        return false;
    // The openings change at once, while the flag holds the oil back until the posted end of the
    // turn.
    pipe->Turn();
    pipe->turning = true;
    mEffects.PipeTurnStarted(cell);
    // The turn ends before the oil is checked, also when both fall in one update.
    mCommands.Post(kTurnTime - 0.01f, [this, cell] { EndTurn(cell); });
    mCommands.Post(kTurnTime, [this] { CheckFlow(); });
    return true;
}

void PipeGame::EndTurn(PipeCell cell)
{
    // The command carries a cell rather than a pointer, so the pipe is looked up afresh and a cell
    // outside the current board is ignored.
    if (Pipe* pipe = mGrid.PipeAt(cell.row, cell.column))
        pipe->turning = false;
}

std::vector<PipeCell> PipeGame::CheckFlow()
{
    std::vector<PipeCell> reached;
    const int columns = mGrid.GetColumns();
    const int rows = mGrid.GetRows();
    if (columns == 0)
        return reached;

    // Each pipe has two openings and is never entered again from the pipe the
    // oil came from, so a run ends within the board's pipes; the bound keeps any
    // board from looping.
    Pipe* current = &mStart;
    for (int steps = 0; steps <= columns * rows + 1; ++steps)
    {
        Pipe* next = current->NextInFlow();
        if (next == nullptr || next->turning)
            break;
        // Must be set before the next step, because NextInFlow uses it to keep the oil from
        // running straight back.
        next->previous = current;
        current = next;
        // The frame pipes are not stored in the grid, so the run has to stop here before the
        // pointer subtraction below.
        if (current == &mEnd || current == &mStart)
            break;
        const Pipe* first = mGrid.PipeAt(0, 0);
        // The grid stores its pipes contiguously by row, so the distance from the first pipe is
        // the cell's index.
        const int index = static_cast<int>(current - first);
        reached.push_back(PipeCell{index % columns, index / columns});
    }
    mEffects.ShowOil(reached);
    if (current == &mEnd)
    {
        WriteLog(" -== OK ==- ");
        CompleteLevel(true);
    }
    return reached;
}

void PipeGame::CompleteLevel(bool animate)
{
    // An oil run from a turn still pending when the level ended would otherwise count the level
    // twice.
    if (mbLevelDone)
        return;
    ++mLevel;
    mbLevelDone = true;
    mbAllDone = mLevel >= mLevelCount;
    mEffects.LevelDone(mLevel, mbAllDone);
    // Stays set until LayLevel lays the next board, so no pipe can be turned during the finish.
    if (animate)
        mbBoardLocked = true;
    mEffects.LevelFinished(mLevel, mbAllDone, animate);

    const float delay = animate ? kStageFinishTime : 0.0f;
    if (!mbAllDone && !mbSingleLevel)
        mCommands.Post(delay, [this] { mEffects.StartNextLevel(); });
    else
    {
        mbEndPosted = true;
        mCommands.Post(delay, [this] { mEffects.ExitWon(); });
    }
}

void PipeGame::Skip()
{
    // Puts the level at the count, so CompleteLevel takes its ending branch and posts the exit.
    mLevel = mLevelCount;
    CompleteLevel(false);
    // Cleared only afterwards, because CompleteLevel sets the flag and passes it to the effects.
    mbAllDone = false;
}
