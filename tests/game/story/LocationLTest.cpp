// Location L played like a player on the sample data through the real application: a new
// player's profile on the main menu, then location L pushed through the location factory under
// its class name, as location K's hand-over pushes "TLocationL" (the whole way from the main menu
// is the story test); then the opening cutscene, every step by clicks and items carried by the
// pointer, the pipes and the trap board through their screens, the closing cutscene and the
// credits, back to the main menu with the profile's progress reset in its files. The second test
// quits through the in-game menu at three points and comes back to a new location L of the same
// player, which reads the saved state and plays on to the end.
#include "game/core/PlayerProfile.h"
#include "game/core/ProfileFiles.h"
#include "game/locations/L/TLocationL.h"

#include "tests/game/story/LocationLStage.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace LocationLStory
{

class LocationLStoryTest : public Story::StoryPlayer
{
protected:
    void StartAsNewPlayer()
    {
        StartToMenu();
        CreateFirstPlayer("Lena");
    }

    // The profile file as it lies in the user folder.
    static std::string ProfileFileText()
    {
        const boost::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
        if (!profile)
            return {};
        std::ifstream file(ProfileFilePath(profile->GetFileName()), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The end of the game as the profile files keep it: no location to resume, no variables.
    void ExpectProgressResetInTheFiles()
    {
        const boost::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
        ASSERT_TRUE(profile);
        EXPECT_EQ(profile->GetCurrentLocation(), "");
        EXPECT_TRUE(profile->GetVars().empty());
        const std::string name = profile->GetFileName();
        ASSERT_TRUE(LoadProfileFiles(name)) << "the saved profile reads back";
        const boost::shared_ptr<PlayerProfile> stored = GetCurrentProfile();
        EXPECT_EQ(stored->GetCurrentLocation(), "");
        EXPECT_TRUE(stored->GetVars().empty());
        EXPECT_FALSE(stored->GetVarBool(TLocationL::kCutsceneSeenVar, false));
        EXPECT_EQ(ProfileFileText().find(TLocationL::kCutsceneSeenVar), std::string::npos);
    }
};

TEST_F(LocationLStoryTest, ANewPlayerPlaysLocationLByClicksThroughTheCreditsBackToTheMainMenu)
{
    StartAsNewPlayer();
    ASSERT_FALSE(HasFatalFailure());
    // The first entry shows cutscene 9; the profile's flag is stored at once.
    ASSERT_TRUE(EnterLocationFromFactory(TLocationL::kClassName));
    EXPECT_TRUE(GetCurrentProfile()->GetVarBool(TLocationL::kCutsceneSeenVar, false));
    Story::PlayLocationL(*this);
    ASSERT_FALSE(HasFatalFailure());
    ExpectProgressResetInTheFiles();
}

TEST_F(LocationLStoryTest, SavedAtThreePointsLocationLResumesAndPlaysOn)
{
    StartAsNewPlayer();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(EnterLocationFromFactory(TLocationL::kClassName));
    Story::PlayLocationLYard(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QuitAndEnterAgain(TLocationL::kClassName));
    EXPECT_FALSE(Story::LocationL(*this)->mpL1Fence->mbActive) << "the cut fence stays cut";
    Story::PlayLocationLChest(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QuitAndEnterAgain(TLocationL::kClassName));
    EXPECT_TRUE(Story::LocationL(*this)->mbChestOpened);
    EXPECT_TRUE(InInventory("DoorHandle"));
    Story::PlayLocationLTrap(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QuitAndEnterAgain(TLocationL::kClassName));
    EXPECT_TRUE(Story::LocationL(*this)->mbTrapWon);
    Story::PlayLocationLEnd(*this);
    ASSERT_FALSE(HasFatalFailure());
    ExpectProgressResetInTheFiles();
}

} // namespace LocationLStory
