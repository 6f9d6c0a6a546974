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

// Moves a particle system with its node without drawing or updating it. With
// move particles set, live particles move along; otherwise they stay where
// they were born and only new ones appear at the new place (trails).
class TParticleUpdatable : public TUpdatable
{
public:
    TParticleUpdatable() = default;
    TParticleUpdatable(boost::shared_ptr<PFX::pfxParticleSystem> system, bool moveParticles)
        : mSystem(std::move(system)), mMoveParticles(moveParticles)
    {
    }

    TClipContent* Clone() const override { return nullptr; }
    void SetParentMatrix(const PloxMatrix3& matrix) override;

    const boost::shared_ptr<PFX::pfxParticleSystem>& GetSystem() const { return mSystem; }
    void SetSystem(boost::shared_ptr<PFX::pfxParticleSystem> system) { mSystem = std::move(system); }
    bool GetMoveParticles() const { return mMoveParticles; }

private:
    boost::shared_ptr<PFX::pfxParticleSystem> mSystem;
    bool mMoveParticles = true;

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

} // namespace Plox

// The archive key, declared where every file that stores the class sees it.
BOOST_CLASS_EXPORT_KEY2(Plox::TParticleUpdatable, "Plox::TParticleUpdatable")
