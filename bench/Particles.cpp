// A screen full of effects: 100 systems of 500 live particles each, stepped at
// the fixed 30 Hz rate and drawn in software into a 1024 x 768 memory image.
// The counter "particles_per_ms" is the number of particles stepped (or drawn)
// per millisecond.
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageHost.h"
#include "framework/scene/PfxRandom.h"
#include "framework/scene/pfxParticleManager.h"
#include "framework/scene/pfxParticleSystem.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

// Builds one scene of particle systems and times two things on it separately: advancing the
// manager by one step, and rendering it into a memory image. Each benchmark constructs its own
// scene, counts the live particles before the timed loop, and turns that count into a rate
// afterwards. Setup cost therefore stays out of the timing.
constexpr int kSystems = 100;

struct Screen
{
    // Members are destroyed in reverse order, so the manager and the prototype go before the
    // images.
    std::shared_ptr<Plox::DDImage> sprite;
    std::unique_ptr<Plox::DDImage> target;
    PFX::pfxParticleSystem prototype;
    PFX::pfxParticleManager manager;

    Screen()
    {
        PFX::EnsureRandomSeeded();
        // The fixed seed is set last, so it is in force when the systems spawn and both benchmarks
        // start from the same random sequence.
        PFX::RandomSeed(1234);
        sprite = std::shared_ptr<Plox::DDImage>(Plox::GetImageHost().CreateImage());
        sprite->Create(8, 8);
        for (int i = 0; i < 64; ++i)
            sprite->GetBits()[i] = 0x80FFC040u;
        sprite->MarkPixelsChanged();
        target = Plox::GetImageHost().CreateImage();
        target->Create(1024, 768);

        PFX::TPfxParticleSystemInfo& info = prototype.GetInfo();
        // At 30 steps a second, 15000 / 30 = 500 particles are due in one step.
        info.mEmission = 15000.0f; // the buffer fills on the first step
        info.mLifetime = -1.0f;
        info.mParticleLifeMin = 1000.0f;
        info.mParticleLifeMax = 1000.0f;
        info.mSpread = 6.2831855f;
        info.mSpeedMin = 0.1f;
        info.mSpeedMax = 0.5f;
        info.mRadialAccelMin = -1.0f;
        info.mRadialAccelMax = 1.0f;
        info.mSizeStart = 1.0f;
        info.mSizeEnd = 0.5f;
        info.mSpinStart = 0.5f;
        info.mSpinEnd = 1.0f;
        info.mKeyCount = 3;
        info.mKeyPositions[0] = 0.5f;
        info.mColorKeys[0] = {1, 1, 1, 1};
        info.mColorKeys[1] = {1, 0.5f, 0, 0.8f};
        info.mColorKeys[2] = {0.2f, 0, 0, 0};
        prototype.SetTexture(sprite);
        // A grid of 10 by 10: x runs from 50 to 860 and y from 50 to 635, so every origin lies
        // inside the target.
        for (int i = 0; i < kSystems; ++i)
            manager.SpawnSystem(prototype, float(50 + (i % 10) * 90), float(50 + (i / 10) * 65));
        // Without this step before timing, LiveParticles would count systems that have not been
        // updated yet.
        manager.Update(PFX::pfxParticleSystem::kStep);
    }

    long LiveParticles() const
    {
        long count = 0;
        for (int i = 0; i < manager.GetCount(); ++i)
            count += manager.GetSystem(i)->GetParticleCount();
        return count;
    }
};

void Report(benchmark::State& state, long particles)
{
    // kIsRate divides by elapsed seconds, and the 1000 turns that into milliseconds: 50,000
    // particles over 200 iterations in one second give 10,000.
    state.counters["particles_per_ms"] = benchmark::Counter(
        double(particles) * double(state.iterations()) / 1000.0, benchmark::Counter::kIsRate);
    state.counters["particles"] = double(particles);
}

void BM_ParticlesStep(benchmark::State& state)
{
    Screen screen;
    const long particles = screen.LiveParticles();
    for (auto _ : state)
        screen.manager.Update(PFX::pfxParticleSystem::kStep);
    Report(state, particles);
}
BENCHMARK(BM_ParticlesStep)->Unit(benchmark::kMillisecond);

void BM_ParticlesDraw(benchmark::State& state)
{
    Screen screen;
    const long particles = screen.LiveParticles();
    Plox::Graphics g(screen.target.get());
    // No update runs between draws, so each iteration renders the same particle state, over what
    // the previous one left in the target.
    for (auto _ : state)
        screen.manager.Render(&g);
    Report(state, particles);
}
BENCHMARK(BM_ParticlesDraw)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
