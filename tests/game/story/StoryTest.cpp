// The whole story as one player plays it on the sample data through the real application: from a
// first start on the main menu through every location, in story order, every step a
// click or a key through the window. Each location's stage takes up where the one before handed
// over.
#include "game/locations/B/TLocationB.h"
#include "game/locations/D/TLocationD.h"
#include "game/locations/E/TLocationE.h"
#include "game/locations/F/TLocationF.h"
#include "game/locations/G/TLocationG.h"
#include "game/locations/H/TLocationH.h"
#include "game/locations/I/TLocationI.h"
#include "game/locations/J/TLocationJ.h"
#include "game/locations/K/TLocationK.h"

#include "tests/game/story/CampStage.h"
#include "tests/game/story/LocationBStage.h"
#include "tests/game/story/LocationDStage.h"
#include "tests/game/story/LocationEStage.h"
#include "tests/game/story/LocationFStage.h"
#include "tests/game/story/LocationGStage.h"
#include "tests/game/story/LocationHStage.h"
#include "tests/game/story/LocationIStage.h"
#include "tests/game/story/LocationJStage.h"
#include "tests/game/story/LocationKStage.h"
#include "tests/game/story/LocationLStage.h"
#include "tests/game/story/MemoBoardStage.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>


namespace Story
{

class StoryTest : public StoryPlayer
{
};

TEST_F(StoryTest, ANewPlayerPlaysTheStoryFromTheMainMenu)
{
    // Once inside every location the player quits through the in-game menu and continues from the
    // main menu (the camp three times); the location comes back as it was left and play goes on. A
    // location played on after a resume may count as finished fast: the speed trophies it wins show
    // in the next location, and are put away before its first step.
    PlayTheCamp(*this);
    ASSERT_FALSE(HasFatalFailure());

    PlayLocationBCrystals(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndContinue(*this, "B: after the crystals");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(dynamic_cast<TLocationB&>(*Top()).miStonesInserted, 4) << "the crystals stay in their sockets";
    PlayLocationBGate(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayTheMemoBoard(*this);
    ASSERT_FALSE(HasFatalFailure());

    PutAwayWaitingTrophies(*this);
    PlayLocationDFire(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndContinue(*this, "D: after the fire");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(LocationD(*this)->miBlackRubiesTaken, 3);
    PlayLocationDCubbies(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationDPanel(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationDGateAndExit(*this);
    ASSERT_FALSE(HasFatalFailure());

    PutAwayWaitingTrophies(*this);
    PlayLocationEButton(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationEStatues(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndContinue(*this, "E: after the statues");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(LocationE(*this)->mbE5SearchDone);
    EXPECT_EQ(LocationE(*this)->miStatuePairsDone, 2);
    PlayLocationEAxe(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationEExit(*this);
    ASSERT_FALSE(HasFatalFailure());

    PutAwayWaitingTrophies(*this);
    PlayLocationFRiddle(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationFSilverKey(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndContinue(*this, "F: after the silver key");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(LocationF(*this)->mbMinigameWon[0]) << "the two-matching game stays won";
    PlayLocationFGold(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationFGateAndLabyrinth(*this);
    ASSERT_FALSE(HasFatalFailure());

    PutAwayWaitingTrophies(*this);
    PlayLocationGDungeon(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationGSearch(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndContinue(*this, "G: after the cenote's search");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(LocationG(*this)->mbHOCompleted);
    EXPECT_TRUE(LocationG(*this)->mbStoneMoved);
    PlayLocationGFigures(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationGRaftAndExit(*this);
    ASSERT_FALSE(HasFatalFailure());

    PutAwayWaitingTrophies(*this);
    PlayLocationHStalactites(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationHChests(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndContinue(*this, "H: after the chests");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(LocationH(*this)->mbChestOpened[2]) << "the opened chest stays open";
    PlayLocationHCorridor(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationHGate(*this);
    ASSERT_FALSE(HasFatalFailure());

    PutAwayWaitingTrophies(*this);
    PlayLocationIHall(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationIIsland(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationIBridge(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndContinue(*this, "I: after the bridge");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(LocationI(*this)->miBoardsPlaced, 3);
    EXPECT_TRUE(InInventory("LongPlank")) << "the plank stays in the inventory";
    PlayLocationIRaft(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationIGate(*this);
    ASSERT_FALSE(HasFatalFailure());

    PutAwayWaitingTrophies(*this);
    PlayLocationJPieces(*this, 1, 5);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndContinue(*this, "J: after five pieces");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(LocationJ(*this)->miPiecesPlaced, 5);
    PlayLocationJPieces(*this, 6, TLocationJ::kPieceCount);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationJSearch(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationJLeave(*this);
    ASSERT_FALSE(HasFatalFailure());

    PutAwayWaitingTrophies(*this);
    PlayLocationKFigures(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationKDoors(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndContinue(*this, "K: after the secret doors");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(LocationK(*this)->mbK1DoorsOpened[0] && LocationK(*this)->mbK1DoorsOpened[1]);
    PlayLocationKWheels(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationKFinish(*this);
    ASSERT_FALSE(HasFatalFailure());

    PutAwayWaitingTrophies(*this);
    PlayLocationLYard(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationLChest(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndContinue(*this, "L: after the chest");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(InInventory("DoorHandle")) << "the door handle stays in the inventory";
    PlayLocationLTrap(*this);
    ASSERT_FALSE(HasFatalFailure());
    PlayLocationLEnd(*this);
}

} // namespace Story
