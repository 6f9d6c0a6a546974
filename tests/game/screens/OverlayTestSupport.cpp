/*
 * Installs the overlay factory first, since the screen pushed after it is then asked to prepare
 * its overlays, and offers helpers that write scene files and send clicks.
 */
#include "OverlayTestSupport.h"

#include "game/screens/OverlayScreenFactory.h"

namespace OverlayTest
{
void OverlayScreenFixture::SetUp()
{
    ScreenFixture::SetUp();
    OverlayScreenFactory::Install();
    screen = &Push();
    screen->PrepareOverlays(true);
}

std::string OverlayScreenFixture::WriteScene(const std::string& name, const std::string& rootClips) const
{
    return dir.Write(name + ".xml", "<scene><root>" + rootClips + "</root></scene>");
}

void OverlayScreenFixture::Click(int x, int y)
{
    host.manager.DispatchMouseDown(x, y, 1);
    host.manager.DispatchMouseUp(x, y, 1);
}
} // namespace OverlayTest
