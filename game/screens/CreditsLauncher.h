#pragma once

#include <boost/shared_ptr.hpp>

class GamesBase;
class ScreenHost;

// The credits screen: the cutscene "properties\\Cutscenes\\Credits.xml" with fading, which
// removes itself when it ends (no finish callback).
boost::shared_ptr<GamesBase> CreateCreditsScreen(ScreenHost* host);
