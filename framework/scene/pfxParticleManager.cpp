/*
 * Holds the running effects in the first mCount entries of a fixed array and tunes the particle
 * density to the measured frame rate. The Spawn calls check for room, build a system and pass it
 * to Fire, which starts it and hands it to Store; Add stores a system as it is. Update advances
 * the systems and drops those that have played out, while Render counts a frame with the governor
 * and draws the entries flagged as drawn. The governor is one object shared by every manager in
 * the process, so a hold or a restart reaches them all.
 */
#include "framework/scene/pfxParticleManager.h"

#include "framework/base/PrecisionTimer.h"
#include "framework/scene/PfxRandom.h"
#include "framework/scene/pfxParticleSystem.h"

#include <algorithm>

namespace PFX
{

namespace
{
class CounterStopwatch : public ParticleStopwatch
{
public:
    void Start() override { mTimer.Start(); }
    void Stop() override { mTimer.Stop(); }
    double GetDuration() override { return mTimer.GetDuration(); }

private:
    Plox::PrecisionTimer mTimer;
};

// The process-wide governor: frames counted over windows of a second.
struct Governor
{
    CounterStopwatch defaultStopwatch;
    ParticleStopwatch* stopwatch = nullptr;
    int frames = 0;
    float frameRate = 100.0f;
    bool held = false;

    ParticleStopwatch& Watch() { return stopwatch != nullptr ? *stopwatch : defaultStopwatch; }

    void Restart()
    {
        Watch().Start();
        frameRate = 100.0f;
        frames = 0;
    }

    // Changes nothing until a window of at least 1000 ms has passed, then turns the frame count
    // into a rate and nudges the density. 30 frames in 1500 ms give 20 a second and lower it by 25
    // / 20 * 0.015 = 0.01875; 60 a second raise it by 0.036. From 25 to 30 the density stays as it
    // is.
    void Frame()
    {
        if (held)
            return;
        ++frames;
        ParticleStopwatch& watch = Watch();
        if (!(watch.GetDuration() >= 1000.0))
            return;
        watch.Stop();
        const double elapsed = watch.GetDuration();
        frameRate = static_cast<float>(frames * 1000.0 / elapsed);
        // The floor keeps 25 / frameRate finite: one window lowers the density by 0.375 at most.
        if (!(frameRate >= 1.0f))
            frameRate = 1.0f;
        watch.Start();
        frames = 0;
        float density = GetParticleDensity();
        if (frameRate < 25.0f)
            density -= (25.0f / frameRate) * 0.015f;
        else if (frameRate > 30.0f)
            density += (frameRate / 25.0f) * 0.015f;
        SetParticleDensity(std::clamp(density, 0.0f, 1.0f));
    }
};

Governor gGovernor;
} // namespace

void SetParticleStopwatch(ParticleStopwatch* stopwatch)
{
    gGovernor.stopwatch = stopwatch;
}

void HoldParticleDensity(bool hold, float density)
{
    gGovernor.held = hold;
    if (hold)
        SetParticleDensity(density);
    // Runs on hold and release alike, so frames counted before the switch never reach the density;
    // the reported rate goes back to 100.
    gGovernor.Restart();
}

float GetParticleFrameRate()
{
    return gGovernor.frameRate;
}

// Callers must have checked that mCount is below kMaxSystems, as the index is not tested here. The
// first system restarts the governor, so the time this manager stood empty is not part of the
// window.
void pfxParticleManager::Store(const boost::shared_ptr<pfxParticleSystem>& system, bool drawn)
{
    if (mCount == 0)
        gGovernor.Restart();
    mEntries[static_cast<std::size_t>(mCount)] = {system, drawn};
    ++mCount;
}

boost::shared_ptr<pfxParticleSystem>
pfxParticleManager::Fire(const boost::shared_ptr<pfxParticleSystem>& system, float x, float y)
{
    system->FireAtPosition(x, y);
    // SetOffset reaches just the systems held when it is called, so a new one is given the
    // remembered offset here.
    system->SetDrawOffset(mOffsetX, mOffsetY);
    system->SetManaged(true);
    Store(system, true);
    return system;
}

boost::shared_ptr<pfxParticleSystem> pfxParticleManager::SpawnSystem(const pfxParticleSystem& prototype,
                                                                     float x, float y)
{
    if (mCount >= kMaxSystems)
        return {};
    return Fire(boost::shared_ptr<pfxParticleSystem>(new pfxParticleSystem(prototype, true)), x, y);
}

boost::shared_ptr<pfxParticleSystem> pfxParticleManager::SpawnFromClassic(const ClassicEmitterRecord& record,
                                                                          float x, float y)
{
    if (mCount >= kMaxSystems)
        return {};
    return Fire(boost::shared_ptr<pfxParticleSystem>(new pfxParticleSystem(record, true)), x, y);
}

boost::shared_ptr<pfxParticleSystem> pfxParticleManager::SpawnFromFile(const std::string& path, float x,
                                                                       float y)
{
    if (mCount >= kMaxSystems)
        return {};
    boost::shared_ptr<pfxParticleSystem> system(new pfxParticleSystem(true));
    system->LoadFromFile(path);
    return Fire(system, x, y);
}

// Unlike Fire, this leaves the system's age, draw offset and managed flag untouched.
void pfxParticleManager::Add(const boost::shared_ptr<pfxParticleSystem>& system, bool drawn)
{
    if (mCount >= kMaxSystems)
        return;
    Store(system, drawn);
}

void pfxParticleManager::SetSystemEnabled(const boost::shared_ptr<pfxParticleSystem>& system, bool detached)
{
    for (int i = 0; i < mCount; ++i)
        if (mEntries[static_cast<std::size_t>(i)].system == system)
        {
            // True hides the system from Render; Update does not look at the flag.
            mEntries[static_cast<std::size_t>(i)].drawn = !detached;
            return;
        }
}

// Closes the gap by shifting, which keeps the spawn order and with it the draw order. The index
// must be below mCount.
void pfxParticleManager::RemoveAt(int index)
{
    for (int i = index; i + 1 < mCount; ++i)
        mEntries[static_cast<std::size_t>(i)] = mEntries[static_cast<std::size_t>(i + 1)];
    --mCount;
    // The vacated last entry still shares ownership of a system until it is cleared.
    mEntries[static_cast<std::size_t>(mCount)] = Entry{};
}

void pfxParticleManager::Remove(const boost::shared_ptr<pfxParticleSystem>& system)
{
    for (int i = 0; i < mCount; ++i)
        if (mEntries[static_cast<std::size_t>(i)].system == system)
        {
            RemoveAt(i);
            return;
        }
}

void pfxParticleManager::Update(float dt)
{
    int i = 0;
    while (i < mCount)
    {
        // Held here while it runs: its own update may not free it.
        const boost::shared_ptr<pfxParticleSystem> system = mEntries[static_cast<std::size_t>(i)].system;
        if (system)
        {
            system->UpdateFixedStep(dt);
            // An age of -2 marks a system that no longer emits; it stays until its last particle
            // has died. Infinite and paused systems are kept even when empty.
            if (system->GetAge() == -2.0f && system->GetParticleCount() == 0 && !system->IsInfinite() &&
                !system->IsPaused())
            {
                // The next system has moved into entry i, so i must not advance.
                RemoveAt(i);
                continue;
            }
        }
        ++i;
    }
}

void pfxParticleManager::Render(Plox::Graphics* g)
{
    gGovernor.Frame();
    for (int i = 0; i < mCount; ++i)
    {
        const Entry& entry = mEntries[static_cast<std::size_t>(i)];
        if (entry.drawn && entry.system)
            entry.system->Render(g);
    }
}

void pfxParticleManager::KillAllSystems()
{
    if (!mKillEnabled)
        return;
    for (Entry& entry : mEntries)
        entry = Entry{};
    mCount = 0;
}

// Emission ends but live particles play out, after which Update removes the systems that are not
// infinite.
void pfxParticleManager::StopAll()
{
    for (int i = 0; i < mCount; ++i)
        if (mEntries[static_cast<std::size_t>(i)].system)
            mEntries[static_cast<std::size_t>(i)].system->Stop(false);
}

void pfxParticleManager::SetOffset(float x, float y)
{
    for (int i = 0; i < mCount; ++i)
        if (mEntries[static_cast<std::size_t>(i)].system)
            mEntries[static_cast<std::size_t>(i)].system->SetDrawOffset(x, y);
    mOffsetX = x;
    mOffsetY = y;
}

bool pfxParticleManager::Contains(const pfxParticleSystem* system) const
{
    for (int i = 0; i < mCount; ++i)
        if (mEntries[static_cast<std::size_t>(i)].system.get() == system)
            return true;
    return false;
}

void pfxParticleManager::SetEmissionAll(int rate)
{
    for (int i = 0; i < mCount; ++i)
        if (mEntries[static_cast<std::size_t>(i)].system)
            mEntries[static_cast<std::size_t>(i)].system->GetInfo().mEmission = static_cast<float>(rate);
}

} // namespace PFX
