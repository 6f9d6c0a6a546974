#pragma once

#include "game/screens/StartupHost.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>

class GameApp;

namespace Plox
{
class Widget;
}

// The screens the application makes by kind. Each kind is made in one place, so the program's
// path from the splash to the menu is wired here.
namespace GameScreens
{

boost::shared_ptr<Plox::Widget> CreateSplashScreen(GameApp& app);
// The screen of the "/cutscene" developer switch: the cutscene of that file.
boost::shared_ptr<Plox::Widget> CreateCutsceneScreen(GameApp& app, const std::string& path);
// The title cutscene the title screen hosts; onFinished runs when it has played.
StartupHost::HostedCutscene CreateTitleCutscene(GameApp& app, const std::string& path,
                                                std::function<void()> onFinished);
// The main menu, not pushed.
boost::shared_ptr<Plox::Widget> CreateMainMenu(GameApp& app);
// When the top screen is the main menu it takes the close request (its exit question) and the
// answer is true.
bool OfferMenuExit(GameApp& app, Plox::Widget* top);

} // namespace GameScreens
