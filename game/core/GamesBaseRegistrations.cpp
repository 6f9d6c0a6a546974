// The members of the screen bases that scene objects bind by name, so that saved callbacks can
// name them.
#include "framework/archive/MemberFunctionInfo.h"
#include "framework/scene/Scene.h"
#include "game/core/GamesBase.h"
#include "game/core/TakeUseGamesBase.h"

#include <boost/serialization/void_cast.hpp>

namespace
{
// A saved screen is written as its own class, which names the take-and-use base as its base: this
// names the games base under that, so a callback bound to a GamesBase pointer of a saved screen
// can be written and read.
[[maybe_unused]] const auto& kGamesBaseCast = boost::serialization::void_cast_register<TakeUseGamesBase, GamesBase>();
// The widget base under the games base, for the steps the widget base binds to itself.
[[maybe_unused]] const auto& kWidgetBaseCast = boost::serialization::void_cast_register<GamesBase, TGameBaseWidget>();
} // namespace

PLOX_REGISTER_MEMBER(GamesBase, mEnableImageC, "GamesBase::mEnableImageC")
PLOX_REGISTER_MEMBER(TakeUseGamesBase, mEnableArrow, "TakeUseGamesBase::mEnableArrow")
PLOX_REGISTER_MEMBER(TakeUseGamesBase, mHandOverTo, "TakeUseGamesBase::mHandOverTo")
PLOX_REGISTER_MEMBER(TakeUseGamesBase, mPlayStartHintSound, "TakeUseGamesBase::mPlayStartHintSound")
PLOX_REGISTER_MEMBER(GamesBase, mSetClipEnabled, "GamesBase::mSetClipEnabled")
PLOX_REGISTER_MEMBER(GamesBase, mSetParticleStopped, "GamesBase::mSetParticleStopped")
PLOX_REGISTER_MEMBER(GamesBase, mAddParticleToClip, "GamesBase::mAddParticleToClip")
PLOX_REGISTER_MEMBER(GamesBase, mResetFader, "GamesBase::mResetFader")
PLOX_REGISTER_MEMBER(GamesBase, mPlaySoundLater, "GamesBase::mPlaySoundLater")
PLOX_REGISTER_MEMBER(TGameBaseWidget, mDetachNode, "TGameBaseWidget::mDetachNode")
PLOX_REGISTER_MEMBER(GamesBase, mRemoveSpentClip, "GamesBase::mRemoveSpentClip")
