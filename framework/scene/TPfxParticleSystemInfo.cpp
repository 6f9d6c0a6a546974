#include "framework/scene/TPfxParticleSystemInfo.h"

#include <algorithm>

namespace PFX
{

TPfxParticleSystemInfo::TPfxParticleSystemInfo(const ClassicEmitterRecord& record)
    : EmitterMotion(record),
      mEmission(static_cast<float>(record.mEmission)), mColorKeys{record.mColorStart, record.mColorEnd,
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
