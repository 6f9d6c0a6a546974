#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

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

// The classic random shuffle: each element from the second on swaps with one drawn from those
// before it and itself.
template <class RandomIt> void RandomShuffle(RandomIt first, RandomIt last, LcgRandom& random)
{
    const std::ptrdiff_t count = last - first;
    for (std::ptrdiff_t i = 1; i < count; ++i)
        std::swap(first[i], first[static_cast<std::ptrdiff_t>(static_cast<std::size_t>(random.Next()) %
                                                               static_cast<std::size_t>(i + 1))]);
}

} // namespace Plox
