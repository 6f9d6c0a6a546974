/*
 * Answers every request for a particle system with an empty pointer.
 */
#include "framework/resources/DefaultResourceHost.h"

namespace Plox
{

boost::shared_ptr<PFX::pfxParticleSystem>
DefaultResourceHost::CreateParticleSystem(const std::string& /*id*/, const std::string& /*path*/)
{
    return {};
}

} // namespace Plox
