#pragma once

#include "framework/scene/TClipContent.h"

#include <boost/function.hpp>
#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/shared_ptr.hpp>

#include <string>

class GamesBase;

namespace Plox
{
class BinaryIArchive;
class BinaryOArchive;
class Graphics;
} // namespace Plox

// The HUD of a game screen as the screen sees it. The HUD bar of the game is its one
// implementation; a screen holds it by shared pointer, calls it only through this interface and
// writes it into the location state with the rest of the screen.
class TMenuIntereface : public Plox::TRenderable
{
public:
    using Callback = boost::function<void()>;

    ~TMenuIntereface() override;

    // Mode 0 the inventory bar, 1 the hidden-object bar, 2 the minigame bar; at once.
    virtual void SetHudMode(int mode) = 0;
    // Raises the HUD's buttons to the front of the screen's widgets.
    virtual void RaiseButtons() = 0;
    virtual void OnHintUsed() = 0;
    virtual void ShowHoleParticles(float x, float y, bool on) = 0;
    virtual bool IsTemporarilyShown() = 0;
    virtual void SetButtonsHidden(bool hidden) = 0;
    virtual void PaintHud(Plox::Graphics* g) = 0;
    virtual void AddPoints(int points) = 0;
    virtual void SetPoints(int points) = 0;
    // True when the HUD's reset button is absent or not hit while hidden: trophies wait then.
    virtual bool CanOpenMenu() = 0;
    virtual void FadeNoteButton() = 0;
    virtual void FlyObservationToNote(float x, float y) = 0;
    virtual bool IsQuestionScreenShown() = 0;
    // True while the in-game menu (continue, settings, exit) is open.
    virtual bool IsVisible() = 0;
    // Builds the HUD from its layout file.
    virtual void LoadLayout() = 0;
    virtual void OpenInGameMenu(const Callback& onClose) = 0;
    virtual void CloseInGameMenu() = 0;
    // Blocks clicks on the screen for that many seconds.
    virtual void ShowFor(float seconds) = 0;
    // Shows the trophy popup with the announced trophy's name.
    virtual void ShowTrophyInfo(const std::wstring& text) = 0;
    // Animated change of mode; the callback runs when it is complete.
    virtual void SwitchHudMode(int mode, const Callback& done) = 0;
    virtual void Tick() = 0;
    virtual void TickDelta(float seconds) = 0;
    // True while the HUD shows its floating hint text.
    virtual bool IsFloatingHintShown() = 0;
    // The HUD's own state at the end of the location state.
    virtual void SaveState(Plox::BinaryOArchive& archive) = 0;
    virtual void LoadState(Plox::BinaryIArchive& archive) = 0;

    // The minigame bar. A HUD without one answers as if nothing runs.
    virtual int GetHudMode() const { return 0; }
    // True while an animated switch between two bars runs.
    virtual bool IsSwitching() const { return false; }
    // Mode 2 and the progress bar are allowed only while enabled.
    virtual void SetProgressEnabled(bool /*enabled*/) {}
    // The minigame countdown; the callback runs when the time is up.
    virtual void BeginMinigameTimer(float /*seconds*/, const Callback& /*onTimeEnd*/) {}
    virtual bool StartProgressCountdown() { return false; }
    // Pauses nest; both answer the new pause count.
    virtual int PauseTimer() { return 0; }
    virtual int ResumeTimer() { return 0; }
    virtual bool IsTimerPaused() const { return false; }
    virtual float GetTimeLeft() const { return 0.0f; }
    virtual void SetProgress(float /*value*/) {}
    // A key the screen received (Esc toggles the in-game menu).
    virtual void OnKeyDown(int /*key*/) {}

    // The interface part has no fields of its own.
    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::make_nvp("TRenderable",
                                           boost::serialization::base_object<Plox::TRenderable>(*this));
    }
};

BOOST_SERIALIZATION_ASSUME_ABSTRACT(TMenuIntereface)

// Makes the HUD of a screen. The loading thread creates the process-wide spawner once the common
// resources are loaded; screens made before that have no HUD.
class TMenuSpawner
{
public:
    virtual ~TMenuSpawner();
    virtual boost::shared_ptr<TMenuIntereface> Spawn(GamesBase& screen) = 0;
};

// The process-wide spawner; empty before one is installed.
boost::shared_ptr<TMenuSpawner> GetMenuSpawner();
void SetMenuSpawner(const boost::shared_ptr<TMenuSpawner>& spawner);
