#pragma once

#include "game/core/ScreenTestSupport.h"
#include "support/TempDir.h"

#include <string>

namespace OverlayTest
{
// A test screen with the game's own overlay screens installed and built, as a game screen has
// them in play, and a folder for the scenes the overlays show.
class OverlayScreenFixture : public ScreenTest::ScreenFixture
{
protected:
    void SetUp() override;

    // A scene file in the folder whose root holds the given clips; gives its path.
    std::string WriteScene(const std::string& name, const std::string& rootClips = "") const;
    // A left click at (x, y) through the widget manager.
    void Click(int x, int y);

    PloxTest::TempDir dir;
    ScreenTest::TestScreen* screen = nullptr;
};
} // namespace OverlayTest
