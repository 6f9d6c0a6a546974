#pragma once

#include "framework/base/SoundManager.h"
#include "framework/graphics/TRect.h"
#include "framework/scene/SceneOwner.h"
#include "game/core/SceneControlHelper.h"
#include "game/core/StatsScreen.h"
#include "game/core/TGameBaseWidget.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Clip;
class GameStatsCollector;
class Highlighting;
class Hint;
class HiddenObjectsList;
class HintSceneScreen;
class HoleHint;
class OverlayScreen;
class OverlayScreensManager;
class Path;
class PointingHint;
class TakeUseGamesBase;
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
//
// While it is the screen on top (added to the manager, or the last to run its update) it is the
// current scene owner, so particles of saved scenes read back into it.
class GamesBase : public TGameBaseWidget, public SceneControlHelper, public StatsScreen, public SceneOwner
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
    // Another screen covers this one: the hover text goes with the pointer, the message waits
    // (see mCoveredMessage), and the progress is saved when the scene is ready.
    void OnCovered(Plox::Widget* newTop) override;
    // On top again: a message that waited under the cover goes on where it stood.
    void OnActivated() override;
    void OnMouseMove(int x, int y) override;
    // The HUD sees the key first (Esc toggles its in-game menu), then the widget base.
    void OnKeyPressed(int virtualKey) override;
    // A release inside the message's rectangle closes a message that allows it.
    void OnMouseUpAt(int x, int y) override;
    void Unload() override;
    // Button 10002: SaveProgress, then leave for the bottom screen.
    void ExitWithFlag() override;
    // The base fade; the HUD blocks clicks meanwhile and the first trophy waits 1 s more.
    float FadeOut() override;

    // --- scene owner ---
    using TGameBaseWidget::CreateParticleSystem;
    using TGameBaseWidget::SpawnParticle;
    // A saved scene's particle read back: a system of the named effect in the screen's particle
    // manager (managed; the manager updates it, its clip draws it), or one the caller holds
    // alone; the reader places it.
    boost::shared_ptr<PFX::pfxParticleSystem> SpawnParticle(const std::string& name) override;
    boost::shared_ptr<PFX::pfxParticleSystem> CreateParticleSystem(const std::string& name) override;
    // A scene's particle element: a controller for a new system of the named effect at the
    // element's place, with the element's settings; null when the effect cannot be made.
    boost::shared_ptr<Plox::TClipContent> CreateParticleContent(const ParticleDesc& desc) override;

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

    // --- hidden-object lists (the screen only refers to them) ---
    // A new list of the owner, registered with it; empty without an owner.
    static boost::shared_ptr<HiddenObjectsList>
    CreateHiddenObjectsList(const boost::shared_ptr<TakeUseGamesBase>& owner, const std::string& name);
    // Adds the list unless it is listed; expired entries met on the way are dropped.
    void AddHiddenObjectsList(const boost::shared_ptr<HiddenObjectsList>& list);
    void RemoveHiddenObjectsList(const boost::shared_ptr<HiddenObjectsList>& list);
    // The first live list of exactly that name, or empty.
    boost::shared_ptr<HiddenObjectsList> FindHiddenObjectsList(const std::string& name) const;
    const std::vector<boost::weak_ptr<HiddenObjectsList>>& GetHiddenObjectsLists() const
    {
        return mHiddenObjectsLists;
    }

    // --- screen commands ---
    // A command the screen cancels when it unloads. An unsaved one (`saved` false) leaves only its
    // flag in a saved state: for actions that have no registered name and need not outlive a resume.
    CommandPtr AddScreenCommand(const Callback& action, float duration, float delay, bool saved = true);
    CommandPtr AddScreenUpdateCommand(const TCommand::TickCallback& perTick, float duration, float delay,
                                      bool saved = true);
    // Drops the command from the screen's list (it keeps running); false when it is gone or not
    // listed.
    bool ForgetScreenCommand(const boost::weak_ptr<TCommand>& command);
    // Drops the commands the manager no longer holds (finished or removed) from the list; run
    // after each update of the commands.
    void ForgetFinishedScreenCommands();
    // Forgets the command and removes it from the manager unrun; false when it is gone, finished
    // or not the screen's.
    bool CancelScreenCommand(const boost::weak_ptr<TCommand>& command);
    const std::vector<CommandPtr>& GetScreenCommands() const { return mScreenCommands; }

    // --- delayed helpers ---
    // Each posts a screen command whose step is one of the registered members below, so a state
    // saved while the step waits still runs it after a load; a step in a scene given by pointer
    // is not saved.
    void SetClipEnabledDelayed(const std::string& path, float delay, bool on);
    void SetParticleStoppedDelayed(const std::string& path, float delay, bool stopped);
    void SetParticleStoppedInDelayed(const std::string& path, Scene* scene, float delay, bool stopped);
    void AddDelayedEffectCommand(float delay, const std::string& particle, const std::string& path,
                                 Scene* scene);
    void ScheduleFaderReset(const std::string& path, float delay, float time, bool restart);
    // The registered steps of the delayed helpers ("GamesBase::mSetClipEnabled" and so on).
    void mSetClipEnabled(std::string path, bool on) { SetClipEnabled(path, on); }
    void mSetParticleStopped(std::string path, bool stopped) { SetParticleStopped(path, stopped); }
    void mAddParticleToClip(std::string particle, std::string path);
    void mResetFader(std::string path, float time, bool restart) { ResetFader(path, time, restart); }
    void mPlaySoundLater(int id, int pan, float volume, bool looped, float stopAfter, bool fade);
    // "GamesBase::mRemoveSpentClip": a spent effect's clip leaves its parent, when both still exist.
    void mRemoveSpentClip(boost::weak_ptr<Clip> parent, boost::weak_ptr<Clip> child);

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
    // A button reporting to this screen, inserted into the widget manager. It leaves the manager
    // when the screen goes, whoever still holds it (the HUD, an overlay screen).
    boost::shared_ptr<Plox::ButtonEx> AddImageButton(const std::string& image, const std::string& overImage,
                                                     const std::string& downImage, int id);
    // The click button of a scene object of this screen (BaseObject::CreateButton). The object
    // may outlive the screen (held elsewhere); if the screen goes while still on the manager, the
    // button leaves the manager with the object's hooks cleared first, since they call the
    // object's owner, which is gone by then.
    void KeepObjectButton(const boost::shared_ptr<Plox::ButtonEx>& button);
    // A button made from the scene's button description, drawn and placed by the clip
    // "_root." + name.
    boost::shared_ptr<Plox::ButtonEx> SpawnButton(const std::string& clipName, const std::string& descName);
    boost::shared_ptr<PFX::pfxParticleSystem>
    SpawnParticleAtClip(const std::string& particle, const std::string& path, bool drawnByManager);
    boost::shared_ptr<Clip> SpawnParticleInClip(const std::string& particle, const std::string& path);
    boost::shared_ptr<Clip> AddParticleToClip(const std::string& particle, const std::string& path,
                                              Scene* scene);

    // --- messages and message boxes ---
    // The process-wide layout of messages.
    static void SetMessageLayout(float x, float y, float frameX);
    // Moves exactly one message to the offsets (x, y).
    static void SetMessageLayoutOnce(float x, float y);
    void LayoutHintRect();
    // Each returns the seconds the text shows; seconds -1 means 86400.
    float ShowMessage(const std::wstring& text, int seconds, float fade);
    // 0.12 s per character, 3 to 600 s.
    float ShowTimedMessage(const std::wstring& text, float fade);
    float ShowMessageWithCallback(const std::wstring& text, int seconds, float fade,
                                  const Callback& onClosed);
    float ShowTimedMessageWithCallback(const std::wstring& text, float fade, const Callback& onClosed);
    void ShowTutorialMessage(const std::wstring& text, const Callback& onClosed, bool clickToClose);
    void ShowTutorialMessageAt(const std::wstring& text, float x, float y, const Callback& onClosed,
                               bool clickToClose, bool showFrame);
    // Closes the current message.
    void HideHintBlockers();
    // Hides the hover text of the thing under the pointer.
    void HideCursorText();
    // Closes the message and the tutorial arrow quickly.
    void HideHints();
    float ShowMessageBox(const std::wstring& text, int seconds, float fade, const Callback& onClosed);
    void ShowMessageBoxFor(bool show, int seconds);
    void ShowPromptMessage(const std::wstring& text, const Callback& onClosed, bool closeOnClick,
                           bool clickable);
    // A message box for 0.12 s per character, 1 to 86400 s.
    float HighlightPosition(const std::wstring& text, float fade);
    // The same, and the point is highlighted when the box closes.
    float HighlightWithFader(float x, float y, const std::wstring& text, float fade);
    // Closes the message box (a prompt stays).
    void DismissMessage();
    void CloseMessage();
    // Drops every message, box, prompt and pointing without running their callbacks.
    void ClearMessageState();
    // Draws the hover text, messages, highlight, arrows and message box above the scene, then the
    // overlays and the HUD.
    virtual void PaintHintLayer(Plox::Graphics* g);
    // The cursor text, highlighting, message, arrows and message box of the hint layer.
    void PaintMessages(Plox::Graphics* g);
    boost::shared_ptr<Hint> GetCursorObject() const { return mCursorText; }
    bool IsMessageShowing() const;
    bool IsMessageBoxShowing() const;

    // --- catchers, pointing prompts, highlights and hint scenes ---
    void CreateOverlays(bool force);
    void RefreshOverlays();
    // Ends every scene set-up: HUD in location mode when asked, fresh catchers, scene ready.
    void PrepareOverlays(bool resetHud);
    // Makes the button the only clickable thing and points at it (at its middle, or `aimAbove`
    // pixels above it); the callback runs on its click.
    void PointAtObject(const boost::shared_ptr<Plox::ButtonEx>& button, const Callback& onDone,
                       int mousePicture, float aimAbove = 0.0f);
    // PointAtObject for the button of the first object of that name; nothing when none.
    void PointAtObjectNamed(const std::string& name, const Callback& onDone, int mousePicture);
    void PointAtPosition(float x, float y);
    void EndPointing(const boost::shared_ptr<Plox::ButtonEx>& button);
    // Ends a highlight.
    virtual void CancelPointing();
    void ShowMessageAtPosition(float x, float y, float seconds, std::uint8_t alpha, int size, float fadeIn);
    void HighlightPointFor(float seconds, std::uint8_t alpha, float fadeIn);
    int ShowHighlightingAt(int x, int y, int size);
    void SetBlockerHitWhenHidden(bool on);
    void ShowHintScene(const boost::shared_ptr<Scene>& scene);
    void ShowMajorHintScreen();
    boost::shared_ptr<OverlayScreen> LoadFadingScene(const std::string& name,
                                                     const boost::shared_ptr<OverlayScreen>& screen);

    // --- points, reveals and notebook notes ---
    void AddPoints(int n);
    void SetPoints(int n);
    float RevealTrace(float x, float y, const std::string& location, const std::string& noteName,
                      const std::wstring& noteText, const std::wstring& message, float fade, bool noScore);
    float RevealObservable(float x, float y, const std::string& location, const std::string& noteName,
                           const std::wstring& noteText, const std::wstring& message, float fade);
    void AddNotebookNoteFromTexts(const std::string& prefix, const std::string& location);

    // --- hint objects, for the HUD and tests ---
    const boost::shared_ptr<Hint>& GetMessageHint() const { return mMessageHint; }
    const boost::shared_ptr<Hint>& GetMessageBoxHint() const { return mMessageBoxHint; }
    const boost::shared_ptr<PointingHint>& GetPointerArrow() const { return mPointerArrow; }
    const boost::shared_ptr<PointingHint>& GetHintArrow() const { return mHintArrow; }
    const boost::shared_ptr<Highlighting>& GetHighlighting() const { return mHighlighting; }
    const boost::shared_ptr<HintSceneScreen>& GetMajorHintScreen() const { return mMajorHintScreen; }
    const boost::shared_ptr<OverlayScreensManager>& GetScreensManager() const { return mScreensManager; }
    const Plox::TRect<float>& GetHintRect() const { return mHintRect; }
    bool IsPointing() const { return mbPointing; }
    bool IsPrompt() const { return mbPrompt; }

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
    std::vector<boost::weak_ptr<HiddenObjectsList>> mHiddenObjectsLists;
    Callback mOnRemoved;
    // The statistics told that this screen's level started (when it was added).
    boost::weak_ptr<GameStatsCollector> mStartedStats;
    int miInstance = 0;
    bool mbSaveProfileOnDestroy = false;

    // Messages, prompts, highlights and overlays.
    using ButtonPtr = boost::shared_ptr<Plox::ButtonEx>;
    boost::shared_ptr<Hint> mCursorText;
    boost::shared_ptr<PointingHint> mPointerArrow;
    boost::shared_ptr<PointingHint> mHintArrow;
    Callback mOnPointingDone;
    boost::shared_ptr<Hint> mMessageHint;
    CommandPtr mMessageCommand;
    // The message's close command as it stood when another screen covered this one, and the
    // clock then (ms). A covered screen is disabled, so its commands, the message's close among
    // them, wait; the message's showing time, which follows the clock, is held back by the time
    // of the cover, so the message shows on for the time it had left.
    CommandPtr mCoveredMessage;
    int miCoveredAtMs = 0;
    Callback mOnMessageClosed;
    ButtonPtr mMessageCatcher;
    ButtonPtr mRevealBlocker;
    bool mbMessageClickCloses = false;
    boost::shared_ptr<Highlighting> mHighlighting;
    boost::shared_ptr<HoleHint> mHoleHint;
    ButtonPtr mPointingBlocker;
    boost::shared_ptr<HintSceneScreen> mMajorHintScreen;
    boost::shared_ptr<Hint> mMessageBoxHint;
    CommandPtr mMessageBoxCommand;
    Callback mOnMessageBoxClosed;
    bool mbHighlightAfterBox = false;
    float mfHighlightX = 0.0f;
    float mfHighlightY = 0.0f;
    int miMessageBoxX = 650;
    int miMessageBoxY = 250;
    int miMessageBoxHomeX = 650;
    int miMessageBoxHomeY = 250;
    bool mbPrompt = false;
    bool mbShowPortrait = true;
    bool mbDimScreen = true;
    bool mbShowBoxFrame = true;
    CommandPtr mPointerCommand;
    ButtonPtr mMessageBoxCatcher;
    ButtonPtr mTutorialCatcher;
    int miMessageBottom = 96;
    Plox::TRect<float> mHintRect;
    boost::shared_ptr<OverlayScreensManager> mScreensManager;

private:
    // Every live list, front to back, updates or sees a mouse release; expired entries are
    // skipped, not dropped.
    void UpdateHiddenObjectsLists();
    void ReportReleaseToHiddenObjectsLists();
    void ForEachHiddenObjectsList(void (HiddenObjectsList::*step)());
    void StopLoopedEntry(std::size_t index, bool fade);
    // The message and overlay objects of a new screen.
    void CreateHintObjects();
    void SetHudButtonsHidden(bool hidden);
    // Takes every living button made by AddImageButton or kept by KeepObjectButton off its
    // parent, while this screen can still take the mouse-leave report.
    void DetachOwnButtons();
    int WindowWidth() const;
    int WindowHeight() const;
    Plox::WidgetManager* FindManager() const;
    // A catcher off: not hit while hidden, and with clear callbacks.
    static void CatcherOff(const ButtonPtr& catcher, bool clearCallback);
    static void CatcherOn(const ButtonPtr& catcher, const Callback& onClick);
    // The buttons made by AddImageButton; their listener is this screen.
    std::vector<boost::weak_ptr<Plox::ButtonEx>> mOwnButtons;
    // The click buttons of this screen's scene objects; their listener is this screen too.
    std::vector<boost::weak_ptr<Plox::ButtonEx>> mObjectButtons;
};

// Resets the process-wide values of the screen life cycle (used by ResetGameCoreState).
void ResetGamesBaseState();
