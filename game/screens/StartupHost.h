#pragma once

#include "framework/graphics/SharedImageHandle.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>

class ScreenHost;

namespace Plox
{
class Widget;
}

// What the splash and title screens need of the game application: the screen stack, the
// title start, the loading progress, music and sound, picture loading, and the two screens the
// title screen makes (the title cutscene it hosts and the main menu it hands over to). The game
// application implements it; tests hand the screens a recording double.
class StartupHost
{
public:
    // A cutscene the title screen hosts without pushing it: the title screen ticks and paints
    // the widget and starts it once loading has ended.
    struct HostedCutscene
    {
        boost::shared_ptr<Plox::Widget> widget;
        std::function<void()> start;
    };

    virtual ~StartupHost();

    // The host game screens are made with (null in tests that need none).
    virtual ScreenHost* GetScreenHost() = 0;
    // Loads a picture file by path; an empty handle when it cannot be loaded.
    virtual Plox::SharedImageHandle LoadPicture(const std::string& path) = 0;

    // Removes the screen after the current update.
    virtual void RemoveScreenDeferred(Plox::Widget* screen) = 0;
    // Pushes the screen on the stack; the previous top is hidden and disabled, not detached.
    virtual void PushScreen(const boost::shared_ptr<Plox::Widget>& screen) = 0;
    // The splash sequence has ended: second manifest, log file, title screen, loading thread.
    virtual void StartTitle() = 0;
    // The title screen has handed over: the application forgets it and frees its pictures.
    virtual void RemoveTitleScreen() = 0;

    // Loaded resources of the common group over its count, 0 to 1.
    virtual double GetLoadingProgress() = 0;
    // Resumes, after the seconds, the music the title start paused.
    virtual void ResumeMusicAfter(float seconds) = 0;
    virtual void PlaySoundId(int id) = 0;

    // The title cutscene of the file; onFinished runs when it has played to its end.
    virtual HostedCutscene CreateTitleCutscene(const std::string& path, std::function<void()> onFinished) = 0;
    // The main menu, constructed but not pushed.
    virtual boost::shared_ptr<Plox::Widget> CreateMainMenu() = 0;
};
