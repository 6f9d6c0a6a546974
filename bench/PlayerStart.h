#pragma once

// The game as the benchmarks that play it drive it: headless on the generated sample data,
// one 10 ms update at a time on the driven clock, from an empty user folder through the first
// start's name entry to the main menu with a player. What each step costs is the work alone:
// fades and the loading screen wait for nothing.
#include "bench/BenchUserFolder.h"
#include "bench/DrivenGameApp.h"
#include "framework/app/InputRecord.h"
#include "framework/base/PakInterface.h"
#include "framework/base/ProcessValues.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/scene/PfxRandom.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/GameCoreState.h"
#include "game/resources/ResourceTables.h"
#include "game/screens/TMenuScreen.h"
#include "game/screens/TMenuWidget.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

namespace BenchPlayer
{

class App : public DrivenGameApp
{
public:
    // One update of 10 ms; a loading thread that runs gets the processor until it is done (on a
    // single core a spinning main loop would only slow it down). An idle group loader is not
    // waited for: WaitForGroupLoader sleeps at least 1 ms, a wait no player has after an update.
    void Step()
    {
        clock.now += 10;
        UpdateOnce();
        const auto waitStart = std::chrono::steady_clock::now();
        if (Plox::IsGroupLoaderBusy())
            Plox::WaitForGroupLoader();
        while (IsLoadingThrottled() && !IsLoadingDone())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        loaderWaitSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - waitStart).count();
    }
    void Post(std::uint32_t message, std::uint32_t wParam, std::uint32_t lParam)
    {
        MainWindowProc(Plox::kMainWindow, message, wParam, lParam);
    }
    void Key(std::uint32_t key, std::uint32_t ch)
    {
        Post(Plox::InputMessage::KeyDown, key, 0);
        Post(Plox::InputMessage::Char, ch, 0);
        Post(Plox::InputMessage::KeyUp, key, 0);
    }
    void Click(int x, int y)
    {
        Post(Plox::InputMessage::MouseMove, 0, Plox::PackPoint(x, y));
        Post(Plox::InputMessage::LButtonDown, 1, Plox::PackPoint(x, y));
        Post(Plox::InputMessage::LButtonUp, 0, Plox::PackPoint(x, y));
    }
    TMenuScreen* Menu() { return dynamic_cast<TMenuScreen*>(GetTopScreen()); }
    // Every frame drawn (and presented) is timed, so a bench can tell an update's own work
    // from the frame it drew.
    bool DrawFrame() override
    {
        const auto start = std::chrono::steady_clock::now();
        const bool drawn = DrivenGameApp::DrawFrame();
        drawSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return drawn;
    }

    // Seconds spent in frames drawn and in waiting for the group loader after an update.
    double drawSeconds = 0.0;
    double loaderWaitSeconds = 0.0;
};

// SDL's dummy drivers and a user folder of the process's own, empty at each start.
inline void FreshUserFolder()
{
    BenchUserFolder::Fresh();
}

// Starts the game on the sample data and types a name at the first start's name entry: the
// main menu with a player and a clickable Play button. False, with the reason, when a step
// never came.
inline bool StartToMenuWithPlayer(App& app, std::string& error)
{
    app.SetCommandLineTail(std::string("-changedir=") + PLOX_SAMPLE_DATA);
    app.StartUp();
    int updates = 0;
    while ((app.Menu() == nullptr || !app.Menu()->IsNameEntryOpen()) && !app.IsShutdown() && ++updates < 3000)
        app.Step();
    if (app.Menu() == nullptr || !app.Menu()->IsNameEntryOpen())
    {
        error = "the main menu's name entry never opened";
        return false;
    }
    for (const char ch : {'A', 'n', 'n'})
        app.Key(std::uint32_t(ch >= 'a' ? ch - 'a' + 'A' : ch), std::uint32_t(ch));
    for (int i = 0; i < 5; ++i)
        app.Step();
    app.Key(13, 13);
    // The name frame slides in and Play becomes clickable.
    for (int i = 0; i < 100; ++i)
        app.Step();
    if (app.Menu() == nullptr || !app.Menu()->GetPlayButton())
    {
        error = "no main menu with a Play button after the name";
        return false;
    }
    return true;
}

// What a process keeps after an application ended, cleared for the next one: the mounted packs,
// the resource globals, the game core's state, the values kept for a run of the program (first
// sounds, the random sources of the ambience and the minigames), the particles' random source and
// the hint compass's recharge, so every start in the process is a first start.
inline void ResetProcess()
{
    Plox::ResetProcessValues();
    GetPakInterface()->UnmountAll();
    Res::resetResourceGlobals();
    ResetGameCoreState();
    PFX::ResetRandomSeeded();
    TMenuWidget::SetHintRechargeTime(0.0f);
}

} // namespace BenchPlayer
