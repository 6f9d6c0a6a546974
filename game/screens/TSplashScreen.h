#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/SharedImageHandle.h"
#include "game/core/TGameBaseWidget.h"
#include "game/screens/SplashEntry.h"

#include <boost/shared_ptr.hpp>

#include <string>

class StartupHost;

namespace Plox
{
class TTransformTree;
}

// The first screen of a normal start: the pictures of "Splashscreen.xml", each faded in from
// black, held and faded out to black over its background colour, then the title start. The
// whole sequence is planned as timed commands when the screen is added; it cannot be skipped.
class TSplashScreen : public TGameBaseWidget
{
public:
    static constexpr const char* kListFile = "Splashscreen.xml";
    // The pause between two pictures, in seconds.
    static constexpr float kGap = 0.02f;

    explicit TSplashScreen(StartupHost& host, std::string listFile = kListFile);
    ~TSplashScreen() override;

    // Reads the list and plans the sequence (without the game screens' own fade-in).
    void AddedToManager(Plox::WidgetManager* manager) override;
    // The first update starts the sequence's clock: the log says when, so that the time before
    // the splash and the designed time of the splash and title can be told apart.
    void TickDelta(float dt) override;
    void Tick() override;
    void OnKeyPressed(int virtualKey) override;
    void Paint(Plox::Graphics* g) override;
    void Reload() override {}
    void Exit() override {}

    // Reads the list file and plans one command per picture and the end command after them.
    void LoadList();
    // Plans one picture at the planned time and moves the planned time past it.
    void AddEntry(const SplashEntry& entry);
    void ShowEntry(const SplashEntry& entry);
    // A black overlay over the window: it rises to opaque over fadeIn seconds (at once when 0)
    // and falls to clear over fadeOut seconds. Both 0 makes no overlay: an instant cut.
    void AddBlackFade(float fadeIn, float fadeOut);
    // Removes the screen after this update and starts the title at once.
    void OnSequenceEnd();

    float GetPlannedTime() const { return mPlannedTime; }
    const Plox::Color& GetBackground() const { return mBackground; }
    Plox::Image* GetPicture() const { return mPicture.GetImage(); }
    const boost::shared_ptr<Plox::TTransformTree>& GetOverlayRoot() const { return mOverlayRoot; }

private:
    void ReadEntries();

    Plox::SharedImageHandle mPicture;
    Plox::Color mBackground{0, 0, 0, 255};
    int mPictureX = 0;
    int mPictureY = 0;
    boost::shared_ptr<Plox::TTransformTree> mOverlayRoot;
    float mPlannedTime = 0.0f;
    StartupHost& mApp;
    std::string mListFile;
    bool mEnded = false;
    bool mStarted = false;
};
