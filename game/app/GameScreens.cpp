// The screens the game application makes by kind.
#include "game/app/GameApp.h"
#include "game/core/AppScreenHost.h"
#include "game/screens/Cutscene.h"
#include "game/screens/TMenuScreen.h"
#include "game/screens/TSplashScreen.h"

GameApp::ScreenPtr GameApp::CreateSplashScreen()
{
    return ScreenPtr(new TSplashScreen(mStartupHost));
}

GameApp::ScreenPtr GameApp::CreateCutsceneScreen(const std::string& path)
{
    return ScreenPtr(new Cutscene(mScreenHost.get(), path));
}

StartupHost::HostedCutscene GameApp::CreateTitleCutscene(const std::string& path, std::function<void()> onFinished)
{
    // Kept by the title screen, never pushed: it is loaded, unfaded and started by hand.
    boost::shared_ptr<Cutscene> cutscene(new Cutscene(mScreenHost.get(), path));
    cutscene->mSelf = cutscene;
    cutscene->LoadDefinitionOrWarn();
    cutscene->SetFading(false);
    cutscene->SetFinishCallback(std::move(onFinished));
    return {cutscene, [cutscene] { cutscene->Start(); }};
}

GameApp::ScreenPtr GameApp::CreateMainMenu()
{
    return ScreenPtr(new TMenuScreen(mScreenHost.get(), &mMenuHost));
}

bool GameApp::IsMainMenu(const Plox::Widget* screen)
{
    return dynamic_cast<const TMenuScreen*>(screen) != nullptr;
}

bool GameApp::OfferMenuExit(Plox::Widget* top)
{
    // A close request on the main menu asks the menu's own quit question.
    auto* menu = dynamic_cast<TMenuScreen*>(top);
    if (menu == nullptr)
        return false;
    // The quit question does not show over the name entry (a first start opens it by itself):
    // there the close request ends the program at once; no new player is lost, none was made.
    if (menu->IsNameEntryOpen())
        menu->Exit();
    else
        menu->AskQuit();
    return true;
}
