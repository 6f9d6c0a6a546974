/*
 * Simulates and draws one particle effect: an emitter described by mInfo and a buffer whose first
 * mParticleCount elements are the live particles. UpdateFixedStep cuts the elapsed time into steps
 * of kStep, and each Update handles sounds, age and path, then moves the live particles and
 * finally emits new ones. mAge doubles as a state: 0 or more is running time, -1 runs without end
 * and -2 has stopped; infinite systems signal their end through mFinished instead. Render places
 * each particle through the transform it carries and tints it with the product of the system's own
 * and inherited colours.
 */
#include "framework/scene/pfxParticleSystem.h"

#include "framework/base/DrawTransform.h"
#include "framework/base/MTRand.h"
#include "framework/base/SaturatingCast.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/scene/ParticleServices.h"
#include "framework/scene/PfxRandom.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace PFX
{

namespace
{
constexpr float kHalfPi = 1.5707963705062866f;
constexpr float kPi = 3.1415927410125732f;
// Products of two differences of 32-bit coordinates.
__extension__ typedef __int128 Wide;

float Clamp01(float value)
{
    if (value <= 0.0f)
        return 0.0f;
    if (value >= 1.0f)
        return 1.0f;
    return value;
}

Plox::PloxMatrix3 TranslationMatrix(float x, float y)
{
    Plox::PloxMatrix3 matrix;
    matrix.SetTranslation(x, y);
    return matrix;
}

// Channel c (0 r, 1 g, 2 b, 3 a) of a colour.
float& Channel(pfxColor& color, int c)
{
    switch (c)
    {
    case 0:
        return color.r;
    case 1:
        return color.g;
    case 2:
        return color.b;
    default:
        return color.a;
    }
}
} // namespace

// Without allocation the buffer stays empty and Emit gives birth to nothing, which is enough for a
// system that serves as a prototype.
pfxParticleSystem::pfxParticleSystem(bool allocate)
{
    EnsureRandomSeeded();
    if (allocate)
        AllocateParticles();
}

// The copy takes over the running state, live particles included, but not the path: the mode goes
// back to -1 and StartPath has to be called again.
pfxParticleSystem::pfxParticleSystem(const pfxParticleSystem& other, bool allocate)
    : mPaused(other.mPaused), mFinished(other.mFinished), mManaged(other.mManaged),
      mTransform(other.mTransform), mResourceName(other.mResourceName), mTag(other.mTag),
      mOptional(other.mOptional), mStartSound(other.mStartSound), mEndSound(other.mEndSound),
      mStartSoundId(other.mStartSoundId), mEndSoundId(other.mEndSoundId), mSoundTimer(other.mSoundTimer),
      mInfinite(other.mInfinite), mInfo(other.mInfo), mTexture(other.mTexture), mFolder(other.mFolder),
      mPathTimer(other.mPathTimer), mSegmentTime(other.mSegmentTime), mPathDirection(other.mPathDirection),
      mStepAccumulator(other.mStepAccumulator), mScale(other.mScale), mAge(other.mAge),
      mEmissionResidue(other.mEmissionResidue), mPreviousX(other.mPreviousX), mPreviousY(other.mPreviousY),
      mOffsetX(other.mOffsetX), mOffsetY(other.mOffsetY), mParticleCount(other.mParticleCount),
      mBounds(other.mBounds), mTrackBounds(other.mTrackBounds), mParticles(other.mParticles)
{
    EnsureRandomSeeded();
    std::copy(std::begin(other.mOwnColor), std::end(other.mOwnColor), mOwnColor);
    std::copy(std::begin(other.mInheritedColor), std::end(other.mInheritedColor), mInheritedColor);
    std::copy(std::begin(other.mEffectiveColor), std::end(other.mEffectiveColor), mEffectiveColor);
    mInfo.mPathMode = -1;
    mPathActive = false;
    mPathIndex = 0;
    if (allocate)
        AllocateParticles();
    // Drops the handles copied from the other system, so the copy starts sound instances of its
    // own.
    ResolveSounds();
}

pfxParticleSystem::pfxParticleSystem(const ClassicEmitterRecord& record, bool allocate) : mInfo(record)
{
    EnsureRandomSeeded();
    mInfo.mAdditive = false;
    mInfo.mPathMode = -1;
    if (allocate)
        AllocateParticles();
    ResolveSounds();
}

// Sizes the buffer once to its full length, so emission never reallocates it. A buffer that
// already holds particles, as after a copy, is left alone.
void pfxParticleSystem::AllocateParticles()
{
    if (mParticles.empty())
        mParticles.assign(kMaxParticles, ParticleState{});
}

// Moves the previous position along with the location, so the next births are not spread over the
// way between the old place and the new one.
void pfxParticleSystem::SetLocation(float x, float y)
{
    mInfo.mLocation = {x, y};
    mPreviousX = x;
    mPreviousY = y;
    mTransform = TranslationMatrix(x, y);
}

// Each particle carries the transform it was born with. Overwriting it makes the live particles
// jump along with the emitter; with keepParticles they stay where they are and just later births
// use the new matrix.
void pfxParticleSystem::SetTransform(const Plox::PloxMatrix3& matrix, bool keepParticles)
{
    mTransform = matrix;
    if (keepParticles)
        return;
    for (int i = 0; i < mParticleCount; ++i)
        mParticles[static_cast<std::size_t>(i)].mTransform = matrix;
}

void pfxParticleSystem::MoveEmitterTo(float x, float y, bool keepParticles)
{
    SetTransform(TranslationMatrix(x, y), keepParticles);
}

void pfxParticleSystem::GetPosition(float& x, float& y) const
{
    x = mTransform.m[0][2];
    y = mTransform.m[1][2];
}

void pfxParticleSystem::ResetAge()
{
    mFinished = false;
    // UpdateAge skips negative ages, so a lifetime of -1 emits until the system is stopped.
    mAge = mInfo.mLifetime == -1.0f ? -1.0f : 0.0f;
}

void pfxParticleSystem::Restart()
{
    SetStopped(false);
    ResetAge();
    mStepAccumulator = 0.0f;
}

// Particles still alive are kept and carried to the new position. Restart has to come last, as it
// undoes the stopped state that Stop sets.
void pfxParticleSystem::FireAtPosition(float x, float y)
{
    Stop(false);
    SetTransform(TranslationMatrix(x, y), false);
    Restart();
}

// Sets both end marks, because IsEmitting reads mFinished for infinite systems and mAge for the
// others.
void pfxParticleSystem::Stop(bool kill)
{
    mAge = -2.0f;
    mFinished = true;
    if (kill)
    {
        mParticleCount = 0;
        mBounds.Clear();
    }
}

void pfxParticleSystem::StopEmitting()
{
    if (mInfinite)
        mFinished = true;
    else
        mAge = -2.0f;
}

bool pfxParticleSystem::IsEmitting() const
{
    if (mPaused)
        return false;
    if (mInfinite)
        return !mFinished;
    return mAge != -2.0f;
}

// Pausing holds back ageing and emission; live particles go on moving in Update. A start sound
// that has been released is not touched.
void pfxParticleSystem::SetStopped(bool stopped)
{
    mPaused = stopped;
    Plox::SoundInstance* sound = mStartSound.Get();
    if (sound == nullptr || sound->IsReleased())
        return;
    if (stopped)
        sound->Stop();
    else
        sound->Play(mInfo.mStartSoundLooping, true);
}

void pfxParticleSystem::SetColorF(float r, float g, float b, float a)
{
    // The colour arrays are stored a, r, g, b, unlike pfxColor, whose Channel index runs r, g, b,
    // a.
    mOwnColor[0] = Clamp01(a);
    mOwnColor[1] = Clamp01(r);
    mOwnColor[2] = Clamp01(g);
    mOwnColor[3] = Clamp01(b);
    UpdateEffectiveColor();
}

void pfxParticleSystem::SetColor(int r, int g, int b, int a)
{
    SetColorF(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
              static_cast<float>(a) / 255.0f);
}

void pfxParticleSystem::SetInheritedColor(int r, int g, int b, int a)
{
    SetInheritedColorF(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                       static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f);
}

void pfxParticleSystem::SetInheritedColorF(float r, float g, float b, float a)
{
    mInheritedColor[0] = Clamp01(a);
    mInheritedColor[1] = Clamp01(r);
    mInheritedColor[2] = Clamp01(g);
    mInheritedColor[3] = Clamp01(b);
    UpdateEffectiveColor();
}

void pfxParticleSystem::UpdateEffectiveColor()
{
    for (int c = 0; c < 4; ++c)
        mEffectiveColor[c] = mOwnColor[c] * mInheritedColor[c];
}

void pfxParticleSystem::GetColor(float& r, float& g, float& b, float& a) const
{
    a = mOwnColor[0];
    r = mOwnColor[1];
    g = mOwnColor[2];
    b = mOwnColor[3];
}

void pfxParticleSystem::GetInheritedColor(float& r, float& g, float& b, float& a) const
{
    a = mInheritedColor[0];
    r = mInheritedColor[1];
    g = mInheritedColor[2];
    b = mInheritedColor[3];
}

void pfxParticleSystem::GetEffectiveColor(float& r, float& g, float& b, float& a) const
{
    a = mEffectiveColor[0];
    r = mEffectiveColor[1];
    g = mEffectiveColor[2];
    b = mEffectiveColor[3];
}

void pfxParticleSystem::SetScale(float scale)
{
    // The negated comparison also turns a NaN into 0.01.
    if (!(scale > 0.01f))
        scale = 0.01f;
    if (!(scale < 100.0f))
        scale = 100.0f;
    mScale = scale;
}

// Counts the emitter's lifetime plus the longest particle life: 2 and 1.5 give 3.5. A negative
// lifetime has no end and yields the largest float.
float pfxParticleSystem::GetDuration() const
{
    if (mInfo.mLifetime < 0.0f)
        return std::numeric_limits<float>::max();
    return mInfo.mLifetime + mInfo.mParticleLifeMax;
}

void pfxParticleSystem::GetParticleBounds(pfxBounds& out) const
{
    out.x1 = mBounds.x1 * mScale;
    out.y1 = mBounds.y1 * mScale;
    out.x2 = mBounds.x2 * mScale;
    out.y2 = mBounds.y2 * mScale;
    out.empty = mBounds.empty;
}

// Optional systems follow the governed density but never fall below a fifth, so they stay visible
// at density 0. Emit applies the factor to the birth rate, the particle limit and the particles'
// lives.
float pfxParticleSystem::GetDensityFactor() const
{
    if (!mOptional)
        return 1.0f;
    return std::max(GetParticleDensity(), 0.2f);
}

// The remainder waits for the next call: a dt of two and a half steps runs Update twice and keeps
// half a step.
void pfxParticleSystem::UpdateFixedStep(float dt)
{
    mStepAccumulator += dt;
    while (mStepAccumulator >= kStep)
    {
        Update(kStep);
        mStepAccumulator -= kStep;
    }
}

// Each key position is a fraction of the time left after the previous boundary, not of the whole
// life. With four keys, positions 0.5 and 0.5 and a life of 10, the boundaries lie at 5 and 7.5,
// so age 6 gives segment 1 starting at 5 and age 9 gives segment 2. An age exactly on a boundary
// belongs to the earlier segment, which SpawnParticle relies on. Two used keys make a single
// segment, 0.
pfxParticleSystem::Segment pfxParticleSystem::FindSegment(float age, float terminalAge) const
{
    const int keys = mInfo.GetUsedKeyCount();
    float previous = 0.0f;
    for (int i = 0; i <= keys - 3; ++i)
    {
        const float boundary = previous + mInfo.mKeyPositions[i] * (terminalAge - previous);
        if (boundary >= age)
            return {i, previous};
        previous = boundary;
    }
    return {keys - 2, previous};
}

// Returns an empty handle when there is no sound manager, id or instance; for the start sound
// UpdateSounds then tries again on the next step.
Plox::SoundInstanceHandle pfxParticleSystem::PlaySound(int id, bool looping) const
{
    Plox::SoundManager* sounds = GetParticleServices().GetSoundManager();
    if (sounds == nullptr || id < 0)
        return {};
    Plox::SoundInstance* instance = sounds->GetSoundInstance(static_cast<unsigned>(id));
    if (instance == nullptr)
        return {};
    instance->Play(looping, true);
    return Plox::SoundInstanceHandle(instance);
}

void pfxParticleSystem::UpdateSounds(float dt)
{
    mSoundTimer += dt;
    if (mSoundTimer >= mInfo.mStartSoundDelay && mStartSoundId != -1 && !mStartSound)
        mStartSound = PlaySound(mStartSoundId, mInfo.mStartSoundLooping);
}

// Ages of -1 and -2 fail the first test and stay as they are. The end sound is started here alone,
// so a system ended through Stop or StopEmitting does not play it.
void pfxParticleSystem::UpdateAge(float dt)
{
    if (!(mAge >= 0.0f) || mPaused || (mFinished && mInfinite))
        return;
    mAge += dt;
    if (!(mAge >= mInfo.mLifetime))
        return;
    if (mInfinite)
        mFinished = true;
    else
        mAge = -2.0f;
    if (mEndSoundId != -1 && !mEndSound)
        mEndSound = PlaySound(mEndSoundId, false);
}

// The order matters. Ageing comes first, so the step that ends the lifetime emits nothing more;
// emission follows movement, so a newborn is not moved in its first step. The previous location is
// updated last because SpawnParticle spreads births between it and the current one.
void pfxParticleSystem::Update(float dt)
{
    UpdateSounds(dt);
    UpdateAge(dt);
    if (mPathActive)
        StepPath(dt);
    if (mTrackBounds)
        mBounds.Clear();
    MoveParticles(dt);
    if (IsEmitting())
        Emit(dt);
    mPreviousX = mInfo.mLocation.x;
    mPreviousY = mInfo.mLocation.y;
}

void pfxParticleSystem::MoveParticles(float dt)
{
    int i = 0;
    while (i < mParticleCount)
    {
        ParticleState& p = mParticles[static_cast<std::size_t>(i)];
        p.mAge += dt;
        if (p.mAge >= p.mTerminalAge)
        {
            // The last live particle fills the gap, so the buffer's order is not kept. It has not
            // been moved in this step yet, hence i stays: with three alive and index 0 dying,
            // particle 2 lands in slot 0 and is handled next.
            --mParticleCount;
            p = mParticles[static_cast<std::size_t>(mParticleCount)];
            continue;
        }
        const float dx = p.mX - mInfo.mLocation.x;
        const float dy = p.mY - mInfo.mLocation.y;
        const float n = InverseSqrt(dx * dx + dy * dy);
        const float ux = dx * n;
        const float uy = dy * n;
        // (ux, uy) points from the emitter to the particle and (-uy, ux) is that direction turned
        // by a quarter. To the right of the emitter, at (1, 0), tangential acceleration therefore
        // acts along (0, 1).
        const float ax = p.mRadialAccel * ux + p.mTangentialAccel * -uy;
        const float ay = p.mRadialAccel * uy + p.mTangentialAccel * ux;
        p.mVelocityX += ax * dt;
        p.mVelocityY += ay * dt;
        p.mVelocityY += p.mGravity * dt;
        // Velocity is distance per step and is not multiplied by dt, while the accelerations are.
        // A different kStep would change how far particles travel.
        p.mX += p.mVelocityX;
        p.mY += p.mVelocityY;
        p.mSpin += p.mSpinDelta * dt;
        p.mSize += p.mSizeDelta * dt;
        const Segment segment = FindSegment(p.mAge, p.mTerminalAge);
        const float into = p.mAge - segment.start;
        // Worked out from the segment's start each time instead of being added up, so rounding
        // errors do not gather over a particle's life.
        for (int c = 0; c < 4; ++c)
            Channel(p.mColor, c) = Channel(p.mSegmentStart[segment.index], c) +
                                   Channel(p.mSegmentDelta[segment.index], c) * into;
        if (mTrackBounds)
            mBounds.AddPoint(p.mX, p.mY);
        ++i;
    }
}

void pfxParticleSystem::Emit(float dt)
{
    const float factor = GetDensityFactor();
    // The fraction of a birth left over is carried on: 2.4 needed gives two particles now and 0.4
    // towards the next step.
    float needed = mInfo.mEmission * dt * factor + mEmissionResidue;
    if (!std::isfinite(needed))
        needed = 0.0f; // a damaged description emits nothing
    // Held to the buffer: no more than 500 can be born in one step anyway.
    const int count =
        static_cast<int>(std::clamp(std::trunc(needed), 0.0f, static_cast<float>(kMaxParticles)));
    mEmissionResidue = needed - std::trunc(needed);
    // The limit shrinks with the density, so a factor of 0.2 holds an optional system to a fifth
    // of the buffer. Births cut off by it are dropped, not made up later.
    const float limit = static_cast<float>(kMaxParticles) * factor;
    for (int n = 0; n < count; ++n)
    {
        if (static_cast<std::size_t>(mParticleCount) >= mParticles.size() ||
            static_cast<float>(mParticleCount) >= limit)
            break;
        // The element at mParticleCount is the first unused one; the count is raised once it has
        // been filled.
        SpawnParticle(mParticles[static_cast<std::size_t>(mParticleCount)], factor);
        ++mParticleCount;
    }
}

void pfxParticleSystem::SpawnParticle(ParticleState& p, float factor)
{
    const TPfxParticleSystemInfo& info = mInfo;
    p.mAge = 0.0f;
    // A lower density also shortens the particles' lives, and the rates below are computed from
    // the shortened life.
    p.mTerminalAge = RandomFloat(info.mParticleLifeMin, info.mParticleLifeMax) * factor;

    if (info.mSpawnShape == 0)
    {
        // Picks a point on the way the emitter covered since the last step, so a fast emitter
        // leaves a line instead of clumps. From (0, 0) to (10, 0), r = 0.3 gives x = 3 before the
        // jitter of up to 2 each way.
        const float r = RandomFloat(0.0f, 1.0f);
        p.mX = mPreviousX + r * (info.mLocation.x - mPreviousX);
        p.mY = mPreviousY + r * (info.mLocation.y - mPreviousY);
        p.mX += RandomFloat(-2.0f, 2.0f);
        p.mY += RandomFloat(-2.0f, 2.0f);
    }
    else
    {
        p.mX = info.mLocation.x;
        p.mY = info.mLocation.y;
        if (info.mSpawnShape == 1)
        {
            // A point in an ellipse, r1 choosing the angle and r2 the share of the radius. As r2
            // is used without a square root, births gather towards the centre.
            const float r1 = Plox::RandomFloat(1.0f);
            const float r2 = Plox::RandomFloat(1.0f);
            p.mX += std::cos(2.0f * kPi * r1) * info.mShapeRadiusX * r2;
            p.mY += std::sin(2.0f * kPi * r1) * info.mShapeRadiusY * r2;
        }
        else if (info.mSpawnShape == 2)
        {
            // A point in a rectangle reaching one radius to each side: m1 = 0.5 with a radius of
            // 40 gives 20 - 40 = -20.
            const float m1 = Plox::RandomFloat(2.0f);
            const float m2 = Plox::RandomFloat(2.0f);
            p.mX += m1 * info.mShapeRadiusX - info.mShapeRadiusX;
            p.mY += m2 * info.mShapeRadiusY - info.mShapeRadiusY;
        }
    }

    // Centres the spread on the direction. The quarter turn taken off makes direction 0 point to
    // negative y, as cos is 0 and sin is -1 there.
    float angle = RandomFloat(0.0f, info.mSpread) + (info.mDirection - kHalfPi) - info.mSpread * 0.5f;
    if (info.mRelative)
    {
        // Points from the current location back to the previous one. Adding kHalfPi cancels the
        // quarter turn above, so direction 0 now means along this vector.
        const pfxVector moved{mPreviousX - info.mLocation.x, mPreviousY - info.mLocation.y};
        angle += moved.Angle() + kHalfPi;
    }
    const float speed = RandomFloat(info.mSpeedMin, info.mSpeedMax);
    p.mVelocityX = std::cos(angle) * speed;
    p.mVelocityY = std::sin(angle) * speed;

    p.mGravity = RandomFloat(info.mGravityMin, info.mGravityMax);
    p.mRadialAccel = RandomFloat(info.mRadialAccelMin, info.mRadialAccelMax);
    p.mTangentialAccel = RandomFloat(info.mTangentialAccelMin, info.mTangentialAccelMax);

    // Variation widens the range of start values towards the end value, and the delta still
    // reaches the end value at death. Start 1, end 3 and variation 0.5 draw a size from 1 to 2;
    // 1.5 with a life of 2 then grows by 0.75 per unit of time. Spin follows the same scheme.
    p.mSize = RandomFloat(info.mSizeStart,
                          info.mSizeStart + (info.mSizeEnd - info.mSizeStart) * info.mSizeVariation);
    p.mSizeDelta = (info.mSizeEnd - p.mSize) / p.mTerminalAge;
    p.mSpin = RandomFloat(info.mSpinStart,
                          info.mSpinStart + (info.mSpinEnd - info.mSpinStart) * info.mSpinVariation);
    p.mSpinDelta = (info.mSpinEnd - p.mSpin) / p.mTerminalAge;

    p.mTransform = mTransform;

    const int keys = info.GetUsedKeyCount();
    for (int j = keys - 2; j >= 0; --j)
    {
        // The end of segment j: death for the last one, else the start of segment j + 1.
        float segmentEnd = p.mTerminalAge;
        if (j != keys - 2)
        {
            // Repeats the boundary arithmetic of FindSegment, so the lookup below meets the same
            // value and returns the start of segment j.
            segmentEnd = 0.0f;
            for (int i = 0; i <= j; ++i)
                segmentEnd = segmentEnd + info.mKeyPositions[i] * (p.mTerminalAge - segmentEnd);
        }
        const float segmentStart = FindSegment(segmentEnd, p.mTerminalAge).start;
        const float span = segmentEnd - segmentStart;
        for (int c = 0; c < 4; ++c)
        {
            const float variation = c < 3 ? info.mColorVariation : info.mAlphaVariation;
            // Channel returns a writable reference, hence the cast; the key is just read.
            const float from = Channel(const_cast<pfxColor&>(info.mColorKeys[j]), c);
            const float to = Channel(const_cast<pfxColor&>(info.mColorKeys[j + 1]), c);
            // The start is drawn between this key and the next, and the delta leads to the next
            // key at the segment's end. From 0 to 1 with variation 0.5, a start of 0.25 over a
            // span of 3 gives 0.25 per unit of time.
            const float start = RandomFloat(from, from + (to - from) * variation);
            Channel(p.mSegmentStart[j], c) = start;
            // A segment of no length (a key position of 0) has no change to spread.
            Channel(p.mSegmentDelta[j], c) = span > 0.0f ? (to - start) / span : 0.0f;
        }
        if (j == 0)
            p.mColor = p.mSegmentStart[0];
    }

    // MoveParticles has already run in this step, so a newborn has to add itself to the bounds.
    if (mTrackBounds)
        mBounds.AddPoint(p.mX, p.mY);
}

void pfxParticleSystem::Render(Plox::Graphics* g)
{
    if (!mTexture || g == nullptr)
        return;
    const int savedMode = g->GetDrawMode();
    // Switches between modes 0 and 1 as the description asks; any other mode set by the caller
    // stays in force.
    if (mInfo.mAdditive && savedMode == 0)
        g->SetDrawMode(1);
    else if (!mInfo.mAdditive && savedMode == 1)
        g->SetDrawMode(0);
    g->SetTintImages(true);
    const Plox::Color savedColor = g->GetColor();

    std::vector<Plox::TPoint<int>>& polygon = mInfo.mClipPolygon;
    const bool closed = polygon.size() >= 3;
    // Repeats the first point so the clip test can walk pairs of neighbours. This alters mInfo, so
    // the loop must not return before the point is taken off again below.
    if (closed)
        polygon.push_back(polygon.front());
    const bool clips = polygon.size() >= 4;
    const bool is3D = GetParticleServices().Is3DActive();
    const float width = static_cast<float>(mTexture->GetWidth());
    const float height = static_cast<float>(mTexture->GetHeight());

    for (int i = 0; i < mParticleCount; ++i)
    {
        const ParticleState& p = mParticles[static_cast<std::size_t>(i)];
        if (clips &&
            !IsInsideClipPolygon(Plox::TruncateToInt(p.mX + mOffsetX), Plox::TruncateToInt(p.mY + mOffsetY)))
            continue;
        const std::uint32_t argb = p.mColor.ToARGB();
        // Scales one byte of the packed colour: a channel of 0.5 packs to 127, and a factor of 0.5
        // leaves 63.
        const auto channel = [](std::uint32_t value, int shift, float factor) {
            return Plox::TruncateToInt(
                static_cast<double>(static_cast<float>((value >> shift) & 0xFFu) * factor));
        };
        g->SetColor(Plox::Color(channel(argb, 16, mEffectiveColor[1]), channel(argb, 8, mEffectiveColor[2]),
                                channel(argb, 0, mEffectiveColor[3]), channel(argb, 24, mEffectiveColor[0])));

        Plox::DrawTransform transform;
        const float angle = p.mTransform.GetRotationAngle();
        transform.Rotate(p.mAge * p.mSpin + angle);
        const float s = mScale * p.mSize;
        transform.Scale(s, s);

        // Particles are simulated around mLocation, so the location comes off before the transform
        // places them. With location (100, 50) and a translation to (300, 200), a particle at
        // (110, 50) is drawn at (310, 200).
        const Plox::PloxVector2 point =
            p.mTransform.TransformPoint(p.mX - mInfo.mLocation.x, p.mY - mInfo.mLocation.y);
        const float x = point.x + mOffsetX;
        const float y = point.y + mOffsetY;
        if (is3D)
        {
            g->PaintImageWithTransformAtFloat(mTexture.get(), transform, x, y);
        }
        else if (mInfo.mAdditive && angle == 0.0f)
        {
            // A rectangle centred on the point: an image 32 wide at size 0.5 and x = 100 starts at
            // 92 and is 16 wide.
            g->DrawImageStretched(mTexture.get(), Plox::TruncateToInt(x - width * p.mSize * 0.5f),
                                  Plox::TruncateToInt(y - height * p.mSize * 0.5f),
                                  Plox::TruncateToInt(width * p.mSize),
                                  Plox::TruncateToInt(height * p.mSize));
        }
        else
        {
            g->PaintImageWithTransform(mTexture.get(), transform, x, y);
        }
    }

    if (closed)
        polygon.pop_back();
    g->SetColor(savedColor);
    // Tinting is switched off whatever it was before, unlike the colour and the draw mode, which
    // are put back.
    g->SetTintImages(false);
    g->SetDrawMode(savedMode);
}

// An id of -1 means no sound to UpdateSounds and UpdateAge, and an empty name keeps it.
void pfxParticleSystem::ResolveSounds()
{
    mStartSound.Reset();
    mEndSound.Reset();
    mStartSoundId = -1;
    mEndSoundId = -1;
    ParticleServices& services = GetParticleServices();
    if (!mInfo.mStartSound.empty())
        mStartSoundId = services.FindSoundId(mInfo.mStartSound);
    if (!mInfo.mEndSound.empty())
        mEndSoundId = services.FindSoundId(mInfo.mEndSound);
}

void pfxParticleSystem::StartPath(int mode)
{
    // Mode 3 starts the path again with the mode already set.
    if (mode != 3)
        mInfo.mPathMode = mode;
    const std::size_t points = mInfo.mPathPoints.size();
    if (points < 2)
    {
        mPathActive = false;
        return;
    }
    const Plox::TPoint<int>& first = mInfo.mPathPoints.front();
    FireAtPosition(static_cast<float>(first.mX), static_cast<float>(first.mY));
    mPathActive = true;
    mPathIndex = 0;
    mPathTimer = 0.0f;
    // The duration is shared out by points, not by gaps between them: 10 over 5 points gives 2
    // each. A share that is not above zero falls back to 0.05.
    const float segment = mInfo.mPathDuration / static_cast<float>(points);
    // At least a millisecond a point, so one step never walks a path of
    // almost no duration millions of times over.
    mSegmentTime = segment > 0.0f ? std::max(segment, 0.001f) : 0.05f;
}

void pfxParticleSystem::StepPath(float dt)
{
    const int points = static_cast<int>(mInfo.mPathPoints.size());
    mPathTimer += dt;
    // Uses up as many whole segments as the timer holds, so a short segment time can pass several
    // points in one step.
    while (mPathActive && mPathTimer > mSegmentTime)
    {
        mPathTimer -= mSegmentTime;
        switch (mInfo.mPathMode)
        {
        case 0:
            ++mPathIndex;
            // The last point has no successor, so the path ends on reaching it.
            if (mPathIndex >= points - 1)
                mPathActive = false;
            break;
        case 1:
            // Wraps over the segments, one fewer than the points: with four points the index runs
            // 0, 1, 2 and back to 0.
            mPathIndex = points < 2 ? 0 : (mPathIndex + 1) % (points - 1);
            break;
        case 2:
            // Direction 1 counts down and turns at 0; otherwise the index counts up and turns at
            // the last point.
            if (mPathDirection == 1)
            {
                --mPathIndex;
                if (mPathIndex < 0)
                {
                    mPathIndex = 0;
                    mPathDirection = 0;
                }
            }
            else
            {
                mPathDirection = 0;
                ++mPathIndex;
                if (mPathIndex >= points)
                {
                    mPathIndex = points - 1;
                    mPathDirection = 1;
                }
            }
            break;
        default:
            // The mode of -1 set by the copying and classic constructors ends here, once the first
            // segment time has passed.
            mPathActive = false;
            break;
        }
    }
    // Without a following point there is nothing to head for, and the emitter stays put.
    if (!mPathActive || mPathIndex < 0 || mPathIndex >= points - 1)
        return;
    const Plox::TPoint<int>& from = mInfo.mPathPoints[static_cast<std::size_t>(mPathIndex)];
    const Plox::TPoint<int>& to = mInfo.mPathPoints[static_cast<std::size_t>(mPathIndex + 1)];
    // In 64 bits: path points come from files.
    pfxVector step{static_cast<float>(std::int64_t(to.mX) - from.mX),
                   static_cast<float>(std::int64_t(to.mY) - from.mY)};
    step.Normalize();
    const float along = mSegmentTime != 0.0f ? mPathTimer / mSegmentTime : 0.0f;
    // The position is cut to whole units, and passing false takes the live particles along.
    MoveEmitterTo(static_cast<float>(Plox::TruncateToInt(static_cast<float>(from.mX) + step.x * along)),
                  static_cast<float>(Plox::TruncateToInt(static_cast<float>(from.mY) + step.y * along)),
                  false);
}

// Non-zero winding test over neighbouring points. The outline must be closed by a repeated first
// point, as Render arranges; otherwise its last side is not tested.
bool pfxParticleSystem::IsInsideClipPolygon(int x, int y) const
{
    const auto& points = mInfo.mClipPolygon;
    int winding = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
    {
        const Plox::TPoint<int>& p = points[i];
        const Plox::TPoint<int>& q = points[i + 1];
        // Wide enough for any coordinates a file holds.
        const Wide side = Wide(std::int64_t(q.mX) - p.mX) * (std::int64_t(y) - p.mY) -
                          Wide(std::int64_t(x) - p.mX) * (std::int64_t(q.mY) - p.mY);
        // The half-open ranges count a corner shared by two sides once. For the square (0, 0),
        // (10, 0), (10, 10), (0, 10) and the point (5, 5), the side at x = 10 gives side = 50 and
        // winding 1, while the side at x = 0 fails its sign test, so the point is inside.
        if (p.mY <= y && y < q.mY && side > 0)
            ++winding;
        else if (q.mY <= y && y < p.mY && side < 0)
            --winding;
    }
    return winding != 0;
}

// Counts the sides crossed to the right of the point, an odd number meaning inside. An area the
// outline encloses twice is thus outside here but inside by the winding test. It needs the same
// closed outline.
bool pfxParticleSystem::IsInsideClipPolygonEvenOdd(int x, int y) const
{
    const auto& points = mInfo.mClipPolygon;
    unsigned crossings = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
    {
        const Plox::TPoint<int>& p = points[i];
        const Plox::TPoint<int>& q = points[i + 1];
        const bool within = (p.mY <= y && y < q.mY) || (q.mY <= y && y < p.mY);
        if (!within)
            continue;
        // Passing the range test means the two ends differ in y, so the divisor is not zero.
        const double t = (double(y) - p.mY) / (double(q.mY) - p.mY);
        if ((double(q.mX) - p.mX) * t + p.mX > double(x))
            ++crossings;
    }
    return (crossings & 1u) != 0;
}

} // namespace PFX
