#pragma once

#include <boost/serialization/export.hpp>

#include "framework/scene/TClipContent.h"

#include <boost/shared_ptr.hpp>

namespace PFX
{
class pfxParticleSystem;
}

namespace Plox
{

// An abstract renderable holding a particle system, for kinds that draw a
// system their own way.
class TRenderableParticleSystem : public TRenderable
{
public:
    explicit TRenderableParticleSystem(boost::shared_ptr<PFX::pfxParticleSystem> system)
        : mSystem(std::move(system))
    {
    }

    TClipContent* Clone() const override = 0;
    void Draw(Graphics* g, const PloxMatrix3& matrix) override = 0;

    const boost::shared_ptr<PFX::pfxParticleSystem>& GetSystem() const { return mSystem; }

private:
    boost::shared_ptr<PFX::pfxParticleSystem> mSystem;
};

} // namespace Plox

// The archive key, declared where every file that stores the class sees it.
BOOST_CLASS_EXPORT_KEY2(Plox::TRenderableParticleSystem, "Plox::TRenderableParticleSystem")
