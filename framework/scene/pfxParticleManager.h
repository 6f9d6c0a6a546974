#pragma once

#include <boost/shared_ptr.hpp>

#include <array>
#include <string>

namespace Plox
{
class Graphics;
}

namespace PFX
{

class pfxParticleSystem;
struct ClassicEmitterRecord;

// The stopwatch of the frame-rate governor; the default runs on the
// high-resolution counter, tests install their own.
class ParticleStopwatch
{
public:
    virtual ~ParticleStopwatch() = default;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    // Elapsed milliseconds.
    virtual double GetDuration() = 0;
};

// Installs the governor's stopwatch; null brings the default one back.
void SetParticleStopwatch(ParticleStopwatch* stopwatch);
// Holds the density at `density` while `hold` is set: the governor then measures nothing and
// changes nothing. A demo holds it, as the frames a machine draws in a second differ between the
// recording and every playback, and the optional systems' particles are part of what is replayed.
// Released, the governor starts a new measure.
void HoldParticleDensity(bool hold, float density = 1.0f);
// The frame rate the governor measured last (100 at start).
float GetParticleFrameRate();

// The free-standing effects of one screen: at most 100 systems in spawn order,
// each with a drawn flag. Systems that have played out are removed by Update;
// Render runs the process-wide frame-rate governor that sets the density
// optional systems follow.
class pfxParticleManager
{
public:
    static constexpr int kMaxSystems = 100;

    pfxParticleManager() = default;
    virtual ~pfxParticleManager() = default;
    pfxParticleManager(const pfxParticleManager&) = delete;
    pfxParticleManager& operator=(const pfxParticleManager&) = delete;

    // A fired copy of the prototype at (x, y), drawn and managed; empty when
    // 100 systems are held.
    boost::shared_ptr<pfxParticleSystem> SpawnSystem(const pfxParticleSystem& prototype, float x, float y);
    boost::shared_ptr<pfxParticleSystem> SpawnFromClassic(const ClassicEmitterRecord& record, float x,
                                                          float y);
    boost::shared_ptr<pfxParticleSystem> SpawnFromFile(const std::string& path, float x, float y);
    // Keeps an existing system; ignored when 100 are held.
    void Add(const boost::shared_ptr<pfxParticleSystem>& system, bool drawn);
    // A detached system is still updated and removed here but drawn by its holder.
    void SetSystemEnabled(const boost::shared_ptr<pfxParticleSystem>& system, bool detached);
    void Remove(const boost::shared_ptr<pfxParticleSystem>& system);
    void Update(float dt);
    virtual void Render(Plox::Graphics* g);
    void KillAllSystems();
    void SetKillEnabled(bool enabled) { mKillEnabled = enabled; }
    void StopAll();
    void SetOffset(float x, float y);
    bool Contains(const pfxParticleSystem* system) const;
    void SetEmissionAll(int rate);

    int GetCount() const { return mCount; }
    const boost::shared_ptr<pfxParticleSystem>& GetSystem(int index) const
    {
        return mEntries[static_cast<std::size_t>(index)].system;
    }
    bool IsDrawn(int index) const { return mEntries[static_cast<std::size_t>(index)].drawn; }

private:
    struct Entry
    {
        boost::shared_ptr<pfxParticleSystem> system;
        bool drawn = false;
    };
    // Stores a system in the next entry (restarting the governor for the first).
    void Store(const boost::shared_ptr<pfxParticleSystem>& system, bool drawn);
    boost::shared_ptr<pfxParticleSystem> Fire(const boost::shared_ptr<pfxParticleSystem>& system, float x,
                                              float y);
    void RemoveAt(int index);

    bool mKillEnabled = true;
    std::array<Entry, kMaxSystems> mEntries;
    int mCount = 0;
    float mOffsetX = 0.0f;
    float mOffsetY = 0.0f;
};

} // namespace PFX
