/*
 * Keeps one process-wide random seed that each RandomFloat call steps, so the same seed and calls
 * repeat the same numbers, beside a density setting and a fast inverse square root.
 */
#include "framework/scene/PfxRandom.h"

#include "framework/base/MTRand.h"

#include <cstring>

namespace PFX
{

namespace
{
std::uint32_t gSeed = 0;
bool gSeeded = false;
float gDensity = 1.0f;
} // namespace

void RandomSeed(std::uint32_t seed)
{
    gSeed = seed != 0 ? seed : static_cast<std::uint32_t>(Plox::RandomNext());
}

float RandomFloat(float min, float max)
{
    gSeed = gSeed * 214013u + 2531011u;
    const std::uint32_t high = gSeed >> 16;
    // high is at most 65535, and 65535 x 65537 = 4294967295 still fits 32 bits.
    const float factor = static_cast<float>(static_cast<double>(high * 65537u) / 4294967296.0);
    return min + (max - min) * factor;
}

std::uint32_t GetRandomSeed()
{
    return gSeed;
}

void EnsureRandomSeeded()
{
    if (!gSeeded)
    {
        // RandomSeed leaves the flag alone, so a seed set before the first call here is replaced.
        RandomSeed(0);
        gSeeded = true;
    }
}

void ResetRandomSeeded()
{
    gSeeded = false;
}

float InverseSqrt(float x)
{
    std::int32_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    // For x = 4 this estimates about 0.4831, which the last line refines to 0.4992.
    bits = 0x5F3759DF - (bits >> 1);
    float y = 0.0f;
    std::memcpy(&y, &bits, sizeof y);
    return y * (1.5f - x * 0.4999f * y * y);
}

float GetParticleDensity()
{
    return gDensity;
}

void SetParticleDensity(float density)
{
    gDensity = density;
}

} // namespace PFX
