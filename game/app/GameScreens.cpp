// The screens the game application makes by kind.
#include "game/app/GameApp.h"
#include "game/app/StandInScreens.h"
#include "game/screens/TSplashScreen.h"

GameApp::ScreenPtr GameApp::CreateSplashScreen()
{
    return ScreenPtr(new TSplashScreen(mStartupHost));
}

GameApp::ScreenPtr GameApp::CreateCutsceneScreen(const std::string& /*path*/)
{
    // The cutscene player is not part of the program yet: the start goes on with the splash.
    return CreateSplashScreen();
}

StartupHost::HostedCutscene GameApp::CreateTitleCutscene(const std::string& /*path*/,
                                                         std::function<void()> onFinished)
{
    boost::shared_ptr<StandInCutscene> cutscene(new StandInCutscene(std::move(onFinished)));
    return {cutscene, [cutscene] { cutscene->Start(); }};
}

GameApp::ScreenPtr GameApp::CreateMainMenu()
{
    return ScreenPtr(new StandInMenu());
}

bool GameApp::OfferMenuExit(Plox::Widget* top)
{
    if (dynamic_cast<StandInMenu*>(top) == nullptr)
        return false;
    Quit();
    return true;
}
