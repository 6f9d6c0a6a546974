#pragma once

#include "framework/resources/ResourceHost.h"

namespace Plox
{

// The resource host without an application: the sound manager and resource
// manager it is given, no particle systems, errors to the log. Images come
// from the installed image host. Tools and tests use it; tests derive from it
// to add what they need.
class DefaultResourceHost : public ResourceHost
{
public:
    explicit DefaultResourceHost(SoundManager* sounds = nullptr) : mSounds(sounds) {}

    SoundManager* GetSoundManager() override { return mSounds; }
    boost::shared_ptr<PFX::pfxParticleSystem> CreateParticleSystem(const std::string& id,
                                                                   const std::string& path) override;
    ResourceManager* GetResourceManager() override { return mManager; }

    void SetResourceManager(ResourceManager* manager) { mManager = manager; }
    void SetSoundManager(SoundManager* sounds) { mSounds = sounds; }

private:
    SoundManager* mSounds;
    ResourceManager* mManager = nullptr;
};

} // namespace Plox
