#pragma once

#include "game/minigames/twomatching/TwoMatchingGame.h"

#include <boost/function.hpp>

#include <string>
#include <vector>

class Clip;

namespace Plox
{
class Image;
}

// The levels of a two-matching game are an ordinary scene file: the direct children of
// "_root.Board", in file order, are the levels, and the image elements directly under a level
// clip are its elements (other children are skipped and take no index; grandchildren are not
// read). An element lies at its level's position plus its own (local positions; the level's
// rotation and scale are not applied), keeps its rotation in degrees and the x part of its signed
// scale, and is known by its picture's name. Nothing is checked about pairs.

// The name an element's picture is known by.
using PictureNamer = boost::function<std::string(Plox::Image*)>;

// The levels under the board clip, in order; a level without image elements is kept empty.
std::vector<TwoMatchingGame::Level> ReadTwoMatchingLevels(const Clip& board, const PictureNamer& nameOf);

// The levels of the scene file at the path. A file that cannot be read (missing, damaged, cut
// short), or has no "_root.Board", gives no level and a log line.
std::vector<TwoMatchingGame::Level> ReadTwoMatchingLevelScene(const std::string& path,
                                                              const PictureNamer& nameOf);
