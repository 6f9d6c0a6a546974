/*
 * Stands in for the application in tests of the startup screens: it does no real work but notes
 * what it is asked for. Screen changes, the title, the menu and the cutscene's start share the
 * list calls, which keeps their order relative to each other; pictures, sounds and music delays
 * have lists of their own. The widgets it makes are kept, so that a test can compare them with
 * those pushed.
 */
#pragma once

#include "framework/widgets/Widget.h"
#include "game/screens/StartupHost.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>
#include <vector>

namespace StartupTest
{

// The game application as the splash and title screens see it, recording every request.
class RecordingStartupHost : public StartupHost
{
public:
    ScreenHost* GetScreenHost() override { return nullptr; }
    Plox::SharedImageHandle LoadPicture(const std::string& path) override
    {
        pictures.push_back(path);
        return {};
    }
    void RemoveScreenDeferred(Plox::Widget* screen) override
    {
        calls.push_back("remove");
        removed.push_back(screen);
    }
    void PushScreen(const boost::shared_ptr<Plox::Widget>& screen) override
    {
        calls.push_back("push");
        pushed.push_back(screen);
    }
    void StartTitle() override { calls.push_back("title"); }
    void RemoveTitleScreen() override { calls.push_back("forget title"); }
    double GetLoadingProgress() override { return progress; }
    void ResumeMusicAfter(float seconds) override { musicResumeDelays.push_back(seconds); }
    void PlaySoundId(int id) override { sounds.push_back(id); }
    // Nothing plays: a test ends the cutscene by calling finishCutscene. The returned start
    // function captures this host, so it must not be called after the host is gone.
    HostedCutscene CreateTitleCutscene(const std::string& path, std::function<void()> onFinished) override
    {
        cutscenePath = path;
        finishCutscene = std::move(onFinished);
        cutscene = boost::shared_ptr<Plox::Widget>(new Plox::Widget());
        return {cutscene, [this] { calls.push_back("start cutscene"); }};
    }
    boost::shared_ptr<Plox::Widget> CreateMainMenu() override
    {
        calls.push_back("make menu");
        menu = boost::shared_ptr<Plox::Widget>(new Plox::Widget());
        return menu;
    }

    std::vector<std::string> calls;
    std::vector<std::string> pictures;
    std::vector<Plox::Widget*> removed;
    std::vector<boost::shared_ptr<Plox::Widget>> pushed;
    std::vector<float> musicResumeDelays;
    std::vector<int> sounds;
    // Set by the test to play out the stages of loading.
    double progress = 0.0;
    std::string cutscenePath;
    std::function<void()> finishCutscene;
    boost::shared_ptr<Plox::Widget> cutscene;
    boost::shared_ptr<Plox::Widget> menu;
};

} // namespace StartupTest
