/*
 * Keeps the process-wide profile host and passes events from screens and minigames on to the
 * statistics of whichever profile is current at that moment. Each report asks GetGameStats afresh,
 * so a profile switch takes effect with the next report.
 */
#include "game/core/GameStats.h"

#include "game/core/GameStatsCollector.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProfileHost.h"

namespace
{
// Not owned: whoever sets a host must set null or another host before destroying it.
ProfileHost* gProfileHost = nullptr;
}

ProfileHost::~ProfileHost() = default;

ProfileHost* GetProfileHost()
{
    return gProfileHost;
}

void SetProfileHost(ProfileHost* host)
{
    gProfileHost = host;
}

boost::shared_ptr<GameStatsCollector> GetGameStats()
{
    const auto profile = GetCurrentProfile();
    return profile ? profile->GetStats() : boost::shared_ptr<GameStatsCollector>();
}

void ReportMoveToStats(bool correct)
{
    if (const auto stats = GetGameStats())
        stats->Move(correct);
}

void ReportMinigameEvent()
{
    if (const auto stats = GetGameStats())
        stats->MinigameLevelStart();
}

void ReportMinigameResult(bool won)
{
    if (const auto stats = GetGameStats())
        stats->MinigameLevelEnd(won);
}

void ReportMinigameEnd(bool won)
{
    if (const auto stats = GetGameStats())
        stats->MinigameEnd(won);
}

void ReportHoListDone(bool completed, float seconds)
{
    if (const auto stats = GetGameStats())
        stats->HoListDone(completed, seconds);
}

void ReportStatsEvent()
{
    if (const auto stats = GetGameStats())
        stats->MinigameTimeUp();
}
