/*
 * Fades a fader's alpha through commands run by a command manager. The two functions that take a
 * target or a change read the alpha once and pass it to AddFadeChange, which picks a steady speed
 * or a single jump. The command's callback shares ownership of the controller, while the
 * controller holds the fader weakly, so a running fade does not keep its fader alive.
 */
#include "framework/scene/cFaderControler2.h"

#include <boost/bind/bind.hpp>

boost::shared_ptr<cFaderControler2> cFaderControler2::MakeInstant(float target,
                                                                  const boost::weak_ptr<Plox::TFader>& fader)
{
    // The speed of 0 matters after the jump: later ticks then add nothing to the alpha.
    boost::shared_ptr<cFaderControler2> controller(new cFaderControler2(0.0f, fader));
    controller->mInstant = true;
    controller->mTarget = target;
    return controller;
}

void cFaderControler2::mUpdate(float dt)
{
    const boost::shared_ptr<Plox::TFader> fader = mFader.lock();
    if (!fader)
        return;
    if (mInstant)
    {
        // Cleared so that the target is set once and does not overwrite alpha changes made by
        // others on later ticks.
        mInstant = false;
        fader->SetAlpha(mTarget);
        return;
    }
    fader->AddAlpha(mSpeed * dt);
}

namespace
{

// The change is spread over the time; a time of 0 or less (which would divide by
// zero) jumps to current + change on the first tick instead.
TCommandManager::CommandPtr AddFadeChange(const boost::weak_ptr<Plox::TFader>& weakFader,
                                          TCommandManager& manager, float current, float change, float time,
                                          float delay)
{
    boost::shared_ptr<cFaderControler2> controller;
    // Going from 0.25 to 1 in 3 seconds is a change of 0.75, so the speed is 0.25 per second.
    if (time > 0.0f)
        controller.reset(new cFaderControler2(change / time, weakFader));
    else
        controller = cFaderControler2::MakeInstant(current + change, weakFader);
    return manager.AddUpdateCommand(
        boost::bind(&cFaderControler2::mUpdate, controller, boost::placeholders::_1), time, delay);
}

} // namespace

TCommandManager::CommandPtr AddFadeCommand(const boost::weak_ptr<Plox::TFader>& fader,
                                           TCommandManager& manager, bool fadeIn, float time, float delay)
{
    return AddFadeToCommand(fader, manager, fadeIn ? 1.0f : 0.0f, time, delay);
}

TCommandManager::CommandPtr AddFadeToCommand(const boost::weak_ptr<Plox::TFader>& fader,
                                             TCommandManager& manager, float target, float time, float delay)
{
    const boost::shared_ptr<Plox::TFader> locked = fader.lock();
    if (!locked)
        return TCommandManager::CommandPtr();
    const float current = locked->GetAlpha();
    // The difference is fixed here, so an alpha altered during the delay shifts where a timed fade
    // ends; an instant one still lands on the target.
    return AddFadeChange(fader, manager, current, target - current, time, delay);
}

TCommandManager::CommandPtr AddFadeByCommand(const boost::weak_ptr<Plox::TFader>& fader,
                                             TCommandManager& manager, float change, float time, float delay)
{
    const boost::shared_ptr<Plox::TFader> locked = fader.lock();
    if (!locked)
        return TCommandManager::CommandPtr();
    // The current alpha matters just for the instant case, where 0.8 with a change of -0.5 jumps
    // to 0.3.
    return AddFadeChange(fader, manager, locked->GetAlpha(), change, time, delay);
}
