/*
 * Each of three contents, without a state, with one and with an empty one, is encoded once, and
 * the string is then decoded whole, cut short, with one bit flipped and with a false length. The
 * whole journal must decode into the same contents, and each damaged copy must be refused. The
 * same read object serves all decodes, so its fields are compared before the damage starts.
 */
#include "game/core/ProfilePairJournal.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The journal gives back every content exactly, with the location state and without; every cut,
// every flipped bit and a forged length are refused with a reason.
TEST(ProfilePairJournalTest, RoundTripsAndRefusesEveryDamage)
{
    const char wideBytes[] = "name \xC5\x81\0 with a zero";
    const char stateBytes[] = "\x0A\0\0\0TLocationA\0\xFF state";
    ProfileSaveContents pair;
    pair.profile = "<boost_serialization>profile</boost_serialization>";
    // The explicit length keeps the bytes behind the embedded zero, and the minus one drops the
    // literal's own terminator.
    pair.wide.assign(wideBytes, sizeof wideBytes - 1);
    ProfileSaveContents withState = pair;
    withState.state.emplace(stateBytes, sizeof stateBytes - 1);
    ProfileSaveContents withEmptyState = pair;
    withEmptyState.state.emplace();

    for (const ProfileSaveContents& contents : {pair, withState, withEmptyState})
    {
        SCOPED_TRACE(contents.state ? "with a state of " + std::to_string(contents.state->size()) + " bytes"
                                    : std::string("without a state"));
        const std::string journal = EncodeProfileSave(contents);
        ProfileSaveContents read;
        // A stale state proves that decoding a journal without one clears the optional instead of
        // leaving it.
        read.state.emplace("left from before");
        std::string error;
        ASSERT_TRUE(DecodeProfileSave(journal, read, error)) << error;
        EXPECT_EQ(read.profile, contents.profile);
        EXPECT_EQ(read.wide, contents.wide);
        EXPECT_EQ(read.state, contents.state);

        for (std::size_t cut = 0; cut < journal.size(); ++cut)
        {
            error.clear();
            EXPECT_FALSE(DecodeProfileSave(journal.substr(0, cut), read, error)) << cut;
            EXPECT_FALSE(error.empty()) << cut;
        }
        for (std::size_t bit = 0; bit < journal.size() * 8; ++bit)
        {
            std::string flipped = journal;
            flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
            EXPECT_FALSE(DecodeProfileSave(flipped, read, error)) << bit;
        }
        std::string forged = journal;
        // The profile is 50 bytes long, so its length now claims 255, more than the journal holds.
        forged[12] = '\xFF'; // the profile length's low byte
        EXPECT_FALSE(DecodeProfileSave(forged, read, error));
        EXPECT_EQ(error, "journal lengths do not match its size");
    }
}
} // namespace
