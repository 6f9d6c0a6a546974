/*
 * Checks how particle entries of a resource manifest become prototypes, from loose files and from
 * a mounted pack. Reading the manifest makes the resource manager ask its host for each particle
 * system, and the host builds it from the description and its texture. A description that cannot
 * be read gives an empty prototype and not an error. Sounds are only named in the description, so
 * they resolve in spawned copies once their group is loaded.
 */
#include "framework/scene/ParticleResource.h"

#include "framework/base/Log.h"
#include "framework/base/PakInterface.h"
#include "framework/base/PakWriter.h"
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

#include <string>
#include <vector>

namespace
{

// The resource host of an application that makes particle systems.
class ParticleHost : public ResourceTest::TestHost
{
public:
    // This override sends the manager's particle entries to CreateParticlePrototype, so the tests
    // run the real loading code.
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
        // The image state of the test host is shared between tests, so it is reset both before and
        // after each one.
        ResourceTest::ResetImages();
        // Host and manager refer to each other: the manager got its host when constructed, and the
        // host gets the manager here.
        mHost.SetResourceManager(&mManager);
        Plox::SetResourceHost(&mHost);
    }
    void TearDown() override
    {
        // The global host pointer refers to a fixture member and must not outlive it.
        Plox::SetResourceHost(nullptr);
        ResourceTest::ResetImages();
    }

    PloxTest::TempDir mDir;
    ParticleHost mHost;
    // Declared after mHost, so it is built when the host already exists and destroyed while the
    // host is still there.
    Plox::ResourceManager mManager{&mHost};
};

TEST_F(ParticleResourceTest, ManifestParticlesBecomePrototypesThatSpawnWithTextureAndSounds)
{
    std::filesystem::create_directories(mDir.Path() / "fx");
    ResourceTest::WriteSolidPng(mDir.File("fx/spark.png"), 6, 6, 0xFFFFFFFF);
    mDir.Write("snd/fire.wav", ResourceTest::WavBytes(100));
    PFX::TPfxParticleSystemInfo info;
    // The name has no folder; the texture is found beside the description, in fx.
    info.mTextureName = "spark.png";
    info.mEmission = 30.0f;
    info.mLifetime = -1.0f;
    info.mParticleLifeMin = info.mParticleLifeMax = 1.0f;
    info.mKeyCount = 2;
    // The sound is named by its resource id and not by a path, so it needs a manifest entry of its
    // own.
    info.mStartSound = "SND_FIRE";
    ASSERT_TRUE(PFX::SaveParticleSystemInfoFile(info, mDir.File("fx/fire.psi")));

    // The sound path leaves out its extension, while the particle paths carry theirs. The file
    // fx/none.psi is not written, which makes the last entry the missing one.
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
    // Asked for before LoadGroup: a particle entry is usable as soon as the manifest has been
    // read.
    PFX::pfxParticleSystem* prototype = mManager.GetParticleOrThrow("PARTICLE_FIRE");
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->GetResourceName(), "PARTICLE_FIRE");
    EXPECT_EQ(prototype->GetInfo(), info);
    ASSERT_NE(prototype->GetTexture(), nullptr);
    EXPECT_EQ(prototype->GetTexture()->GetWidth(), 6);
    // A prototype has no particle buffer; the copies spawned from it do.
    EXPECT_EQ(prototype->GetBufferSize(), 0u);

    // A missing description still gives a (silent) resource.
    PFX::pfxParticleSystem* none = mManager.GetParticleOrThrow("PARTICLE_NONE");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetTexture(), nullptr);
    // An id that the manifest does not list throws, unlike a listed id whose file is missing.
    EXPECT_THROW(mManager.GetParticleOrThrow("PARTICLE_OTHER"), Plox::ResourceManagerException);

    // Once the group has loaded its sound, spawned copies resolve it.
    ASSERT_TRUE(mManager.LoadGroup("Game")) << mManager.GetErrorText();
    PFX::pfxParticleManager particles;
    auto fire = particles.SpawnSystem(*prototype, 10.0f, 10.0f);
    ASSERT_TRUE(fire);
    EXPECT_EQ(fire->GetStartSoundId(), mManager.FindSoundId("SND_FIRE"));
    // Equality alone would also hold if both lookups had failed with -1.
    EXPECT_NE(fire->GetStartSoundId(), -1);
    particles.Update(0.1f);
    // In single precision 0.1 is just short of three steps of 1/30 s, so two steps run and bear
    // one particle each.
    EXPECT_EQ(fire->GetParticleCount(), 2);
    EXPECT_NE(fire->GetStartSoundInstance(), nullptr);
}

// Descriptions and their textures are game data like any other: a manifest entry finds them
// inside a mounted pack, and one that is missing or damaged there gives the same silent
// resource and log line as a missing loose file.
TEST_F(ParticleResourceTest, ManifestParticlesLoadFromAMountedPack)
{
    PFX::TPfxParticleSystemInfo info;
    info.mTextureName = "Spark.png";
    info.mEmission = 12.0f;
    info.mKeyCount = 2;
    {
        // The source folder exists only inside this block, so the later loads depend on the pack.
        PloxTest::TempDir source;
        std::filesystem::create_directories(source.Path() / "fx");
        ResourceTest::WriteSolidPng(source.File("fx/Spark.png"), 5, 3, 0xFFFFFFFF);
        ASSERT_TRUE(PFX::SaveParticleSystemInfoFile(info, source.File("fx/Fire.psi")));
        const std::string whole = PloxTest::ReadFileBytes(source.File("fx/Fire.psi"));
        // Half of a valid description stands for a damaged file: it can be found but not read to
        // the end.
        source.Write("fx/Cut.psi", whole.substr(0, whole.size() / 2));
        Plox::PakWriter writer;
        std::string error;
        ASSERT_TRUE(writer.AddFolder(source.Path().string(), error)) << error;
        ASSERT_TRUE(writer.WriteFile(mDir.File("Particles.pak"), error)) << error;
    }
    // The pack's files appear under the prefix packed, which is why the manifest paths begin with
    // it.
    ASSERT_TRUE(gPakInterface->AddPakFile(mDir.File("Particles.pak"), "packed\\"))
        << gPakInterface->GetMountError();
    std::vector<std::string> log;
    SetLogSink([&log](const char* line) { log.emplace_back(line); });

    // The first entry asks for fire.psi although the file was packed as Fire.psi, so the lookup
    // must ignore case.
    const std::string manifest =
        mDir.Write("res.xml", "<?xml version=\"1.0\"?>\n<ResourceManifest><Resources id=\"Game\">"
                              "<Particle path=\"packed\\fx\\fire.psi\" id=\"PARTICLE_FIRE\"/>"
                              "<Particle path=\"packed/fx/Cut.psi\" id=\"PARTICLE_CUT\"/>"
                              "<Particle path=\"packed\\fx\\None.psi\" id=\"PARTICLE_NONE\"/>"
                              "</Resources></ResourceManifest>");
    const bool read = mManager.ReadResourceManifest(manifest);
    // Sink and mount are undone before the assertion, because a failed ASSERT leaves the function
    // at once and would leave a sink that refers to a dead vector.
    SetLogSink({});
    gPakInterface->UnmountAll();
    ASSERT_TRUE(read) << mManager.GetErrorText();

    // The pack is already unmounted, so description and texture must have been loaded completely
    // while the manifest was read.
    const PFX::pfxParticleSystem* fire = mManager.GetParticleOrThrow("PARTICLE_FIRE");
    EXPECT_EQ(fire->GetInfo(), info);
    ASSERT_NE(fire->GetTexture(), nullptr);
    EXPECT_EQ(fire->GetTexture()->GetWidth(), 5);
    for (const char* silent : {"PARTICLE_CUT", "PARTICLE_NONE"})
    {
        // The damaged file leaves nothing half filled in: its description equals a default one,
        // just as for the missing file.
        EXPECT_EQ(mManager.GetParticleOrThrow(silent)->GetInfo(), PFX::TPfxParticleSystemInfo{}) << silent;
        EXPECT_EQ(mManager.GetParticleOrThrow(silent)->GetTexture(), nullptr) << silent;
    }
    // The messages come in manifest order and repeat each path with the separators written there.
    EXPECT_EQ(log, (std::vector<std::string>{"Couldn't load particle: packed/fx/Cut.psi",
                                             "Couldn't load particle: packed\\fx\\None.psi"}));
}

} // namespace
