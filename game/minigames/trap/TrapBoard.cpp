#include "game/minigames/trap/TrapBoard.h"

#include "game/minigames/trap/TrapEffects.h"
#include "game/minigames/trap/TrapNaming.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstdlib>

namespace
{
const char* const kSoundFireLine = "SOUND_MINIGAME_TRAP_FIRE_LINE";
const char* const kSoundHitStatue = "SOUND_MINIGAME_TRAP_FIREBALL_HIT_STATUE";
const char* const kSoundCrystalCrush = "SOUND_MINIGAME_TRAP_CRYSTAL_CRUSH";
const char* const kSoundFireBlow = "SOUND_MINIGAME_TRAP_FIRE_BLOW";
const char* const kSoundBridgeCrush = "SOUND_MINIGAME_TRAP_BRIDGE_CRUSH";
const char* const kSoundStatueCrush = "SOUND_MINIGAME_TRAP_STATUE_CRUSH";
const char* const kParticleStatueDestroy = "PARTICLE_TRAP_STATUE_DESTROY";

// Seconds between two hint particles, and the time a character or piece move takes.
constexpr float kHintParticleStep = 0.5f;
constexpr float kMoveTime = 0.5f;

bool ContainsPlace(const std::vector<TrapPlace>& places, int x, int y)
{
    const TrapPlace place(static_cast<float>(x), static_cast<float>(y));
    return std::find(places.begin(), places.end(), place) != places.end();
}
} // namespace

TrapBoard::TrapBoard(TrapEffects& effects) : mEffects(effects) {}

void TrapBoard::ResetStage(int n)
{
    ++mStageSerial;
    mFireLines.clear();
    mHints.Clear();
    mOnTrack = true;
    SetDimension(n);
}

void TrapBoard::SetDimension(int n)
{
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
    Cell(piece.x, piece.y) = piece;
    return true;
}

void TrapBoard::AddFireLine(int x, int y, int direction)
{
    auto line = boost::make_shared<TrapFireLine>();
    line->x = x;
    line->y = y;
    line->direction = direction;
    line->reach = mDimension;
    line->length = mDimension;
    mFireLines.push_back(line);
}

void TrapBoard::BeginStage()
{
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
}

bool TrapBoard::FindInDirection(int direction, int x, int y, int targetMask, int blockMask, TrapCell& out) const
{
    if (!OnBoard(x, y) || !IsTrapDirection(direction))
        return false;
    for (;;)
    {
        const int kind = At(x, y).kind;
        if ((kind & targetMask) != 0)
        {
            out = TrapCell(x, y);
            return true;
        }
        if ((kind & blockMask) != 0)
            return false;
        x += DirectionDx(direction);
        y += DirectionDy(direction);
        if (!OnBoard(x, y))
            return false;
    }
}

void TrapBoard::ComputeSafeMap()
{
    const int n = mDimension;
    std::fill(mSafe.begin(), mSafe.end(), 1);
    for (int x = 0; x < n; ++x)
    {
        for (int y = 0; y < n; ++y)
        {
            const TrapPiece& piece = At(x, y);
            switch (piece.kind)
            {
            case kTrapFireFigure:
            {
                const TrapFireLinePtr line = FindFireLine(x, y);
                if (!line)
                    break;
                // The fire covers the cells up to and including the first rock.
                for (int fx = x, fy = y; OnBoard(fx, fy);
                     fx += DirectionDx(line->direction), fy += DirectionDy(line->direction))
                {
                    mSafe[Index(fx, fy)] = 0;
                    if (At(fx, fy).kind == kTrapFigureWithRock)
                        break;
                }
                break;
            }
            case kTrapSmallFigure:
            case kTrapFigureWithRock:
            {
                // A figure is safe only where the character can push it away;
                // only the character's row or column is compared.
                bool unsafe = true;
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
            case kTrapCrystal:
            {
                // The end with the positive distance covers the barrier; cells
                // past the border are not there to mark.
                for (int k = 0; k <= piece.distance; ++k)
                {
                    const int bx = piece.vertical ? x : x + k;
                    const int by = piece.vertical ? y + k : y;
                    if (!OnBoard(bx, by))
                        break;
                    mSafe[Index(bx, by)] = 0;
                }
                break;
            }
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
    const int tx = cx + DirectionDx(direction);
    const int ty = cy + DirectionDy(direction);
    if (!OnBoard(tx, ty))
        return;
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
        MovePiece(tx, ty, bx, by, false, 0.0f);
        MovePiece(cx, cy, tx, ty, true, 0.0f, true, false);
        // A figure pushed into a crystal barrier is destroyed once it stands there.
        TrapCell crystal;
        if (horizontal)
        {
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
        for (const int side : {first, OppositeDirection(first)})
        {
            TrapCell fire;
            if (FindInDirection(side, tx, ty, kTrapFireFigure, kTrapObstacle, fire))
                mEffects.FireAtCharacter(fire.mX, fire.mY);
        }
        return;
    }
    if (kind == kTrapFigureWithRock && behindFree)
    {
        // Would the rock, pushed on, shield the cell it leaves?
        Cell(tx, ty).kind = kTrapEmpty;
        Cell(bx, by).kind = kTrapFigureWithRock;
        ComputeSafeMap();
        Cell(tx, ty).kind = kTrapFigureWithRock;
        Cell(bx, by).kind = kTrapEmpty;
        if (IsSafe(tx, ty))
        {
            MovePiece(tx, ty, bx, by, false, 0.0f);
            MovePiece(cx, cy, tx, ty, true, 0.0f, true, false);
        }
    }
}

void TrapBoard::MovePiece(int fromX, int fromY, int toX, int toY, bool isCharacter, float delay, bool pushLook,
                          bool backLook)
{
    if (!mEffects.IsBoardShown() || !OnBoard(fromX, fromY) || !OnBoard(toX, toY))
        return;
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
    if (fromX != toX || fromY != toY)
    {
        TrapPiece& from = Cell(fromX, fromY);
        TrapPiece& to = Cell(toX, toY);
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
        UpdateFireLines(toX, toY, false);
        mHints.MatchHintMove(fromX, fromY, toX, toY);
    }
    if (mCharX == mDimension - 1)
        mEffects.StageWon();
}

bool TrapBoard::TraceFireLine(TrapFireLine& line, bool silent)
{
    if (!OnBoard(line.x, line.y))
        return false;
    line.changed = false;
    if (silent)
        line.shots = 0;
    const int dx = DirectionDx(line.direction);
    const int dy = DirectionDy(line.direction);
    for (int d = 1, x = line.x + dx, y = line.y + dy; OnBoard(x, y); ++d, x += dx, y += dy)
    {
        const int kind = At(x, y).kind;
        if (kind == kTrapFigureWithRock)
        {
            if (d < line.reach)
            {
                line.hitX = x;
                line.hitY = y;
                line.blocked = true;
                if (!silent)
                    line.changed = true;
                line.reach = d;
                line.length = std::min(line.length, d);
                mEffects.PlaySound(kSoundHitStatue, 1.0f);
            }
            break;
        }
        if (kind == kTrapSmallFigure)
        {
            if (!silent && d < line.reach && d != line.length)
                line.changed = true;
            line.length = d;
        }
        else if (kind == kTrapCrystal)
        {
            line.length = d;
            line.reach = d;
            break;
        }
    }
    return line.changed;
}

void TrapBoard::UpdateFireLines(int x, int y, bool silent)
{
    // Bursting may not change the list, but a copy keeps the walk safe anyway.
    const std::vector<TrapFireLinePtr> lines = mFireLines;
    for (const TrapFireLinePtr& line : lines)
    {
        if (line->x != x && line->y != y)
            continue;
        const bool wasChanged = line->changed;
        if (TraceFireLine(*line, silent) && !wasChanged)
            BurstFireLine(line);
    }
}

void TrapBoard::BurstFireLine(const TrapFireLinePtr& line)
{
    if (!line || !line->changed)
        return;
    TrapCell crystal;
    if (FindInDirection(line->direction, line->x, line->y, kTrapCrystal, kTrapFigureWithRock, crystal))
    {
        const int m = std::abs(crystal.mX - line->x) + std::abs(crystal.mY - line->y);
        line->reach = m;
        const float delay = static_cast<float>(m) / static_cast<float>(mDimension) + 0.5f;
        PostStep(delay, [this, crystal] { ClearBlock(crystal.mX, crystal.mY); });
        mEffects.PlaySound(kSoundCrystalCrush, delay);
    }
    ++line->shots;
    mEffects.StopFlame(*line);
    PostStep(0.5f, [this, line] { FlyFireball(line); });
    mEffects.PlaySound(kSoundFireBlow, 0.5f);
}

void TrapBoard::FlyFireball(const TrapFireLinePtr& line)
{
    mEffects.FlyFireball(*line);
    // Another burst follows only when the line changed again meanwhile.
    PostStep(1.0f, [this, line] { BurstFireLine(line); });
    line->changed = false;
}

TrapFireLinePtr TrapBoard::FindFireLine(int x, int y) const
{
    for (const TrapFireLinePtr& line : mFireLines)
    {
        if (line->x == x && line->y == y)
            return line;
    }
    return {};
}

bool TrapBoard::CrystalPartner(int x, int y, TrapCell& out) const
{
    const TrapPiece& piece = At(x, y);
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
}

bool TrapBoard::FiresTowards(int direction, const TrapCell& fireFigure) const
{
    const TrapFireLinePtr line = FindFireLine(fireFigure.mX, fireFigure.mY);
    return line && line->direction == OppositeDirection(direction);
}

bool TrapBoard::InsideCrystalBarrier(int ax, int ay, int cx, int cy) const
{
    int push;
    if (ax < cx)
        push = kTrapRight;
    else if (cx < ax)
        push = kTrapLeft;
    else if (ay < cy)
        push = kTrapDown;
    else if (cy < ay)
        push = kTrapUp;
    else
        return false;
    // Across a horizontal push lies a column pair, across a vertical one a row pair.
    const int search = (push == kTrapLeft || push == kTrapRight) ? kTrapUp : kTrapLeft;
    TrapCell p1;
    TrapCell p2;
    if (!FindInDirection(search, cx, cy, kTrapCrystal, kTrapNothing, p1) ||
        !FindInDirection(OppositeDirection(search), cx, cy, kTrapCrystal, kTrapNothing, p2))
        return false;
    const TrapPiece& k1 = At(p1.mX, p1.mY);
    const TrapPiece& k2 = At(p2.mX, p2.mY);
    const long long span = std::llabs(static_cast<long long>(p1.mX - p2.mX) + (p1.mY - p2.mY));
    return span == std::llabs(static_cast<long long>(k1.distance)) && k1.vertical == k2.vertical &&
           static_cast<long long>(k1.distance) == -static_cast<long long>(k2.distance);
}

bool TrapBoard::IsFigureMoveSafe(int ax, int ay, int cx, int cy) const
{
    if (!OnBoard(ax, ay) || !OnBoard(cx, cy))
        return false;
    const TrapPiece& figure = At(ax, ay);

    if (ContainsPlace(figure.bannedPlaces, cx, cy))
        return false;

    // A figure that must not block a fire line may not stand in front of one.
    if (figure.blockFire || !figure.blockFirePlaces.empty())
    {
        for (int i = kTrapUp; i <= kTrapRight; ++i)
        {
            TrapCell fire;
            if (!FindInDirection(i, cx, cy, kTrapFireFigure, kTrapFigureWithRock, fire))
                continue;
            if (!figure.blockFire && !ContainsPlace(figure.blockFirePlaces, fire.mX, fire.mY))
                continue;
            const TrapFireLinePtr line = FindFireLine(fire.mX, fire.mY);
            if (!line || line->direction == OppositeDirection(i))
                return false;
        }
    }

    if (figure.destroyed && InsideCrystalBarrier(ax, ay, cx, cy))
        return false;

    if (!figure.notMovable)
        return true;
    // A figure that cannot be moved out of a corner again is lost there, unless
    // fire or a barrier takes it away.
    for (int i = kTrapUp; i <= kTrapRight; ++i)
    {
        TrapCell fire;
        if (FindInDirection(i, cx, cy, kTrapFireFigure, kTrapFigureWithRock, fire) && FiresTowards(i, fire))
            return true;
    }
    if (InsideCrystalBarrier(ax, ay, cx, cy))
        return true;
    const int last = mDimension - 1;
    return cx != 0 && cx != last && cy != 0 && cy != last;
}

void TrapBoard::OnDeadEnd(int x, int y)
{
    mEffects.ShowDeadEnd(x, y);
}

void TrapBoard::ShowHint()
{
    if (!mOnTrack)
    {
        mEffects.ShowSceneText("Restart", 0.2f);
        return;
    }
    const TrapHintMovePtr move = mHints.NextMove();
    if (!move)
    {
        mEffects.ShowLocalizedText("TRAP_LAST_MOVE_HINT", 0.2f);
        return;
    }
    const int sx = static_cast<int>(move->sourceX);
    const int sy = static_cast<int>(move->sourceY);
    const int dx = static_cast<int>(move->destX);
    const int dy = static_cast<int>(move->destY);
    const bool horizontal = move->IsHorizontal();
    const int cells = horizontal ? std::abs(dx - sx) : std::abs(dy - sy);
    const int stepX = horizontal ? (dx > sx ? 1 : -1) : 0;
    const int stepY = horizontal ? 0 : (dy > sy ? 1 : -1);
    for (int i = 0; i <= cells; ++i)
    {
        const int x = sx + i * stepX;
        const int y = sy + i * stepY;
        PostStep(kHintParticleStep * static_cast<float>(i), [this, x, y] { mEffects.SpawnHintParticle(x, y); });
    }
}

std::string TrapBoard::BeamName(int x, int y) const
{
    TrapCell partner(x, y);
    if (OnBoard(x, y))
        CrystalPartner(x, y, partner);
    return TrapBeamName(x, y, partner.mX, partner.mY);
}

void TrapBoard::PostStep(float delay, boost::function<void()> step)
{
    const unsigned serial = mStageSerial;
    mEffects.Post(delay, [this, serial, step]
                  {
                      if (serial == mStageSerial)
                          step();
                  });
}
