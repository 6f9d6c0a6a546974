#pragma once

#include <cstdint>

namespace Plox
{

// The classic 15-bit linear congruential generator: state = state * 214013 +
// 2531011 (mod 2^32), value = bits 16 to 30 of the new state (0 to 32767). Code
// that draws "rand()"-style numbers owns one of these, so replays are exact and no
// state is shared with the C library.
class LcgRandom
{
public:
    static constexpr int kMax = 32767;

    constexpr LcgRandom() = default;
    constexpr explicit LcgRandom(uint32_t seed) : mState(seed) {}

    constexpr void Seed(uint32_t seed) { mState = seed; }
    constexpr uint32_t GetState() const { return mState; }

    constexpr int Next()
    {
        mState = mState * 214013u + 2531011u;
        return static_cast<int>((mState >> 16) & 0x7FFFu);
    }

private:
    uint32_t mState = 1; // the C library's state before any seeding
};

} // namespace Plox
