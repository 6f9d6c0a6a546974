#include "game/app/GameScreens.h"

#include "game/app/GameApp.h"
#include "game/app/GameAppHosts.h"
#include "game/app/StandInScreens.h"
#include "game/screens/TSplashScreen.h"

namespace GameScreens
{

boost::shared_ptr<Plox::Widget> CreateSplashScreen(GameApp& app)
{
    return boost::shared_ptr<Plox::Widget>(new TSplashScreen(app.GetHosts().Startup()));
}

boost::shared_ptr<Plox::Widget> CreateCutsceneScreen(GameApp& app, const std::string& /*path*/)
{
    // The cutscene player is not part of the program yet: the start goes on with the splash.
    return CreateSplashScreen(app);
}

StartupHost::HostedCutscene CreateTitleCutscene(GameApp& /*app*/, const std::string& /*path*/,
                                                std::function<void()> onFinished)
{
    boost::shared_ptr<StandInCutscene> cutscene(new StandInCutscene(std::move(onFinished)));
    return {cutscene, [cutscene] { cutscene->Start(); }};
}

boost::shared_ptr<Plox::Widget> CreateMainMenu(GameApp& /*app*/)
{
    return boost::shared_ptr<Plox::Widget>(new StandInMenu());
}

bool OfferMenuExit(GameApp& app, Plox::Widget* top)
{
    if (dynamic_cast<StandInMenu*>(top) == nullptr)
        return false;
    app.Quit();
    return true;
}

} // namespace GameScreens
