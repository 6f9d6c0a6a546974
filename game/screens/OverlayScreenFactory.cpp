/*
 * Gives users of the OverlayFactory interface a new cScreensManager for a screen or a new
 * cFadingSceneScreen without naming either class, once Install has passed a factory to
 * SetOverlayFactory.
 */
#include "game/screens/OverlayScreenFactory.h"

#include "game/screens/cFadingSceneScreen.h"
#include "game/screens/cScreensManager.h"

boost::shared_ptr<OverlayScreensManager> OverlayScreenFactory::CreateManager(GamesBase& screen)
{
    return boost::shared_ptr<OverlayScreensManager>(new cScreensManager(screen));
}

boost::shared_ptr<HintSceneScreen> OverlayScreenFactory::CreateHintSceneScreen()
{
    return boost::shared_ptr<HintSceneScreen>(new cFadingSceneScreen);
}

void OverlayScreenFactory::Install()
{
    SetOverlayFactory(boost::shared_ptr<OverlayFactory>(new OverlayScreenFactory));
}
