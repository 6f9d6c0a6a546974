#pragma once

#include "game/minigames/pipes/PipeLevel.h"
#include "game/minigames/pipes/PipeLevelVariables.h"

// Reads the levels of the pipes game from the variables of its scene:
//   "Level%d"        struct with "Width" and "Height" (default 5 each)
//   "L%d_Y%d"        kinds of a row (1-based): "D" a straight pipe, any other
//                    token a bend, no token a random pipe
//   "L%d_Y%d_HINT"   hint numbers of a row, one integer per column, 0 for none
//   "L%d_Start"      start point on the frame (default (1, 0))
//   "L%d_End"        end point on the frame (default (1, rows + 1))
//   "L%d_Hinge%dPos" column of a hinge (default -1)
//   "Levels"         levels of the game (default 1)
// Levels are numbered from 0.
namespace PipeLevelReader
{

// Level n. A missing "Level%d" gives the built-in level. A description that cannot
// be played (a size below 1 or above PipeLevel::kMaxSide, a start or end point that
// is not on the frame or sits on a corner without a cell, a number that is not
// one) gives the built-in level too, with a log line. Hint tokens that are not
// integers, hint numbers below 0 or above the cell count, and hint cells beyond
// the last column are logged and skipped; extra kind tokens are ignored.
PipeLevel Read(const PipeLevelVariables& variables, int level);

// "Levels"; a count outside 1 .. PipeLevel::kMaxLevels is logged and read as 1.
int ReadLevelCount(const PipeLevelVariables& variables);

// "L%d_Hinge%dPos" (level, hinge), default -1; a column outside -1 ..
// PipeLevel::kMaxSide is logged and read as -1.
int ReadHingeColumn(const PipeLevelVariables& variables, int level, int hinge);

} // namespace PipeLevelReader
