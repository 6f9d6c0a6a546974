#pragma once

#include "framework/base/PloxMatrix3.h"
#include "framework/base/SoundManager.h"
#include "framework/scene/ParticleState.h"
#include "framework/scene/TPfxParticleSystemInfo.h"
#include "framework/scene/pfxBounds.h"

#include <memory>
#include <string>
#include <vector>

struct PakFile;

namespace Plox
{
class DDImage;
class Graphics;
} // namespace Plox

namespace PFX
{

// One emitter: up to 500 sprite particles spawned from its description, moved
// with speed, gravity, radial and tangential acceleration, spun, scaled and
// faded through two to four colour keys, drawn as the texture. It runs on a
// fixed 30 Hz step whatever the frame time. A system is a plain value: copies
// copy the particles; only the texture is shared.
class pfxParticleSystem
{
public:
    static constexpr int kMaxParticles = 500;
    static constexpr float kStep = 1.0f / 30.0f;

    explicit pfxParticleSystem(bool allocate = false);
    // Copies everything (particles included), then resets the path, allocates
    // when asked and the buffer is empty, and resolves the sounds again.
    pfxParticleSystem(const pfxParticleSystem& other, bool allocate);
    // A system running the converted classic record: additive off.
    explicit pfxParticleSystem(const ClassicEmitterRecord& record, bool allocate = false);
    pfxParticleSystem(const pfxParticleSystem&) = delete;
    pfxParticleSystem& operator=(const pfxParticleSystem&) = delete;

    // Fills the empty buffer with 500 default particles.
    void AllocateParticles();

    void SetLocation(float x, float y);
    // Unless keepParticles, live particles take the matrix too and so move with
    // the system.
    void SetTransform(const Plox::PloxMatrix3& matrix, bool keepParticles);
    void MoveEmitterTo(float x, float y, bool keepParticles);
    void GetPosition(float& x, float& y) const;
    const Plox::PloxMatrix3& GetTransform() const { return mTransform; }

    void ResetAge();
    void Restart();
    void FireAtPosition(float x, float y);
    // Age -2 and finished; with kill the particles go too.
    void Stop(bool kill);
    // Infinite systems finish, others stop; live particles play out.
    void StopEmitting();
    bool IsEmitting() const;
    // Pauses emission and ageing, and the start sound with them.
    void SetStopped(bool stopped);
    bool IsPaused() const { return mPaused; }
    bool IsFinished() const { return mFinished; }

    void SetColorF(float r, float g, float b, float a);
    void SetColor(int r, int g, int b, int a);
    void SetInheritedColor(int r, int g, int b, int a);
    void SetInheritedColorF(float r, float g, float b, float a);
    void GetColor(float& r, float& g, float& b, float& a) const;
    void GetInheritedColor(float& r, float& g, float& b, float& a) const;
    void GetEffectiveColor(float& r, float& g, float& b, float& a) const;

    // Held to 0.01 .. 100.
    void SetScale(float scale);
    void AddScale(float delta) { SetScale(mScale + delta); }
    float GetScale() const { return mScale; }

    void SetOptional(bool optional) { mOptional = optional; }
    bool IsOptional() const { return mOptional; }
    void SetInfinite(bool infinite) { mInfinite = infinite; }
    bool IsInfinite() const { return mInfinite; }
    void SetTag(int tag) { mTag = tag; }
    int GetTag() const { return mTag; }
    void SetManaged(bool managed) { mManaged = managed; }
    bool IsManaged() const { return mManaged; }
    void SetResourceName(const std::string& name) { mResourceName = name; }
    const std::string& GetResourceName() const { return mResourceName; }
    void SetDrawOffset(float x, float y)
    {
        mOffsetX = x;
        mOffsetY = y;
    }
    void SetTrackBounds(bool track) { mTrackBounds = track; }

    // The largest float for a negative lifetime, else lifetime + longest life.
    float GetDuration() const;
    // The bounds times the scale.
    void GetParticleBounds(pfxBounds& out) const;
    // 1 unless optional; else the process-wide density, at least 0.2.
    float GetDensityFactor() const;

    // Runs whole steps of 1/30 s out of the accumulated time.
    void UpdateFixedStep(float dt);
    // One simulation step.
    void Update(float dt);
    void Render(Plox::Graphics* g);

    // Sound ids from the description's names; no instances held.
    void ResolveSounds();
    // Follows the emitter path; mode 3 keeps the current path mode.
    void StartPath(int mode);
    // Winding-number test against the closed clip polygon.
    bool IsInsideClipPolygon(int x, int y) const;
    bool IsInsideClipPolygonEvenOdd(int x, int y) const;

    // Description files (ParticleInfoFile.h holds the file functions).
    void SaveDescription(const std::string& path) const;
    bool LoadFromFile(const std::string& path);
    bool LoadTexture();
    // Reads tagged extras until a tag byte cannot be read; returns false.
    bool ReadTaggedExtras(PakFile* file);
    bool SetStartSoundFromPath(const std::string& path);
    bool SetEndSoundFromPath(const std::string& path);

    TPfxParticleSystemInfo& GetInfo() { return mInfo; }
    const TPfxParticleSystemInfo& GetInfo() const { return mInfo; }
    void SetTexture(std::shared_ptr<Plox::DDImage> texture) { mTexture = std::move(texture); }
    const std::shared_ptr<Plox::DDImage>& GetTexture() const { return mTexture; }
    const std::string& GetFolder() const { return mFolder; }
    void SetFolder(const std::string& folder) { mFolder = folder; }

    int GetParticleCount() const { return mParticleCount; }
    const ParticleState& GetParticle(int index) const { return mParticles[static_cast<std::size_t>(index)]; }
    std::size_t GetBufferSize() const { return mParticles.size(); }
    float GetAge() const { return mAge; }
    float GetStepAccumulator() const { return mStepAccumulator; }
    float GetEmissionResidue() const { return mEmissionResidue; }
    int GetStartSoundId() const { return mStartSoundId; }
    int GetEndSoundId() const { return mEndSoundId; }
    Plox::SoundInstance* GetStartSoundInstance() const { return mStartSound.Get(); }
    Plox::SoundInstance* GetEndSoundInstance() const { return mEndSound.Get(); }
    bool IsPathActive() const { return mPathActive; }
    int GetPathIndex() const { return mPathIndex; }
    float GetPreviousX() const { return mPreviousX; }
    float GetPreviousY() const { return mPreviousY; }
    void SetPreviousLocation(float x, float y)
    {
        mPreviousX = x;
        mPreviousY = y;
    }

private:
    struct Segment
    {
        int index;
        float start;
    };
    Segment FindSegment(float age, float terminalAge) const;
    void UpdateSounds(float dt);
    void UpdateAge(float dt);
    void StepPath(float dt);
    void MoveParticles(float dt);
    void Emit(float dt);
    void SpawnParticle(ParticleState& p, float factor);
    void UpdateEffectiveColor();
    Plox::SoundInstanceHandle PlaySound(int id, bool looping) const;

    bool mPaused = false;
    bool mFinished = false;
    bool mManaged = false;
    float mOwnColor[4] = {1.0f, 1.0f, 1.0f, 1.0f}; // a, r, g, b
    float mInheritedColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float mEffectiveColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    Plox::PloxMatrix3 mTransform;
    std::string mResourceName;
    int mTag = 0;
    bool mOptional = false;
    // Handles, not pointers: the sound manager deletes a released instance
    // when it reuses its channel.
    Plox::SoundInstanceHandle mStartSound;
    Plox::SoundInstanceHandle mEndSound;
    int mStartSoundId = -1;
    int mEndSoundId = -1;
    float mSoundTimer = 0.0f;
    bool mInfinite = false;
    TPfxParticleSystemInfo mInfo;
    std::shared_ptr<Plox::DDImage> mTexture;
    std::string mFolder;
    float mPathTimer = 0.0f;
    float mSegmentTime = 0.0f;
    bool mPathActive = false;
    int mPathIndex = 0;
    int mPathDirection = 0;
    float mStepAccumulator = 0.0f;
    float mScale = 1.0f;
    float mAge = -2.0f;
    float mEmissionResidue = 0.0f;
    float mPreviousX = 0.0f;
    float mPreviousY = 0.0f;
    float mOffsetX = 0.0f;
    float mOffsetY = 0.0f;
    int mParticleCount = 0;
    pfxBounds mBounds;
    bool mTrackBounds = false;
    std::vector<ParticleState> mParticles;
};

} // namespace PFX
