#include "game/core/ProfilePairJournal.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The journal gives back both contents exactly; every cut, every flipped bit and a forged length
// are refused with a reason.
TEST(ProfilePairJournalTest, RoundTripsAndRefusesEveryDamage)
{
    const std::string profile = "<boost_serialization>profile</boost_serialization>";
    const char wideBytes[] = "name \xC5\x81\0 with a zero";
    const std::string wide(wideBytes, sizeof wideBytes - 1);
    const std::string journal = EncodeProfilePair(profile, wide);
    std::string readProfile;
    std::string readWide;
    std::string error;
    ASSERT_TRUE(DecodeProfilePair(journal, readProfile, readWide, error)) << error;
    EXPECT_EQ(readProfile, profile);
    EXPECT_EQ(readWide, wide);

    for (std::size_t cut = 0; cut < journal.size(); ++cut)
    {
        error.clear();
        EXPECT_FALSE(DecodeProfilePair(journal.substr(0, cut), readProfile, readWide, error)) << cut;
        EXPECT_FALSE(error.empty()) << cut;
    }
    for (std::size_t bit = 0; bit < journal.size() * 8; ++bit)
    {
        std::string flipped = journal;
        flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
        EXPECT_FALSE(DecodeProfilePair(flipped, readProfile, readWide, error)) << bit;
    }
    std::string forged = journal;
    forged[12] = '\xFF'; // the profile length's low byte
    EXPECT_FALSE(DecodeProfilePair(forged, readProfile, readWide, error));
    EXPECT_EQ(error, "journal lengths do not match its size");
}
} // namespace
