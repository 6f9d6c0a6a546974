#pragma once

struct sLevelInfo;

// Receives the statistics events of the current profile's collector, each with the record of the
// screen it concerns. Every operation does nothing unless overridden. The profile and every
// trophy are listeners.
class StatsListener
{
public:
    virtual ~StatsListener();

    virtual void ObservableFound(sLevelInfo& level);
    virtual void TraceFound(sLevelInfo& level);
    virtual void Reset(sLevelInfo& level);
    virtual void LevelEnd(sLevelInfo& level);
    virtual void LevelStart(sLevelInfo& level);
    virtual void IncorrectMove(sLevelInfo& level);
    virtual void CorrectMove(sLevelInfo& level);
    virtual void CorrectItemAction(sLevelInfo& level);
    virtual void IncorrectItemAction(sLevelInfo& level);
    virtual void MinigameLevelStart(sLevelInfo& level);
    virtual void MinigameLevelFailed(sLevelInfo& level);
    virtual void MinigameLevelWon(sLevelInfo& level);
    virtual void MinigameFailed(sLevelInfo& level);
    virtual void MinigameWon(sLevelInfo& level);
    virtual void HoListCompleted(sLevelInfo& level);
    virtual void HoListAbandoned(sLevelInfo& level);
};
