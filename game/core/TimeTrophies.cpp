/*
 * Turns events about levels, minigames and Ho lists into results for the two kinds of timed
 * trophy. The handlers here filter the events and choose which time to pass on, while AddResult of
 * the base class counts and judges. Its second argument sets how strict a trophy is: true lets a
 * slow result start the count again, false makes it fail the trophy.
 */
#include "game/core/TimeTrophies.h"

#include "game/core/LevelInfo.h"
#include "game/core/ProfileArchives.h"

#include "framework/archive/ExportKey.h"

#include <cstring>
#include <iterator>

PLOX_EXPORT_CLASS(SpeedTrophy, "SpeedTrophy")
PLOX_EXPORT_CLASS(AMUTTrophy, "AMUTTrophy")
PLOX_EXPORT_CLASS(ELUTTrophy, "ELUTTrophy")
PLOX_EXPORT_CLASS(EMUTTrophy, "EMUTTrophy")
PLOX_EXPORT_CLASS(HoUnderTimeTrophy, "HoUnderTimeTrophy")
PLOX_EXPORT_CLASS(AllHoUnderTimeTrophy, "AllHoUnderTimeTrophy")

namespace
{
const char* const kStoryLocations[] = {"TLocationA", "TLocationB", "TMemoBoard", "TLocationD",
                                       "TLocationE", "TLocationF", "TLocationG", "TLocationH",
                                       "TLocationI", "TLocationJ", "TLocationK", "TLocationL"};
} // namespace

SpeedTrophy::SpeedTrophy(int points, const std::string& nameId, float required, int requiredCount)
    : TimeSumTrophy(points, nameId, required, requiredCount)
{
}

// Matches the whole name, case included: "TLocationA" gives 0 and "TMemoBoard" gives 2. Null and
// unlisted names both give -1.
int SpeedTrophy::StoryLocationIndex(const char* className)
{
    if (className == nullptr)
        return -1;
    for (int i = 0; i < int(std::size(kStoryLocations)); ++i)
        if (std::strcmp(kStoryLocations[i], className) == 0)
            return i;
    return -1;
}

void SpeedTrophy::LevelEnd(sLevelInfo& level)
{
    // Other levels and unfinished ones leave the sum untouched.
    if (StoryLocationIndex(level.msClassName) >= 0 && !level.mbUnfinished)
        AddResult(level.mfTime, true);
}

AMUTTrophy::AMUTTrophy(int points, float required, int requiredCount)
    : TimeSumTrophy(points, "TROPHIES_WHEEL", required, requiredCount), sMinigame("TMinigameWheels2D")
{
}

void AMUTTrophy::MinigameFailed(sLevelInfo& level)
{
    if (LevelIs(level, sMinigame))
        Fail();
}

void AMUTTrophy::MinigameWon(sLevelInfo& level)
{
    // Passing false means that a sum reaching the limit ends the trophy instead of restarting it.
    if (LevelIs(level, sMinigame))
        AddResult(level.mfTime, false);
}

MinigameChancesTrophy::MinigameChancesTrophy(int points, const std::string& nameId,
                                             const std::string& minigame, float required, int requiredCount,
                                             int occurs)
    : TimeEachTrophy(points, nameId, required, requiredCount), sMinigame(minigame), m_occurs(occurs)
{
}

void MinigameChancesTrophy::ResultLost(const sLevelInfo& level)
{
    if (!LevelIs(level, sMinigame))
        return;
    // The lost game is taken off first, so that the check sees only the chances still ahead.
    m_occurs = CountOneLess(m_occurs);
    if (FewerChancesThanNeeded(m_occurs, iRequired, iTotal))
        Fail();
}

void MinigameChancesTrophy::ResultWon(const sLevelInfo& level)
{
    if (!LevelIs(level, sMinigame))
        return;
    // A win uses up a chance too, but also raises the count, so the chances need no check here.
    m_occurs = CountOneLess(m_occurs);
    AddResult(level.mfTime, false);
}

ELUTTrophy::ELUTTrophy(int points, float required, int requiredCount, int occurs)
    : MinigameChancesTrophy(points, "TROPHIES_RIDDLE", "TRiddleGame", required, requiredCount, occurs)
{
}

EMUTTrophy::EMUTTrophy(int points, const std::string& nameId, const std::string& minigame, float required,
                       int requiredCount, int occurs)
    : MinigameChancesTrophy(points, nameId, minigame, required, requiredCount, occurs)
{
}

// The required count is 1, so a single fast list earns the trophy.
HoUnderTimeTrophy::HoUnderTimeTrophy(int points, float required)
    : TimeEachTrophy(points, "TROPHIES_HUNTER1", required, 1)
{
}

void HoUnderTimeTrophy::HoListCompleted(sLevelInfo& level)
{
    AddResult(level.mfListTime, true);
}

AllHoUnderTimeTrophy::AllHoUnderTimeTrophy(int points, float required, int requiredCount)
    : TimeEachTrophy(points, "TROPHIES_HUNTER2", required, requiredCount)
{
}

void AllHoUnderTimeTrophy::HoListCompleted(sLevelInfo& level)
{
    // Unlike HoUnderTimeTrophy, one slow list fails this trophy.
    AddResult(level.mfListTime, false);
}

// Giving up any list fails the trophy; the level is not looked at.
void AllHoUnderTimeTrophy::HoListAbandoned(sLevelInfo&)
{
    Fail();
}
