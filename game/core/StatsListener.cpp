/*
 * Gives every statistics event an empty body, so a derived listener overrides just the events it
 * counts and the rest pass without effect. Both interfaces have their virtual destructors defined
 * here, which gives each class a single place where its destructor code is made.
 */
#include "game/core/StatsListener.h"

#include "game/core/StatsScreen.h"

StatsScreen::~StatsScreen() = default;

StatsListener::~StatsListener() = default;

void StatsListener::ObservableFound(sLevelInfo&) {}
void StatsListener::TraceFound(sLevelInfo&) {}
void StatsListener::Reset(sLevelInfo&) {}
void StatsListener::LevelEnd(sLevelInfo&) {}
void StatsListener::LevelStart(sLevelInfo&) {}
void StatsListener::IncorrectMove(sLevelInfo&) {}
void StatsListener::CorrectMove(sLevelInfo&) {}
void StatsListener::CorrectItemAction(sLevelInfo&) {}
void StatsListener::IncorrectItemAction(sLevelInfo&) {}
void StatsListener::MinigameLevelStart(sLevelInfo&) {}
void StatsListener::MinigameLevelFailed(sLevelInfo&) {}
void StatsListener::MinigameLevelWon(sLevelInfo&) {}
void StatsListener::MinigameFailed(sLevelInfo&) {}
void StatsListener::MinigameWon(sLevelInfo&) {}
void StatsListener::HoListCompleted(sLevelInfo&) {}
void StatsListener::HoListAbandoned(sLevelInfo&) {}
