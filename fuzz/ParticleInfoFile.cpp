// Reads arbitrary bytes as a particle description file (".psi") and as a
// tagged extras stream, then runs and draws a system from whatever was
// accepted: the colour keys, key positions, point lists and shapes read drive
// the simulation and the clip test.

#include "FuzzInput.h"

#include "framework/base/Log.h"
#include "framework/base/PakInterface.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageHost.h"
#include "framework/scene/ParticleInfoFile.h"
#include "framework/scene/ParticleServices.h"
#include "framework/scene/TPfxParticleSystemInfo.h"
#include "framework/scene/pfxParticleSystem.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace
{
// No sounds, one small sprite for every texture name.
class FuzzServices : public PFX::ParticleServices
{
public:
    int FindSoundId(const std::string&) override { return -1; }
    Plox::SoundManager* GetSoundManager() override { return nullptr; }
    std::shared_ptr<Plox::DDImage> LoadImageFile(const std::string&) override
    {
        if (!mSprite)
        {
            mSprite = std::shared_ptr<Plox::DDImage>(Plox::GetImageHost().CreateImage());
            mSprite->Create(3, 3);
        }
        return mSprite;
    }
    bool Is3DActive() override { return false; }

private:
    std::shared_ptr<Plox::DDImage> mSprite;
};

FuzzServices gServices;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::SetLogSink([](const char*) {});
    PFX::SetParticleServices(&gServices);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteFuzzInput(data, size, ".psi");
    if (path.empty())
        return 0;
    PFX::pfxParticleSystem system(true);
    system.SetFolder("fuzz\\");
    if (PFX::LoadParticleSystemInfoFile(system.GetInfo(), path))
    {
        // Keep the run short whatever the file asks for.
        PFX::TPfxParticleSystemInfo& info = system.GetInfo();
        if (!(info.mEmission >= 0.0f && info.mEmission < 3000.0f))
            info.mEmission = 300.0f;
        system.FireAtPosition(20.0f, 20.0f);
        system.StartPath(3);
        for (int i = 0; i < 6; ++i)
            system.UpdateFixedStep(PFX::pfxParticleSystem::kStep);
        std::unique_ptr<Plox::DDImage> screen = Plox::GetImageHost().CreateImage();
        screen->Create(32, 32);
        system.SetTexture(gServices.LoadImageFile(""));
        Plox::Graphics g(screen.get());
        system.Render(&g);
    }
    if (PakFile* file = pak_fopen(path.c_str(), "rb"))
    {
        system.ReadTaggedExtras(file);
        pak_fclose(file);
    }
    return 0;
}
