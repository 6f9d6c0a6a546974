/*
 * Puts particle effects on the active sub-game's scene and can send them along circular paths.
 * SpawnSceneParticle does the shared work: it starts a particle system, hangs it on the scene's
 * root clip and queues a command that removes the clip. The spiral and circling spawners call it
 * first, then hand the returned clip to a PathWalker and queue that too. An empty clip pointer
 * means that nothing was spawned, and they then queue no movement.
 */
#include "game/core/TakeUseGamesBase.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Path.h"
#include "framework/scene/PathWalker.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TParticleControler.h"
#include "framework/scene/pfxParticleSystem.h"

#include <boost/bind/bind.hpp>
#include <boost/math/constants/constants.hpp>

#include <array>

namespace
{
// The arcs of the hint spiral: radius, start direction, sweep (degrees) and speed along the arc.
struct Arc
{
    float radius;
    float direction;
    float sweep;
    float speed;
};

// Speed divided by radius is 4 in every row, so each half turn takes the same time. At radius 10
// the arc is about 31.4 units, 0.79 s at speed 40; at radius 60 it is about 188.5 units, again
// 0.79 s at speed 240. The eight rows last about 6.3 s together.
constexpr std::array<Arc, 8> kSpiral = {{{10, 0, 180, 40},
                                         {20, 180, 180, 80},
                                         {30, 0, 180, 120},
                                         {40, 180, 180, 160},
                                         {50, 0, 180, 200},
                                         {50, 180, 180, 200},
                                         {60, 0, 180, 240},
                                         {60, 180, 180, 240}}};

constexpr float kMinigameHintRadius = 35.0f;
constexpr float kMinigameHintSpeed = 200.0f;
constexpr int kMinigameHintTurns = 6;
} // namespace

boost::shared_ptr<Clip> TakeUseGamesBase::SpawnSceneParticle(const std::string& name, float x, float y)
{
    if (mActiveSubGame == nullptr || !mActiveSubGame->mScene)
        return {};
    const boost::shared_ptr<PFX::pfxParticleSystem> system = CreateParticleSystem(name, x, y);
    const Scene::ClipPtr root = mActiveSubGame->mScene->GetClipAs("_root");
    if (!system || !root)
        return {};
    // A copy of the resource is stopped, as the resource is: started here, or it would ride its
    // path without giving off a single spark.
    system->Restart();
    const boost::shared_ptr<Plox::TParticleControler> controller(new Plox::TParticleControler(system, false));
    const Scene::ClipPtr child = root->CreateChild(controller, "");
    if (!child)
        return {};
    child->SetPosition(x, y);
    // Under a registered name: the clip goes with the scene into a saved state, and leaves it
    // after a load too.
    GamesBase* const screen = this;
    // The weak pointers keep the queued command from holding either clip alive. The time given is
    // the particle system's own duration, not the length of a path that a caller adds later.
    GetCommands().AddCommand(
        boost::bind(&GamesBase::mRemoveSpentClip, screen, boost::weak_ptr<Clip>(root), boost::weak_ptr<Clip>(child)),
        0.0f, system->GetDuration());
    return child;
}

boost::shared_ptr<Clip> TakeUseGamesBase::SpawnSpiralParticle(const std::string& name, float x, float y)
{
    // The shift of 10 equals the radius of the first arc in kSpiral, so the two have to change
    // together.
    const boost::shared_ptr<Clip> clip = SpawnSceneParticle(name, x - 10.0f, y);
    if (!clip)
        return clip;
    const boost::shared_ptr<PathWalker> walker(new PathWalker(clip));
    for (const Arc& arc : kSpiral)
        walker->AddCirclePath(CirclePath(arc.radius, arc.direction, arc.sweep, arc.speed));
    AddPathWalkerCommand(walker, GetCommands(), 0.0f);
    return clip;
}

boost::shared_ptr<Clip> TakeUseGamesBase::SpawnCirclingParticle(const std::string& name, float x, float y,
                                                                float radius, float speed, int turns,
                                                                bool rotate)
{
    const boost::shared_ptr<Clip> clip = SpawnSceneParticle(name, x - radius, y);
    if (!clip)
        return clip;
    const boost::shared_ptr<PathWalker> walker(new PathWalker(clip));
    walker->AddCirclePath(CirclePath(radius, 0.0f, static_cast<float>(turns) * 360.0f, speed));
    AddPathWalkerCommand(walker, GetCommands(), 0.0f);
    if (rotate && radius != 0.0f)
    {
        // Speed over radius gives radians per second, then degrees: speed 200 at radius 35 comes
        // to about -327 degrees per second. The check for a zero radius protects this division.
        const float degreesPerSecond = -speed / radius * 180.0f / boost::math::constants::pi<float>();
        // The walker's total is read after its circle was added, so the turning lasts as long as
        // the walk.
        AddRotationController(clip->GetTransform(), degreesPerSecond, walker->GetTotalDuration(), 0.0f,
                              false);
    }
    return clip;
}

void TakeUseGamesBase::ShowMinigameHintAt(float x, float y)
{
    SpawnCirclingParticle(GetMinigameHintParticleName(), x, y, kMinigameHintRadius, kMinigameHintSpeed,
                          kMinigameHintTurns, false);
}
