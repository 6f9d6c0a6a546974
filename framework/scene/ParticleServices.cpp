/*
 * Gives particle code one access point to sounds, images and display state. Calls go to the
 * installed services or, when none are installed, to a default object that forwards to the
 * application's hosts.
 */
#include "framework/scene/ParticleServices.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/ImageHost.h"
#include "framework/resources/ResourceHost.h"
#include "framework/resources/ResourceManager.h"

namespace PFX
{

namespace
{
class DefaultParticleServices : public ParticleServices
{
public:
    int FindSoundId(const std::string& name) override
    {
        // The host is looked up at every call, so one installed later is picked up; without a host
        // or manager the answer is -1.
        Plox::ResourceHost* host = Plox::GetResourceHost();
        Plox::ResourceManager* manager = host != nullptr ? host->GetResourceManager() : nullptr;
        return manager != nullptr ? manager->FindSoundId(name) : -1;
    }
    Plox::SoundManager* GetSoundManager() override
    {
        Plox::ResourceHost* host = Plox::GetResourceHost();
        return host != nullptr ? host->GetSoundManager() : nullptr;
    }
    std::shared_ptr<Plox::DDImage> LoadImageFile(const std::string& path) override
    {
        return std::shared_ptr<Plox::DDImage>(Plox::GetImageHost().LoadImage(path, true));
    }
    bool Is3DActive() override { return Plox::GetImageHost().Is3DActive(); }
};

DefaultParticleServices gDefaultServices;
ParticleServices* gServices = nullptr;
} // namespace

ParticleServices& GetParticleServices()
{
    return gServices != nullptr ? *gServices : gDefaultServices;
}

// The pointer is borrowed, not owned: the object must live until it is replaced or null is set.
void SetParticleServices(ParticleServices* services)
{
    gServices = services;
}

} // namespace PFX
