// Location K's moves between its halls and the two ambient chains of K2 and K3: the kidnapper's
// waving hand and the lava blows.

#include "game/locations/K/TLocationK.h"

#include "framework/base/MTRand.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TCommand.h"

#include <boost/bind/bind.hpp>

#include <algorithm>

namespace
{
// While the player is in K1 both chains only look again this often.
constexpr float kIdleDelay = 5.0f;
// The hand turns 45 degrees and back within a second.
constexpr float kHandSpeed = 90.0f;
constexpr float kHandHalfTurn = 0.5f;
} // namespace

// --- moves ---

void TLocationK::mGoToK1()
{
    SwitchSubScene(&mSubGameK1);
}

void TLocationK::mGoToK2()
{
    MarkDiscovered("K2");
    SwitchSubScene(&mSubGameK2);
}

void TLocationK::mGoToK3()
{
    MarkDiscovered("K3");
    SwitchSubScene(&mSubGameK3);
}

void TLocationK::mGotoK1(ActiveObject& /*object*/)
{
    mGoToK1();
}

void TLocationK::mGotoK2(ActiveObject& /*object*/)
{
    mGoToK2();
}

void TLocationK::mGotoK3(ActiveObject& /*object*/)
{
    mGoToK3();
}

// --- chains ---

bool TLocationK::IsChainPending(const boost::shared_ptr<TCommand>& command) const
{
    if (!command || command->IsFinished())
        return false;
    const auto& commands = mCommands.GetCommands();
    return std::find(commands.begin(), commands.end(), command) != commands.end();
}

int TLocationK::PendingLavaChains() const
{
    return IsChainPending(mLavaChain) ? 1 : 0;
}

int TLocationK::PendingHandChains() const
{
    return IsChainPending(mHandChain) ? 1 : 0;
}

void TLocationK::LavaChainStep()
{
    mLavaChain.reset();
    mShowLavaBlow(0.0f);
}

void TLocationK::HandChainStep()
{
    mHandChain.reset();
    mMoveKidnapperHand(0.0f);
}

void TLocationK::mMoveKidnapperHand(float delay)
{
    if (!InInnerHall())
        delay = kIdleDelay;
    else if (delay <= 0.0f)
    {
        const boost::shared_ptr<Plox::TTransform> hand = mActiveSubGame->mScene->GetTransform("_root.KidnapperHand");
        AddRotationController(hand, kHandSpeed, kHandHalfTurn, 0.0f, false);
        AddRotationController(hand, -kHandSpeed, kHandHalfTurn, kHandHalfTurn, false);
        delay = 4.0f + Plox::RandomFloat(4.0f);
    }
    // One chain at a time: a set-up run again, a re-show or a loaded state starts no second one.
    if (IsChainPending(mHandChain))
        return;
    mHandChain = mCommands.PushCommand(boost::shared_ptr<TCommand>(
        new TCommand(TCommand::Action(boost::bind(&TLocationK::HandChainStep, this)), 0.0f, delay, false)));
}

void TLocationK::mShowLavaBlow(float delay)
{
    if (!InInnerHall())
        delay = kIdleDelay;
    else if (delay <= 0.0f)
    {
        // A non-negative remainder picks one of the four blows.
        const int n = mLibraryRandom.Next() % 4 + 1;
        const bool found = RestartParticle("_root.lavaBlow_" + std::to_string(n));
        delay = found ? 3.0f + Plox::RandomFloat(7.0f) : 1.0f;
    }
    if (IsChainPending(mLavaChain))
        return;
    mLavaChain = mCommands.PushCommand(boost::shared_ptr<TCommand>(
        new TCommand(TCommand::Action(boost::bind(&TLocationK::LavaChainStep, this)), 0.0f, delay, false)));
}
