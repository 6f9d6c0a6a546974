/*
 * Checks how players' files map to numbered slots: names to numbers and back, the stored setting
 * to a slot name, and the lowest free or taken slot on disk. The fixture's folder serves as the
 * user data folder, and a slot counts as taken once its .xml file is there. Reading and storing
 * the current slot share menuHost.settings.
 */
#include "MenuTestSupport.h"

#include "game/core/PlayerProfile.h"
#include "game/screens/ProfileSlots.h"

#include <sys/stat.h>

namespace
{
using MenuTest::MenuFixture;

class ProfileSlotsTest : public MenuFixture
{
protected:
    // Only the file's presence matters to the slot search, so the content need not be a readable
    // profile.
    void Take(int slot) { folder.Write(ProfileSlotName(slot) + ".xml", "x"); }
};

TEST_F(ProfileSlotsTest, SlotNamesAreTwoDigitNumbersFromOneToTen)
{
    EXPECT_EQ(ProfileSlotName(1), "Profile_01");
    EXPECT_EQ(ProfileSlotName(10), "Profile_10");
    for (int slot = 1; slot <= kProfileSlotCount; ++slot)
        EXPECT_EQ(ProfileSlotNumber(ProfileSlotName(slot)), slot);
}

// The stored value chooses the file every later save writes: only a slot name is taken.
TEST_F(ProfileSlotsTest, CurrentProfilePathIsTakenOnlyAsASlotName)
{
    // The first two values come back unchanged. The others each miss the form somewhere: a number
    // out of range, one digit, wrong case, a folder in front or behind, a trailing space.
    const struct
    {
        const char* value;
        const char* read;
    } cases[] = {
        {"Profile_01", "Profile_01"},
        {"Profile_10", "Profile_10"},
        {"Profile_00", ""},
        {"Profile_11", ""},
        {"Profile_1", ""},
        {"profile_01", ""},
        {"../../x", ""},
        {"/tmp/Profile_01", ""},
        {"Profile_01/../../x", ""},
        {"Profile_01 ", ""},
        {"", ""},
        {"Profile_99", ""},
    };
    for (const auto& c : cases)
    {
        menuHost.settings["CurrentProfilePath"] = c.value;
        EXPECT_EQ(ReadCurrentProfilePath(menuHost), c.read) << c.value;
    }
    menuHost.settings.clear();
    EXPECT_EQ(ReadCurrentProfilePath(menuHost), "");
}

TEST_F(ProfileSlotsTest, FreeSlotIsTheLowestMissingOneAndGapsAreReused)
{
    std::string base;
    ASSERT_TRUE(FindFreeProfileSlot(base));
    EXPECT_EQ(base, "Profile_01");
    EXPECT_FALSE(FindProfileFile(base));

    Take(1);
    Take(3);
    ASSERT_TRUE(FindFreeProfileSlot(base));
    EXPECT_EQ(base, "Profile_02");
    // base still holds Profile_02 from the search above, so this also shows that FindProfileFile
    // writes its own result: of the taken slots 1 and 3, the lower.
    ASSERT_TRUE(FindProfileFile(base));
    EXPECT_EQ(base, "Profile_01");

    // Nine players: the tenth gets the last slot; ten fill them all.
    for (int slot = 1; slot < kProfileSlotCount; ++slot)
        Take(slot);
    ASSERT_TRUE(FindFreeProfileSlot(base));
    EXPECT_EQ(base, "Profile_10");
    Take(kProfileSlotCount);
    EXPECT_FALSE(FindFreeProfileSlot(base));
}

// A player kept in the last slot alone is found.
TEST_F(ProfileSlotsTest, TheLastSlotAloneIsFound)
{
    Take(kProfileSlotCount);
    std::string base;
    // The search has to include slot 10; a loop that stopped at 9 would find nothing here.
    ASSERT_TRUE(FindProfileFile(base));
    EXPECT_EQ(base, "Profile_10");
    ASSERT_TRUE(FindFreeProfileSlot(base));
    EXPECT_EQ(base, "Profile_01");
}

// Files are looked up by full path in the user data folder, never relative to the working folder.
TEST_F(ProfileSlotsTest, ExistenceChecksUseTheUserDataFolderOnly)
{
    // A matching file lies in the working folder only, so a relative lookup would find it and fail
    // the checks below.
    PloxTest::TempDir other;
    other.Write("Profile_01.xml", "x");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(other.Path());
    std::string base;
    EXPECT_FALSE(ProfileFileExists("Profile_01.xml"));
    EXPECT_FALSE(FindProfileFile(base));
    EXPECT_EQ(std::filesystem::current_path(), other.Path());
    // The working folder belongs to the whole process and would carry over into later tests. The
    // checks above are EXPECTs, so a failed one still reaches this line.
    std::filesystem::current_path(before);

    EXPECT_FALSE(ProfileFileExists("../Profile_01.xml"));
    SetUserDataDir("");
    EXPECT_FALSE(ProfileFileExists("Profile_01.xml"));
}

TEST_F(ProfileSlotsTest, StoringTheCurrentProfilePathNeedsAnActiveProfile)
{
    menuHost.settings["CurrentProfilePath"] = "Profile_04";
    StoreCurrentProfilePath(menuHost);
    EXPECT_EQ(menuHost.settings["CurrentProfilePath"], "Profile_04");

    boost::shared_ptr<PlayerProfile> profile(new PlayerProfile);
    profile->SetFileName("Profile_02");
    SetCurrentProfile(profile);
    StoreCurrentProfilePath(menuHost);
    EXPECT_EQ(menuHost.settings["CurrentProfilePath"], "Profile_02");
}
} // namespace
