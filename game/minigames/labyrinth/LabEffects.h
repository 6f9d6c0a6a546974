#pragma once

#include <boost/shared_ptr.hpp>

// What the labyrinth's rules ask of the screen that shows them: sounds and
// particle systems. The screen answers with its sound player and its particle
// manager; tests answer with a recording double.

// A spawned particle system as the labyrinth uses it.
class LabParticle
{
public:
    virtual ~LabParticle() = default;
    // Puts the emitter at a screen position.
    virtual void MoveTo(float x, float y) = 0;
    // No new particles; those alive finish their life.
    virtual void StopEmitting() = 0;
    virtual bool HasLiveParticles() const = 0;
};

// Spawns a particle system by resource name at a screen position.
class ParticlesSpawner
{
public:
    virtual ~ParticlesSpawner() = default;
    virtual boost::shared_ptr<LabParticle> Spawn(const char* name, float x, float y) = 0;
};

class LabEffects : public ParticlesSpawner
{
public:
    // Sounds are named by resource id; a looped sound runs until stopped.
    virtual void PlaySound(const char* name, bool looped) = 0;
    virtual void StopSound(const char* name) = 0;
};

// The labyrinth's sound and particle names.
namespace LabNames
{
inline constexpr const char* kSoundMoving = "SOUND_LAB_MOVING";
inline constexpr const char* kSoundReset = "SOUND_LAB_RESET";
inline constexpr const char* kSoundKeyCollect = "SOUND_LAB_KEY_COLLECT";
inline constexpr const char* kSoundBadMove = "SOUND_LAB_BAD_MOVE";
inline constexpr const char* kSoundArrowTurn = "SOUND_LAB_ARROW_TURN";
inline constexpr const char* kSoundArrowSet = "SOUND_LAB_ARROW_SET";
inline constexpr const char* kParticleKeyCollect = "PARTICLE_LAB_KEY_COLLECT";
inline constexpr const char* kParticleKeySpawn = "PARTICLE_LAB_KEY_SPAWN";
inline constexpr const char* kParticleArrowDisappear = "PARTICLE_LAB_ARROW_DISAPPEAR";
} // namespace LabNames
