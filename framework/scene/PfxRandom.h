#pragma once

#include <cstdint>

// The particle engine's process-wide numbers: its own seeded linear
// congruential source (effects and demos replay exactly from a seed), the fast
// inverse square root its normalisation uses, and the density that the
// particle manager's frame-rate governor sets for optional systems.
namespace PFX
{

// Sets the seed; 0 takes the next raw value of the process-wide Mersenne
// Twister instead.
void RandomSeed(std::uint32_t seed);
// seed = seed x 214013 + 2531011 (wrapping); min + (max - min) x
// ((seed >> 16) x 65537 / 2^32) with the factor rounded to float, so after
// rounding max itself can come out.
float RandomFloat(float min, float max);
std::uint32_t GetRandomSeed();
// Seeds with 0 the first time any system is constructed in the process.
void EnsureRandomSeeded();
// Forgets the seeded flag (tests).
void ResetRandomSeeded();

// One Newton step from the 0x5F3759DF estimate: y x (1.5 - x x 0.4999 x y x y).
float InverseSqrt(float x);

// The density optional systems follow, 0 to 1; 1 at program start.
float GetParticleDensity();
void SetParticleDensity(float density);

} // namespace PFX
