#pragma once

#include "game/core/StatsListener.h"

#include <string>
#include <vector>

namespace TwoMatchingTest
{
// Every statistics event a two-matching screen sends, in order, as the trophies hear them.
class StatsRecorder : public StatsListener
{
public:
    void MinigameLevelStart(sLevelInfo&) override { events.push_back("level shown"); }
    void CorrectMove(sLevelInfo&) override { events.push_back("right move"); }
    void IncorrectMove(sLevelInfo&) override { events.push_back("wrong move"); }
    void MinigameLevelWon(sLevelInfo&) override { events.push_back("level won"); }
    void MinigameLevelFailed(sLevelInfo&) override { events.push_back("level failed"); }
    void MinigameWon(sLevelInfo&) override { events.push_back("won"); }
    void MinigameFailed(sLevelInfo&) override { events.push_back("failed"); }

    std::vector<std::string> events;
};
} // namespace TwoMatchingTest
