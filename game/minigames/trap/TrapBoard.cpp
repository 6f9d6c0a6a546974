/*
 * Keeps the grid of one puzzle stage and decides what a step of the character does to it. A stage
 * is set up in order: ResetStage, then the pieces and fire lines, then BeginStage, which finds the
 * character. TryMove derives a safe map from the grid, picks a walk, a push or a bad move, and
 * hands the result to MovePiece, which changes the grid, then starts the picture and checks for
 * the win. The safe map is a snapshot that MovePiece reads but does not renew, so the code must
 * recompute it at the right moments. Delayed destruction goes through PostStep, which ties it to
 * the current stage.
 */
#include "game/minigames/trap/TrapBoard.h"

#include "game/minigames/trap/TrapEffects.h"
#include "game/minigames/trap/TrapNaming.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace
{
const char* const kSoundFireLine = "SOUND_MINIGAME_TRAP_FIRE_LINE";
const char* const kSoundBridgeCrush = "SOUND_MINIGAME_TRAP_BRIDGE_CRUSH";
const char* const kSoundStatueCrush = "SOUND_MINIGAME_TRAP_STATUE_CRUSH";
const char* const kParticleStatueDestroy = "PARTICLE_TRAP_STATUE_DESTROY";

// The time a character or piece move takes.
constexpr float kMoveTime = 0.5f;
} // namespace

TrapBoard::TrapBoard(TrapEffects& effects) : mEffects(effects) {}

void TrapBoard::ResetStage(int n)
{
    // Steps already posted carry the old serial, so raising it makes them do nothing when their
    // time comes.
    ++mStageSerial;
    mFireLines.clear();
    mHints.Clear();
    mOnTrack = true;
    SetDimension(n);
}

void TrapBoard::SetDimension(int n)
{
    // A refused dimension becomes 0, so OnBoard is false for any cell and the moves and searches
    // return before they index the empty vectors.
    mDimension = (n >= 1 && n <= kMaxDimension) ? n : 0;
    const auto cells = static_cast<std::size_t>(mDimension) * mDimension;
    mBoard.assign(cells, TrapPiece());
    mSafe.assign(cells, 1);
    mCharX = -1;
    mCharY = -1;
}

bool TrapBoard::PlacePiece(const TrapPiece& piece)
{
    if (!OnBoard(piece.x, piece.y))
        return false;
    // Replaces the whole piece, so the later of two pieces read for one cell wins.
    Cell(piece.x, piece.y) = piece;
    return true;
}

void TrapBoard::AddFireLine(int x, int y, int direction)
{
    auto line = boost::make_shared<TrapFireLine>();
    line->x = x;
    line->y = y;
    line->direction = direction;
    // Both lengths start at the full board size; BeginStage then traces the line against the
    // pieces that are really there.
    line->reach = mDimension;
    line->length = mDimension;
    mFireLines.push_back(line);
}

void TrapBoard::BeginStage()
{
    // Without a character the cell stays (-1, -1) and TryMove ignores input. If the grid holds
    // several, the last one in scan order is taken.
    mCharX = -1;
    mCharY = -1;
    for (int x = 0; x < mDimension; ++x)
    {
        for (int y = 0; y < mDimension; ++y)
        {
            if (At(x, y).kind == kTrapCharacter)
            {
                mCharX = x;
                mCharY = y;
            }
        }
    }
    for (int x = 0; x < mDimension; ++x)
    {
        for (int y = 0; y < mDimension; ++y)
        {
            if (At(x, y).kind != kTrapFireFigure)
                continue;
            UpdateFireLines(x, y, true);
            mEffects.LightFireFigure(x, y);
        }
    }
    mOnTrack = true;
    mEffects.BoardChanged();
}

bool TrapBoard::FindInDirection(int direction, int x, int y, int targetMask, int blockMask, TrapCell& out) const
{
    if (!OnBoard(x, y) || !IsTrapDirection(direction))
        return false;
    for (;;)
    {
        const int kind = At(x, y).kind;
        // The start cell is tested too, and the target before the block, so a kind with bits in
        // both masks counts as found. On false, out is left untouched.
        if ((kind & targetMask) != 0)
        {
            out = TrapCell(x, y);
            return true;
        }
        if ((kind & blockMask) != 0)
            return false;
        x += TrapDirectionDx(direction);
        y += TrapDirectionDy(direction);
        if (!OnBoard(x, y))
            return false;
    }
}

// Built afresh from the grid and the line directions, not from the stored line lengths, so it also
// fits a board that RockPushShields has changed for a trial.
std::vector<TrapBurn> TrapBoard::BurnMap() const
{
    const int n = mDimension;
    std::vector<TrapBurn> burn(mBoard.size(), TrapBurn::kNone);
    for (int x = 0; x < n; ++x)
    {
        for (int y = 0; y < n; ++y)
        {
            const TrapPiece& piece = At(x, y);
            if (piece.kind == kTrapCrystal)
            {
                // The end with the positive distance covers the barrier; cells past the border
                // are not there to mark.
                for (int k = 0; k <= piece.distance; ++k)
                {
                    const int bx = piece.vertical ? x : x + k;
                    const int by = piece.vertical ? y + k : y;
                    if (!OnBoard(bx, by))
                        break;
                    // A barrier marks only unburnt cells while fire overwrites, so a shared cell
                    // ends as fire whichever piece the scan meets first.
                    if (burn[Index(bx, by)] == TrapBurn::kNone)
                        burn[Index(bx, by)] = TrapBurn::kBarrier;
                }
                continue;
            }
            if (piece.kind != kTrapFireFigure)
                continue;
            const TrapFireLinePtr line = FindFireLine(x, y);
            if (!line)
                continue;
            // The fire covers the cells up to and including the first rock.
            for (int fx = x, fy = y; OnBoard(fx, fy);
                 fx += TrapDirectionDx(line->direction), fy += TrapDirectionDy(line->direction))
            {
                burn[Index(fx, fy)] = TrapBurn::kFire;
                if (At(fx, fy).kind == kTrapFigureWithRock)
                    break;
            }
        }
    }
    return burn;
}

void TrapBoard::ComputeSafeMap()
{
    const int n = mDimension;
    const std::vector<TrapBurn> burn = BurnMap();
    // Burning cells are unsafe from the start; the pass below only takes safety away and gives
    // none back.
    for (std::size_t i = 0; i < mSafe.size(); ++i)
        mSafe[i] = burn[i] == TrapBurn::kNone ? 1 : 0;
    for (int x = 0; x < n; ++x)
    {
        for (int y = 0; y < n; ++y)
        {
            switch (At(x, y).kind)
            {
            case kTrapSmallFigure:
            case kTrapFigureWithRock:
            {
                // A figure is safe only where the character can push it away;
                // only the character's row or column is compared.
                bool unsafe = true;
                // For a figure next to the character the first matching test is the right one.
                // With the character at (2, 3) and a figure at (3, 3), both row tests fail, mCharX
                // == x - 1 holds, and (4, 3) must be empty. A figure at the border passes here,
                // but TryMove refuses the push because behindFree is false.
                if (mCharY == y - 1)
                    unsafe = y < n - 1 && At(x, y + 1).kind != kTrapEmpty;
                else if (mCharY == y + 1)
                    unsafe = y > 0 && At(x, y - 1).kind != kTrapEmpty;
                else if (mCharX == x - 1)
                    unsafe = x < n - 1 && At(x + 1, y).kind != kTrapEmpty;
                else if (mCharX == x + 1)
                    unsafe = x > 0 && At(x - 1, y).kind != kTrapEmpty;
                if (unsafe)
                    mSafe[Index(x, y)] = 0;
                break;
            }
            case kTrapObstacle:
                mSafe[Index(x, y)] = 0;
                break;
            default:
                break;
            }
        }
    }
}

void TrapBoard::TryMove(int direction)
{
    if (!IsTrapDirection(direction) || !OnBoard(mCharX, mCharY))
        return;
    const int cx = mCharX;
    const int cy = mCharY;
    const int tx = cx + TrapDirectionDx(direction);
    const int ty = cy + TrapDirectionDy(direction);
    if (!OnBoard(tx, ty))
        return;
    // The cell beyond the target in the same direction: from cx = 2 to tx = 3 gives bx = 4.
    const int bx = 2 * tx - cx;
    const int by = 2 * ty - cy;
    const bool behindFree = OnBoard(bx, by) && At(bx, by).kind == kTrapEmpty;
    const bool horizontal = direction == kTrapLeft || direction == kTrapRight;

    ComputeSafeMap();
    const int kind = At(tx, ty).kind;
    if (IsSafe(tx, ty))
    {
        if (kind == kTrapEmpty)
        {
            MovePiece(cx, cy, tx, ty, true, 0.0f);
            return;
        }
        if ((kind & kTrapFigureMask) == 0 || !behindFree)
            return;
        // The figure goes first: MovePiece overwrites its destination, so moving the character
        // first would erase the figure.
        MovePiece(tx, ty, bx, by, false, 0.0f);
        MovePiece(cx, cy, tx, ty, true, 0.0f, true, false);
        // A figure pushed into a crystal barrier is destroyed once it stands there.
        TrapCell crystal;
        if (horizontal)
        {
            // A sideways push can enter a vertical barrier, so the search runs along the column.
            // Only an end with a smaller y and a positive distance passes: with an end at y = 1
            // and distance 4, a figure landing at y = 2, 3 or 4 is destroyed after the move time,
            // once its slide is over.
            if (FindInDirection(kTrapUp, bx, by, kTrapCrystal, kTrapNothing, crystal))
            {
                const TrapPiece& end = At(crystal.mX, crystal.mY);
                if (end.vertical && crystal.mY < by && by < static_cast<long long>(crystal.mY) + end.distance)
                    PostStep(kMoveTime, [this, bx, by] { ClearBlock(bx, by); });
            }
        }
        else if (FindInDirection(kTrapLeft, bx, by, kTrapCrystal, kTrapNothing, crystal))
        {
            const TrapPiece& end = At(crystal.mX, crystal.mY);
            if (!end.vertical && crystal.mX < bx && bx < static_cast<long long>(crystal.mX) + end.distance)
                PostStep(kMoveTime, [this, bx, by] { ClearBlock(bx, by); });
        }
        // The push opened a fire line onto the character's new cell: back it goes.
        ComputeSafeMap();
        if (!IsSafe(tx, ty))
            MovePiece(tx, ty, cx, cy, true, kMoveTime);
        return;
    }

    if (kind == kTrapEmpty)
    {
        // The bad move: into the fire or a crystal barrier and straight back.
        MovePiece(cx, cy, tx, ty, true, 0.0f);
        mEffects.ShowSceneText("BadMove", 1.0f);
        MovePiece(tx, ty, cx, cy, true, kMoveTime, false, true);
        mEffects.PlaySound(kSoundFireLine, 0.0f);
        const int first = horizontal ? kTrapDown : kTrapLeft;
        // Fire figures are sought on both sides across the step, up to an obstacle. Where none is
        // found, as a crystal barrier alone may cause, no shot is shown.
        for (const int side : {first, OppositeTrapDirection(first)})
        {
            TrapCell fire;
            if (FindInDirection(side, tx, ty, kTrapFireFigure, kTrapObstacle, fire))
                mEffects.FireAtCharacter(fire.mX, fire.mY);
        }
        return;
    }
    // A rock standing in fire burns on its own cell, so it lands here rather than in the safe
    // branch. RockPushShields comes last because it writes fixed kinds and relies on the two tests
    // before it. It leaves the map of the pushed board, which lets MovePiece accept the
    // character's new cell.
    if (kind == kTrapFigureWithRock && behindFree && RockPushShields(tx, ty, bx, by))
    {
        MovePiece(tx, ty, bx, by, false, 0.0f);
        MovePiece(cx, cy, tx, ty, true, 0.0f, true, false);
    }
}

// Example: fire runs from (3, 0) towards larger y and the rock is at (3, 3). Pushed from (3, 4) to
// (3, 2), it stops the fire there and (3, 3) becomes safe. Pushed from (2, 3) to (4, 3), it lets
// the fire through and the answer is false.
bool TrapBoard::RockPushShields(int tx, int ty, int bx, int by)
{
    // Would the rock, pushed on, shield the cell it leaves?
    Cell(tx, ty).kind = kTrapEmpty;
    Cell(bx, by).kind = kTrapFigureWithRock;
    ComputeSafeMap();
    Cell(tx, ty).kind = kTrapFigureWithRock;
    Cell(bx, by).kind = kTrapEmpty;
    return IsSafe(tx, ty);
}

bool TrapBoard::StepAllowed(int direction)
{
    if (!IsTrapDirection(direction) || !OnBoard(mCharX, mCharY))
        return false;
    const int tx = mCharX + TrapDirectionDx(direction);
    const int ty = mCharY + TrapDirectionDy(direction);
    if (!OnBoard(tx, ty))
        return false;
    const int bx = 2 * tx - mCharX;
    const int by = 2 * ty - mCharY;
    const bool behindFree = OnBoard(bx, by) && At(bx, by).kind == kTrapEmpty;
    // The same tests as TryMove, on a safe map of its own: a move under way keeps its map.
    const std::vector<char> kept = mSafe;
    ComputeSafeMap();
    const int kind = At(tx, ty).kind;
    bool allowed = false;
    if (IsSafe(tx, ty))
        allowed = kind == kTrapEmpty || ((kind & kTrapFigureMask) != 0 && behindFree);
    else if (kind == kTrapFigureWithRock && behindFree)
        allowed = RockPushShields(tx, ty, bx, by);
    mSafe = kept;
    return allowed;
}

void TrapBoard::MovePiece(int fromX, int fromY, int toX, int toY, bool isCharacter, float delay, bool pushLook,
                          bool backLook)
{
    if (!mEffects.IsBoardShown() || !OnBoard(fromX, fromY) || !OnBoard(toX, toY))
        return;
    // Tested before the grid changes, so the check sees the board as it was before the push. A
    // dead end is reported, but the push still goes ahead.
    if (!isCharacter && !IsFigureMoveSafe(fromX, fromY, toX, toY))
    {
        mOnTrack = false;
        OnDeadEnd(toX, toY);
    }
    // A step into an unsafe cell moves the picture but not the character.
    if (isCharacter && IsSafe(toX, toY))
    {
        mCharX = toX;
        mCharY = toY;
    }
    // With equal cells the copy followed by the clearing would wipe the piece out, so only the
    // animation runs.
    if (fromX != toX || fromY != toY)
    {
        TrapPiece& from = Cell(fromX, fromY);
        TrapPiece& to = Cell(toX, toY);
        // Position, distance and orientation are not copied; they stay with the cell.
        to.kind = from.kind;
        to.notMovable = from.notMovable;
        to.destroyed = from.destroyed;
        to.blockFire = from.blockFire;
        to.blockFirePlaces = std::move(from.blockFirePlaces);
        to.bannedPlaces = std::move(from.bannedPlaces);
        from.kind = kTrapEmpty;
        from.ClearConstraints();
    }
    TrapPieceMove move;
    move.fromX = fromX;
    move.fromY = fromY;
    move.toX = toX;
    move.toY = toY;
    move.isCharacter = isCharacter;
    move.delay = delay;
    move.pushLook = pushLook;
    move.backLook = backLook;
    mEffects.AnimateMove(move);
    if (!isCharacter)
    {
        // Must follow the grid change, so that the trace meets the figure on its new cell.
        UpdateFireLines(toX, toY, false);
        mHints.MatchHintMove(fromX, fromY, toX, toY);
    }
    mEffects.BoardChanged();
    // Uses the stored character cell, so a bad step into an unsafe cell of the last column does
    // not win.
    if (mCharX == mDimension - 1)
        mEffects.StageWon();
}

bool TrapBoard::CrystalPartner(int x, int y, TrapCell& out) const
{
    const TrapPiece& piece = At(x, y);
    // Distance is signed: 3 at (1, 2) in a row leads to (4, 2), and -3 there leads back. The wide
    // type keeps an extreme distance from overflowing before the border test.
    const long long px = piece.vertical ? x : static_cast<long long>(x) + piece.distance;
    const long long py = piece.vertical ? static_cast<long long>(y) + piece.distance : y;
    if (!OnBoard(px, py))
        return false;
    out = TrapCell(static_cast<int>(px), static_cast<int>(py));
    return true;
}

void TrapBoard::ClearBlock(int x, int y)
{
    if (!mEffects.HasScene() || !OnBoard(x, y))
        return;
    TrapPiece& piece = Cell(x, y);
    // The character is never destroyed: the board would lose it while the
    // character cell stays (a late step can land on the character's cell).
    if (piece.kind == kTrapCharacter)
        return;
    mEffects.FadeBlock(x, y);
    if (piece.kind == kTrapCrystal)
    {
        // The beam's name is worked out from the distance, so this must come before the distances
        // are set to 0.
        mEffects.FadeBeam(BeamName(x, y));
        TrapCell partner;
        // Only a crystal partner goes with it; a pair that a bad file left
        // incomplete never takes another piece along.
        if (CrystalPartner(x, y, partner) && !(partner == TrapCell(x, y)) &&
            At(partner.mX, partner.mY).kind == kTrapCrystal)
        {
            mEffects.FadeBlock(partner.mX, partner.mY);
            TrapPiece& other = Cell(partner.mX, partner.mY);
            other.kind = kTrapEmpty;
            other.distance = 0;
            other.ClearConstraints();
        }
        piece.distance = 0;
        mEffects.Tremble();
        mEffects.PlaySound(kSoundBridgeCrush, 0.0f);
        mEffects.CrystalPairDestroyed();
        mEffects.SpawnBlockParticle(kParticleStatueDestroy, x, y);
    }
    else if ((piece.kind & kTrapFigureMask) != 0)
    {
        mEffects.Tremble();
        mEffects.PlaySound(kSoundBridgeCrush, 0.0f);
        mEffects.SpawnBlockParticle(kParticleStatueDestroy, x, y);
    }
    else
        mEffects.PlaySound(kSoundStatueCrush, 0.0f);
    piece.kind = kTrapEmpty;
    piece.ClearConstraints();
    mEffects.BoardChanged();
}

std::string TrapBoard::BeamName(int x, int y) const
{
    // Starts as the cell itself, so an end whose partner lies off the board still gets a name,
    // with both ends equal.
    TrapCell partner(x, y);
    if (OnBoard(x, y))
        CrystalPartner(x, y, partner);
    return TrapBeamName(x, y, partner.mX, partner.mY);
}

void TrapBoard::PostStep(float delay, boost::function<void()> step)
{
    // Copied when the step is posted and compared when it runs: a step posted under serial 3 is
    // skipped once ResetStage has made it 4.
    const unsigned serial = mStageSerial;
    mEffects.Post(delay, [this, serial, step]
                  {
                      if (serial == mStageSerial)
                          step();
                  });
}
