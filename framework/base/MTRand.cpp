/*
 * Produces random numbers from a block of 624 words: Next hands them out one at a time through the
 * index and regenerates the block when it runs out. The range functions scale that draw. The free
 * functions share gRandom, so each draw shifts what later callers get.
 */
#include "framework/base/MTRand.h"

namespace Plox
{

constinit MTRand gRandom{MTRand::kDefaultSeed};

MTRand::MTRand(const std::string& state)
{
    SetState(state);
    // Past the end whichever way SetState went, so the first draw regenerates.
    mIndex = kWords + 1;
}

void MTRand::Regenerate()
{
    constexpr uint32_t kUpper = 0x80000000u;
    constexpr uint32_t kLower = 0x7FFFFFFFu;
    constexpr uint32_t kMatrix = 0x9908B0DFu;
    for (int i = 0; i < kWords; ++i)
    {
        const uint32_t y = (mWords[i] & kUpper) | (mWords[(i + 1) % kWords] & kLower);
        // Works in place and in ascending order: from i = 227 on, the word 397 ahead wraps to one
        // already renewed.
        mWords[i] = mWords[(i + 397) % kWords] ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
    }
    mIndex = 0;
}

int MTRand::Next()
{
    if (mIndex >= kWords)
        Regenerate();
    uint32_t y = mWords[mIndex++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return static_cast<int>(y & 0x7FFFFFFFu);
}

// n must not be 0; RandomInt checks that before calling.
uint32_t MTRand::NextInt(uint32_t n)
{
    return static_cast<uint32_t>(Next()) % n;
}

float MTRand::NextFloat(float x)
{
    return static_cast<float>(static_cast<double>(x) * (static_cast<double>(Next()) / 2147483647.0));
}

std::string MTRand::GetState() const
{
    std::string state(kStateBytes, '\0');
    for (int i = 0; i < kWords; ++i)
    {
        for (int b = 0; b < 4; ++b)
            state[static_cast<size_t>(4 * i + b)] = static_cast<char>((mWords[i] >> (8 * b)) & 0xFF);
    }
    return state;
}

void MTRand::SetState(const std::string& state)
{
    if (state.size() != kStateBytes)
    {
        Seed(kDefaultSeed);
        return;
    }
    for (int i = 0; i < kWords; ++i)
    {
        uint32_t word = 0;
        // The unsigned char step keeps bytes from 0x80 up from sign-extending into the higher
        // bits.
        for (int b = 0; b < 4; ++b)
            word |= static_cast<uint32_t>(static_cast<unsigned char>(state[static_cast<size_t>(4 * i + b)]))
                    << (8 * b);
        mWords[i] = word;
    }
}

int RandomInt(int n)
{
    if (n == 0)
        return 0;
    // A negative n becomes at least 2147483648 unsigned, so the draw comes back unreduced.
    return static_cast<int>(gRandom.NextInt(static_cast<uint32_t>(n)));
}

float RandomFloat(float x)
{
    if (x == 0.0f)
        return 0.0f;
    return gRandom.NextFloat(x);
}

int RandomNext()
{
    return gRandom.Next();
}

void SeedRandom(uint32_t seed)
{
    gRandom.Seed(seed);
}

} // namespace Plox
