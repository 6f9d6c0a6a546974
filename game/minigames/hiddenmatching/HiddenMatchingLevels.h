#pragma once

// The board sizes of the hidden-matching game's two stages, read once per process from
// "properties\\MinigameInstances\\HiddenMatchingElements\\LevelsDefinition.xml":
//
//   <HiddenMatchingElements>
//     <Level nr="1" row="2" col="2"/>
//     <Level nr="2" row="3" col="3"/>
//   </HiddenMatchingElements>
//
// "nr" picks the stage (1 or 2; other values are passed over), "row" the full lines of the board
// and "col" the cells of a full line. Entries are applied as they are read: a later entry of the
// same stage wins, a stage the file leaves out keeps its size. A read that fails (logged) leaves
// what it stored before the error and is tried again at the next set-up.

// The size of one stage's board.
struct sLevelSize
{
    int miCols = 0;
    int miRows = 0;
};

constexpr int kHiddenMatchingStages = 2;
// The largest "row" and "col" a level may give: a bigger board would not fit the window.
constexpr int kMaxHiddenMatchingSize = 12;
constexpr const char* kHiddenMatchingLevelFile =
    "properties\\MinigameInstances\\HiddenMatchingElements\\LevelsDefinition.xml";

// The process-wide size table, entry 0 for the first stage; zero until the file is read.
extern sLevelSize gLevelSizes[kHiddenMatchingStages];
// Set once a read of the file has ended without an error.
extern bool gbLevelsLoaded;

// Reads the file unless it was read already. True when the root element was found and read to
// its end; false when the table was loaded already, the file holds no root element (or its
// syntax fails before one), or after a logged error.
bool LoadLevels(const char* path = kHiddenMatchingLevelFile);

// The size of a stage (0 or 1); a stage outside the table reads as no board.
sLevelSize LevelSizeOfStage(int stage);

// Forgets what was read (tests).
void ResetHiddenMatchingLevels();
