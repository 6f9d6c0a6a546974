/*
 * Counts timed games against a limit for each single game and leaves the verdict to
 * JudgeTimedGame; once the trophy is done, results, failures and resets change nothing.
 */
#include "game/core/TimeEachTrophy.h"

TimeEachTrophy::TimeEachTrophy(int points, const std::string& nameId, float required, int requiredCount)
    : TrophyBase(points, nameId), fRequired(required), iRequired(requiredCount)
{
}

void TimeEachTrophy::Fail()
{
    if (IsDone())
        return;
    bFailed = true;
    iTotal = 0;
}

void TimeEachTrophy::ResetProgress()
{
    if (IsDone())
        return;
    // Only the count is cleared; bFailed stays as it was.
    iTotal = 0;
}

void TimeEachTrophy::AddResult(float seconds, bool resetWhenSlow)
{
    if (IsDone())
        return;
    // The game counts before its time is judged.
    iTotal = CountOneMore(iTotal);
    // With a limit of 30, a game of exactly 30 seconds is slow.
    JudgeTimedGame(seconds >= fRequired, resetWhenSlow, iTotal >= iRequired);
}

void TimeEachTrophy::DrawProgress(int index, int scrollY, Plox::Graphics* g)
{
    const int y = scrollY + 150 * index;
    DrawRowText(g, y, std::wstring(), y + 120);
    DrawStateSign(g, y);
}
