#pragma once

#include "framework/scene/TCommandManager.h"
#include "framework/scene/TFader.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

// Moves the alpha of a weakly held fader at a constant speed (alpha units per
// second) on every tick of the command it is bound into; nothing once the fader
// has gone. A controller made for a fade of no duration instead sets the target
// alpha on its first tick.
class cFaderControler2
{
public:
    // Archive loading.
    cFaderControler2() = default;
    cFaderControler2(float speed, const boost::weak_ptr<Plox::TFader>& fader) : mSpeed(speed), mFader(fader)
    {
    }
    // Sets the target on the first tick, then does nothing.
    static boost::shared_ptr<cFaderControler2> MakeInstant(float target,
                                                           const boost::weak_ptr<Plox::TFader>& fader);

    void mUpdate(float dt);

    float GetSpeed() const { return mSpeed; }
    boost::weak_ptr<Plox::TFader> GetFader() const { return mFader; }

private:
    float mSpeed = 0.0f;
    boost::weak_ptr<Plox::TFader> mFader;
    bool mInstant = false;
    float mTarget = 0.0f;

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

// Fade commands: each reads the fader's alpha now (not when the delay has
// passed), builds a controller and runs it in an update command of the given
// time after the delay. The fader must exist when the command is built; for a
// fader that has gone, nothing is queued and the result is empty. A time of 0 or
// less sets the target alpha on the first tick.

// To alpha 1 when fading in, to 0 when fading out.
TCommandManager::CommandPtr AddFadeCommand(const boost::weak_ptr<Plox::TFader>& fader,
                                           TCommandManager& manager, bool fadeIn, float time, float delay);
// To the target alpha.
TCommandManager::CommandPtr AddFadeToCommand(const boost::weak_ptr<Plox::TFader>& fader,
                                             TCommandManager& manager, float target, float time, float delay);
// By the change of alpha.
TCommandManager::CommandPtr AddFadeByCommand(const boost::weak_ptr<Plox::TFader>& fader,
                                             TCommandManager& manager, float change, float time, float delay);
