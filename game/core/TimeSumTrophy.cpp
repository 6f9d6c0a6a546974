/*
 * Adds up the times of counted games and judges the sum after each one; a trophy that is done
 * ignores all further changes.
 */
#include "game/core/TimeSumTrophy.h"

TimeSumTrophy::TimeSumTrophy(int points, const std::string& nameId, float required, int requiredCount)
    : TrophyBase(points, nameId), fRequired(required), iRequired(requiredCount)
{
}

void TimeSumTrophy::Fail()
{
    if (IsDone())
        return;
    bFailed = true;
    fTotal = fRequired;
    iTotal = 0;
}

void TimeSumTrophy::ResetProgress()
{
    if (IsDone())
        return;
    // Count and sum are cleared together, since the sum must cover just the counted games.
    iTotal = 0;
    fTotal = 0.0f;
}

void TimeSumTrophy::AddResult(float seconds, bool resetWhenSlow)
{
    if (IsDone())
        return;
    iTotal = CountOneMore(iTotal);
    // With a limit of 60, games of 25, 20 and 15 seconds reach it.
    fTotal += seconds;
    // Reaching the limit exactly counts as too slow.
    JudgeTimedGame(fTotal >= fRequired, resetWhenSlow, iTotal >= iRequired);
}

void TimeSumTrophy::DrawProgress(int index, int scrollY, Plox::Graphics* g)
{
    const int y = scrollY + 150 * index;
    DrawRowText(g, y, std::wstring(), y + 110);
    DrawStateSign(g, y);
}
