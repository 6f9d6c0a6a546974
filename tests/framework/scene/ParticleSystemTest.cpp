/*
 * Checks a single particle system together with its random numbers, colours, vectors and bounds.
 * Most tests fill in a description, fire the system, advance it in steps of 1/30 s and compare
 * particles, age or position with values worked out by hand. A step ages and moves the live
 * particles, bears new ones from the emission rate and handles sounds and path; Render then draws
 * what is left. Random seed and density are process-wide, so the fixture sets both before each
 * test. The last test draws a whole burst into memory and compares its checksum.
 */
#include "framework/scene/pfxParticleSystem.h"

#include "framework/base/Crc32.h"
#include "framework/graphics/Graphics.h"
#include "framework/scene/ParticleTestSupport.h"
#include "framework/scene/PfxRandom.h"
#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using PFX::pfxParticleSystem;
using PFX::TPfxParticleSystemInfo;
using namespace ParticleTest;

namespace
{

class ParticleSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Needed before RandomSeed: otherwise the first system made would seed the generator and
        // undo the fixed seed.
        PFX::EnsureRandomSeeded();
        PFX::RandomSeed(12345);
        PFX::SetParticleDensity(1.0f);
    }
    // One test lowers the density to 0, which would thin out optional systems in later tests.
    void TearDown() override { PFX::SetParticleDensity(1.0f); }

    // An endless emitter of long-lived, still particles with white keys.
    static TPfxParticleSystemInfo Still(float emission)
    {
        TPfxParticleSystemInfo info;
        // The rate is per second, so divide by 30 for a step: 30 gives one particle and 3000 gives
        // 100.
        info.mEmission = emission;
        info.mLifetime = -1.0f;
        // Longer than the tests simulate, so no particle dies unless a test shortens this.
        info.mParticleLifeMin = info.mParticleLifeMax = 100.0f;
        info.mSizeStart = info.mSizeEnd = 1.0f;
        info.mKeyCount = 2;
        info.mColorKeys[0] = info.mColorKeys[1] = {1.0f, 1.0f, 1.0f, 1.0f};
        return info;
    }

    static void Fire(pfxParticleSystem& system, const TPfxParticleSystemInfo& info, float x = 0, float y = 0)
    {
        // The description has to be in place before firing, because the run starts from its
        // lifetime. The position given to FireAtPosition is separate from mLocation, the point
        // around which particles are born.
        system.GetInfo() = info;
        system.FireAtPosition(x, y);
    }

    FakeParticleServices services;
};

TEST(ParticleRandom, LinearCongruentialStepAndFactor)
{
    PFX::RandomSeed(1);
    // 1 x 214013 + 2531011 = 2745024; >> 16 = 41.
    const float expected = static_cast<float>(41.0 * 65537.0 / 4294967296.0);
    // The draw of 41 is repeated in both halves of a 32-bit number, 41 x 65537 = 2687017, and
    // divided by 2 to the 32nd, which gives about 0.000626.
    EXPECT_EQ(PFX::RandomFloat(0.0f, 1.0f), expected);
    EXPECT_EQ(PFX::GetRandomSeed(), 2745024u);
    // Equal limits give back exactly that limit.
    EXPECT_EQ(PFX::RandomFloat(5.0f, 5.0f), 5.0f);
    // Seed 0 takes a value of the process-wide twister instead.
    PFX::RandomSeed(0);
    EXPECT_NE(PFX::GetRandomSeed(), 0u);
    // Same seed, same sequence.
    PFX::RandomSeed(77);
    const float a = PFX::RandomFloat(-3.0f, 9.0f);
    PFX::RandomSeed(77);
    EXPECT_EQ(PFX::RandomFloat(-3.0f, 9.0f), a);
}

TEST(ParticleRandom, InverseSqrtIsTheOneStepApproximation)
{
    // The estimate for 1.0 is the float with bits 0x3F7759DF.
    std::uint32_t bits = 0x3F7759DF;
    float y = 0;
    // The bits are copied because reading an integer through a float pointer is undefined in C++.
    std::memcpy(&y, &bits, 4);
    // One refinement takes the estimate from about 0.966 to about 0.998. The comparison is exact,
    // so using 0.5 in place of 0.4999 would fail.
    EXPECT_EQ(PFX::InverseSqrt(1.0f), y * (1.5f - 1.0f * 0.4999f * y * y));
    // Multiplying by the true root turns the check into a relative error, so one tolerance serves
    // small and large inputs.
    for (float x : {0.01f, 0.5f, 2.0f, 100.0f, 12345.0f})
        EXPECT_NEAR(PFX::InverseSqrt(x) * std::sqrt(x), 1.0f, 0.002f) << x;
    // Zero length gives a finite factor, so a zero vector stays zero.
    EXPECT_TRUE(std::isfinite(PFX::InverseSqrt(0.0f)));
}

TEST_F(ParticleSystemTest, FixedStepConsumesWholeThirtiethsOnly)
{
    pfxParticleSystem system(true);
    Fire(system, Still(30.0f));
    // 0.02 s is less than a step of 1/30 s, so it is only stored. The second call brings the store
    // to 0.04 s, which pays for one step and leaves about 0.0067 s.
    system.UpdateFixedStep(0.02f);
    EXPECT_EQ(system.GetParticleCount(), 0);
    system.UpdateFixedStep(0.02f);
    EXPECT_EQ(system.GetParticleCount(), 1);
    EXPECT_NEAR(system.GetStepAccumulator(), 0.04f - 1.0f / 30.0f, 1e-5f);

    // In single precision 0.1 is a hair short of three thirtieths: two steps, one nearly whole left.
    pfxParticleSystem burst(true);
    Fire(burst, Still(30.0f));
    burst.UpdateFixedStep(0.1f);
    EXPECT_EQ(burst.GetParticleCount(), 2);
    // The small addition is enough to complete the step left nearly whole above.
    burst.UpdateFixedStep(0.001f);
    EXPECT_EQ(burst.GetParticleCount(), 3);
}

TEST_F(ParticleSystemTest, EmissionTenBearsOneParticleEveryThirdStep)
{
    pfxParticleSystem system(true);
    Fire(system, Still(10.0f));
    std::vector<int> counts;
    for (int step = 0; step < 12; ++step)
    {
        system.UpdateFixedStep(pfxParticleSystem::kStep);
        counts.push_back(system.GetParticleCount());
    }
    // Each step adds a third of a particle and the fraction is carried over, so births fall on
    // steps 3, 6, 9 and 12. Without the carry a rate below 30 would bear nothing.
    EXPECT_EQ(counts, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4}));
}

TEST_F(ParticleSystemTest, BufferLimitsAndUnallocatedPrototypes)
{
    pfxParticleSystem prototype; // no buffer: emits nothing
    Fire(prototype, Still(3000.0f));
    prototype.UpdateFixedStep(0.5f);
    EXPECT_EQ(prototype.GetParticleCount(), 0);
    EXPECT_EQ(prototype.GetBufferSize(), 0u);

    pfxParticleSystem full(true);
    // This asks for 1000 particles a step, twice the buffer, so births must stop at 500.
    Fire(full, Still(30000.0f));
    full.UpdateFixedStep(0.5f);
    EXPECT_EQ(full.GetParticleCount(), 500);
    EXPECT_EQ(full.GetBufferSize(), 500u);

    // An optional system at density 0 uses a fifth: at most 100 particles with lives cut to a fifth.
    PFX::SetParticleDensity(0.0f);
    pfxParticleSystem optional(true);
    optional.SetOptional(true);
    // The factor does not fall to 0 with the density: an optional system keeps at least a fifth.
    EXPECT_FLOAT_EQ(optional.GetDensityFactor(), 0.2f);
    Fire(optional, Still(300.0f)); // 10 per step, 2 at a fifth
    optional.Update(pfxParticleSystem::kStep);
    EXPECT_EQ(optional.GetParticleCount(), 2);
    // A fifth of the 100 s life is 20 s.
    EXPECT_FLOAT_EQ(optional.GetParticle(0).mTerminalAge, 20.0f);
    // Two births a step would come to 202 after 101 steps, but a fifth of the buffer of 500 allows
    // 100. Only about 3.4 s pass, so none has died of age.
    for (int i = 0; i < 100; ++i)
        optional.Update(pfxParticleSystem::kStep);
    EXPECT_EQ(optional.GetParticleCount(), 100);
}

TEST_F(ParticleSystemTest, ParticlesDieAndTheLastTakesTheirPlace)
{
    pfxParticleSystem system(true);
    TPfxParticleSystemInfo info = Still(30.0f);
    info.mParticleLifeMin = info.mParticleLifeMax = 0.1f;
    Fire(system, info);
    for (int i = 0; i < 60; ++i)
        system.Update(pfxParticleSystem::kStep);
    // Each particle lives three steps (its birth step not counted), one born per step.
    EXPECT_EQ(system.GetParticleCount(), 3);
    // A dead particle's slot is filled from the end, so the live ones stay packed in the first
    // entries, though not in order of birth.
    for (int i = 0; i < system.GetParticleCount(); ++i)
        EXPECT_LT(system.GetParticle(i).mAge, 0.1f);
}

TEST_F(ParticleSystemTest, LifetimeStopsEmissionAndKillClearsParticles)
{
    pfxParticleSystem system(true);
    TPfxParticleSystemInfo info = Still(30.0f);
    info.mLifetime = 0.05f; // one step of emission
    Fire(system, info);
    system.Update(pfxParticleSystem::kStep);
    system.Update(pfxParticleSystem::kStep);
    system.Update(pfxParticleSystem::kStep);
    EXPECT_EQ(system.GetParticleCount(), 1);
    // The age -2 marks a run whose emission has ended; it is not a time.
    EXPECT_EQ(system.GetAge(), -2.0f);
    EXPECT_FALSE(system.IsEmitting());
    // The duration is the emission time plus the longest particle life: 0.05 + 100.
    EXPECT_FLOAT_EQ(system.GetDuration(), 100.05f);

    // With false only the emission ends and live particles play out; with true they are removed as
    // well.
    system.Stop(false);
    EXPECT_EQ(system.GetParticleCount(), 1);
    system.Stop(true);
    EXPECT_EQ(system.GetParticleCount(), 0);
}

TEST_F(ParticleSystemTest, EndlessAndInfiniteSystems)
{
    pfxParticleSystem endless(true);
    Fire(endless, Still(30.0f));
    // The age -1 marks an endless run, and updates leave it unchanged.
    EXPECT_EQ(endless.GetAge(), -1.0f);
    for (int i = 0; i < 10; ++i)
        endless.Update(pfxParticleSystem::kStep);
    EXPECT_EQ(endless.GetAge(), -1.0f);
    EXPECT_TRUE(endless.IsEmitting());
    EXPECT_EQ(endless.GetDuration(), std::numeric_limits<float>::max());

    pfxParticleSystem infinite(true);
    infinite.SetInfinite(true);
    TPfxParticleSystemInfo info = Still(30.0f);
    info.mLifetime = 0.1f;
    Fire(infinite, info);
    // Ten steps are about 0.33 s, well past the lifetime of 0.1 s. The infinite system then stops
    // emitting but does not take the age -2, and Restart sets it going again.
    for (int i = 0; i < 10; ++i)
        infinite.Update(pfxParticleSystem::kStep);
    EXPECT_TRUE(infinite.IsFinished());
    EXPECT_FALSE(infinite.IsEmitting());
    EXPECT_GE(infinite.GetAge(), 0.1f); // keeps its age
    infinite.Restart();
    EXPECT_TRUE(infinite.IsEmitting());

    pfxParticleSystem paused(true);
    Fire(paused, Still(30.0f));
    // Being stopped holds back births even though the run itself has not ended.
    paused.SetStopped(true);
    paused.Update(pfxParticleSystem::kStep);
    EXPECT_EQ(paused.GetParticleCount(), 0);
    EXPECT_FALSE(paused.IsEmitting());
}

// Red channel of the only particle after the given number of steps.
float RedAfter(pfxParticleSystem& system, int steps)
{
    // Steps are counted from the present state, so successive calls add up.
    for (int i = 0; i < steps; ++i)
        system.Update(pfxParticleSystem::kStep);
    return system.GetParticle(0).mColor.r;
}

TEST_F(ParticleSystemTest, ColourKeysSplitTheLife)
{
    TPfxParticleSystemInfo info = Still(30.0f);
    // One step of emission bears a single particle, so index 0 is the same particle throughout.
    info.mLifetime = 0.05f;
    // A life of 3 s is 90 steps, so the red value can be read off as steps divided by 90.
    info.mParticleLifeMin = info.mParticleLifeMax = 3.0f;

    // Two keys: one segment from key 0 to exactly key 1 at death.
    info.mColorKeys[0] = {0.0f, 0.0f, 0.0f, 1.0f};
    info.mColorKeys[1] = {1.0f, 0.0f, 0.0f, 1.0f};
    {
        pfxParticleSystem system(true);
        Fire(system, info);
        system.Update(pfxParticleSystem::kStep); // born
        EXPECT_NEAR(RedAfter(system, 45), 0.5f, 1e-4f);
        // 45 + 44 = 89 steps: the last look before the particle dies at step 90.
        EXPECT_NEAR(RedAfter(system, 44), 89.0f / 90.0f, 1e-4f);
    }

    // Four keys at 1/3 and 1/2: boundaries T/3 and 2T/3; up, down, up.
    info.mKeyCount = 4;
    info.mKeyPositions[0] = TPfxParticleSystemInfo::kOneThird;
    // The second position counts from the first: half of the remaining two thirds puts the
    // boundary at 1/3 + 1/2 x 2/3 = 2/3.
    info.mKeyPositions[1] = 0.5f;
    info.mColorKeys[2] = {0.0f, 0.0f, 0.0f, 1.0f};
    info.mColorKeys[3] = {1.0f, 0.0f, 0.0f, 1.0f};
    pfxParticleSystem system(true);
    Fire(system, info);
    system.Update(pfxParticleSystem::kStep);
    EXPECT_NEAR(RedAfter(system, 6), 0.2f, 1e-4f);  // age 0.2 in the first second
    // 6 + 30 = 36 steps make 1.2 s, which is 0.2 into the falling second: 1 - 0.2 = 0.8.
    EXPECT_NEAR(RedAfter(system, 30), 0.8f, 1e-4f); // age 1.2 going down
    EXPECT_NEAR(RedAfter(system, 30), 0.2f, 1e-4f); // age 2.2 going up again

    // Key positions that make a segment of no length leave the colours finite.
    info.mKeyPositions[0] = 0.0f;
    pfxParticleSystem flat(true);
    Fire(flat, info);
    flat.Update(pfxParticleSystem::kStep);
    EXPECT_TRUE(std::isfinite(RedAfter(flat, 3)));
}

TEST_F(ParticleSystemTest, ColourVariationStaysBetweenNeighbouringKeys)
{
    TPfxParticleSystemInfo info = Still(3000.0f);
    info.mColorKeys[0] = {0.2f, 0.2f, 0.2f, 0.2f};
    info.mColorKeys[1] = {0.6f, 0.6f, 0.6f, 0.6f};
    // Half the distance to the next key is open to chance: 0.2 + 0.5 x (0.6 - 0.2) = 0.4 is the
    // upper limit.
    info.mColorVariation = 0.5f;
    // Alpha has a variation of its own, so with 0 it stays exactly on the key while the colours
    // vary.
    info.mAlphaVariation = 0.0f;
    pfxParticleSystem system(true);
    Fire(system, info);
    system.Update(pfxParticleSystem::kStep);
    ASSERT_EQ(system.GetParticleCount(), 100);
    for (int i = 0; i < 100; ++i)
    {
        const PFX::pfxColor& c = system.GetParticle(i).mColor;
        EXPECT_GE(c.r, 0.2f);
        EXPECT_LE(c.r, 0.4f);
        EXPECT_EQ(c.a, 0.2f);
    }
}

TEST_F(ParticleSystemTest, SpawnShapesPlaceParticlesAroundTheLocation)
{
    struct Case
    {
        int shape;
        float rx, ry;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 20, 10}, Case{2, 20, 10}})
    {
        SCOPED_TRACE(c.shape);
        // 6000 per second bear 200 particles in one step, enough to reach close to the edges of
        // the shape.
        TPfxParticleSystemInfo info = Still(6000.0f);
        info.mSpawnShape = c.shape;
        info.mShapeRadiusX = c.rx;
        info.mShapeRadiusY = c.ry;
        info.mLocation = {50.0f, 60.0f};
        pfxParticleSystem system(true);
        // Births are spread between the previous and the present location, so the two are made
        // equal to leave only the shape's own scatter.
        system.SetPreviousLocation(50.0f, 60.0f);
        Fire(system, info);
        system.Update(pfxParticleSystem::kStep);
        ASSERT_EQ(system.GetParticleCount(), 200);
        float maxDx = 0, maxDy = 0;
        for (int i = 0; i < 200; ++i)
        {
            const float dx = system.GetParticle(i).mX - 50.0f;
            const float dy = system.GetParticle(i).mY - 60.0f;
            maxDx = std::max(maxDx, std::fabs(dx));
            maxDy = std::max(maxDy, std::fabs(dy));
            if (c.shape == 1)
            {
                // The ellipse equation is at most 1 inside; the small excess allows for rounding.
                EXPECT_LE((dx * dx) / (20.0f * 20.0f) + (dy * dy) / (10.0f * 10.0f), 1.0001f);
            }
        }
        // Shape 0 has no radii here and still scatters up to 2 units each way.
        const float limitX = c.shape == 0 ? 2.0f : c.rx;
        const float limitY = c.shape == 0 ? 2.0f : c.ry;
        EXPECT_LE(maxDx, limitX);
        EXPECT_LE(maxDy, limitY);
        // The shape is filled, not a point.
        EXPECT_GT(maxDx, limitX * 0.8f);
        EXPECT_GT(maxDy, limitY * 0.8f);
    }
}

TEST_F(ParticleSystemTest, TrailSpawnsAlongTheEmitterMovement)
{
    TPfxParticleSystemInfo info = Still(3000.0f);
    info.mLocation = {100.0f, 0.0f};
    pfxParticleSystem system(true);
    // The emitter seems to have moved from 0 to 100 within the step, so its 100 births should
    // cover that whole way and not bunch at the end.
    system.SetPreviousLocation(0.0f, 0.0f);
    Fire(system, info);
    system.Update(pfxParticleSystem::kStep);
    float minX = 1000, maxX = -1000;
    for (int i = 0; i < system.GetParticleCount(); ++i)
    {
        minX = std::min(minX, system.GetParticle(i).mX);
        maxX = std::max(maxX, system.GetParticle(i).mX);
    }
    EXPECT_LT(minX, 10.0f);
    EXPECT_GT(maxX, 90.0f);
    // The step ends by taking the present location as the previous one, so an emitter at rest
    // leaves no further trail.
    EXPECT_EQ(system.GetPreviousX(), 100.0f);
}

TEST_F(ParticleSystemTest, ParticleAtTheLocationFeelsNoRadialPull)
{
    TPfxParticleSystemInfo info = Still(30.0f);
    info.mSpawnShape = 1; // zero radii: exactly at the location
    info.mLocation = {10.0f, 10.0f};
    // The pull acts along the line from the location to the particle. That line has no length
    // here, so even a strong pull must add nothing.
    info.mRadialAccelMin = info.mRadialAccelMax = 500.0f;
    info.mTangentialAccelMin = info.mTangentialAccelMax = 500.0f;
    pfxParticleSystem system(true);
    Fire(system, info);
    for (int i = 0; i < 5; ++i)
        system.Update(pfxParticleSystem::kStep);
    // The exact comparison would also fail on NaN, which a division by zero length could bring in.
    EXPECT_EQ(system.GetParticle(0).mX, 10.0f);
    EXPECT_EQ(system.GetParticle(0).mY, 10.0f);
}

TEST_F(ParticleSystemTest, MotionAddsVelocityPerStepAndGravityPerSecond)
{
    TPfxParticleSystemInfo info = Still(30.0f);
    info.mLifetime = 0.05f;
    info.mSpawnShape = 1;
    info.mDirection = 1.5707964f; // pointing right: angle 0
    // Speed is in units per step, not per second: after one step of motion the particle is 3 units
    // away, not 0.1.
    info.mSpeedMin = info.mSpeedMax = 3.0f;
    info.mGravityMin = info.mGravityMax = 30.0f;
    pfxParticleSystem system(true);
    Fire(system, info);
    system.Update(pfxParticleSystem::kStep);
    const PFX::ParticleState& born = system.GetParticle(0);
    EXPECT_NEAR(born.mVelocityX, 3.0f, 1e-5f);
    EXPECT_NEAR(born.mVelocityY, 0.0f, 1e-5f);
    system.Update(pfxParticleSystem::kStep);
    // The birth step does not move the particle. The second step adds gravity of 30 x 1/30 = 1 to
    // the velocity before moving, which is why y is already 1.
    EXPECT_NEAR(system.GetParticle(0).mX, 3.0f, 1e-4f);
    EXPECT_NEAR(system.GetParticle(0).mY, 1.0f, 1e-4f); // 30 per second over 1/30 s
}

TEST_F(ParticleSystemTest, ScaleAndColourRules)
{
    pfxParticleSystem system;
    // The scale is held between 0.01 and 100, so 0 cannot make the system vanish.
    system.SetScale(0.0f);
    EXPECT_EQ(system.GetScale(), 0.01f);
    system.SetScale(1000.0f);
    EXPECT_EQ(system.GetScale(), 100.0f);
    // The sum starts from the limited value: 100 - 99.5 = 0.5.
    system.AddScale(-99.5f);
    EXPECT_EQ(system.GetScale(), 0.5f);

    // Channels are divided by 255 and cut off at 1: 510 becomes 1.0 and 51 becomes 0.2.
    system.SetColor(255, 0, 510, 51);
    system.SetInheritedColor(255, 255, 255, 128);
    float r, g, b, a;
    system.GetColor(r, g, b, a);
    EXPECT_EQ(r, 1.0f);
    EXPECT_EQ(g, 0.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(a, 0.2f);
    // The effective colour is the own colour times the inherited one, here 0.2 x 128/255, or about
    // 0.1.
    system.GetEffectiveColor(r, g, b, a);
    EXPECT_FLOAT_EQ(a, 0.2f * 128.0f / 255.0f);
}

TEST(ParticleColor, ToARGBSumsTruncatedChannels)
{
    // 0.5 x 255 = 127.5 is cut to 127, or 7F, and not rounded up to 80.
    EXPECT_EQ((PFX::pfxColor{1.0f, 0.5f, 0.0f, 1.0f}.ToARGB()), 0xFFFF7F00u);
    // Out-of-range channels spill into their neighbours.
    EXPECT_EQ((PFX::pfxColor{0.0f, 0.0f, 2.0f, 0.0f}.ToARGB()), 510u);
}

TEST(ParticleBounds, AddContainsOverlap)
{
    PFX::pfxBounds a;
    // The first point sets all sides of empty bounds; later points only widen them.
    a.AddPoint(0, 0);
    a.AddPoint(10, 5);
    a.AddPoint(-2, 1);
    EXPECT_FALSE(a.empty);
    EXPECT_EQ(a.x1, -2.0f);
    EXPECT_EQ(a.x2, 10.0f);
    EXPECT_TRUE(a.Contains(-2, 0));
    // The right edge does not belong to the bounds, while the left edge tested above does.
    EXPECT_FALSE(a.Contains(10, 0));
    PFX::pfxBounds b;
    b.AddPoint(9, 4);
    b.AddPoint(20, 20);
    // The two share only the corner from (9, 4) to (10, 5).
    EXPECT_TRUE(a.Overlaps(b));
    PFX::pfxBounds c;
    c.AddPoint(11, 6);
    c.AddPoint(20, 20);
    EXPECT_FALSE(a.Overlaps(c));
}

TEST(ParticleVector, RotateAngleNormalize)
{
    PFX::pfxVector v{3.0f, 4.0f};
    v.Normalize();
    // The tolerance is wide because Normalize uses the approximate inverse root.
    EXPECT_NEAR(v.x, 0.6f, 0.002f);
    PFX::pfxVector r{1.0f, 0.0f};
    r.Rotate(1.5707964f);
    // A quarter turn takes the x axis to the y axis, within the rounding of the angle.
    EXPECT_NEAR(r.x, 0.0f, 1e-6f);
    EXPECT_NEAR(r.y, 1.0f, 1e-6f);
    EXPECT_NEAR(r.Angle(), 1.5707964f, 1e-6f);
    // This form gives the angle between two vectors, so their lengths of 1 and 2 do not matter.
    EXPECT_NEAR((PFX::pfxVector{1, 0}.Angle(PFX::pfxVector{0, 2})), 1.5707964f, 0.01f);
}

TEST_F(ParticleSystemTest, CopiesShareTheTextureAndKeepParticles)
{
    pfxParticleSystem system(true);
    system.SetTexture(MakeSprite(4, 4));
    // 90 per second bear three particles a step.
    TPfxParticleSystemInfo info = Still(90.0f);
    info.mPathMode = 2;
    Fire(system, info);
    system.Update(pfxParticleSystem::kStep);
    pfxParticleSystem copy(system, true);
    EXPECT_EQ(copy.GetParticleCount(), 3);
    EXPECT_EQ(copy.GetTexture(), system.GetTexture());
    // The path mode is not copied: the source has 2 and the copy starts at -1.
    EXPECT_EQ(copy.GetInfo().mPathMode, -1);
    // Stepping the copy takes it from 3 to 6, while the original must stay at 3 because the
    // buffers are separate.
    copy.Update(pfxParticleSystem::kStep);
    EXPECT_EQ(system.GetParticleCount(), 3);
    EXPECT_EQ(copy.GetParticleCount(), 6);
}

TEST_F(ParticleSystemTest, MovingTheEmitterMovesOrKeepsLiveParticles)
{
    pfxParticleSystem system(true);
    Fire(system, Still(30.0f));
    system.Update(pfxParticleSystem::kStep);
    // The flag works the other way round from the one on TParticleControler: true leaves live
    // particles behind, false takes them along.
    system.MoveEmitterTo(40.0f, 0.0f, true);
    EXPECT_EQ(system.GetParticle(0).mTransform.m[0][2], 0.0f); // a trail: born where it was
    system.MoveEmitterTo(40.0f, 0.0f, false);
    // The target is the same as before and yet the particle jumps to 40, so live particles are
    // given the emitter's position and not the distance it moved.
    EXPECT_EQ(system.GetParticle(0).mTransform.m[0][2], 40.0f);
    float x, y;
    system.GetPosition(x, y);
    EXPECT_EQ(x, 40.0f);
}

TEST_F(ParticleSystemTest, StartAndEndSoundsThroughHandles)
{
    services.mSoundIds = {{"SND_START", 4}, {"SND_END", 7}};
    // No particles are needed, since the sounds follow the age of the run.
    TPfxParticleSystemInfo info = Still(0.0f);
    info.mLifetime = 0.1f;
    info.mStartSound = "SND_START";
    info.mEndSound = "SND_END";
    info.mStartSoundLooping = true;
    info.mStartSoundDelay = 0.05f;
    pfxParticleSystem system(true);
    Fire(system, info);
    // Sound names become ids only here; the steps below play by id.
    system.ResolveSounds();
    EXPECT_EQ(system.GetStartSoundId(), 4);
    EXPECT_EQ(system.GetEndSoundId(), 7);
    system.Update(pfxParticleSystem::kStep);
    EXPECT_TRUE(services.mSounds.mLog.empty()); // the delay has not passed
    // The delay of 0.05 s passes in the second step. By the fourth, at about 0.133 s, the lifetime
    // of 0.1 s is over too, so the end sound follows the start sound.
    for (int i = 0; i < 3; ++i)
        system.Update(pfxParticleSystem::kStep);
    EXPECT_EQ(services.mSounds.mLog, (std::vector<std::string>{"play 4 loop auto", "play 7 auto"}));
    system.SetStopped(true);
    // Stopping the system silences the looping start sound, which would otherwise play on.
    EXPECT_EQ(services.mSounds.mLog.back(), "stop 4");

    // The manager deletes its instances (channel reuse): the system no longer touches them.
    services.mSounds.ReleaseChannels();
    // The handle turns null when the manager frees the instance, so the system is not left with a
    // dead pointer.
    EXPECT_EQ(system.GetStartSoundInstance(), nullptr);
    const std::size_t before = services.mSounds.mLog.size();
    system.SetStopped(false);
    EXPECT_EQ(services.mSounds.mLog.size(), before);

    // A refused start sound is asked for again on the next step.
    pfxParticleSystem again(true);
    Fire(again, info);
    again.ResolveSounds();
    services.mSounds.mRefuse = true;
    // The first step is still within the delay; the second asks for the sound and is refused.
    again.Update(pfxParticleSystem::kStep);
    again.Update(pfxParticleSystem::kStep);
    EXPECT_EQ(again.GetStartSoundInstance(), nullptr);
    services.mSounds.mRefuse = false;
    again.Update(pfxParticleSystem::kStep);
    EXPECT_NE(again.GetStartSoundInstance(), nullptr);
}

TEST_F(ParticleSystemTest, PathMovesTheEmitterAlongItsPoints)
{
    TPfxParticleSystemInfo info = Still(0.0f);
    info.mPathPoints = {{0, 0}, {100, 0}, {100, 100}};
    info.mPathDuration = 0.3f; // 0.1 s a point
    pfxParticleSystem system(true);
    system.GetInfo() = info;
    system.StartPath(0);
    EXPECT_TRUE(system.IsPathActive());
    // Four steps are about 0.133 s, so the emitter is on its way from the second point to the
    // third. Both have x = 100, so the check does not depend on how far it has come.
    for (int i = 0; i < 4; ++i)
        system.Update(pfxParticleSystem::kStep);
    EXPECT_EQ(system.GetPathIndex(), 1);
    float x, y;
    system.GetPosition(x, y);
    EXPECT_EQ(x, 100.0f);
    // Eight steps are about 0.267 s. The third point is reached at 0.2 s and the path ends there,
    // before the full 0.3 s.
    for (int i = 0; i < 4; ++i)
        system.Update(pfxParticleSystem::kStep);
    EXPECT_FALSE(system.IsPathActive());

    // Points at opposite ends of the coordinate range do not overflow.
    pfxParticleSystem wide(true);
    // The points are 4294967294 apart, more than a 32-bit integer can hold.
    info.mPathPoints = {{-2147483647, 0}, {2147483647, 0}};
    wide.GetInfo() = info;
    wide.StartPath(1);
    // Two points share 0.3 s, or 0.15 s each, so after 0.133 s the emitter is still on the first
    // leg.
    for (int i = 0; i < 4; ++i)
        wide.Update(pfxParticleSystem::kStep);
    EXPECT_TRUE(wide.IsPathActive());

    pfxParticleSystem one(true);
    // A single point gives nowhere to move to, so the path does not start.
    info.mPathPoints = {{5, 5}};
    one.GetInfo() = info;
    one.StartPath(1);
    EXPECT_FALSE(one.IsPathActive());
}

TEST_F(ParticleSystemTest, ClipPolygonWindingAndEvenOdd)
{
    pfxParticleSystem system;
    // The first point is repeated at the end because these functions are called directly; Render
    // closes the polygon itself.
    system.GetInfo().mClipPolygon = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    EXPECT_TRUE(system.IsInsideClipPolygon(5, 5));
    EXPECT_FALSE(system.IsInsideClipPolygon(15, 5));
    EXPECT_TRUE(system.IsInsideClipPolygonEvenOdd(5, 5));
    EXPECT_FALSE(system.IsInsideClipPolygonEvenOdd(-1, 5));
    // Coordinates far apart do not overflow.
    system.GetInfo().mClipPolygon = {
        {-2000000000, -2000000000}, {2000000000, 0}, {0, 2000000000}, {-2000000000, -2000000000}};
    EXPECT_TRUE(system.IsInsideClipPolygon(0, 0));
}

// Adds a screen that logs each draw call to the base fixture, whose seed and density still apply.
// The members are built in order, since the screen needs the log and the graphics object needs the
// screen.
class ParticleRenderTest : public ParticleSystemTest
{
protected:
    PloxTest::DrawLog log;
    PloxTest::RecordingImage screen{log, 640, 480};
    Plox::Graphics g{&screen};
};

TEST_F(ParticleRenderTest, DrawsEachLiveParticleWithItsColourAndRestoresTheContext)
{
    pfxParticleSystem system(true);
    system.SetTexture(MakeSprite(8, 8));
    // 60 per second bear two particles in the one step below, hence two records.
    TPfxParticleSystemInfo info = Still(60.0f);
    info.mColorKeys[0] = info.mColorKeys[1] = {1.0f, 0.5f, 0.0f, 1.0f};
    info.mSpawnShape = 1;
    Fire(system, info, 100.0f, 50.0f);
    system.SetDrawOffset(5.0f, 0.0f);
    system.Update(pfxParticleSystem::kStep);
    // Unusual values are set beforehand so that a context left changed by Render is noticed.
    g.SetColor(Plox::Color(1, 2, 3, 4));
    g.SetDrawMode(1);
    system.Render(&g);
    ASSERT_EQ(log.size(), 2u);
    for (const auto& record : log)
    {
        EXPECT_EQ(record.color, Plox::Color(255, 127, 0, 255));
        EXPECT_EQ(record.drawMode, 0); // not additive
        EXPECT_EQ(record.op, "CopyWithMatrix");
        // 100 from the position plus 5 from the draw offset. A matrix draw records the particle's
        // own point, not the corner of the sprite.
        EXPECT_EQ(record.rect.mX, 105.0f);
        EXPECT_EQ(record.rect.mY, 50.0f);
    }
    EXPECT_EQ(g.GetColor(), Plox::Color(1, 2, 3, 4));
    EXPECT_EQ(g.GetDrawMode(), 1);
    EXPECT_FALSE(g.GetTintImages());

    // Half the inherited alpha halves the drawn alpha; the own colour stays.
    log.clear();
    system.SetInheritedColor(255, 255, 255, 128);
    system.Render(&g);
    ASSERT_EQ(log.size(), 2u);
    // The factor 128/255 is applied to the finished colour, and an alpha of 255 becomes 128.
    EXPECT_EQ(log[0].color.mAlpha, 128);
    float r, gg, b, a;
    system.GetColor(r, gg, b, a);
    EXPECT_EQ(a, 1.0f);

    // Without a texture nothing is drawn.
    log.clear();
    system.SetTexture(nullptr);
    system.Render(&g);
    EXPECT_TRUE(log.empty());
}

TEST_F(ParticleRenderTest, AdditiveUnrotatedParticlesTakeTheStretchedPath)
{
    pfxParticleSystem system(true);
    system.SetTexture(MakeSprite(8, 4));
    TPfxParticleSystemInfo info = Still(30.0f);
    info.mAdditive = true;
    info.mSizeStart = info.mSizeEnd = 2.0f;
    info.mSpawnShape = 1;
    Fire(system, info, 100.0f, 50.0f);
    system.SetScale(3.0f); // ignored on this path
    system.Update(pfxParticleSystem::kStep);
    system.Render(&g);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].op, "CopyScaled");
    EXPECT_EQ(log[0].drawMode, 1);
    // The sprite of 8 x 4 at size 2 measures 16 x 8, and centred on (100, 50) its corner is (92,
    // 46). With the scale of 3 it would measure 48 x 24.
    EXPECT_EQ(log[0].rect, Plox::TRect<float>(92.0f, 46.0f, 16.0f, 8.0f));
}

TEST_F(ParticleRenderTest, ClipPolygonOfThreePointsOrMoreHidesOutsideParticles)
{
    TPfxParticleSystemInfo info = Still(30.0f);
    info.mSpawnShape = 1;
    info.mLocation = {50.0f, 50.0f};
    // Two points do not enclose an area and so hide nothing. The particle at (50, 50) lies inside
    // the triangle with sides of 200, where x + y may reach 200, and outside the one with sides of
    // 40.
    for (const auto& [polygon, drawn] :
         {std::pair{TPfxParticleSystemInfo::PointList{{0, 0}, {200, 0}}, 1u},
          std::pair{TPfxParticleSystemInfo::PointList{{0, 0}, {200, 0}, {0, 200}}, 1u},
          std::pair{TPfxParticleSystemInfo::PointList{{0, 0}, {40, 0}, {0, 40}}, 0u}})
    {
        log.clear();
        info.mClipPolygon = polygon;
        pfxParticleSystem system(true);
        system.SetTexture(MakeSprite(2, 2));
        Fire(system, info);
        system.Update(pfxParticleSystem::kStep);
        system.Render(&g);
        EXPECT_EQ(log.size(), drawn);
        EXPECT_EQ(system.GetInfo().mClipPolygon.size(), polygon.size()); // the closing point is gone again
    }
}

TEST_F(ParticleRenderTest, ThreeDimensionalPathDrawsAtFloatPositions)
{
    services.m3D = true;
    pfxParticleSystem system(true);
    system.SetTexture(MakeSprite(4, 4));
    Fire(system, Still(30.0f), 10.0f, 10.0f);
    system.Update(pfxParticleSystem::kStep);
    system.Render(&g);
    ASSERT_EQ(log.size(), 1u);
    // Scattered births make the exact position uncertain, so only the kind of draw call is
    // checked.
    EXPECT_NE(log[0].op, "CopyScaled");
}

} // namespace

namespace
{

// A burst drawn in software into a memory image, from a fixed seed: any change
// to the random draws, the motion, the colour keys or the draw transform
// changes the picture.
TEST(ParticleBurst, DrawnIntoMemoryMatchesStoredCrc)
{
    FakeParticleServices services;
    PFX::EnsureRandomSeeded(); // so the first system does not seed again
    PFX::RandomSeed(4242);
    PFX::SetParticleDensity(1.0f);
    // An opaque black background, so that any colour in a pixel comes from a particle.
    std::shared_ptr<Plox::DDImage> screen = MakeSprite(96, 96, 0xFF000000);
    std::shared_ptr<Plox::DDImage> sprite = MakeSprite(5, 5, 0xFFFFFFFF);
    // Index 12 is row 2, column 2: the centre of the 5 x 5 sprite. The grey dot makes the way the
    // sprite is sampled visible in the picture.
    sprite->GetBits()[12] = 0xFF808080;
    // The pixel was written directly into the memory, so the image has to be told that it changed.
    sprite->MarkPixelsChanged();

    TPfxParticleSystemInfo info;
    // 600 per second are 20 births a step, for about six steps of the 0.2 s lifetime.
    info.mEmission = 600.0f;
    info.mLifetime = 0.2f;
    info.mParticleLifeMin = 0.5f;
    info.mParticleLifeMax = 1.0f;
    // A full circle in radians, so particles fly off in all directions.
    info.mSpread = 6.2831855f;
    info.mSpeedMin = 0.5f;
    info.mSpeedMax = 2.0f;
    info.mGravityMin = 5.0f;
    info.mGravityMax = 10.0f;
    info.mSizeStart = 1.0f;
    info.mSizeEnd = 0.4f;
    info.mSizeVariation = 0.5f;
    info.mSpinStart = 1.0f;
    info.mSpinEnd = 3.0f;
    info.mKeyCount = 3;
    info.mKeyPositions[0] = 0.4f;
    info.mColorKeys[0] = {1.0f, 1.0f, 0.2f, 1.0f};
    info.mColorKeys[1] = {1.0f, 0.3f, 0.0f, 0.8f};
    info.mColorKeys[2] = {0.3f, 0.0f, 0.0f, 0.0f};
    info.mColorVariation = 0.3f;
    pfxParticleSystem system(true);
    system.SetTexture(sprite);
    system.GetInfo() = info;
    system.FireAtPosition(48.0f, 48.0f);
    // Nine steps are 0.3 s, less than the shortest life of 0.5 s, so the burst is drawn before any
    // particle dies.
    for (int i = 0; i < 9; ++i)
        system.UpdateFixedStep(pfxParticleSystem::kStep);
    ASSERT_GT(system.GetParticleCount(), 50);

    Plox::Graphics g(screen.get());
    system.Render(&g);
    const std::uint32_t crc =
        UpdateCRC32(std::size_t(96 * 96 * 4), 0, reinterpret_cast<const std::uint8_t*>(screen->GetBits()));
    int lit = 0;
    // Alpha is masked out because the background is opaque. The count tells an almost empty
    // picture from one that merely differs.
    for (int i = 0; i < 96 * 96; ++i)
        lit += (screen->GetBits()[i] & 0xFFFFFF) != 0 ? 1 : 0;
    EXPECT_GT(lit, 200);
    // A deliberate change to the random draws, motion, colours or drawing needs a new value here.
    EXPECT_EQ(crc, 252304800u);
}

} // namespace
