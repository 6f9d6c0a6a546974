#pragma once

#include "game/core/OverlayScreens.h"

// Makes the game screens' overlay managers and major-hint scene screens from this layer's
// classes.
class OverlayScreenFactory : public OverlayFactory
{
public:
    boost::shared_ptr<OverlayScreensManager> CreateManager(GamesBase& screen) override;
    boost::shared_ptr<HintSceneScreen> CreateHintSceneScreen() override;

    // Installs a factory of this kind as the process-wide one.
    static void Install();
};
