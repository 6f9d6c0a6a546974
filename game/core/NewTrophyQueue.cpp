/*
 * Holds the pending trophy announcements in one list shared by the whole process and adds to its
 * end, so earlier announcements come first.
 */
#include "game/core/NewTrophyQueue.h"

#include "framework/base/Log.h"
#include "framework/scene/GameClock.h"
#include "game/core/PlayerProfile.h"

NewTrophyList& NewTrophyQueue()
{
    static NewTrophyList queue;
    return queue;
}

void ClearNewTrophyQueue()
{
    NewTrophyQueue().clear();
}

void AnnounceTrophy(const std::wstring& text, int trophyId)
{
    const Plox::GameClock& clock = Plox::GameClock::Instance();
    WriteLog("TROPHY collected !! - ms %d , sec %f", clock.GetTimeMs(),
             static_cast<double>(clock.GetSeconds()));
    boost::shared_ptr<sNewTrophyInfo> info(new sNewTrophyInfo);
    info->sText = text;
    info->fTimer = 1.0f;
    NewTrophyQueue().push_back(info);
    // Without a current profile the announcement is still queued; only the id goes unrecorded.
    if (const auto profile = GetCurrentProfile())
        profile->SetNewestTrophy(trophyId);
}
