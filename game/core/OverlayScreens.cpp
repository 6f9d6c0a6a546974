/*
 * Keeps the installed overlay factory and defines the interfaces' destructors.
 */
#include "game/core/OverlayScreens.h"

namespace
{
// Empty until SetOverlayFactory installs one, so users must check the result.
boost::shared_ptr<OverlayFactory> gFactory;
} // namespace

OverlayScreen::~OverlayScreen() = default;
OverlayScreensManager::~OverlayScreensManager() = default;
OverlayFactory::~OverlayFactory() = default;

boost::shared_ptr<OverlayFactory> GetOverlayFactory()
{
    return gFactory;
}

void SetOverlayFactory(const boost::shared_ptr<OverlayFactory>& factory)
{
    gFactory = factory;
}
