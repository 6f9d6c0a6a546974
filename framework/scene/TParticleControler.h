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

// Owns a particle system's life in the scene: updates it on the node's clock
// (at the system's fixed 30 Hz step), moves it with the node, hands it the
// node's colour and draws it. A system held only here is never removed by
// anything else.
class TParticleControler : public TUpdatable
{
public:
    TParticleControler() = default;
    TParticleControler(boost::shared_ptr<PFX::pfxParticleSystem> system, bool moveParticles)
        : mParticleSystem(std::move(system)), mbMoveParticles(moveParticles)
    {
    }

    // A controller holding an independent copy of the system, particles included.
    TClipContent* Clone() const override;
    void ShowDebugInfo() override;
    void Draw(Graphics* g, const PloxMatrix3& matrix) override;
    void SetColor(const Color& color) override;
    void Update(float dt) override;
    void SetParentMatrix(const PloxMatrix3& matrix) override;

    const boost::shared_ptr<PFX::pfxParticleSystem>& GetSystem() const { return mParticleSystem; }
    void SetSystem(boost::shared_ptr<PFX::pfxParticleSystem> system) { mParticleSystem = std::move(system); }
    bool GetMoveParticles() const { return mbMoveParticles; }
    void SetMoveParticles(bool move) { mbMoveParticles = move; }

private:
    boost::shared_ptr<PFX::pfxParticleSystem> mParticleSystem;
    bool mbMoveParticles = false;

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

} // namespace Plox

// The archive key, declared where every file that stores the class sees it.
BOOST_CLASS_EXPORT_KEY2(Plox::TParticleControler, "Plox::TParticleControler")
