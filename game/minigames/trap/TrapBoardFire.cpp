// The fire lines of the trap board: tracing what stands in a line, bursting
// when a figure moved into it, and the fireball that burns a crystal.
#include "game/minigames/trap/TrapBoard.h"

#include "game/minigames/trap/TrapEffects.h"

#include <algorithm>
#include <cstdlib>

namespace
{
const char* const kSoundHitStatue = "SOUND_MINIGAME_TRAP_FIREBALL_HIT_STATUE";
const char* const kSoundCrystalCrush = "SOUND_MINIGAME_TRAP_CRYSTAL_CRUSH";
const char* const kSoundFireBlow = "SOUND_MINIGAME_TRAP_FIRE_BLOW";
} // namespace

// Walks outward from the fire figure and compares what it meets with the reach and length kept
// from the last trace; a difference sets changed, which BurstFireLine requires. A silent trace
// updates these values but returns false, so it starts no burst.
bool TrapBoard::TraceFireLine(TrapFireLine& line, bool silent)
{
    if (!OnBoard(line.x, line.y))
        return false;
    line.changed = false;
    if (silent)
        line.shots = 0;
    const int dx = TrapDirectionDx(line.direction);
    const int dy = TrapDirectionDy(line.direction);
    for (int d = 1, x = line.x + dx, y = line.y + dy; OnBoard(x, y); ++d, x += dx, y += dy)
    {
        const int kind = At(x, y).kind;
        if (kind == kTrapFigureWithRock)
        {
            // The figure counts only when it is nearer than the present reach. With reach 5 and
            // the figure at d = 3, reach becomes 3, so the next trace finds 3 < 3 false and does
            // not report the same figure again.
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
            // The old length serves as memory: a small figure at the same distance as last time is
            // no change. It does not end the scan either.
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
        // Fire runs along a row or column, so a line sharing neither with (x, y) is not affected
        // by a change there.
        if (line->x != x && line->y != y)
            continue;
        // Read before the trace, which clears the flag; a line already marked is not burst again
        // from here.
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
        // Crystal and fire figure share a row or column, so one term is 0. On a board of 8, m = 4
        // gives a delay of 4 / 8 + 0.5 = 1 second.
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
