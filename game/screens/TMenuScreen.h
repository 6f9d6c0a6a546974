#pragma once

#include "framework/widgets/EditListener.h"
#include "game/core/GamesBase.h"
#include "game/core/ProfileFiles.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <cstdint>

#include <string>
#include <vector>

class ChooseProfileWidget;
class MenuHost;
class Scene;
class SettingsDialog;

namespace Plox
{
class ButtonEx;
class EditWidget;
class Font;
} // namespace Plox

// The main menu. It stays at the bottom of the screen stack for the whole run and shows the
// scene "properties\\SceneMainMenu.xml" with five buttons (play, options, quit, trophies,
// credits), the frame with the active player's name and the change-profile button, and its own
// overlays: the options dialog, the profile chooser, the name entry for a new player and the
// quit question. Each time it comes back on top it builds the whole scene again after a fade,
// and 1.5 s after every set-up it restores the last profile. It has no HUD. Destroying it
// stores the active profile's file name as "CurrentProfilePath".
class TMenuScreen : public GamesBase, public Plox::EditListener
{
public:
    static constexpr int kNameEntryId = 6543;
    static constexpr int kNameButtonsId = 8765;
    static constexpr int kMaxNameLength = 10;
    static constexpr float kRestoreDelay = 1.5f;

    TMenuScreen(ScreenHost* host, MenuHost* menuHost);
    ~TMenuScreen() override;

    // --- screen ---
    void AddedToManager(Plox::WidgetManager* manager) override;
    // Only the name check: queued HUD messages are never shown in the menu.
    void Tick() override;
    // The base's update, then an invalidation only when something the menu shows moves or
    // changed since the last update (its scene, pending commands, particles, the fade layer,
    // the name prompt): an unchanged menu is neither painted nor presented again.
    void TickDelta(float dt) override;
    bool RepaintsEveryUpdate() const override { return false; }
    void Paint(Plox::Graphics* g) override;
    // Escape with the name entry closed asks to quit; everything else is the base's.
    void OnKeyPressed(int virtualKey) override;
    void Reload() override;
    void Exit() override;
    // The options button: click sound, then the options dialog.
    void OnEscape() override;
    const char* GetClassName() const override { return "TMenuScreen"; }

    // --- name entry: Enter creates the profile when the OK button is shown ---
    bool OnEditFilterKey(int id, int virtualKey) override;

    // --- menu ---
    void SetupScene();
    void StartMenuGlow();
    void ShowQuitQuestion(bool show);
    void AskQuit();
    void OnQuitYes();
    void OnQuitNo();
    // Catches further clicks (unless told not to), fades out, and pushes the screen when the
    // fade has ended.
    void LeaveTo(const boost::shared_ptr<GamesBase>& screen, bool blockClicks);
    void OnPlay();
    void OnCredits();
    void OnTrophies();

    // --- profiles ---
    // Loads the last player's profile when none is active. What the player chose before it (a
    // screen mode since the program started, the options' volumes and cursor switch since the
    // menu's set-up) holds, and the profile takes it.
    void RestoreProfile();
    virtual void ShowNameEntry(bool show);
    // True when the entry's text may become a new profile: not blank and no listed player's.
    bool IsNameAcceptable() const;
    void CreateProfile();
    void CancelNameEntry();
    void ShowPlayerNameFrame();
    void HidePlayerNameFrame();
    void OnChangeProfile();
    // Play clickable and its picture lit, or neither.
    void EnablePlay(bool enable);

    // --- state, for the owner and tests ---
    MenuHost* GetMenuHost() const { return mMenuHost; }
    bool IsNameEntryOpen() const { return mbNameEntryOpen; }
    bool IsQuitQuestionShown() const { return mbQuitQuestionShown; }
    bool IsSetUp() const { return mbSetUpOnce; }
    const boost::shared_ptr<Scene>& GetMenuScene() const { return mMenuScene; }
    const boost::shared_ptr<Plox::EditWidget>& GetNameEntry() const { return mNameEntry; }
    const boost::shared_ptr<Plox::ButtonEx>& GetNameOkButton() const { return mNameOk; }
    const boost::shared_ptr<Plox::ButtonEx>& GetNameCancelButton() const { return mNameCancel; }
    const boost::shared_ptr<Plox::ButtonEx>& GetPlayButton() const { return mPlay; }
    const boost::shared_ptr<Plox::ButtonEx>& GetTransitionBlocker() const { return mTransitionBlocker; }
    const boost::shared_ptr<Plox::ButtonEx>& GetQuestionBlocker() const { return mQuestionBlocker; }
    const boost::shared_ptr<Plox::ButtonEx>& GetChangeProfileButton() const { return mChangeProfile; }
    const boost::shared_ptr<Plox::ButtonEx>& GetQuitYesButton() const { return mQuitYes; }
    const boost::shared_ptr<Plox::ButtonEx>& GetQuitNoButton() const { return mQuitNo; }
    const boost::shared_ptr<SettingsDialog>& GetSettingsDialog() const { return mSettingsDialog; }
    const boost::shared_ptr<ChooseProfileWidget>& GetChooser() const { return mChooser; }
    // The text the player-name frame shows.
    const std::wstring& GetShownPlayerName() const { return mShownPlayerName; }

private:
    boost::shared_ptr<Plox::ButtonEx> MakeSceneButton(const std::string& normal, const std::string& over,
                                                      const std::string& down, const std::string& clipPath,
                                                      const Callback& onClick, bool hoverSound,
                                                      bool clickable);
    boost::shared_ptr<Plox::ButtonEx> MakeBlocker();
    void MakeNameEntry();
    void IntroMove(const std::string& path, float dx, float dy, float vx, float vy, float time,
                   const Callback& onEnd);
    void StartWaver(const std::string& path, float amplitudeX, float amplitudeY, const Callback& onEnd);
    void SetNameTexts(const std::wstring& name);
    void PlayClick();
    void PlayHover();
    void FocusMenu();
    // The settings the player changed since the scene was set up (the screen mode: since the
    // program started, on the splash and the title too).
    KeptSettings SettingsChosenSinceSetUp() const;

    MenuHost* mMenuHost = nullptr;
    bool mbNameEntryOpen = false;
    bool mbSetUpOnce = false;
    bool mbQuitQuestionShown = false;
    boost::shared_ptr<Scene> mMenuScene;
    Plox::Font* mNameFont = nullptr;
    boost::shared_ptr<Plox::EditWidget> mNameEntry;
    boost::shared_ptr<Plox::ButtonEx> mNameOk;
    boost::shared_ptr<Plox::ButtonEx> mNameCancel;
    boost::shared_ptr<Plox::ButtonEx> mQuitYes;
    boost::shared_ptr<Plox::ButtonEx> mQuitNo;
    boost::shared_ptr<Plox::ButtonEx> mQuestionBlocker;
    boost::shared_ptr<Plox::ButtonEx> mPlay;
    boost::shared_ptr<Plox::ButtonEx> mOptions;
    boost::shared_ptr<Plox::ButtonEx> mQuit;
    boost::shared_ptr<Plox::ButtonEx> mTrophies;
    boost::shared_ptr<Plox::ButtonEx> mCredits;
    boost::shared_ptr<Plox::ButtonEx> mTransitionBlocker;
    boost::shared_ptr<SettingsDialog> mSettingsDialog;
    boost::shared_ptr<ChooseProfileWidget> mChooser;
    boost::shared_ptr<Plox::ButtonEx> mChangeProfile;
    std::wstring mShownPlayerName;
    // The options' volumes and cursor switch as the application had them at the scene's set-up.
    float mMusicVolumeAtSetUp = 0.0f;
    float mSoundVolumeAtSetUp = 0.0f;
    bool mCustomCursorsAtSetUp = false;
    // What the menu showed at the last update, to tell whether it changed since.
    std::uint64_t mLastPictureFingerprint = 0;
    // Running glows left unpainted because their next draw would show the same pixels, and the
    // widget manager's paint pass count then: a pass since that did not paint the menu owes them
    // the advance its draw would have made.
    std::vector<boost::weak_ptr<Plox::TFaderInf>> mUndrawnGlows;
    std::uint64_t mUndrawnGlowsPass = 0;
    // Advances the glows a paint pass left out, as its draw would have.
    void AdvanceUndrawnGlows();
};

// Builds the named story screen (LocationFactory) and hands the menu over to it; false, with
// nothing else done, when nothing could be built.
bool CreateLocationByName(const std::string& className, TMenuScreen& menu);
// Resumes the active profile's saved location; false without an active profile or when its
// location cannot be built.
bool ContinueGame(TMenuScreen& menu);
