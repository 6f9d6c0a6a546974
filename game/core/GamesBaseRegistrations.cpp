// The members of the screen bases that scene objects bind by name, so that saved callbacks can
// name them.
#include "framework/archive/MemberFunctionInfo.h"
#include "framework/scene/Scene.h"
#include "game/core/GamesBase.h"
#include "game/core/TakeUseGamesBase.h"

PLOX_REGISTER_MEMBER(GamesBase, mEnableImageC, "GamesBase::mEnableImageC")
PLOX_REGISTER_MEMBER(TakeUseGamesBase, mEnableArrow, "TakeUseGamesBase::mEnableArrow")
PLOX_REGISTER_MEMBER(TakeUseGamesBase, mHandOverTo, "TakeUseGamesBase::mHandOverTo")
PLOX_REGISTER_MEMBER(GamesBase, mSetClipEnabled, "GamesBase::mSetClipEnabled")
PLOX_REGISTER_MEMBER(GamesBase, mSetParticleStopped, "GamesBase::mSetParticleStopped")
PLOX_REGISTER_MEMBER(GamesBase, mSetParticleStoppedIn, "GamesBase::mSetParticleStoppedIn")
PLOX_REGISTER_MEMBER(GamesBase, mAddParticleToClip, "GamesBase::mAddParticleToClip")
PLOX_REGISTER_MEMBER(GamesBase, mResetFader, "GamesBase::mResetFader")
PLOX_REGISTER_MEMBER(GamesBase, mPlaySoundLater, "GamesBase::mPlaySoundLater")
