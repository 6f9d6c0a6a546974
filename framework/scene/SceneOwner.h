#pragma once

#include "framework/scene/HoDescs.h"
#include "framework/scene/SceneElementDescs.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace Plox
{
class TClipContent;
}

namespace PFX
{
class pfxParticleSystem;
}

// The game screen that owns a scene, as the scene reader sees it: the particle
// element asks it for a particle node and the item elements ask it to create
// their items. Game screens implement it; the defaults build nothing.
class SceneOwner
{
public:
    virtual ~SceneOwner() = default;

    // A particle node for the effect named by desc.path at (transX, transY),
    // with the description's settings applied to its system (stopped, infinite,
    // colour, scale, optional, moving particles); null when the effect cannot
    // be made.
    virtual boost::shared_ptr<Plox::TClipContent> CreateParticleContent(const ParticleDesc& /*desc*/)
    {
        return {};
    }

    // True for a screen that holds take-and-use items; only such a screen gets
    // the two calls below.
    virtual bool HoldsItems() const { return false; }
    // Creates a hidden-object item under the clip path; false when none results.
    virtual bool CreateHoItem(const HoItemDesc& /*desc*/, const std::string& /*parentPath*/,
                              const std::string& /*listName*/, const std::wstring& /*displayName*/)
    {
        return false;
    }
    // Creates the item described by the structure variable desc.def, sets it
    // active as desc.enabled, switches its hit images unless
    // desc.noMaskCollision, and places it on the screen; false when none results.
    virtual bool CreateSceneItem(const ItemElementDesc& /*desc*/, const std::string& /*parentPath*/)
    {
        return false;
    }

    // Particle systems made anew from the resource of that name when saved
    // scenes are read back: one spawned into the screen's particle manager
    // (managed), or one the caller holds alone. Empty when it cannot be made.
    virtual boost::shared_ptr<PFX::pfxParticleSystem> SpawnParticle(const std::string& /*name*/)
    {
        return {};
    }
    virtual boost::shared_ptr<PFX::pfxParticleSystem> CreateParticleSystem(const std::string& /*name*/)
    {
        return {};
    }
};

// The game screen being shown, which saved scenes and particle nodes are read
// back into; null when there is none. The screen base keeps it current.
SceneOwner* GetCurrentSceneOwner();
void SetCurrentSceneOwner(SceneOwner* owner);
