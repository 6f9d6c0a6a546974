#pragma once

#include "framework/widgets/Widget.h"
#include "game/screens/StartupHost.h"

#include <boost/shared_ptr.hpp>

// The title and loading screen: a loading bar below the title cutscene while the loading thread
// loads the common resources; when loading has ended the cutscene plays, the main menu is made,
// and the menu replaces this screen when the cutscene ends. The screen hosts the cutscene
// itself (it is never on the stack, so it takes no input and cannot be skipped).
class TitleScreen : public Plox::Widget
{
public:
    static constexpr const char* kCutsceneFile = "properties\\CutsceneMainMenu.xml";
    static constexpr int kBarY = 520;
    // Seconds after the end of loading until the paused music resumes.
    static constexpr float kMusicResumeDelay = 2.0f;

    explicit TitleScreen(StartupHost& host);
    ~TitleScreen() override;

    void AddedToManager(Plox::WidgetManager* manager) override;
    void Tick() override;
    void TickDelta(float fraction) override;
    void Paint(Plox::Graphics* g) override;
    // Keys change nothing here (Tab would move the focus).
    void OnKeyPressed(int /*virtualKey*/) override {}

    // Called by the application on the main thread once the loading thread has finished.
    void OnLoadingDone();
    // The title cutscene has ended: the menu is pushed and this screen removed after the update.
    void OnTitleCutsceneFinished();

    bool IsCutsceneStarted() const { return mCutsceneStarted; }
    const boost::shared_ptr<Plox::Widget>& GetPreparedMenu() const { return mMenu; }
    const boost::shared_ptr<Plox::Widget>& GetCutscene() const { return mCutscene.widget; }

private:
    StartupHost& mApp;
    StartupHost::HostedCutscene mCutscene;
    boost::shared_ptr<Plox::Widget> mMenu;
    // The loading thread's progress as the last update took it: every paint of a frame shows
    // the same bar, however far the thread has gone meanwhile.
    double mShownProgress = 0.0;
    bool mCutsceneStarted = false;
    bool mHandedOver = false;
};
