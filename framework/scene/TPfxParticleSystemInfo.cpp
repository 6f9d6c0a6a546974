#include "framework/scene/TPfxParticleSystemInfo.h"

#include <algorithm>

namespace PFX
{

TPfxParticleSystemInfo::TPfxParticleSystemInfo(const ClassicEmitterRecord& record)
    : mEmission(static_cast<float>(record.mEmission)), mLifetime(record.mLifetime),
      mParticleLifeMin(record.mParticleLifeMin), mParticleLifeMax(record.mParticleLifeMax),
      mDirection(record.mDirection), mSpread(record.mSpread), mRelative(record.mRelative),
      mSpeedMin(record.mSpeedMin), mSpeedMax(record.mSpeedMax), mGravityMin(record.mGravityMin),
      mGravityMax(record.mGravityMax), mRadialAccelMin(record.mRadialAccelMin),
      mRadialAccelMax(record.mRadialAccelMax), mTangentialAccelMin(record.mTangentialAccelMin),
      mTangentialAccelMax(record.mTangentialAccelMax), mSizeStart(record.mSizeStart),
      mSizeEnd(record.mSizeEnd), mSizeVariation(record.mSizeVariation), mSpinStart(record.mSpinStart),
      mSpinEnd(record.mSpinEnd),
      mSpinVariation(record.mSpinVariation), mColorKeys{record.mColorStart, record.mColorEnd,
                                                        record.mColorStart, record.mColorEnd},
      mKeyPositions{kOneThird, 0.5f}, mKeyCount(2), mColorVariation(record.mColorVariation),
      mAlphaVariation(record.mAlphaVariation)
{
}

int TPfxParticleSystemInfo::GetUsedKeyCount() const
{
    return std::clamp(mKeyCount, 2, 4);
}

} // namespace PFX
