#pragma once

#include <cstdint>

class Scene;

// What a scene's clips show, reduced to a fingerprint that changes when anything drawn changes
// (a clip shown or hidden, moved or moved by its modifier, recoloured, a picture, text or fade
// level replaced), and whether anything in it moves by itself from one frame to the next (a
// running fader, particles, an animated picture, or a content this check does not know). A screen
// whose scene neither moves nor has a new fingerprint shows what it showed: it need not be
// painted again.
struct ScenePictureState
{
    std::uint64_t fingerprint = 0;
    bool moving = false;
};

ScenePictureState ReadScenePictureState(const Scene& scene);
