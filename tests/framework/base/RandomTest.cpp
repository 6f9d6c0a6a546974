/*
 * Pins the exact output of two generators, a Mersenne Twister and a linear congruential one, so
 * that a given seed keeps producing the same numbers. The twister is also checked through its
 * saved state and through the global functions, which share one generator and therefore depend on
 * the order of calls.
 */
#include "framework/base/LcgRandom.h"
#include "framework/base/MTRand.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Plox::MTRand;

// Takes the generator by reference, so each call advances the caller's stream and a later call
// continues from there.
std::vector<int> Draw(MTRand& rng, int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(rng.Next());
    return values;
}

TEST(MTRandTest, Seed5489GivesTheStandardSequenceWithTheTopBitCleared)
{
    // The reference MT19937 outputs for seed 5489.
    const uint32_t expected[] = {3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u};
    MTRand rng(5489);
    for (uint32_t value : expected)
        EXPECT_EQ(static_cast<uint32_t>(rng.Next()), value & 0x7FFFFFFFu);
    // The 10000th output of the reference generator is 4123659995.
    for (int i = 5; i < 9999; ++i)
        rng.Next();
    // Five values were compared and the loop dropped 9994 (i from 5 to 9998), so this is draw
    // 10000.
    EXPECT_EQ(static_cast<uint32_t>(rng.Next()), 4123659995u & 0x7FFFFFFFu);
}

TEST(MTRandTest, SeedZeroAndTheDefaultSeedGiveTheSameSequence)
{
    MTRand zero(0);
    MTRand standard(4357);
    MTRand plain;
    // 700 draws run past the 624-word block, so the comparison also covers the first regeneration.
    const auto expected = Draw(standard, 700);
    EXPECT_EQ(Draw(zero, 700), expected);
    EXPECT_EQ(Draw(plain, 700), expected);
}

TEST(MTRandTest, SavedStateRestoresTheStream)
{
    MTRand rng(12345);
    Draw(rng, 624); // a whole block used: the next value regenerates the words
    const std::string state = rng.GetState();
    // 624 words of 4 bytes each. The length leaves no room for a separate position within the
    // block.
    ASSERT_EQ(state.size(), 2496u);
    const auto expected = Draw(rng, 2000);

    MTRand restored(state);
    EXPECT_EQ(Draw(restored, 2000), expected);

    // Right after seeding the words are the seeded ones, and the stream restores too.
    MTRand seeded(777);
    MTRand fromSeed(seeded.GetState());
    EXPECT_EQ(Draw(fromSeed, 1000), Draw(seeded, 1000));
}

TEST(MTRandTest, StateIsLittleEndianWordsAndBadLengthsSeedTheDefault)
{
    MTRand rng(5489);
    const std::string state = rng.GetState();
    // Word 0 is the seed itself: 5489 = 0x1571.
    EXPECT_EQ(static_cast<unsigned char>(state[0]), 0x71);
    EXPECT_EQ(static_cast<unsigned char>(state[1]), 0x15);
    EXPECT_EQ(state[2], 0);

    MTRand standard(4357);
    // One byte short of 2496; the SetState case below is one byte too long. Both end up with the
    // default seed, and the earlier seed 99 does not survive.
    MTRand shortState(std::string(2495, 'x'));
    EXPECT_EQ(Draw(shortState, 10), Draw(standard, 10));

    MTRand other(99);
    other.SetState(std::string(2497, 'x'));
    MTRand standardAgain(4357);
    EXPECT_EQ(Draw(other, 10), Draw(standardAgain, 10));
}

TEST(MTRandTest, BoundedDrawsStayInRange)
{
    MTRand rng(42);
    for (int i = 0; i < 1000; ++i)
    {
        EXPECT_LT(rng.NextInt(10), 10u);
        const float f = rng.NextFloat(2.5f);
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 2.5f);
    }
    // A negative bound is taken as unsigned: 0xFFFFFFFF.
    MTRand a(42), b(42);
    // Next clears the top bit, so its value is at most 0x7FFFFFFF. That is already below the
    // bound, and both generators must agree.
    EXPECT_EQ(a.NextInt(static_cast<uint32_t>(-1)), static_cast<uint32_t>(b.Next()));
}

TEST(GlobalRandomTest, ZeroBoundsDrawNothingAndSeedingReplays)
{
    Plox::SeedRandom(2024);
    EXPECT_EQ(Plox::RandomInt(0), 0);
    EXPECT_EQ(Plox::RandomFloat(0.0f), 0.0f);
    // With a bound of 1 the result can only be 0, yet a number is still drawn, unlike with the
    // zero bounds above.
    EXPECT_EQ(Plox::RandomInt(1), 0);
    const int afterOne = Plox::RandomNext();

    MTRand reference(2024);
    reference.Next(); // only RandomInt(1) drew a number
    EXPECT_EQ(afterOne, reference.Next());

    Plox::SeedRandom(2024);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i)
        first.push_back(Plox::RandomInt(1000));
    Plox::SeedRandom(2024);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Plox::RandomInt(1000), first[static_cast<size_t>(i)]);
    // The generator is shared by the whole process, so it is put back on the default seed for
    // whatever runs next.
    Plox::SeedRandom(MTRand::kDefaultSeed);
}

TEST(LcgRandomTest, FollowsTheClassicFifteenBitStep)
{
    Plox::LcgRandom rng; // state 1, as before any seeding
    // 1 * 214013 + 2531011 = 2745024 -> bits 16..30 = 41.
    EXPECT_EQ(rng.Next(), 41);
    EXPECT_EQ(rng.Next(), 18467);
    EXPECT_EQ(rng.Next(), 6334);

    Plox::LcgRandom seeded(12345);
    uint32_t state = 12345;
    for (int i = 0; i < 100; ++i)
    {
        // Unsigned 32-bit arithmetic wraps modulo 2^32, which this recurrence relies on.
        state = state * 214013u + 2531011u;
        const int value = seeded.Next();
        EXPECT_EQ(value, static_cast<int>((state >> 16) & 0x7FFF));
        EXPECT_LE(value, Plox::LcgRandom::kMax);
    }
    // Seeding again after 100 draws must restart the sequence from its first value.
    seeded.Seed(12345);
    Plox::LcgRandom again(12345);
    EXPECT_EQ(seeded.Next(), again.Next());
}

} // namespace
