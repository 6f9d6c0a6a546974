#pragma once

#include <boost/shared_ptr.hpp>

class GameStatsCollector;

// The report functions of screens and minigames: each works on the current profile's collector
// and does nothing without a current profile.
boost::shared_ptr<GameStatsCollector> GetGameStats();
void ReportMoveToStats(bool correct);
void ReportMinigameEvent();
void ReportMinigameResult(bool won);
void ReportMinigameEnd(bool won);
void ReportHoListDone(bool completed, float seconds);
void ReportStatsEvent();
