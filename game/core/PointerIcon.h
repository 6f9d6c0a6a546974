#pragma once

#include "framework/base/PloxVector.h"
#include "framework/scene/TCommandManager.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <string>

class Clip;
class Scene;
class TakeUseGamesBase;

// The icon of minigame pointers and location arrows: a copy of a library clip placed at the
// pointer's clip. Its entrance: the icon drops 100 pixels below its rest position, moves back up
// in a quarter of a second, then bounces on a damped vertical wave.
class PointerIcon
{
public:
    using CommandPtr = TCommandManager::CommandPtr;

    static constexpr float kDrop = 100.0f;
    static constexpr float kSpeed = -400.0f;
    static constexpr float kSeconds = 0.25f;
    static constexpr float kBounceAmplitude = -40.0f;
    static constexpr float kBounceFrequency = 10.0f;
    static constexpr float kBounceDamping = 0.01f;

    // A copy of the library clip as a child of the pointer clip, named like the pointer and
    // sitting at it; empty when either clip is missing.
    static boost::shared_ptr<Clip> Place(Scene& scene, const std::string& clipPath,
                                         const std::string& libraryPath, const std::string& name);
    // Cancels the pending slide-in, drops the icon below its rest position and starts the move
    // back; onArrived runs when it is back. Returns the move command (empty without an icon).
    static CommandPtr StartSlideIn(TakeUseGamesBase& owner, const boost::shared_ptr<Clip>& icon,
                                   const Plox::PloxVector2& rest, CommandPtr& pending,
                                   const boost::function<void()>& onArrived);
    // Stops a pending slide-in without running its end.
    static void Cancel(TakeUseGamesBase* owner, CommandPtr& pending);
    // The damped wave, started now, becomes the icon's modifier.
    static void Bounce(Clip& icon);
};
