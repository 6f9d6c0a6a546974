#pragma once

#include "framework/graphics/ResourceHost.h"

namespace Plox
{

// The resource host without an application: shared images from the installed
// image host, private images decoded into memory images, the sound manager
// and resource manager it is given, no image fonts and no particle systems.
// Tools and tests use it; tests derive from it to add what they need.
class DefaultResourceHost : public ResourceHost
{
public:
    explicit DefaultResourceHost(SoundManager* sounds = nullptr) : mSounds(sounds) {}

    SharedImageHandle GetSharedImage(const std::string& path, const std::string& variant,
                                     bool* isNew) override;
    std::unique_ptr<MemoryImage> LoadImageFile(const std::string& path, bool commit) override;
    bool Is3DActive() const override;
    SoundManager* GetSoundManager() override { return mSounds; }
    std::unique_ptr<Font> CreateImageFont(const std::string& path, MemoryImage* stripImage) override;
    bool FinishImageFont(Font& font, const std::vector<std::string>& tags) override;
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
