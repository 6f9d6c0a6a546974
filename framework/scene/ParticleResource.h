#pragma once

#include <boost/shared_ptr.hpp>

#include <string>

namespace PFX
{

class pfxParticleSystem;

// The prototype system of a particle resource: no particle buffer, named by
// the resource id, its description, texture and sound ids loaded from the
// description file. Scenes and particle managers use copies of it. The
// application's resource host makes particle resources through this
// (ResourceManagerHost::CreateParticleSystem).
boost::shared_ptr<pfxParticleSystem> CreateParticlePrototype(const std::string& id, const std::string& path);

} // namespace PFX
