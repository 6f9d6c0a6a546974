#pragma once

#include "framework/graphics/TRect.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <vector>

class Scene;

namespace Plox
{
class TFaderInf;
}

// What a scene's clips show, reduced to a fingerprint that changes when anything drawn changes
// (a clip shown or hidden, moved or moved by its modifier, recoloured, a picture, text or fade
// level replaced), and whether anything in it moves by itself from one frame to the next (a
// running fader, particles, an animated picture, or a content this check does not know). A screen
// whose scene neither moves nor has a new fingerprint shows what it showed: it need not be
// painted again. The fingerprint leaves out only what the moving parts change by themselves.
// When every moving part is one whose place on the screen is known (a running fader that is
// not moved by a modifier of its own), `movingArea` holds all of them, in the scene's
// coordinates with a pixel to spare on every side: a screen whose fingerprint did not change
// need only paint that area again. A running fader whose next draw puts the same pixels on the
// screen as its last (a level held, or moved by less than one step of its tint) adds nothing to
// that area: when none changes, `movingArea` is empty and the screen need not be painted at
// all, but its `runningFaders` advance only when drawn, so the screen advances them itself for
// every paint pass that left it out.
struct ScenePictureState
{
    std::uint64_t fingerprint = 0;
    bool moving = false;
    bool movingAreaKnown = false;
    Plox::TRect<int> movingArea;
    // The parts of `movingArea` whose pixels the moving parts change (a glow whose middle is
    // clear leaves its middle): the area painted again shows new pixels only there.
    std::vector<Plox::TRect<int>> changedParts;
    // The running faders of shown clips: those a draw of the scene advances.
    std::vector<boost::shared_ptr<Plox::TFaderInf>> runningFaders;
};

ScenePictureState ReadScenePictureState(const Scene& scene);
