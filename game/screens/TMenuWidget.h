#pragma once

#include "game/core/SceneControlHelper.h"
#include "game/core/TMenuIntereface.h"
#include "game/screens/MinigameTimer.h"

#include <boost/serialization/access.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <functional>

#include <memory>
#include <string>
#include <vector>

class GamesBase;
class Hint;
class MenuHost;
class PathWalker;
class Scene;
class SettingsDialog;
class TCommand;
class cQuestionScreen;

namespace Plox
{
class ButtonEx;
class PloxMatrix3;
class TFaderInf;
class WidgetManager;
} // namespace Plox

// The HUD bar of a game screen: the clip tree of "properties\\Menu.xml" with the inventory,
// hidden-object and minigame bars (modes 0, 1 and 2) and the animated switch between them, the
// notebook, trophy, hint, help and menu buttons, the minigame progress bar and its buttons, the
// in-game menu with its YES/NO box, the tooltip and the points. Its buttons are hidden,
// hit-while-hidden widgets of the owning screen that follow clips of the HUD's tree; the tree
// draws their look. The HUD's own clip operations (SceneControlHelper) work on that tree.
//
// The class is spread over several files by job: TMenuWidget.cpp (life, input, points, update),
// TMenuWidgetLayout.cpp (the tree and the buttons), TMenuWidgetModes.cpp (modes, the switch,
// timer pauses, gears), TMenuWidgetMenu.cpp (in-game menu and YES/NO box), TMenuWidgetState.cpp
// (saved state), TMenuWidgetPaint.cpp (drawing), and one file each for the minigame timer, the
// hint compass, the trophy popup, the notebook icon and the help pages.
class TMenuWidget : public TMenuIntereface, public SceneControlHelper
{
public:
    using ButtonPtr = boost::shared_ptr<Plox::ButtonEx>;

    static constexpr const char* kLayoutFile = "properties\\Menu.xml";
    static constexpr int kWindowWidth = 1024;
    static constexpr int kWindowHeight = 768;
    // Seconds of an animated mode switch and of its steps.
    static constexpr float kSwitchHideTime = 0.4f;
    static constexpr float kSwitchShowTime = 1.5f;
    static constexpr float kSwitchEndTime = 2.0f;
    // Updates between two steps of the points shown towards the profile's points.
    static constexpr int kPointsSyncUpdates = 10;

    // A HUD for the current screen, used when a HUD object is read back from a location state.
    TMenuWidget();
    // A HUD for the screen; the settings dialog of the in-game menu reaches the application
    // through the menu host (may be null).
    explicit TMenuWidget(GamesBase* owner, MenuHost* menuHost = nullptr);
    ~TMenuWidget() override;
    TMenuWidget(const TMenuWidget&) = delete;
    TMenuWidget& operator=(const TMenuWidget&) = delete;

    // --- scene node ---
    Plox::TClipContent* Clone() const override { return nullptr; }
    // The HUD tree, then the tooltip beside the mouse.
    void Draw(Plox::Graphics* g, const Plox::PloxMatrix3& matrix) override;

    // --- the HUD interface ---
    void SetHudMode(int mode) override;
    void SwitchHudMode(int mode, const Callback& done) override;
    int GetHudMode() const override { return miMode; }
    void SetProgressEnabled(bool enabled) override;
    void BeginMinigameTimer(float seconds, const Callback& onTimeEnd) override;
    bool StartProgressCountdown() override;
    int PauseTimer() override;
    int ResumeTimer() override;
    bool IsTimerPaused() const override { return mTimer.IsPaused(); }
    float GetTimeLeft() const override;
    void SetProgress(float value) override;
    void RaiseButtons() override;
    void OnHintUsed() override;
    void ShowHoleParticles(float x, float y, bool on) override;
    bool IsTemporarilyShown() override { return mbTrophyShown; }
    void SetButtonsHidden(bool hidden) override;
    void PaintHud(Plox::Graphics* g) override;
    void AddPoints(int points) override;
    void SetPoints(int points) override;
    bool CanOpenMenu() override;
    void FadeNoteButton() override;
    void FlyObservationToNote(float x, float y) override;
    bool IsQuestionScreenShown() override;
    bool IsVisible() override { return mbMenuOpen; }
    void LoadLayout() override;
    // Opens the menu straight at its question, whose YES runs `onYes`: the window's close request
    // opens it so, and the question asks whether to save and quit.
    void OpenInGameMenu(const Callback& onYes) override;
    void CloseInGameMenu() override;
    void ShowFor(float seconds) override;
    void ShowTrophyInfo(const std::wstring& text) override;
    void Tick() override;
    void TickDelta(float seconds) override;
    bool IsFloatingHintShown() override { return mbTooltipShown; }
    void OnKeyDown(int key) override;
    void SaveState(Plox::BinaryOArchive& archive) override;
    void LoadState(Plox::BinaryIArchive& archive) override;

    // --- more of the HUD ---
    Scene* GetClipTree() const { return mHudScene.get(); }
    // Buttons clickable = not locked, for notebook, hint, trophy and question.
    void SetButtonsEnabled(bool locked);
    void SetAutoShowEndButton(bool on) { mbAutoShowEndButton = on; }
    // Whether the end button counts as shown (HideMinigameEndButton clears it; a screen that
    // hides the button for a moment may put the flag back).
    bool IsEndButtonShown() const { return mbEndButtonShown; }
    void SetEndButtonShown(bool shown) { mbEndButtonShown = shown; }
    // The end button's label: "SkipText" when skip is true, "FinishText" otherwise.
    void SetEndButtonFinish(bool skip);
    void ShowMinigameEndButton();
    void HideMinigameEndButton();
    void RefreshMinigameEndButton();
    void ShowExitMinigameButton(bool on);
    // Charged compass, no recharge, no current hint target.
    void ResetHintState();
    // Gear pair g spins up with strength s and settles back.
    void SpinGears(int pair, float strength);
    // Shows or hides the trophy popup (the first trophy of a profile shows the tutorial).
    void ShowTrophyPopup(bool show);
    // The notebook icon neither opens nor closes for that long, then closes as when the pointer
    // leaves it.
    void FreezeNoteIcon(float seconds);

    // --- in-game menu ---
    void ShowInGameMenu(bool show);
    void ShowYesNo(bool show, const Callback& onYes);
    void SetYesNoOnly(bool on) { mbYesNoOnly = on; }
    bool IsYesNoOnly() const { return mbYesNoOnly; }
    // Draws only the YES/NO box of the HUD tree.
    void DrawYesNo(Plox::Graphics* g);
    void SetMenuAllowed(bool allowed) { mbMenuAllowed = allowed; }

    // --- help pages ---
    void SetQuestionHint(int index, const boost::shared_ptr<Scene>& page);
    void LoadQuestionHint(const std::string& path, bool force, int index);

    // --- accessors ---
    GamesBase* GetOwner() const { return mOwner; }
    ButtonPtr GetResetButton() const { return mTrophyButton; }
    ButtonPtr GetNotebookButton() const { return mNotebookButton; }
    ButtonPtr GetHintButton() const { return mHintButton; }
    const ButtonPtr& GetMenuButton() const { return mMenuButton; }
    const ButtonPtr& GetQuestionButton() const { return mQuestionButton; }
    const ButtonPtr& GetExitMinigameButton() const { return mExitMinigameButton; }
    const ButtonPtr& GetEndButton() const { return mEndButton; }
    const ButtonPtr& GetMenuBackdrop() const { return mMenuBackdrop; }
    const ButtonPtr& GetTrophyCatcher() const { return mTrophyCatcher; }
    const ButtonPtr& GetInputBlocker() const { return mInputBlocker; }
    const ButtonPtr& GetContinueButton() const { return mContinueButton; }
    const ButtonPtr& GetExitButton() const { return mExitButton; }
    const ButtonPtr& GetSettingsButton() const { return mSettingsButton; }
    const ButtonPtr& GetYesButton() const { return mYesButton; }
    const ButtonPtr& GetNoButton() const { return mNoButton; }
    const boost::shared_ptr<SettingsDialog>& GetSettingsDialog() const { return mSettingsDialog; }
    const boost::shared_ptr<cQuestionScreen>& GetQuestionScreen() const { return mQuestionScreen; }
    const boost::shared_ptr<Scene>& GetQuestionPage() const { return mQuestionPage; }
    const boost::shared_ptr<Scene>& GetHudScene() const { return mHudScene; }
    const Hint* GetTooltip() const { return mTooltip.get(); }
    int GetPoints() const { return miPoints; }
    int GetPauseCount() const { return mTimer.GetPauseCount(); }
    const MinigameTimer& GetTimer() const { return mTimer; }
    bool IsSwitching() const override { return mbSwitching; }
    bool IsBlocking() const { return mbBlocking; }
    bool IsHintReady() const { return mbHintReady; }
    bool IsProgressEnabled() const { return mbProgressEnabled; }
    float GetProgress() const { return mTimer.GetProgress(); }
    bool IsNoteOpen() const { return mbNoteOpen; }
    bool IsNoteFrozen() const { return mbNoteFrozen; }
    std::size_t GetPostedCommandCount() const { return mPostedCommands.size(); }

    // The letter of a mode: 'I', 'E', 'S', or ' ' for any other value.
    static char ModeLetter(int mode);
    // The process-wide hint recharge time in seconds (0 = charged).
    static float GetHintRechargeTime();
    static void SetHintRechargeTime(float seconds);
    // Resets the process-wide values of every HUD (recharge, points countdown).
    static void ResetSharedState();

private:
    // --- layout (TMenuWidgetLayout.cpp) ---
    // An image button of the owner following the clip at the path; hidden, hit while hidden,
    // with the tooltip text of the id (none for an empty id).
    ButtonPtr MakeHudButton(const char* image, const char* overImage, const char* downImage,
                            const char* clipPath, const char* tooltipId);
    // A full-window button without images, not drawn and not clickable.
    ButtonPtr MakeCatcher();
    void CreateMenuButtons();
    void CreateSettingsDialog();
    void ShowTooltip(const std::wstring& text);
    void HideTooltip();
    void PlayAppSound(const char* name, double volume);
    void PlaySound(const char* name);

    // --- modes (TMenuWidgetModes.cpp) ---
    void HideModeClips();
    // Only the bar of the current mode shows.
    void ShowModeClips();
    // Makes the clip's content visible and restarts its animation.
    void RestartClip(const std::string& path);
    void PostSwitchStep(float delay, const Callback& step);
    void EndSwitch();
    void CancelPostedCommands();
    // A switch whose steps were taken away from the screen gives back its pause.
    void CheckAbandonedSwitch();
    void ReleaseSwitchPause();
    void TickPoints();

    // --- in-game menu (TMenuWidgetMenu.cpp) ---
    void OnMenuButtonClick();
    void OpenMenuState();
    void HideMenuItems();
    void SetMenuClipsEnabled(bool on);
    void OnExitClick();
    // The YES/NO box's question becomes the HUD scene's text of that name (the question as the
    // scene writes it when the scene has no such text).
    void AskQuestion(const char* textName);
    void OnConfirmExit();
    void OnNoClick();
    void OnSettingsClick();
    void HideSettingsDialog();

    // The action, run only while this HUD still exists (for the screen's commands). The HUD's own
    // steps are not saved with a location: a loaded state makes a new HUD (RecreateHud).
    std::function<void()> WhileAlive(std::function<void()> action) const
    {
        const std::weak_ptr<int> life = mLife;
        return [life, action]
        {
            if (!life.expired())
                action();
        };
    }

    // --- minigame timer (TMenuWidgetTimer.cpp) ---
    void TickProgress();
    void OnTimeEnd();
    // The particle that runs along the bar when the time is up, in the screen's scene.
    void PlayTimeEndEffect();
    void OnEndButtonClick();
    void OnExitMinigameClick();

    // --- hint compass (TMenuWidgetCompass.cpp) ---
    void OnHintClick();
    void TickHint();
    void StartRechargeDisplay();
    // Lit segments stay, the others fade out.
    void TickSegments(float recharge);
    // The charged compass: glow pulsing, text growing in, every segment shown.
    void UpdateCompass();
    boost::shared_ptr<Plox::TFaderInf> FindFader(const std::string& path) const;
    // The looping fader of the clip fades in or out once, from the start.
    void FadeClip(const std::string& path, bool in);

    // --- trophy popup (TMenuWidgetTrophy.cpp) ---
    void OnTrophyClick();
    void OnTrophyCatcherDown();
    void TickTrophyHold();
    // The popup's clip goes once its fader has faded it out (at once without a fading fader).
    void HideTrophyClipWhenFaded();
    void ShowTrophyTutorial();

    // --- notebook icon (TMenuWidgetNotebook.cpp) ---
    void OnNotebookClick();
    void OnNotebookEnter();
    void OnNotebookLeave();
    void OpenNoteIcon();
    void CloseNoteIcon();
    // Closed and still; opens again when the pointer is on it.
    void RestNoteIcon();
    void PlayNoteAnimation(const std::string& path, bool paused);

    // --- help pages (TMenuWidgetQuestion.cpp) ---
    // The overlay of the help pages, registered with the owner under "Question".
    boost::shared_ptr<cQuestionScreen> CreateQuestionScreen();
    void OnQuestionClick();

    // Hidden buttons take clicks while hit when hidden.
    static void SetClickable(const ButtonPtr& button, bool clickable);
    Plox::WidgetManager* Manager() const;
    void Raise(const ButtonPtr& button) const;

    boost::shared_ptr<cQuestionScreen> mQuestionScreen;
    ButtonPtr mTrophyButton;
    ButtonPtr mMenuButton;
    ButtonPtr mNotebookButton;
    ButtonPtr mMenuBackdrop;
    ButtonPtr mQuestionButton;
    ButtonPtr mExitMinigameButton;
    ButtonPtr mHintButton;
    ButtonPtr mSpareButton;
    ButtonPtr mTrophyCatcher;
    ButtonPtr mInputBlocker;
    ButtonPtr mEndButton;
    ButtonPtr mContinueButton;
    ButtonPtr mExitButton;
    ButtonPtr mSettingsButton;
    ButtonPtr mYesButton;
    ButtonPtr mNoButton;
    std::unique_ptr<Hint> mTooltip;
    boost::shared_ptr<Scene> mQuestionPage;
    boost::shared_ptr<SettingsDialog> mSettingsDialog;
    boost::shared_ptr<Scene> mHudScene;
    GamesBase* mOwner = nullptr;
    MenuHost* mMenuHost = nullptr;
    std::vector<boost::shared_ptr<TCommand>> mPostedCommands;
    // Commands posted on the screen hold it weakly: a HUD replaced meanwhile is not called.
    std::shared_ptr<int> mLife = std::make_shared<int>(0);
    // The last step of the running switch; gone from the screen's list when it was cancelled.
    boost::weak_ptr<TCommand> mSwitchEnd;
    Callback mPendingSwitch;
    // What the YES button of the YES/NO box runs.
    Callback mYesAction;
    Callback mOnTimeEnd;
    Callback mDeferred;
    // The progress bar's fill and countdown, and the nested pauses.
    MinigameTimer mTimer;
    float mfBlockEnd = 0.0f;
    float mfTrophyHold = 0.0f;
    int miPoints = 0;
    bool mbBlocking = false;
    bool mbSwitching = false;
    // The running switch holds one timer pause.
    bool mbSwitchHoldsPause = false;
    bool mbNoteHovered = false;
    bool mbNoteOpen = false;
    bool mbNoteAnimating = false;
    bool mbNoteFrozen = false;
    bool mbHintReady = true;
    bool mbMenuOpen = false;
    bool mbNoteFaded = false;
    bool mbTrophyShown = false;
    // The popup was hidden and its clip waits for the fade-out to end before it goes.
    bool mbTrophyFadingOut = false;
    bool mbTrophyTutorialPending = true;
    bool mbMenuAllowed = true;
    bool mbTooltipShown = false;
    bool mbNoteLocked = false;
    bool mbAutoShowEndButton = true;
    bool mbEndButtonShown = false;
    bool mbEndButtonUsed = false;
    bool mbProgressEnabled = true;
    bool mbYesNoOnly = false;
    int miMode = 0;
    boost::shared_ptr<PathWalker> mObservationWalkerA;
    boost::shared_ptr<PathWalker> mObservationWalkerB;

    // The object carries no fields: the location state writes the HUD's values through
    // SaveState.
    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& boost::serialization::make_nvp("TMenuIntereface",
                                           boost::serialization::base_object<TMenuIntereface>(*this));
    }
};

BOOST_CLASS_EXPORT_KEY2(TMenuWidget, "TMenuWidget")
