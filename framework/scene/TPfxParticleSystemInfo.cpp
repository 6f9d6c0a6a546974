/*
 * Builds an emitter description from a classic record and keeps loaded values within usable
 * limits.
 */
#include "framework/scene/TPfxParticleSystemInfo.h"

#include "framework/base/Log.h"

#include <algorithm>

namespace PFX
{

// Copying the EmitterMotion base carries over every shared setting at once.
TPfxParticleSystemInfo::TPfxParticleSystemInfo(const ClassicEmitterRecord& record)
    : EmitterMotion(record),
      mEmission(static_cast<float>(record.mEmission)), mColorKeys{record.mColorStart, record.mColorEnd,
                                                                  record.mColorStart, record.mColorEnd},
      mKeyPositions{kOneThird, 0.5f}, mKeyCount(2), mColorVariation(record.mColorVariation),
      mAlphaVariation(record.mAlphaVariation)
{
}

void TPfxParticleSystemInfo::LimitClipPolygon()
{
    // Exactly 1024 points still pass; 1025 empties the list.
    if (mClipPolygon.size() <= kMaxClipPolygonPoints)
        return;
    WriteLog("Wielokąt przycinania cząsteczek ma %zu punktów (najwyżej %zu) - pomijam go", mClipPolygon.size(),
             kMaxClipPolygonPoints);
    mClipPolygon.clear();
}

int TPfxParticleSystemInfo::GetUsedKeyCount() const
{
    // A stored count of 0 is used as 2 and 9 as 4, while mKeyCount itself stays unchanged.
    return std::clamp(mKeyCount, 2, 4);
}

} // namespace PFX
