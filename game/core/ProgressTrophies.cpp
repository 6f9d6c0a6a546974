/*
 * Turns level and minigame events into progress on counting trophies. The handlers filter events
 * by level name or by the level's counters, then mostly leave the count to Step, ResetProgress and
 * Fail of the base class, which ignore a trophy that is already done. FishTrophy also keeps its
 * own state between events and changes the count directly.
 */
#include "game/core/ProgressTrophies.h"

#include "framework/base/Log.h"
#include "game/core/LevelInfo.h"
#include "game/core/ProfileArchives.h"

#include "framework/archive/ExportKey.h"

#include <utility>

PLOX_EXPORT_CLASS(ArchTrophy, "ArchTrophy")
PLOX_EXPORT_CLASS(MayaTrophy, "MayaTrophy")
PLOX_EXPORT_CLASS(TracesTrophy, "TracesTrophy")
PLOX_EXPORT_CLASS(SlidersTrophy, "SlidersTrophy")
PLOX_EXPORT_CLASS(AAFATrophy, "AAFATrophy")
PLOX_EXPORT_CLASS(NoMistakeTrophy, "NoMistakeTrophy")
PLOX_EXPORT_CLASS(FishTrophy, "FishTrophy")

namespace
{
// Gives the log's %s an empty string instead of a null pointer.
const char* NameOf(const sLevelInfo& level)
{
    return level.msClassName != nullptr ? level.msClassName : "";
}
} // namespace

ArchTrophy::ArchTrophy(int points, const std::string& nameId, int required)
    : ProgressTrophy(points, nameId, required)
{
}

void ArchTrophy::ObservableFound(sLevelInfo&)
{
    Step();
}

// Ending with 3 of 5 observables found clears the count; a level that has none (0 of 0) leaves it
// alone.
void ArchTrophy::LevelEnd(sLevelInfo& level)
{
    if (level.miObservablesFound < level.miObservablesNum)
        ResetProgress();
}

MayaTrophy::MayaTrophy(int points, const std::string& nameId, int required)
    : ProgressTrophy(points, nameId, required)
{
}

void MayaTrophy::CorrectItemAction(sLevelInfo&)
{
    Step();
}

// With three uses required, two successes and then a failure mean three more are needed.
void MayaTrophy::IncorrectItemAction(sLevelInfo&)
{
    ResetProgress();
}

TracesTrophy::TracesTrophy(int points, int required) : ProgressTrophy(points, "TROPHIES_EAGLE", required) {}

void TracesTrophy::TraceFound(sLevelInfo&)
{
    WriteLog("Trace spoted!");
    Step();
}

// Unlike ArchTrophy, a missed trace fails the trophy and keeps its count instead of starting
// again.
void TracesTrophy::LevelEnd(sLevelInfo& level)
{
    if (level.miTracesFound < level.miTracesNum)
    {
        WriteLog("NOT all traces found in '%s' : %d", NameOf(level), level.miTracesFound);
        Fail();
    }
    else
        WriteLog("All traces found in '%s'", NameOf(level));
}

MinigameWinsTrophy::MinigameWinsTrophy(int points, const std::string& nameId, int required,
                                       std::string minigame)
    : ProgressTrophy(points, nameId, required), sMinigame(std::move(minigame))
{
}

void MinigameWinsTrophy::Reset(sLevelInfo& level)
{
    if (LevelIs(level, sMinigame))
        Fail();
}

void MinigameWinsTrophy::MinigameFailed(sLevelInfo& level)
{
    if (LevelIs(level, sMinigame))
        Fail();
}

void MinigameWinsTrophy::MinigameWon(sLevelInfo& level)
{
    if (LevelIs(level, sMinigame))
        Step();
}

// serialize does not store the minigame, so the default constructor has to set it for a trophy
// that is then read from a profile.
SlidersTrophy::SlidersTrophy() : MinigameWinsTrophy("SlidersMinigame") {}

SlidersTrophy::SlidersTrophy(int points, int required)
    : MinigameWinsTrophy(points, "TROPHIES_SLIDERS", required, "SlidersMinigame")
{
}

// A record read from a profile file sets the minigame it names.
AAFATrophy::AAFATrophy() : MinigameWinsTrophy("TrapMiniGame") {}

AAFATrophy::AAFATrophy(int points, int required)
    : MinigameWinsTrophy(points, "TROPHIES_TRAP", required, "TrapMiniGame")
{
}

NoMistakeTrophy::NoMistakeTrophy(int points, const std::string& nameId, int required,
                                 const std::string& minigame)
    : ProgressTrophy(points, nameId, required), sMinigame(minigame)
{
}

void NoMistakeTrophy::Reset(sLevelInfo& level)
{
    if (LevelIs(level, sMinigame))
        Fail();
}

void NoMistakeTrophy::IncorrectMove(sLevelInfo& level)
{
    if (LevelIs(level, sMinigame))
        Fail();
}

void NoMistakeTrophy::MinigameFailed(sLevelInfo& level)
{
    if (LevelIs(level, sMinigame))
        Fail();
}

// Counts single moves, not wins, so the trophy can finish in Step before the minigame is solved.
void NoMistakeTrophy::CorrectMove(sLevelInfo& level)
{
    if (LevelIs(level, sMinigame))
        Step();
}

FishTrophy::FishTrophy(int points, int required, int occurs)
    : ProgressTrophy(points, "TROPHIES_FISH", required), m_occurs(occurs)
{
}

void FishTrophy::IncorrectMove(sLevelInfo&)
{
    // Also on a finished or failed trophy: the row then shows a count of 0.
    m_stageFailed = true;
    iTotal = 0;
}

// Clears the mark of the stage before, so a wrong move spoils only its own stage; the count it
// cleared stays at 0.
void FishTrophy::MinigameLevelStart(sLevelInfo&)
{
    m_stageFailed = false;
}

void FishTrophy::MinigameLevelWon(sLevelInfo& level)
{
    // Every stage win of any minigame uses up a chance, whatever the state.
    m_occurs = CountOneLess(m_occurs);
    // The count is raised here without Step, so IsDone() must be tested here as well. A restart
    // shows in miResets, which a new stage does not clear in this class.
    if (LevelIs(level, "TwoMatchingMinigame") && !m_stageFailed && level.miResets == 0 && !IsDone())
    {
        iTotal = CountOneMore(iTotal);
        if (iTotal >= iRequired)
            Finish();
    }
    // Tested after the win is counted, since a good win lowers both the chances and the need. With
    // 3 required, 3 chances and no wins, a good stage leaves 2 chances for 2 wins, but a spoiled
    // one leaves 2 for 3 and the trophy is lost.
    if (FewerChancesThanNeeded(m_occurs, iRequired, iTotal))
        Fail();
}
