#pragma once

#include "framework/graphics/FontHost.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace PFX
{
class pfxParticleSystem;
}

namespace Plox
{

class SoundManager;

// What the resource manager needs of the application beyond its image
// services (the installed ImageHost): the sound manager and the particle
// systems the manager cannot make itself. It is the application's font host
// too: image fonts the manager makes load their pictures and show their
// errors through it.
class ResourceManagerHost : public FontHost
{
public:
    // Null when sound is off: sound loads then fail.
    virtual SoundManager* GetSoundManager() = 0;
    // A particle system named by the id and loaded from the description file
    // (PFX::CreateParticlePrototype of the scene layer); empty when the host
    // makes no particle systems.
    virtual boost::shared_ptr<PFX::pfxParticleSystem> CreateParticleSystem(const std::string& id,
                                                                           const std::string& path) = 0;
};

} // namespace Plox
