#pragma once

#include "framework/graphics/TPoint.h"
#include "framework/scene/pfxColor.h"
#include "framework/scene/pfxVector.h"

#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace PFX
{

struct ClassicEmitterRecord;

// The life, direction, motion, size and spin settings that the description and
// the classic emitter record share.
struct EmitterMotion
{
    float mLifetime = 0.0f; // seconds the emitter emits; -1 endless
    float mParticleLifeMin = 0.0f;
    float mParticleLifeMax = 0.0f;
    float mDirection = 0.0f; // 0 points up the screen
    float mSpread = 0.0f;
    bool mRelative = false;
    float mSpeedMin = 0.0f; // per update step
    float mSpeedMax = 0.0f;
    float mGravityMin = 0.0f;
    float mGravityMax = 0.0f;
    float mRadialAccelMin = 0.0f;
    float mRadialAccelMax = 0.0f;
    float mTangentialAccelMin = 0.0f;
    float mTangentialAccelMax = 0.0f;
    float mSizeStart = 0.0f;
    float mSizeEnd = 0.0f;
    float mSizeVariation = 0.0f;
    float mSpinStart = 0.0f;
    float mSpinEnd = 0.0f;
    float mSpinVariation = 0.0f;

    bool operator==(const EmitterMotion&) const = default;
};

// The emitter description a particle system runs from, stored in particle
// description files (".psi"). Angles in radians, times in seconds, distances
// in pixels of the system's local space.
struct TPfxParticleSystemInfo : EmitterMotion
{
    using PointList = std::vector<Plox::TPoint<int>>;

    std::string mTextureName; // relative to the description file's folder
    float mEmission = 0.0f;   // particles per second
    pfxColor mColorKeys[4];
    float mKeyPositions[2] = {0.0f, 0.0f};
    int mKeyCount = 0; // 2, 3 or 4
    float mColorVariation = 0.0f;
    float mAlphaVariation = 0.0f;
    std::string mStartSound;
    std::string mEndSound;
    bool mStartSoundLooping = false;
    float mStartSoundDelay = 0.0f;
    bool mAdditive = false;
    pfxVector mLocation;
    PointList mClipPolygon;
    PointList mPathPoints;
    int mPathMode = 0; // 0 once, 1 loop, 2 back and forth
    float mPathDuration = 0.0f;
    int mSpawnShape = 0; // 0 point trail, 1 ellipse, 2 rectangle
    float mShapeRadiusX = 0.0f;
    float mShapeRadiusY = 0.0f;

    // 1/3 as the files store it.
    static constexpr float kOneThird = 0.333333343f;

    TPfxParticleSystemInfo() = default;
    // The conversion of a classic emitter record: start colour in keys 0 and 2,
    // end colour in keys 1 and 3, key count 2, positions 1/3 and 0.5.
    explicit TPfxParticleSystemInfo(const ClassicEmitterRecord& record);

    bool operator==(const TPfxParticleSystemInfo&) const = default;

    // The key count a system uses: held to 2..4, the keys there are.
    int GetUsedKeyCount() const;

    // Real effects clip to a polygon of a dozen points; every particle is tested against every
    // edge each frame, so a loaded polygon longer than this is dropped (no clipping) with a log
    // line.
    static constexpr std::size_t kMaxClipPolygonPoints = 1024;
    void LimitClipPolygon();

    template <class Archive> void save(Archive& ar, const unsigned int /*version*/) const
    {
        ar& mTextureName;
        ar& mEmission;
        SaveMotion(ar);
        ar& mColorKeys[0] & mColorKeys[1] & mColorKeys[2] & mColorKeys[3];
        ar& mKeyPositions[0] & mKeyPositions[1];
        ar& mKeyCount;
        SaveTail(ar);
        ar& mSpawnShape;
        ar& mShapeRadiusX& mShapeRadiusY;
        ar& mStartSound& mEndSound;
        ar& mStartSoundLooping;
        ar& mStartSoundDelay;
    }

    template <class Archive> void load(Archive& ar, const unsigned int version)
    {
        ar& mTextureName;
        if (version <= 2)
        {
            std::int32_t emission = 0;
            ar& emission;
            mEmission = static_cast<float>(emission);
        }
        else
        {
            ar& mEmission;
        }
        LoadMotion(ar);
        if (version >= 2)
        {
            ar& mColorKeys[0] & mColorKeys[1] & mColorKeys[2] & mColorKeys[3];
            ar& mKeyPositions[0] & mKeyPositions[1];
            ar& mKeyCount;
        }
        else
        {
            ar& mColorKeys[0] & mColorKeys[1];
            mKeyCount = 2;
            mKeyPositions[0] = kOneThird;
            mKeyPositions[1] = 0.5f;
        }
        LoadTail(ar);
        if (version >= 1)
        {
            ar& mSpawnShape;
            ar& mShapeRadiusX& mShapeRadiusY;
        }
        if (version >= 4)
        {
            ar& mStartSound& mEndSound;
            ar& mStartSoundLooping;
            ar& mStartSoundDelay;
        }
        else
        {
            mStartSound.clear();
            mEndSound.clear();
            mStartSoundLooping = false;
            mStartSoundDelay = 0.0f;
        }
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    // Fields 3 to 5 of the file: life and direction, the relative flag, the 14
    // motion and shape floats.
    template <class Archive> void Motion(Archive& ar)
    {
        ar& mLifetime& mParticleLifeMin& mParticleLifeMax& mDirection& mSpread;
        ar& mRelative;
        ar& mSpeedMin& mSpeedMax& mGravityMin& mGravityMax& mRadialAccelMin& mRadialAccelMax;
        ar& mTangentialAccelMin& mTangentialAccelMax;
        ar& mSizeStart& mSizeEnd& mSizeVariation& mSpinStart& mSpinEnd& mSpinVariation;
    }
    // Fields 9 to 15: variations, additive, location, point lists, path.
    template <class Archive> void Tail(Archive& ar)
    {
        ar& mColorVariation& mAlphaVariation;
        ar& mAdditive;
        ar& mLocation;
        ar& mClipPolygon;
        ar& mPathPoints;
        ar& mPathMode;
        ar& mPathDuration;
    }
    template <class Archive> void SaveMotion(Archive& ar) const
    {
        const_cast<TPfxParticleSystemInfo*>(this)->Motion(ar);
    }
    template <class Archive> void SaveTail(Archive& ar) const
    {
        const_cast<TPfxParticleSystemInfo*>(this)->Tail(ar);
    }
    template <class Archive> void LoadMotion(Archive& ar) { Motion(ar); }
    template <class Archive> void LoadTail(Archive& ar)
    {
        Tail(ar);
        LimitClipPolygon();
    }
};

// The emitter record of the classic engine: a pointer-sized word (ignored),
// an integer emission, the settings the description shares with it, and a
// start and an end colour.
struct ClassicEmitterRecord : EmitterMotion
{
    std::uint32_t mIgnored = 0;
    std::int32_t mEmission = 0;
    pfxColor mColorStart;
    pfxColor mColorEnd;
    float mColorVariation = 0.0f;
    float mAlphaVariation = 0.0f;
};

} // namespace PFX

BOOST_CLASS_VERSION(PFX::TPfxParticleSystemInfo, 4)
