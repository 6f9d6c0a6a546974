// The camp's registered handlers: the casket's minigame, the walk up the path to the next
// location, and the handlers of the puzzle chain, signs, observations and ambient life. The
// handlers of the puzzle chain and the ambient life answer as objects without a reaction until
// their steps are written: a use test leaves the item to the objects below (and the scene's
// "DefaultCantUse"), a click or a timed step does nothing.

#include "game/locations/TLocationA.h"

#include "game/core/ActiveObject.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/screens/LocationFactory.h"

#include <boost/bind/bind.hpp>

namespace
{
// The rotating-pipes game on the casket plays two levels.
constexpr int kRotateGameLevels = 2;
// The action timer after a launch, in seconds.
constexpr float kActionTime = 30.0f;
// The casket opens this long after the game was won.
constexpr float kOpenCasketDelay = 0.1f;
} // namespace

// --- the casket's minigame ---

void TLocationA::mCasketTrigger(ActiveObject& /*object*/)
{
    if (!mbCasketGameAvailable)
        return;
    if (!mRotateGame)
    {
        MinigameRequest request;
        request.instance = kRotateGameScene;
        request.levels = kRotateGameLevels;
        request.onFinish = boost::bind(&TLocationA::OnRotateGameFinished, this, boost::placeholders::_1);
        request.onLeave = boost::bind(&TLocationA::OnRotateGameLeft, this);
        mRotateGame = ConstructMinigame("TRotateGame", mHost, request);
        if (!mRotateGame)
            return;
    }
    mfIdleTime = kActionTime;
    LaunchMinigame(*this, mRotateGame);
}

void TLocationA::OnRotateGameFinished(bool won)
{
    if (won)
        AddScreenCommand(boost::bind(&TLocationA::mOpenCasket, this), 0.0f, kOpenCasketDelay);
}

void TLocationA::OnRotateGameLeft()
{
    mfIdleTime = kActionTime;
}

// --- the walk to the next location ---

void TLocationA::mGoToNextLevelNow()
{
    HandOverTo("TLocationB");
}

// --- the puzzle chain, signs and observations ---

void TLocationA::mEnableTorch() {}
void TLocationA::mOnHoCompleted() {}
void TLocationA::mObservationHint() {}
void TLocationA::mOpenCasket() {}
void TLocationA::mSpawnKey() {}

eUseResult TLocationA::mRelicsTestFunc(ActiveObject&, boost::shared_ptr<Item>&)
{
    return eUseIgnored;
}
eUseResult TLocationA::mShedTestFunc(ActiveObject&, boost::shared_ptr<Item>&)
{
    return eUseIgnored;
}
eUseResult TLocationA::mTentsTestFunc(ActiveObject&, boost::shared_ptr<Item>&)
{
    return eUseIgnored;
}
eUseResult TLocationA::mClothsTestFunc(ActiveObject&, boost::shared_ptr<Item>&)
{
    return eUseIgnored;
}
eUseResult TLocationA::mTableTestFunc(ActiveObject&, boost::shared_ptr<Item>&)
{
    return eUseIgnored;
}
eUseResult TLocationA::mBottleTestFunc(ActiveObject&, boost::shared_ptr<Item>&)
{
    return eUseIgnored;
}
eUseResult TLocationA::mCasketTestFunc(ActiveObject&, boost::shared_ptr<Item>&)
{
    return eUseIgnored;
}
eUseResult TLocationA::mPathTestFunc(ActiveObject&, boost::shared_ptr<Item>&)
{
    return eUseIgnored;
}
eUseResult TLocationA::mLargeChestTst(ActiveObject&, boost::shared_ptr<Item>&)
{
    return eUseIgnored;
}
eUseResult TLocationA::mChestTst(ActiveObject&, boost::shared_ptr<Item>&)
{
    return eUseIgnored;
}

void TLocationA::mChestClick(ActiveObject&) {}
void TLocationA::mTracesTriggerFunc(ActiveObject&) {}
void TLocationA::mPathTriggerFunc(ActiveObject&) {}
void TLocationA::mClothsTriggerFunc(ActiveObject&) {}
void TLocationA::mObservation1(ActiveObject&) {}
void TLocationA::mObservation2(ActiveObject&) {}
void TLocationA::mObservation3(ActiveObject&) {}
void TLocationA::mExcavationsClick(ActiveObject&) {}

// --- ambient life ---

void TLocationA::mMakeBirds() {}
void TLocationA::mMoveSky() {}
void TLocationA::mMakeAnimalSound() {}
void TLocationA::mMakeTreesSound() {}
