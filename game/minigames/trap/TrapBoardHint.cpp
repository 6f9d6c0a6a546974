// The trap board's dead-end test and hint: a push that leaves the stage
// unsolvable switches the hint to the advice to restart.
#include "game/minigames/trap/TrapBoard.h"

#include "game/minigames/trap/TrapEffects.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// Seconds between two particles of the hint trail.
constexpr float kHintParticleStep = 0.5f;

bool ContainsPlace(const std::vector<TrapPlace>& places, int x, int y)
{
    const TrapPlace place(static_cast<float>(x), static_cast<float>(y));
    return std::find(places.begin(), places.end(), place) != places.end();
}
} // namespace

bool TrapBoard::FiresTowards(int direction, const TrapCell& fireFigure) const
{
    const TrapFireLinePtr line = FindFireLine(fireFigure.mX, fireFigure.mY);
    return line && line->direction == OppositeTrapDirection(direction);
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
        !FindInDirection(OppositeTrapDirection(search), cx, cy, kTrapCrystal, kTrapNothing, p2))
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
            if (!line || line->direction == OppositeTrapDirection(i))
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
