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

// Draws a particle system that something else (usually a particle manager)
// updates. The matrix handed to Draw is not used: the system draws with the
// transform it was given.
class TParticleRenderable : public TRenderable
{
public:
    TParticleRenderable() = default;
    explicit TParticleRenderable(boost::shared_ptr<PFX::pfxParticleSystem> system)
        : mSystem(std::move(system))
    {
    }

    TClipContent* Clone() const override { return nullptr; }
    void Draw(Graphics* g, const PloxMatrix3& matrix) override;

    const boost::shared_ptr<PFX::pfxParticleSystem>& GetSystem() const { return mSystem; }
    void SetSystem(boost::shared_ptr<PFX::pfxParticleSystem> system) { mSystem = std::move(system); }

private:
    boost::shared_ptr<PFX::pfxParticleSystem> mSystem;

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

} // namespace Plox

// The archive key, declared where every file that stores the class sees it.
BOOST_CLASS_EXPORT_KEY2(Plox::TParticleRenderable, "Plox::TParticleRenderable")
