/*
 * Builds the ordered list of steps that makes up the whole story, by joining the camp's steps with
 * those of the later locations. Each of these locations has stage functions that play it and,
 * partway through, one resume step that quits, continues and checks that progress made just before
 * is still there. The steps share nothing but the player and the running game, so their order in
 * the table is what brings the game to the state each one expects. The list is built once and
 * handed out by reference.
 */
#include "tests/game/story/StorySteps.h"

#include "game/locations/B/TLocationB.h"
#include "game/locations/D/TLocationD.h"
#include "game/locations/E/TLocationE.h"
#include "game/locations/F/TLocationF.h"
#include "game/locations/G/TLocationG.h"
#include "game/locations/H/TLocationH.h"
#include "game/locations/I/TLocationI.h"
#include "game/locations/J/TLocationJ.h"
#include "game/locations/K/TLocationK.h"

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

namespace
{

// Once inside every location the player quits through the in-game menu and continues from the
// main menu; the location comes back as it was left and play goes on. False when it did not.
bool Resumed(StoryPlayer& player, const char* why)
{
    // A fatal assertion leaves just the function it stands in, so the caller would carry on after
    // a failed resume. The test's failure state is asked for instead. It covers the whole test so
    // far, but PlaySteps starts no step after a fatal failure, so there a false speaks of this
    // resume.
    QuitAndContinue(player, why);
    return !::testing::Test::HasFatalFailure();
}

void ResumeB(StoryPlayer& player)
{
    if (!Resumed(player, "B: after the crystals"))
        return;
    // The cast to a reference throws when another screen is on top, so it must come after the
    // check that the resume worked. The expectation is not fatal: a wrong count is reported and
    // the story plays on.
    EXPECT_EQ(dynamic_cast<TLocationB&>(*player.Top()).miStonesInserted, 4) << "the crystals stay in their sockets";
}

void ResumeD(StoryPlayer& player)
{
    if (!Resumed(player, "D: after the fire"))
        return;
    // The exact count catches a ruby lost over the resume as well as one counted twice.
    EXPECT_EQ(LocationD(player)->miBlackRubiesTaken, 3);
}

void ResumeE(StoryPlayer& player)
{
    if (!Resumed(player, "E: after the statues"))
        return;
    // The finished search and the number of statue pairs are separate fields of the location, so
    // each is checked by itself.
    EXPECT_TRUE(LocationE(player)->mbE5SearchDone);
    EXPECT_EQ(LocationE(player)->miStatuePairsDone, 2);
}

void ResumeF(StoryPlayer& player)
{
    if (!Resumed(player, "F: after the silver key"))
        return;
    // Only the first entry is checked here; the step says nothing about the other games of the
    // location.
    EXPECT_TRUE(LocationF(player)->mbMinigameWon[0]) << "the two-matching game stays won";
}

void ResumeG(StoryPlayer& player)
{
    if (!Resumed(player, "G: after the cenote's search"))
        return;
    // Separate expectations, so a failure tells which of the two flags did not come back.
    EXPECT_TRUE(LocationG(player)->mbHOCompleted);
    EXPECT_TRUE(LocationG(player)->mbStoneMoved);
}

void ResumeH(StoryPlayer& player)
{
    if (!Resumed(player, "H: after the chests"))
        return;
    // Index 2 is the third chest. It has to be open by the time the step before this one ends.
    EXPECT_TRUE(LocationH(player)->mbChestOpened[2]) << "the opened chest stays open";
}

void ResumeI(StoryPlayer& player)
{
    if (!Resumed(player, "I: after the bridge"))
        return;
    // Progress lives in two places here, the location's own count and the player's inventory, and
    // a resume has to bring back both.
    EXPECT_EQ(LocationI(player)->miBoardsPlaced, 3);
    EXPECT_TRUE(player.InInventory("LongPlank")) << "the plank stays in the inventory";
}

void ResumeJ(StoryPlayer& player)
{
    if (!Resumed(player, "J: after five pieces"))
        return;
    // The 5 is the last piece FirstFivePieces places. Moving the split means changing this number,
    // that range and the start of OtherPieces together.
    EXPECT_EQ(LocationJ(player)->miPiecesPlaced, 5);
}

void ResumeK(StoryPlayer& player)
{
    if (!Resumed(player, "K: after the secret doors"))
        return;
    // Both doors stand in one expectation, so a failure does not tell which of them came back
    // closed.
    EXPECT_TRUE(LocationK(player)->mbK1DoorsOpened[0] && LocationK(player)->mbK1DoorsOpened[1]);
}

void ResumeL(StoryPlayer& player)
{
    if (!Resumed(player, "L: after the chest"))
        return;
    // This check goes through the inventory alone and reads no field of the location.
    EXPECT_TRUE(player.InInventory("DoorHandle")) << "the door handle stays in the inventory";
}

// A speed trophy won as a location ends shows in the next location, and is put away before its
// first step.
void PutAwayTrophies(StoryPlayer& player)
{
    PutAwayWaitingTrophies(player);
}

void FirstFivePieces(StoryPlayer& player)
{
    // A step is a plain function pointer that takes the player and nothing else, so the range of
    // pieces has to be fixed in a wrapper like this one.
    PlayLocationJPieces(player, 1, 5);
}

void OtherPieces(StoryPlayer& player)
{
    // Starts right after the five placed before the resume, and takes its end from the game's own
    // constant, so it follows a change in the number of pieces.
    PlayLocationJPieces(player, 6, TLocationJ::kPieceCount);
}

// The table's order is the play order. A resume step must directly follow the step whose outcome
// it checks: ResumeD expects three rubies, which holds after the fire and need not hold later. A
// new step goes where the game already stands in the state it needs. The location letter and the
// name also label failures, as in "D: the fire".
std::vector<StoryStep> MakeTheStory()
{
    // A copy, because CampSteps returns a reference to a list that others play by itself;
    // appending to that one would add the rest of the story to it.
    std::vector<StoryStep> steps = CampSteps();
    const std::vector<StoryStep> rest = {
        // A trophy whose popup a quit interrupted comes back with the saved state and may show as
        // B begins.
        {"B", "the trophies waiting", PutAwayTrophies},
        {"B", "the crystals", PlayLocationBCrystals},
        {"B", "resumed after the crystals", ResumeB},
        {"B", "the gate", PlayLocationBGate},
        {"B", "the memo board", PlayTheMemoBoard},
        {"D", "the trophies waiting", PutAwayTrophies},
        {"D", "the fire", PlayLocationDFire},
        {"D", "resumed after the fire", ResumeD},
        {"D", "the cubbies", PlayLocationDCubbies},
        {"D", "the panel", PlayLocationDPanel},
        {"D", "the gate and the exit", PlayLocationDGateAndExit},
        {"E", "the trophies waiting", PutAwayTrophies},
        {"E", "the button", PlayLocationEButton},
        {"E", "the statues", PlayLocationEStatues},
        {"E", "resumed after the statues", ResumeE},
        {"E", "the axe", PlayLocationEAxe},
        {"E", "the exit", PlayLocationEExit},
        {"F", "the trophies waiting", PutAwayTrophies},
        {"F", "the riddle", PlayLocationFRiddle},
        {"F", "the silver key", PlayLocationFSilverKey},
        {"F", "resumed after the silver key", ResumeF},
        {"F", "the gold", PlayLocationFGold},
        {"F", "the gate and the labyrinth", PlayLocationFGateAndLabyrinth},
        {"G", "the trophies waiting", PutAwayTrophies},
        {"G", "the dungeon", PlayLocationGDungeon},
        {"G", "the search", PlayLocationGSearch},
        {"G", "resumed after the search", ResumeG},
        {"G", "the figures", PlayLocationGFigures},
        {"G", "the raft and the exit", PlayLocationGRaftAndExit},
        {"H", "the trophies waiting", PutAwayTrophies},
        {"H", "the stalactites", PlayLocationHStalactites},
        {"H", "the chests", PlayLocationHChests},
        {"H", "resumed after the chests", ResumeH},
        {"H", "the corridor", PlayLocationHCorridor},
        {"H", "the gate", PlayLocationHGate},
        {"I", "the trophies waiting", PutAwayTrophies},
        {"I", "the hall", PlayLocationIHall},
        {"I", "the island", PlayLocationIIsland},
        {"I", "the bridge", PlayLocationIBridge},
        {"I", "resumed after the bridge", ResumeI},
        {"I", "the raft", PlayLocationIRaft},
        {"I", "the gate", PlayLocationIGate},
        {"J", "the trophies waiting", PutAwayTrophies},
        {"J", "five pieces", FirstFivePieces},
        {"J", "resumed after five pieces", ResumeJ},
        {"J", "the other pieces", OtherPieces},
        {"J", "the search", PlayLocationJSearch},
        {"J", "the way out", PlayLocationJLeave},
        {"K", "the trophies waiting", PutAwayTrophies},
        {"K", "the figures", PlayLocationKFigures},
        {"K", "the doors", PlayLocationKDoors},
        {"K", "resumed after the doors", ResumeK},
        {"K", "the wheels", PlayLocationKWheels},
        {"K", "the finish", PlayLocationKFinish},
        // No trophy shows over L's opening cutscene: one won as K ended comes up once the yard
        // does.
        {"L", "the opening", WatchLocationLOpening},
        {"L", "the trophies waiting", PutAwayTrophies},
        {"L", "the yard", PlayLocationLYard},
        {"L", "the chest", PlayLocationLChest},
        {"L", "resumed after the chest", ResumeL},
        {"L", "the trap", PlayLocationLTrap},
        {"L", "the end", PlayLocationLEnd},
    };
    // Appended at the end, since B can start only after the camp has handed over.
    steps.insert(steps.end(), rest.begin(), rest.end());
    return steps;
}

} // namespace

const std::vector<StoryStep>& TheStorySteps()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid and the story test and the resume sweep walk the same list. Waiting for the first call
    // also means CampSteps is not needed during static initialization.
    static const std::vector<StoryStep> steps = MakeTheStory();
    return steps;
}

} // namespace Story
