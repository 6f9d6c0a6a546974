#include "framework/scene/ParticleResource.h"

#include "framework/graphics/DDImage.h"
#include "framework/resources/DefaultResourceHost.h"
#include "framework/resources/ResourceHost.h"
#include "framework/resources/ResourceManager.h"
#include "framework/scene/ParticleInfoFile.h"
#include "framework/scene/pfxParticleManager.h"
#include "framework/scene/pfxParticleSystem.h"

#include "framework/resources/ResourceTestHost.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{

// The resource host of an application that makes particle systems.
class ParticleHost : public ResourceTest::TestHost
{
public:
    boost::shared_ptr<PFX::pfxParticleSystem> CreateParticleSystem(const std::string& id,
                                                                   const std::string& path) override
    {
        return PFX::CreateParticlePrototype(id, path);
    }
};

class ParticleResourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResourceTest::ResetImages();
        mHost.SetResourceManager(&mManager);
        Plox::SetResourceHost(&mHost);
    }
    void TearDown() override
    {
        Plox::SetResourceHost(nullptr);
        ResourceTest::ResetImages();
    }

    PloxTest::TempDir mDir;
    ParticleHost mHost;
    Plox::ResourceManager mManager{&mHost};
};

TEST_F(ParticleResourceTest, ManifestParticlesBecomePrototypesThatSpawnWithTextureAndSounds)
{
    std::filesystem::create_directories(mDir.Path() / "fx");
    ResourceTest::WriteSolidPng(mDir.File("fx/spark.png"), 6, 6, 0xFFFFFFFF);
    mDir.Write("snd/fire.wav", ResourceTest::WavBytes(100));
    PFX::TPfxParticleSystemInfo info;
    info.mTextureName = "spark.png";
    info.mEmission = 30.0f;
    info.mLifetime = -1.0f;
    info.mParticleLifeMin = info.mParticleLifeMax = 1.0f;
    info.mKeyCount = 2;
    info.mStartSound = "SND_FIRE";
    ASSERT_TRUE(PFX::SaveParticleSystemInfoFile(info, mDir.File("fx/fire.psi")));

    const std::string manifest =
        mDir.Write("res.xml", "<?xml version=\"1.0\"?>\n<ResourceManifest><Resources id=\"Game\">"
                              "<Sound path=\"" +
                                  mDir.File("snd/fire") +
                                  "\" id=\"SND_FIRE\"/>"
                                  "<Particle path=\"" +
                                  mDir.File("fx/fire.psi") +
                                  "\" id=\"PARTICLE_FIRE\"/>"
                                  "<Particle path=\"" +
                                  mDir.File("fx/none.psi") +
                                  "\" id=\"PARTICLE_NONE\"/>"
                                  "</Resources></ResourceManifest>");
    ASSERT_TRUE(mManager.ReadResourceManifest(manifest)) << mManager.GetErrorText();
    PFX::pfxParticleSystem* prototype = mManager.GetParticleOrThrow("PARTICLE_FIRE");
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->GetResourceName(), "PARTICLE_FIRE");
    EXPECT_EQ(prototype->GetInfo(), info);
    ASSERT_NE(prototype->GetTexture(), nullptr);
    EXPECT_EQ(prototype->GetTexture()->GetWidth(), 6);
    EXPECT_EQ(prototype->GetBufferSize(), 0u);

    // A missing description still gives a (silent) resource.
    PFX::pfxParticleSystem* none = mManager.GetParticleOrThrow("PARTICLE_NONE");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetTexture(), nullptr);
    EXPECT_THROW(mManager.GetParticleOrThrow("PARTICLE_OTHER"), Plox::ResourceManagerException);

    // Once the group has loaded its sound, spawned copies resolve it.
    ASSERT_TRUE(mManager.LoadGroup("Game")) << mManager.GetErrorText();
    PFX::pfxParticleManager particles;
    auto fire = particles.SpawnSystem(*prototype, 10.0f, 10.0f);
    ASSERT_TRUE(fire);
    EXPECT_EQ(fire->GetStartSoundId(), mManager.FindSoundId("SND_FIRE"));
    EXPECT_NE(fire->GetStartSoundId(), -1);
    particles.Update(0.1f);
    EXPECT_EQ(fire->GetParticleCount(), 2);
    EXPECT_NE(fire->GetStartSoundInstance(), nullptr);
}

} // namespace
