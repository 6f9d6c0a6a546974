/*
 * Builds a particle system without a buffer, names it and then loads its description; no load
 * result reaches the caller.
 */
#include "framework/scene/ParticleResource.h"

#include "framework/scene/pfxParticleSystem.h"

namespace PFX
{

boost::shared_ptr<pfxParticleSystem> CreateParticlePrototype(const std::string& id, const std::string& path)
{
    boost::shared_ptr<pfxParticleSystem> system(new pfxParticleSystem(false));
    system->SetResourceName(id);
    system->LoadFromFile(path);
    return system;
}

} // namespace PFX
