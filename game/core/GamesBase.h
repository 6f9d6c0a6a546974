#pragma once

#include "framework/base/SoundManager.h"
#include "game/core/SceneControlHelper.h"
#include "game/core/StatsScreen.h"
#include "game/core/TGameBaseWidget.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <string>
#include <utility>
#include <vector>

class Clip;
class Path;
class TMenuIntereface;

namespace Plox
{
class ButtonEx;
}

// The base of every game screen that shows a scene: menus, locations, minigames, cutscenes. It
// holds the screen's scene (not owned) and HUD, runs the screen life cycle (shown, per-update
// Tick and TickDelta, leave through Exit, ExitAndSave or ExitToMenu, Unload, removed), keeps the
// process-wide current screen, shows queued trophy announcements in the HUD, and gives scene code
// screen commands that Unload cancels, named timers, tracked looped sounds and the scripted
// mouse move.
class GamesBase : public TGameBaseWidget, public SceneControlHelper, public StatsScreen
{
public:
    using Callback = boost::function<void()>;

    // A named timer: seconds since it was started, on the application clock.
    struct sSimpleTimer
    {
        float mfTime = 0.0f;
        std::string msName;
    };

    explicit GamesBase(ScreenHost* host);
    ~GamesBase() override;

    // --- widget and base widget ---
    void AddedToManager(Plox::WidgetManager* manager) override;
    void RemovedFromManager(Plox::WidgetManager* manager) override;
    void Tick() override;
    void TickDelta(float dt) override;
    void Paint(Plox::Graphics* g) override;
    // Saves the progress when the scene is ready and another screen covers this one.
    void OnCovered(Plox::Widget* newTop) override;
    void OnMouseMove(int x, int y) override;
    void Unload() override;
    // Button 10002: SaveProgress, then leave for the bottom screen.
    void ExitWithFlag() override;
    // The base fade; the HUD blocks clicks meanwhile and the first trophy waits 1 s more.
    float FadeOut() override;

    // --- statistics ---
    const char* GetClassName() const override;
    int GetStatsInstance() const override { return miInstance; }

    // --- screen operations ---
    virtual bool HasHint() { return false; }
    virtual void ResetGame() {}
    virtual void ShowStartHint() {}
    virtual void ExitToMenu();
    virtual bool IsExitingToMenu() const { return mbExitToMenu; }
    virtual void CancelHeldItem() {}
    virtual void SaveProgress() {}
    virtual void RequestProfileSaveOnDestroy() { mbSaveProfileOnDestroy = true; }
    virtual bool PlaySoundNamed(const std::string& name, int pan, double volume, bool looped, float stopAfter,
                                bool fade);
    virtual void PlaySoundNamedDelayed(float delay, const std::string& name, int pan, double volume,
                                       bool looped, float stopAfter, bool fade);
    virtual void StopSoundNamed(const std::string& name, bool fade);
    virtual void OnAutoPause() {}
    virtual void UseHeldItem() {}
    virtual void OnMessageClosed() {}
    // Plays the sound; a looped one is tracked and, with stopAfter 0 or more, stopped after that
    // many seconds. False when nothing plays.
    virtual bool PlaySound(int id, int pan, double volume, bool looped, float stopAfter, bool fade);
    virtual void PlaySoundDelayed(float delay, int id, int pan, double volume, bool looped, float stopAfter,
                                  bool fade);

    // --- life cycle ---
    static GamesBase* GetCurrent();
    void ClearPaused() { mbPaused = false; }
    // Opens the HUD's in-game menu and pauses the screen; nothing without a HUD.
    void OpenInGameMenu(const Callback& onClose);
    // A new HUD from the spawner, with its layout.
    void RecreateHud();
    // Pops to the bottom screen after ExitAndSave, else removes this screen after the update.
    void FinishExit();
    void ExitAndSave();
    const boost::shared_ptr<TMenuIntereface>& GetHud() const { return mHud; }
    void SetHud(const boost::shared_ptr<TMenuIntereface>& hud) { mHud = hud; }
    void SetScene(Scene* scene) { mScene = scene; }
    void SetOnRemoved(const Callback& callback) { mOnRemoved = callback; }
    int GetInstance() const { return miInstance; }
    bool IsSceneReady() const { return mbSceneReady; }
    void SetSceneReady(bool ready) { mbSceneReady = ready; }
    void SetRefreshHudOnUnload(bool refresh) { mbRefreshHudOnUnload = refresh; }
    bool IsExitAndSave() const { return mbExitAndSave; }
    float GetMouseX() const { return mfMouseX; }
    float GetMouseY() const { return mfMouseY; }
    int GetObservableRevealedPoints() const { return miObservableRevealedPoints; }
    int GetChildTraceRevealedPoints() const { return miChildTraceRevealedPoints; }

    // --- trophy announcements ---
    // Adds the seconds to the first queued announcement's timer.
    static void PostponeQueuedTrophy(float seconds);
    // Removes the first announcement once shown (timer 0 or less) and unpauses the screen.
    void PopShownTrophy();
    static void ClearTrophyQueue();

    // --- screen commands ---
    CommandPtr AddScreenCommand(const Callback& action, float duration, float delay);
    CommandPtr AddScreenUpdateCommand(const TCommand::TickCallback& perTick, float duration, float delay);
    // Drops the command from the screen's list (it keeps running); false when it is gone or not
    // listed.
    bool ForgetScreenCommand(const boost::weak_ptr<TCommand>& command);
    // Forgets the command and removes it from the manager unrun; false when it is gone, finished
    // or not the screen's.
    bool CancelScreenCommand(const boost::weak_ptr<TCommand>& command);
    const std::vector<CommandPtr>& GetScreenCommands() const { return mScreenCommands; }

    // --- delayed helpers ---
    void SetClipEnabledDelayed(const std::string& path, float delay, bool on);
    void SetParticleStoppedDelayed(const std::string& path, float delay, bool stopped);
    void SetParticleStoppedInDelayed(const std::string& path, Scene* scene, float delay, bool stopped);
    void AddDelayedEffectCommand(float delay, const std::string& particle, const std::string& path,
                                 Scene* scene);
    void ScheduleFaderReset(const std::string& path, float delay, float time, bool restart);

    // --- named timers ---
    void StartTimer(const std::string& name);
    float GetTimerTime(const std::string& name) const;
    void SetTimerTime(const std::string& name, float seconds);
    float TakeTimer(const std::string& name);
    const std::vector<sSimpleTimer>& GetTimers() const { return mTimers; }

    // --- looped sounds ---
    void StopLoopedSoundInstance(Plox::SoundInstance* instance, bool fade);
    void StopAllSounds(bool fade);
    void ReleaseLoopedSounds();
    std::size_t GetLoopedSoundCount() const { return mLoopedSounds.size(); }

    // --- scripted mouse move ---
    void MoveMouseTo(float x, float y, bool lock);
    // The pointer follows the path over the duration, confined to it; real mouse input reaches
    // no widget meanwhile.
    void StartMouseMove(const boost::shared_ptr<Path>& path, float duration);
    void MouseMoveStep(float dt);
    // Ends the move and gives the mouse back.
    void StopMouseMove();
    bool IsMouseMoving() const { return mMousePath != nullptr; }

    // --- scene helpers ---
    // The registered callback "GamesBase::mEnableImageC".
    bool mEnableImageC(std::string path, bool on) { return SetClipEnabled(path, on); }
    boost::shared_ptr<Plox::ButtonEx> AddImageButton(const std::string& image, const std::string& overImage,
                                                     const std::string& downImage, int id);
    // A button made from the scene's button description, drawn and placed by the clip
    // "_root." + name.
    boost::shared_ptr<Plox::ButtonEx> SpawnButton(const std::string& clipName, const std::string& descName);
    boost::shared_ptr<PFX::pfxParticleSystem>
    SpawnParticleAtClip(const std::string& particle, const std::string& path, bool drawnByManager);
    boost::shared_ptr<Clip> SpawnParticleInClip(const std::string& particle, const std::string& path);
    boost::shared_ptr<Clip> AddParticleToClip(const std::string& particle, const std::string& path,
                                              Scene* scene);

protected:
    // True while something on the screen must not be covered by a trophy popup.
    bool IsBusyForTrophy() const;
    void CopyMousePosition();
    void SwitchOffExclusiveMouse();

    bool mbPointing = false;
    int miObservableRevealedPoints = 0;
    int miChildTraceRevealedPoints = 0;
    float mfMouseX = 0.0f;
    float mfMouseY = 0.0f;
    boost::shared_ptr<Path> mMousePath;
    CommandPtr mMouseMoveCommand;
    float mfMouseMoveTime = 0.0f;
    float mfMouseMoveDuration = 1.0f;
    boost::shared_ptr<TMenuIntereface> mHud;
    bool mbRefreshHudOnUnload = true;
    bool mbSceneReady = false;
    bool mbExitAndSave = false;
    bool mbExitToMenu = false;
    std::vector<CommandPtr> mScreenCommands;
    // Looped sounds by handle: the sound manager may reuse an instance's channel.
    std::vector<std::pair<Plox::SoundInstanceHandle, int>> mLoopedSounds;
    std::vector<sSimpleTimer> mTimers;
    Callback mOnRemoved;
    int miInstance = 0;
    bool mbSaveProfileOnDestroy = false;

private:
    void StopLoopedEntry(std::size_t index, bool fade);
};

// Resets the process-wide values of the screen life cycle (used by ResetGameCoreState).
void ResetGamesBaseState();
