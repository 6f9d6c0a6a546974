#pragma once

#include <memory>
#include <string>

namespace Plox
{
class DDImage;
class SoundManager;
} // namespace Plox

namespace PFX
{

// What particle systems need of the application: sound ids by resource name,
// the sound manager, sprite images from files and whether the display runs its
// 3-D path. The default serves them from the installed resource host and image
// host; tests install their own.
class ParticleServices
{
public:
    virtual ~ParticleServices() = default;

    // The sound id of a sound resource, -1 when unknown.
    virtual int FindSoundId(const std::string& name) = 0;
    // Null when there is no sound.
    virtual Plox::SoundManager* GetSoundManager() = 0;
    // A sprite decoded from the file; null when nothing decodes.
    virtual std::shared_ptr<Plox::DDImage> LoadImageFile(const std::string& path) = 0;
    virtual bool Is3DActive() = 0;
};

// The installed services, else the default ones.
ParticleServices& GetParticleServices();
// Installs services; null brings the default ones back.
void SetParticleServices(ParticleServices* services);

} // namespace PFX
