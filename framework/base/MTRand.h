#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Plox
{

// The MT19937 Mersenne Twister with its outputs' top bit cleared, so every value
// lies in 0 to 2147483647. Seed 0 counts as 4357, the default seed.
class MTRand
{
public:
    static constexpr int kWords = 624;
    static constexpr size_t kStateBytes = kWords * 4; // 2496
    static constexpr uint32_t kDefaultSeed = 4357;

    constexpr MTRand() { Seed(kDefaultSeed); }
    constexpr explicit MTRand(uint32_t seed) { Seed(seed); }
    // From a saved state (GetState); the next value regenerates the words first.
    // A string of the wrong length seeds with 4357.
    explicit MTRand(const std::string& state);

    constexpr void Seed(uint32_t seed)
    {
        mWords[0] = seed == 0 ? kDefaultSeed : seed;
        for (int i = 1; i < kWords; ++i)
            mWords[i] = 1812433253u * (mWords[i - 1] ^ (mWords[i - 1] >> 30)) + static_cast<uint32_t>(i);
        mIndex = kWords;
    }

    // The next value, 0 to 2147483647.
    int Next();
    // Next modulo n, n taken as unsigned.
    uint32_t NextInt(uint32_t n);
    // x times Next / 2147483647: from 0 to x, both ends included.
    float NextFloat(float x);

    // The 624 state words as 2496 little-endian bytes; the index is not saved.
    std::string GetState() const;
    // Copies the words in (the index stays); a string of any other length seeds
    // with 4357 instead.
    void SetState(const std::string& state);

private:
    void Regenerate();

    std::array<uint32_t, kWords> mWords{};
    int mIndex = kWords;
};

// The process-wide generator, seeded with 4357 before main runs.
extern MTRand gRandom;

// 0 when n is 0 (nothing drawn), else gRandom.NextInt(n).
int RandomInt(int n);
// 0 when x is 0 (nothing drawn), else gRandom.NextFloat(x).
float RandomFloat(float x);
int RandomNext();
void SeedRandom(uint32_t seed);

} // namespace Plox
