/*
 * Drives a particle manager through spawning, updating, removing and rendering, and checks what it
 * keeps, what it draws and how it changes the particle density. Systems are spawned as copies of
 * one short-lived prototype, stepped by Update and drawn by Render, which also counts frames for
 * the density governor. The stopwatch, the density and its hold are process-wide, so the fixture
 * installs the first two before a test and undoes all three afterwards.
 */
#include "framework/scene/pfxParticleManager.h"

#include "framework/graphics/Graphics.h"
#include "framework/scene/ParticleTestSupport.h"
#include "framework/scene/PfxRandom.h"
#include "framework/scene/pfxParticleSystem.h"
#include "support/RecordingGraphics.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

using namespace ParticleTest;
using PFX::pfxParticleManager;
using PFX::pfxParticleSystem;

namespace
{

// Time stands still here unless a test writes mElapsed, so a measured second is exact whatever the
// speed of the machine.
class FakeStopwatch : public PFX::ParticleStopwatch
{
public:
    void Start() override
    {
        mElapsed = 0.0;
        ++mStarts;
    }
    void Stop() override {}
    double GetDuration() override { return mElapsed; }

    double mElapsed = 0.0;
    int mStarts = 0;
};

class ParticleManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The global pointer refers to a fixture member, so TearDown has to clear it before the
        // fixture is destroyed.
        PFX::SetParticleStopwatch(&stopwatch);
        PFX::SetParticleDensity(0.5f);
        prototype.SetTexture(MakeSprite(2, 2));
        PFX::TPfxParticleSystemInfo& info = prototype.GetInfo();
        // At 30 per second a step of 1/30 s bears exactly one particle.
        info.mEmission = 30.0f;
        info.mLifetime = 0.05f; // one step of emission
        info.mParticleLifeMin = info.mParticleLifeMax = 0.1f;
        info.mKeyCount = 2;
        info.mColorKeys[0] = info.mColorKeys[1] = {1.0f, 1.0f, 1.0f, 1.0f};
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT while holding the density would otherwise pass the
        // hold on to the next test.
        PFX::HoldParticleDensity(false);
        PFX::SetParticleStopwatch(nullptr);
        PFX::SetParticleDensity(1.0f);
    }

    // Renders frames with the stopwatch showing elapsedMs at the last one.
    void Window(pfxParticleManager& manager, int frames, double elapsedMs)
    {
        // With frames = 1 this loop does not run, and the single frame is the one that shows
        // elapsedMs.
        for (int i = 0; i < frames - 1; ++i)
            manager.Render(&g);
        stopwatch.mElapsed = elapsedMs;
        manager.Render(&g);
    }

    FakeParticleServices services;
    FakeStopwatch stopwatch;
    pfxParticleSystem prototype;
    PloxTest::DrawLog log;
    PloxTest::RecordingImage screen{log, 640, 480};
    Plox::Graphics g{&screen};
};

TEST_F(ParticleManagerTest, HundredSlotsAndTheHundredFirstSpawnIsEmpty)
{
    pfxParticleManager manager;
    manager.SetOffset(3.0f, 4.0f);
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(manager.SpawnSystem(prototype, float(i), 0.0f)) << i;
    EXPECT_FALSE(manager.SpawnSystem(prototype, 0.0f, 0.0f));
    EXPECT_EQ(manager.GetCount(), 100);
    auto extra = boost::make_shared<pfxParticleSystem>(true);
    // Adding to a full manager drops the system without any report; only Contains shows it.
    manager.Add(extra, true);
    EXPECT_FALSE(manager.Contains(extra.get()));
    const auto& first = manager.GetSystem(0);
    EXPECT_TRUE(first->IsManaged());
    // The spawned copy gets its own buffer of 500 particles although the prototype has none.
    EXPECT_EQ(first->GetBufferSize(), 500u);
    EXPECT_EQ(prototype.GetBufferSize(), 0u);
    float x, y;
    manager.GetSystem(7)->GetPosition(x, y);
    // The manager offset of 3 is not part of the stored position, which stays the 7 given at the
    // spawn.
    EXPECT_EQ(x, 7.0f);
}

TEST_F(ParticleManagerTest, PlayedOutSystemsLeaveInfiniteAndPausedOnesStay)
{
    pfxParticleManager manager;
    auto plain = manager.SpawnSystem(prototype, 0, 0);
    auto infinite = manager.SpawnSystem(prototype, 0, 0);
    infinite->SetInfinite(true);
    auto paused = manager.SpawnSystem(prototype, 0, 0);
    manager.Update(pfxParticleSystem::kStep);
    paused->SetStopped(true);
    // Emission is ended but the live particles are kept; being paused is what then holds the
    // system in the manager.
    paused->Stop(false);
    EXPECT_EQ(plain->GetParticleCount(), 1);
    // A particle life of 0.1 s is three steps, so the particle born above dies within this loop.
    for (int i = 0; i < 3; ++i)
        manager.Update(pfxParticleSystem::kStep);
    EXPECT_EQ(plain->GetParticleCount(), 0);
    EXPECT_FALSE(manager.Contains(plain.get()));
    EXPECT_TRUE(manager.Contains(infinite.get()));
    EXPECT_TRUE(manager.Contains(paused.get()));
    EXPECT_EQ(manager.GetCount(), 2);
    EXPECT_EQ(manager.GetSystem(0), infinite); // order kept
}

TEST_F(ParticleManagerTest, RemoveKeepsOrderAndKillRespectsTheSwitch)
{
    pfxParticleManager manager;
    auto a = manager.SpawnSystem(prototype, 0, 0);
    auto b = manager.SpawnSystem(prototype, 0, 0);
    auto c = manager.SpawnSystem(prototype, 0, 0);
    manager.Remove(a);
    // Removing a system that was not added leaves the list as it is.
    manager.Remove(boost::make_shared<pfxParticleSystem>());
    ASSERT_EQ(manager.GetCount(), 2);
    EXPECT_EQ(manager.GetSystem(0), b);
    EXPECT_EQ(manager.GetSystem(1), c);
    // Passing true takes the entry out of drawing: IsDrawn turns false. After the removal of a,
    // entry 0 is b.
    manager.SetSystemEnabled(b, true);
    EXPECT_FALSE(manager.IsDrawn(0));
    manager.SetEmissionAll(12);
    EXPECT_EQ(c->GetInfo().mEmission, 12.0f);
    manager.StopAll();
    EXPECT_EQ(b->GetAge(), -2.0f);

    // With the switch off KillAllSystems does nothing, so both systems are still there.
    manager.SetKillEnabled(false);
    manager.KillAllSystems();
    EXPECT_EQ(manager.GetCount(), 2);
    manager.SetKillEnabled(true);
    manager.KillAllSystems();
    EXPECT_EQ(manager.GetCount(), 0);
    // The test holds the last reference, so the manager has let go of the system completely.
    EXPECT_EQ(b.use_count(), 1);
}

TEST_F(ParticleManagerTest, RenderDrawsOnlyDrawnEntriesInOrder)
{
    pfxParticleManager manager;
    auto a = manager.SpawnSystem(prototype, 10, 0);
    auto b = manager.SpawnSystem(prototype, 20, 0);
    manager.Update(pfxParticleSystem::kStep);
    manager.SetSystemEnabled(a, true);
    manager.Render(&g);
    ASSERT_EQ(log.size(), 1u);
    // The tolerance allows for scatter around the spawn point and still excludes the hidden system
    // at x = 10.
    EXPECT_NEAR(log[0].rect.mX, 20.0f, 2.5f);
}

TEST_F(ParticleManagerTest, GovernorAdjustsDensityOncePerSecond)
{
    struct Case
    {
        int frames;
        float change;
    };
    // 20 frames a second lower the density, 60 raise it, and 25 and 30 both leave it alone.
    for (const Case& c : {Case{20, -0.01875f}, Case{60, 0.036f}, Case{25, 0.0f}, Case{30, 0.0f}})
    {
        SCOPED_TRACE(c.frames);
        pfxParticleManager manager;
        // The density outlives the manager, so the change made by the previous case has to be
        // undone first.
        PFX::SetParticleDensity(0.5f);
        manager.SpawnSystem(prototype, 0, 0); // restarts the governor
        // For 20 frames, 19 are drawn by 999 ms and the twentieth at 1000 ms, which gives 0.5 -
        // 0.01875 = 0.48125.
        Window(manager, c.frames - 1, 999.0);
        EXPECT_EQ(PFX::GetParticleDensity(), 0.5f); // no change before a whole second
        stopwatch.mElapsed = 1000.0;
        manager.Render(&g);
        EXPECT_NEAR(PFX::GetParticleDensity(), 0.5f + c.change, 1e-6f);
        EXPECT_FLOAT_EQ(PFX::GetParticleFrameRate(), float(c.frames));
    }
    // Held to 0..1.
    pfxParticleManager manager;
    PFX::SetParticleDensity(0.005f);
    manager.SpawnSystem(prototype, 0, 0);
    // A single frame in a whole second calls for a drop greater than 0.005, so the result is cut
    // off at 0.
    Window(manager, 1, 1000.0);
    EXPECT_EQ(PFX::GetParticleDensity(), 0.0f);
}

// Held, the density stays where the hold put it whatever the frames come to; released, the
// governor measures a fresh second and adapts again.
TEST_F(ParticleManagerTest, AHeldDensityIgnoresTheFrameRateUntilReleased)
{
    pfxParticleManager manager;
    PFX::HoldParticleDensity(true, 0.75f);
    EXPECT_EQ(PFX::GetParticleDensity(), 0.75f);
    // One frame and 200 frames lie on either side of the steady range, so a change in either
    // direction would show.
    for (const int frames : {1, 200})
    {
        Window(manager, frames, 1000.0);
        Window(manager, frames, 5000.0);
        EXPECT_EQ(PFX::GetParticleDensity(), 0.75f) << frames << " frames";
    }
    PFX::HoldParticleDensity(false);
    EXPECT_EQ(PFX::GetParticleDensity(), 0.75f) << "the release leaves the density where it was";
    // The drop equals that of 20 frames in the governor test, so frames drawn during the hold were
    // not counted.
    Window(manager, 20, 1000.0);
    EXPECT_NEAR(PFX::GetParticleDensity(), 0.75f - 0.01875f, 1e-6f);
}

TEST_F(ParticleManagerTest, SpawnFromFileAndClassic)
{
    pfxParticleManager manager;
    auto missing = manager.SpawnFromFile("no/such.psi", 1, 2);
    ASSERT_TRUE(missing);
    manager.Update(pfxParticleSystem::kStep); // lifetime 0: removed after one step
    EXPECT_FALSE(manager.Contains(missing.get()));

    PFX::ClassicEmitterRecord record;
    // One step at 30 per second bears one particle, and its life of 1 s keeps it there to be
    // counted.
    record.mEmission = 30;
    record.mLifetime = 1.0f;
    record.mParticleLifeMin = record.mParticleLifeMax = 1.0f;
    auto classic = manager.SpawnFromClassic(record, 5, 6);
    manager.Update(pfxParticleSystem::kStep);
    EXPECT_EQ(classic->GetParticleCount(), 1);
}

} // namespace
