/*
 * Builds and runs the main menu: a scene supplies pictures and positions, and buttons attached to
 * its clips take the mouse and call back into the class. Reload drops the old set-up and
 * SetupScene builds a new one, after which a delayed RestoreProfile loads a player or opens the
 * name entry. The quit question, options, profile chooser and name entry all live on this one
 * screen and are switched by showing and hiding. TickDelta compares the scene with the update
 * before and asks for just the repaint it needs. Leaving for another screen goes through a fade
 * and then the menu host.
 */
#include "game/screens/TMenuScreen.h"

#include "framework/base/Log.h"
#include "framework/base/StringHelpers.h"
#include "framework/graphics/Graphics.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TRenderableString.h"
#include "framework/scene/TStringRenderable.h"
#include "framework/scene/TTransModifer.h"
#include "framework/scene/pfxParticleManager.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProfileFiles.h"
#include "game/core/ProfileHost.h"
#include "game/core/ScreenHost.h"
#include "game/core/TWidgetFader.h"
#include "game/core/TrophyCatalogue.h"
#include "game/screens/ChooseProfileWidget.h"
#include "game/screens/CreditsLauncher.h"
#include "game/screens/FadeOutThen.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/MenuHost.h"
#include "game/screens/ProfileSlots.h"
#include "game/screens/SceneWidgets.h"
#include "game/screens/ScenePictureState.h"
#include "game/screens/SettingsDialog.h"
#include "game/screens/TrophyRoomLauncher.h"
#include "game/screens/UnreadableProfile.h"

#include <cwctype>

namespace
{
constexpr const char* kMenuScene = "properties\\SceneMainMenu.xml";
constexpr const char* kClickSound = "SND_COMMON_MENUCLICK";
constexpr const char* kHoverSound = "SND_COMMON_GUI_OVER";
constexpr int kEnterKey = 13;
constexpr int kMusicTrack = 6;

// An empty text counts as blank too.
bool IsBlank(const std::wstring& text)
{
    for (const wchar_t c : text)
        if (c != L' ' && c != L'\t' && c != L'\n')
            return false;
    return true;
}

// The menu's scene buttons are hidden widgets drawn by their clips, so their reaction to the mouse
// while hidden is what turns them on and off. A button not made yet is skipped.
void SetClickable(const boost::shared_ptr<Plox::ButtonEx>& button, bool clickable)
{
    if (button)
        button->SetHitWhenHidden(clickable);
}
} // namespace

TMenuScreen::TMenuScreen(ScreenHost* host, MenuHost* menuHost) : GamesBase(host), mMenuHost(menuHost)
{
    if (mMenuHost != nullptr)
    {
        mButtonFont = mMenuHost->FindFont("FONT_DEFAULT");
        mNameFont = mMenuHost->FindFont("FONT_PLYER_NAME_TYPE");
    }
    mHud.reset();
}

TMenuScreen::~TMenuScreen()
{
    // Notes which profile is current, so that RestoreProfile can begin with it the next time a
    // menu is set up.
    if (mMenuHost != nullptr)
        StoreCurrentProfilePath(*mMenuHost);
}

void TMenuScreen::AddedToManager(Plox::WidgetManager* manager)
{
    GamesBase::AddedToManager(manager);
    ShowFaderWidget();
    // The first time there is no earlier picture to fade from, so the fade is cleared; later
    // entries keep it, and Reload waits for the fade-out.
    if (!mbSetUpOnce)
        ClearFade();
    Reload();
}

void TMenuScreen::Reload()
{
    // The first set-up runs at once. A later one is queued for when the screen has faded out, so
    // the player does not see the scene being exchanged.
    const float time = mbSetUpOnce ? FadeOut() : 0.0f;
    Unload();
    if (mbSetUpOnce)
        AddCommand([this] { SetupScene(); }, time);
    else
        SetupScene();
    mbSetUpOnce = true;
}

boost::shared_ptr<Plox::ButtonEx>
TMenuScreen::MakeSceneButton(const std::string& normal, const std::string& over, const std::string& down,
                             const std::string& clipPath, const Callback& onClick, bool hoverSound,
                             bool clickable)
{
    boost::shared_ptr<Plox::ButtonEx> button = AddImageButton(normal, over, down, 0);
    button->SetClickCallback(onClick);
    if (hoverSound)
        button->SetMouseEnterCallback([this] { PlayHover(); });
    AttachWidgetToClip(mMenuScene.get(), clipPath, button);
    // The clip draws the button; the widget stays hidden, and `clickable` decides whether it
    // answers the mouse from the start.
    button->SetShown(false);
    button->SetHitWhenHidden(clickable);
    return button;
}

// Makes an invisible area over the 1024 by 768 screen that takes the clicks meant for what lies
// under it. It starts switched off.
boost::shared_ptr<Plox::ButtonEx> TMenuScreen::MakeBlocker()
{
    boost::shared_ptr<Plox::ButtonEx> blocker = AddImageButton("", "", "", 0);
    blocker->Resize(0, 0, 1024, 768);
    blocker->SetShown(false);
    blocker->SetHitWhenHidden(false);
    return blocker;
}

void TMenuScreen::MakeNameEntry()
{
    mNameEntry.reset(new Plox::EditWidget(kNameEntryId, this));
    mNameEntry->mSelf = mNameEntry;
    mNameEntry->Resize(330, 380, 360, 50);
    // The menu's general font stands in when the name font was not found; with neither, the entry
    // keeps the font it has.
    Plox::Font* font = mNameFont != nullptr ? mNameFont : mButtonFont;
    if (font != nullptr)
        mNameEntry->SetEditFont(font, nullptr);
    mNameEntry->SetMaxLength(kMaxNameLength);
    mNameEntry->SetShown(false);

    const auto makeButton = [this](const std::string& normal, const std::string& over,
                                   const std::string& clip, const Callback& onClick)
    {
        // The normal picture also serves as the pressed one. Both buttons share one id, which is
        // enough because they are told apart by their callbacks.
        boost::shared_ptr<Plox::ButtonEx> button = AddImageButton(normal, over, normal, kNameButtonsId);
        button->Resize(700, 390, 80, 80);
        button->SetClickCallback(onClick);
        button->SetMouseEnterCallback([this] { PlayHover(); });
        // Placed by the clip, drawn as a widget.
        AttachWidgetToClip(mMenuScene.get(), clip, button, false);
        button->SetShown(false);
        return button;
    };
    mNameOk = makeButton("IMAGE_OK_SIGN", "IMAGE_OK_SIGN_H", "_root.OKButtH", [this] { CreateProfile(); });
    mNameCancel =
        makeButton("IMAGE_FAIL_SIGN", "IMAGE_FAIL_SIGN_H", "_root.FailButtH", [this] { CancelNameEntry(); });
}

void TMenuScreen::SetupScene()
{
    // Both flags go back to closed, because the new scene starts without a name entry or a quit
    // question.
    mbNameEntryOpen = false;
    mbQuitQuestionShown = false;
    if (mMenuHost != nullptr)
    {
        mMenuHost->SelectMusicSet(GetClassName());
        mMenuHost->LoadStringTable("properties\\localized\\MainMenu.xml");
        mMenuHost->LoadStringTable("properties\\localized\\Cutscenes.xml");
        mMenuHost->LoadStringTable("properties\\localized\\CritMoments.xml");
    }
    // The widgets of an earlier set-up leave the manager as they are released.
    mSettingsDialog.reset();
    mChooser.reset();
    mMenuScene = Scene::Create();
    // A scene that fails to load is logged and the set-up goes on: attaching, moving and waving
    // each skip a clip they cannot find.
    if (!mMenuScene->LoadScene(kMenuScene))
        WriteLog("Menu: nie wczytano sceny '%s'", kMenuScene);
    SetScene(mMenuScene.get());

    const char* const image = "IMAGE_MM_BUTTON";
    mPlay = MakeSceneButton(
        image, "IMAGE_MM_BUTTON_G", "IMAGE_MM_BUTTON_O", "_root.Menu.button1", [this] { OnPlay(); }, true,
        true);
    mOptions = MakeSceneButton(
        image, "IMAGE_MM_BUTTON_G", "IMAGE_MM_BUTTON_O", "_root.Menu.button2", [this] { OnEscape(); }, true,
        true);
    mQuit = MakeSceneButton(
        image, "IMAGE_MM_BUTTON_G", "IMAGE_MM_BUTTON_O", "_root.Menu.button3", [this] { AskQuit(); }, true,
        true);
    mTrophies = MakeSceneButton(
        image, "IMAGE_MM_BUTTON_G", "IMAGE_MM_BUTTON_O", "_root.Bar.button4", [this] { OnTrophies(); }, true,
        true);
    mCredits = MakeSceneButton(
        image, "IMAGE_MM_BUTTON_G", "IMAGE_MM_BUTTON_O", "_root.Bar.button5", [this] { OnCredits(); }, true,
        true);

    // Nothing raises this blocker later, so it relies on being made here, after the five menu
    // buttons it has to cover.
    mTransitionBlocker = MakeBlocker();
    // A click beside an open name entry would take the keyboard away from it; this gives it back.
    mTransitionBlocker->SetLeftDownCallback([this] { FocusMenu(); });
    MakeNameEntry();

    mQuestionBlocker = MakeBlocker();
    mQuitYes = MakeSceneButton(
        "IMAGE_MM_OK_SIGN", "IMAGE_MM_OK_SIGN_H", "IMAGE_MM_OK_SIGN_O", "_root.YESNO.YES_CLIP.YesBtn",
        [this] { OnQuitYes(); }, false, false);
    if (const auto clip = mMenuScene->GetClipAs("_root.YESNO.YES_CLIP.YesBtn"))
        clip->SetVisible(false);
    mQuitNo = MakeSceneButton(
        "IMAGE_MM_FAIL_SIGN", "IMAGE_MM_FAIL_SIGN_H", "IMAGE_MM_FAIL_SIGN_O", "_root.YESNO.NO_CLIP.NoBtn",
        [this] { OnQuitNo(); }, false, false);

    if (Plox::WidgetManager* manager = GetManager())
    {
        // MakeNameEntry only creates the entry, so it joins the manager here, followed by its two
        // buttons.
        manager->AdoptWidget(mNameEntry.get(), manager);
        manager->AdoptWidget(mNameOk.get(), manager);
        manager->AdoptWidget(mNameCancel.get(), manager);
    }
    mChangeProfile = MakeSceneButton(
        "IMAGE_MM_CHANGE_PRF", "IMAGE_MM_CHANGE_PRF_OVER", "IMAGE_MM_CHANGE_PRF_ON",
        "_root.PlayerNameFrame.Button", [this] { OnChangeProfile(); }, true, false);

    // The parts start off their places and slide in. The menu then swings out its arrival, and its
    // glow starts when that swing has ended.
    IntroMove("_root.Menu", 350.0f, 0.0f, -700.0f, 0.0f, 0.5f,
              [this] { StartWaver("_root.Menu", -30.0f, 0.0f, [this] { StartMenuGlow(); }); });
    IntroMove("_root.Bar", 900.0f, 0.0f, -900.0f, 0.0f, 1.0f, {});
    IntroMove("_root.Frame2", 0.0f, -30.0f, 0.0f, 30.0f, 1.0f, {});
    IntroMove("_root.Frame1", -30.0f, 0.0f, 30.0f, 0.0f, 1.0f, {});
    IntroMove("_root.Frame3", 30.0f, 0.0f, -30.0f, 0.0f, 1.0f, {});

    // The chooser reports by callback: asking for a new profile opens the name entry, while
    // choosing one or closing the window brings the name frame back.
    mChooser.reset(new ChooseProfileWidget(mHost, mMenuHost));
    mChooser->mSelf = mChooser;
    mChooser->SetOnNew([this] { ShowNameEntry(true); });
    mChooser->SetOnChosen([this] { ShowPlayerNameFrame(); });
    mChooser->SetOnClosed([this] { ShowPlayerNameFrame(); });
    mChooser->SetVisible(false, false);
    mSettingsDialog.reset(new SettingsDialog(mHost, mMenuHost));
    mSettingsDialog->mSelf = mSettingsDialog;
    if (Plox::WidgetManager* manager = GetManager())
    {
        manager->AdoptWidget(mChooser.get(), manager);
        manager->AdoptWidget(mSettingsDialog.get(), manager);
    }
    // This must follow the adoption: the dialog makes its controls when it joins the manager, and
    // before that there would be none to hide.
    mSettingsDialog->SetShown(false);

    // These values are the baseline against which SettingsChosenSinceSetUp later tells what the
    // player has changed.
    if (const ProfileHost* settings = GetProfileHost())
    {
        mMusicVolumeAtSetUp = settings->GetMusicVolume();
        mSoundVolumeAtSetUp = settings->GetSfxVolume();
        mCustomCursorsAtSetUp = settings->UsesCustomCursors();
    }
    // The profile is restored a moment later, so the player can already use the options before it
    // is loaded.
    AddCommand([this] { RestoreProfile(); }, kRestoreDelay);
    if (mMenuHost != nullptr)
        mMenuHost->PlayMusicTrack(kMusicTrack);
}

// Shifts the clip away and lets it travel back, so the offset plus speed times time should come to
// zero. For the menu that is 350 - 700 * 0.5 = 0, for the bar 900 - 900 * 1 = 0. With other
// numbers the clip would come to rest beside its place. When the clip is missing, `onEnd` does not
// run either.
void TMenuScreen::IntroMove(const std::string& path, float dx, float dy, float vx, float vy, float time,
                            const Callback& onEnd)
{
    const auto clip = mMenuScene->GetClipAs(path);
    if (!clip)
        return;
    const auto transform = clip->GetTransform();
    transform->Translate(dx, dy);
    const CommandPtr command = AddMoveController(transform, vx, vy, time, 0.0f, false);
    if (command && onEnd)
        command->AddOnFinish(onEnd);
}

void TMenuScreen::StartWaver(const std::string& path, float amplitudeX, float amplitudeY,
                             const Callback& onEnd)
{
    const auto clip = mMenuScene ? mMenuScene->GetClipAs(path) : nullptr;
    if (!clip)
        return;
    boost::shared_ptr<TWaver> waver(new TWaver);
    waver->fWaveScaleX = amplitudeX;
    waver->fWaveScaleY = amplitudeY;
    // An axis without amplitude gets no speed either, so the clip swings along the other axis
    // alone.
    waver->fWaveSpeedX = amplitudeX != 0.0f ? 10.0f : 0.0f;
    waver->fWaveSpeedY = amplitudeY != 0.0f ? 10.0f : 0.0f;
    waver->fXDampingScaleFact = 0.025f;
    waver->fYDampingScaleFact = 0.025f;
    if (onEnd)
        waver->SetOnFinished(onEnd);
    // Reset comes after the fields and the callback are set and before the clip takes the waver as
    // its modifier.
    waver->Reset();
    clip->SetModifier(waver);
}

void TMenuScreen::StartMenuGlow()
{
    if (const auto glow = ResetFader("_root.Menu.menu_glow", 0.0f, true))
    {
        // The glow's lower limit is set to 0 for its first fade-in, so that it rises from nothing,
        // and is put back once that fade-in time has passed. From then on it keeps to its own
        // minimum.
        const float minimum = glow->GetMinAlpha();
        glow->SetMinAlpha(0.0f);
        // The command may run after the scene has been replaced. A weak pointer lets the old glow
        // go, and the command then does nothing.
        const boost::weak_ptr<Plox::TFaderInf> weak = glow;
        AddCommand(
            [weak, minimum]
            {
                if (const auto fader = weak.lock())
                    fader->SetMinAlpha(minimum);
            },
            glow->GetFadeInTime());
    }
    // The glows of the single buttons are reset with the opposite last argument to the one of the
    // menu's own glow.
    for (const char* path : {"_root.Menu.button1_glow", "_root.Menu.button2_glow", "_root.Menu.button3_glow"})
        ResetFader(path, 0.0f, false);
    RestartParticle("_root.Menu.part_above");
}

void TMenuScreen::Tick()
{
    if (!mNameEntry || !mNameOk || !mNameEntry->mVisible)
        return;
    // Checked on every update while the entry is visible, so the OK button comes and goes as the
    // player types.
    mNameOk->SetShown(IsNameAcceptable());
}

// Makes up for paint passes that left the menu out, since a running glow otherwise advances only
// by being drawn. If the pass count was 40 when the glows were noted, nothing happens while it is
// still 40. At 41 each glow that still exists advances once and the list is emptied, so that
// TickDelta can fill it again.
void TMenuScreen::AdvanceUndrawnGlows()
{
    const Plox::WidgetManager* manager = GetManager();
    if (mUndrawnGlows.empty() || manager == nullptr || manager->GetPaintPassCount() == mUndrawnGlowsPass)
        return;
    for (const auto& weak : mUndrawnGlows)
        if (const auto glow = weak.lock())
            glow->Advance();
    mUndrawnGlows.clear();
}

void TMenuScreen::TickDelta(float dt)
{
    GamesBase::TickDelta(dt);
    // The glows catch up before the scene is read, so the state below already includes their
    // advance.
    AdvanceUndrawnGlows();
    ScenePictureState picture;
    if (mMenuScene)
        picture = ReadScenePictureState(*mMenuScene);
    const auto& fadeLayer = GetFadeLayer();
    // A pending command changes nothing by waiting: what it changes when it runs shows in the
    // fingerprint of that update.
    const bool othersMoving = (mParticles && mParticles->GetCount() > 0) || (fadeLayer && fadeLayer->mVisible);
    // Two things outside the scene's own fingerprint are mixed in: whether the name entry is open,
    // because Paint then draws a heading of its own, and the scene's address, so that a newly made
    // scene counts as a change.
    const std::uint64_t fingerprint = picture.fingerprint ^ (mbNameEntryOpen ? 0x9E3779B97F4A7C15ull : 0u) ^
                                      reinterpret_cast<std::uintptr_t>(mMenuScene.get());
    // The whole screen is painted again when something outside the scene moves, when the picture
    // differs from the last update, or when a moving part has no known area.
    if (othersMoving || fingerprint != mLastPictureFingerprint || (picture.moving && !picture.movingAreaKnown))
    {
        Invalidate();
    }
    else if (picture.moving && GetManager() != nullptr && !IsDirty())
    {
        // An area without width or height means that no running glow would change a pixel in its
        // next draw.
        if (picture.movingArea.mWidth > 0 && picture.movingArea.mHeight > 0)
        {
            // Only the running glows change: the area they draw in is painted again, the rest
            // of the screen stays as it is.
            const Plox::TPoint<int> at = GetScreenPos();
            std::vector<Plox::TRect<int>> changed = std::move(picture.changedParts);
            // The parts come in scene coordinates and the manager wants screen coordinates: with
            // the menu at (10, 20), a part at (100, 50) becomes (110, 70).
            for (Plox::TRect<int>& part : changed)
                part = Plox::TRect<int>(part.mX + at.mX, part.mY + at.mY, part.mWidth, part.mHeight);
            GetManager()->InvalidateArea(Plox::TRect<int>(picture.movingArea.mX + at.mX,
                                                          picture.movingArea.mY + at.mY,
                                                          picture.movingArea.mWidth, picture.movingArea.mHeight),
                                         changed);
        }
        else if (mUndrawnGlows.empty())
        {
            // The glows would draw what they show: nothing is painted, and the next paint pass
            // that leaves the menu out owes them their advance.
            mUndrawnGlows.assign(picture.runningFaders.begin(), picture.runningFaders.end());
            // Noted together with the glows, so that AdvanceUndrawnGlows can tell when a paint
            // pass has gone by.
            mUndrawnGlowsPass = GetManager()->GetPaintPassCount();
        }
    }
    // Stored whichever branch was taken, so a single change asks for one full repaint and not for
    // one on every later update.
    mLastPictureFingerprint = fingerprint;
}

bool TMenuScreen::IsNameAcceptable() const
{
    if (!mNameEntry)
        return false;
    // Cut to the same length as in CreateProfile, so the name checked here is the name that would
    // be created.
    const std::wstring text = mNameEntry->GetEditText().substr(0, kMaxNameLength);
    if (text.empty() || IsBlank(text))
        return false;
    // A name the chooser already lists is refused; without a chooser there is nothing to compare
    // with.
    return !(mChooser && mChooser->IsNameListed(text));
}

void TMenuScreen::Paint(Plox::Graphics* g)
{
    // The draw advances every running glow.
    mUndrawnGlows.clear();
    if (mMenuScene)
        mMenuScene->Draw(g);
    if (mbNameEntryOpen && mMenuHost != nullptr)
    {
        if (Plox::Font* font = mMenuHost->FindFont("FONT_LARGE_FONT"))
        {
            g->SetFont(font);
            g->DrawString(mMenuHost->LookupText("COMMON_CREATE_PROFILE"), 400, 340);
        }
    }
    // The base class paints after the scene and the heading, so what it draws lies over them.
    GamesBase::Paint(g);
}

void TMenuScreen::OnKeyPressed(int virtualKey)
{
    // Escape asks about quitting, except while a name is being entered: then the key goes to the
    // base class.
    if (virtualKey == kEscapeKey && !mbNameEntryOpen)
    {
        AskQuit();
        return;
    }
    GamesBase::OnKeyPressed(virtualKey);
}

bool TMenuScreen::OnEditFilterKey(int /*id*/, int virtualKey)
{
    // True lets the entry handle the key itself; Enter is kept from it whether or not a profile is
    // created.
    if (virtualKey != kEnterKey)
        return true;
    // Enter stands for the OK button, so it creates no blank or duplicate profile.
    if (IsNameAcceptable())
        CreateProfile();
    return false;
}

void TMenuScreen::PlayClick()
{
    PlaySoundNamed(kClickSound, 0, 1.0, false, -1.0f, false);
}

void TMenuScreen::PlayHover()
{
    PlaySoundNamed(kHoverSound, 0, 1.0, false, -1.0f, false);
}

void TMenuScreen::FocusMenu()
{
    // While the name entry is open the keyboard stays with it: a click beside it, a cancel that
    // cannot close it (no profile loads) or a name that cannot be kept would otherwise leave the
    // player typing into nothing, with Enter and Escape both ignored.
    Plox::WidgetManager* manager = GetManager();
    if (manager == nullptr)
        return;
    if (mbNameEntryOpen && mNameEntry)
        manager->SetFocus(mNameEntry.get());
    else
        manager->SetFocus(this);
}

void TMenuScreen::ShowQuitQuestion(bool show)
{
    // An open name entry wins: the question neither opens over it nor closes it.
    if (mNameEntry && mNameEntry->mVisible)
        return;
    // The other windows are closed first. This call also switches off the transition blocker and
    // gives the keyboard to the menu.
    ShowNameEntry(false);
    if (mSettingsDialog)
        mSettingsDialog->SetShown(false);
    if (mChooser)
        mChooser->SetVisible(false, false);
    SetClipEnabled("_root.YESNO", show);
    if (const auto clip = mMenuScene ? mMenuScene->GetClipAs("_root.YESNO") : nullptr)
        clip->SetVisible(show);
    // Fitted on every opening, when both the text and its box can be looked up in the scene.
    if (show && mMenuScene)
        FitTextToFrame(*mMenuScene, "_root.YESNO.question", "_root.YESNO.picture", kQuestionMargin);
    mbQuitQuestionShown = show;
    // The blocker stands first in the list, so Yes and No are raised after it and lie above it; in
    // another order it would take their clicks.
    for (const auto& button : {mQuestionBlocker, mQuitYes, mQuitNo})
    {
        if (!button)
            continue;
        button->SetHitWhenHidden(show);
        // The blocker is switched by its reaction to clicks alone, while the two answers are shown
        // as well.
        if (button != mQuestionBlocker)
            button->SetShown(show);
        if (show)
            if (Plox::WidgetManager* manager = button->GetManager())
                manager->RaiseToTop(button.get());
    }
}

void TMenuScreen::AskQuit()
{
    PlayClick();
    ShowQuitQuestion(true);
    // The profile is saved as soon as the question is asked, whatever the answer will be.
    SaveProfileIfActive();
}

void TMenuScreen::OnQuitYes()
{
    PlayClick();
    Exit();
}

void TMenuScreen::OnQuitNo()
{
    PlayClick();
    ShowQuitQuestion(false);
    // Brings the name frame back if it was away; a frame already in place is left alone.
    ShowPlayerNameFrame();
}

void TMenuScreen::Exit()
{
    BeforeExit();
    // Popping the menu and quitting wait for the end of the fade, and in that order.
    FadeOutThen(*this,
                [this]
                {
                    if (mMenuHost == nullptr)
                        return;
                    mMenuHost->PopScreenDeferred();
                    mMenuHost->SaveAndQuit();
                });
}

// SetupScene gives this to the options button as its click action; the Escape key goes through
// OnKeyPressed and asks about quitting instead.
void TMenuScreen::OnEscape()
{
    PlayClick();
    if (mSettingsDialog)
        mSettingsDialog->SetShown(true);
}

// The captured pointer keeps the new screen alive during the fade, since nothing else here holds
// it until it is pushed. With `blockClicks` the blocker covers the menu meanwhile, so a second
// click cannot start another departure.
void TMenuScreen::LeaveTo(const boost::shared_ptr<GamesBase>& screen, bool blockClicks)
{
    if (blockClicks)
        SetClickable(mTransitionBlocker, true);
    FadeOutThen(*this,
                [this, screen]
                {
                    if (mMenuHost != nullptr)
                        mMenuHost->PushScreenDetachingDeferred(screen);
                });
}

void TMenuScreen::OnPlay()
{
    if (!GetCurrentProfile())
        return;
    PlayClick();
    // Success means the way to the profile's own location has already begun, so starting another
    // one here would push two screens.
    if (ContinueGame(*this))
        return;
    // The fallback when the profile's location cannot be made.
    const boost::shared_ptr<GamesBase> location = ConstructLocation("TLocationA", mHost);
    if (!location)
    {
        WriteLog("Menu: brak lokacji do uruchomienia");
        if (mMenuHost != nullptr)
            mMenuHost->ShowNotice(L"No location is available yet: the game cannot start.");
        return;
    }
    LeaveTo(location, true);
}

void TMenuScreen::OnCredits()
{
    PlayClick();
    const boost::shared_ptr<GamesBase> credits = CreateCreditsScreen(mHost);
    // No screen means no departure: the menu stays as it is.
    if (credits)
        LeaveTo(credits, false);
}

void TMenuScreen::OnTrophies()
{
    PlayClick();
    const boost::shared_ptr<GamesBase> room = CreateTrophyRoomScreen(mHost, mMenuHost);
    if (room)
        LeaveTo(room, true);
}

// Picture and button change together, so the menu does not show a start it would refuse.
void TMenuScreen::EnablePlay(bool enable)
{
    SetClipEnabled("_root.Menu.NewGameImg", enable);
    SetClickable(mPlay, enable);
}

// Tries three sources in turn: a profile already active, the one remembered from last time, and
// whichever profile file can be found. If none can be loaded, the player is asked for a name.
void TMenuScreen::RestoreProfile()
{
    if (GetCurrentProfile())
    {
        ShowPlayerNameFrame();
        return;
    }
    std::string base = mMenuHost != nullptr ? ReadCurrentProfilePath(*mMenuHost) : std::string();
    // The remembered path has no extension and counts only while its ".xml" file exists; a deleted
    // profile leads to the search instead.
    if (base.empty() || !ProfileFileExists(base + ".xml"))
        FindProfileFile(base);
    // The menu was open for a moment before this: a screen mode, volume or cursor switch the
    // player chose meanwhile is the latest choice, not the one the profile saved last time.
    if (LoadProfileOrKeepAside(base, mHost, mMenuHost, SettingsChosenSinceSetUp()))
    {
        WriteLog("Profile loaded");
        // The options, when open, show what the profile set.
        if (mSettingsDialog && mSettingsDialog->mVisible)
            mSettingsDialog->ShowCurrentValues();
        EnablePlay(true);
        ShowPlayerNameFrame();
        return;
    }
    SetClickable(mPlay, false);
    ShowNameEntry(true);
}

// Compares volumes and cursors with the values noted at set-up, so a slider moved away and back
// counts as untouched. The screen mode goes by a count of switches: going to a window and back
// still counts as a choice.
KeptSettings TMenuScreen::SettingsChosenSinceSetUp() const
{
    KeptSettings kept;
    const ProfileHost* settings = GetProfileHost();
    if (settings == nullptr)
        return kept;
    kept.screenMode = settings->GetScreenModeSwitches() != 0;
    kept.musicVolume = settings->GetMusicVolume() != mMusicVolumeAtSetUp;
    kept.soundVolume = settings->GetSfxVolume() != mSoundVolumeAtSetUp;
    kept.customCursors = settings->UsesCustomCursors() != mCustomCursorsAtSetUp;
    return kept;
}

void TMenuScreen::ShowNameEntry(bool show)
{
    if (mNameEntry)
        mNameEntry->SetShown(show);
    // Starts hidden even when the entry opens, because the text is emptied; Tick shows it once the
    // name is acceptable.
    if (mNameOk)
        mNameOk->SetShown(false);
    std::string anyProfile;
    // Cancelling needs a profile to go back to, so its button is offered only when a file is
    // found. When hiding, the search is skipped altogether.
    const bool cancel = show && FindProfileFile(anyProfile);
    if (mNameCancel)
    {
        mNameCancel->SetShown(cancel);
        mNameCancel->SetDisabled(!cancel);
    }
    // The blocker covers the menu for as long as the entry is open.
    SetClickable(mTransitionBlocker, show);
    mbNameEntryOpen = show;
    for (const char* path : {"_root.Square", "_root.Profile", "_root.OKButt", "_root.FailButt",
                             "_root.OK_DISABLED", "_root.FAIL_DISABLED"})
        SetClipEnabled(path, show);
    Plox::WidgetManager* manager = GetManager();
    if (manager == nullptr)
        return;
    if (show)
    {
        if (mNameOk)
            manager->RaiseToTop(mNameOk.get());
        if (mNameCancel)
            manager->RaiseToTop(mNameCancel.get());
        if (mNameEntry)
        {
            manager->SetFocus(mNameEntry.get());
            // Clears whatever was typed the last time.
            mNameEntry->SetEditText(L"", true);
        }
    }
    else
    {
        // Without this the keyboard would stay with an entry that is no longer visible.
        manager->SetFocus(this);
    }
}

void TMenuScreen::CreateProfile()
{
    PlayClick();
    FocusMenu();
    if (!mNameEntry)
        return;
    const std::wstring name = mNameEntry->GetEditText().substr(0, kMaxNameLength);
    if (name.empty())
        return;
    // Kept so that a failed save can put it back. The new profile has to become current before it
    // is saved, because SaveProfileFiles is given a path and no profile.
    const boost::shared_ptr<PlayerProfile> previous = GetCurrentProfile();
    boost::shared_ptr<PlayerProfile> profile(new PlayerProfile);
    profile->SetPlayerName(name);
    CreateTrophies(profile);
    SetCurrentProfile(profile);

    std::string base;
    if (!FindFreeProfileSlot(base))
    {
        WriteLog("Menu: brak wolnego miejsca na nowy profil");
    }
    else if (!SaveProfileFiles(base))
    {
        WriteLog("Menu: nie zapisano nowego profilu '%s'", base.c_str());
    }
    else
    {
        // On success the entry is closed before the frame shows the new name.
        ShowNameEntry(false);
        ClearTrophyQueue();
        EnablePlay(true);
        ShowPlayerNameFrame();
        return;
    }
    // The profile could not be kept: the one before stays active, the entry stays open.
    if (previous)
        SetCurrentProfile(previous);
    else
        ClearCurrentProfile();
    // The failed attempt leaves no queued trophies behind, and Play stays usable only if there was
    // a profile before.
    ClearTrophyQueue();
    EnablePlay(previous != nullptr);
}

// Goes back to the active profile or, without one, loads a profile from a file. The entry closes
// only when one of the two works.
void TMenuScreen::CancelNameEntry()
{
    PlayClick();
    FocusMenu();
    if (GetCurrentProfile())
    {
        ShowNameEntry(false);
        ShowPlayerNameFrame();
        return;
    }
    std::string base;
    if (FindProfileFile(base) && LoadProfileOrKeepAside(base, mHost, mMenuHost, SettingsChosenSinceSetUp()))
    {
        EnablePlay(true);
        ShowNameEntry(false);
        ShowPlayerNameFrame();
        return;
    }
    // Nothing readable to go back to: the entry stays open, and its cancel sign shows only
    // while another profile is left.
    ShowNameEntry(true);
}

void TMenuScreen::SetNameTexts(const std::wstring& name)
{
    mShownPlayerName = name;
    if (!mMenuScene)
        return;
    // The name and its shadow are separate texts and must change together. Each may be of either
    // text kind, so the second is tried when the first does not match.
    for (const char* path : {"_root.PlayerNameFrame.name", "_root.PlayerNameFrame.nameShadow"})
    {
        if (const auto text = mMenuScene->FindContentAs<Plox::TRenderableString>(path))
            text->SetText(name);
        else if (const auto plain = mMenuScene->FindContentAs<Plox::TStringRenderable>(path))
            plain->mText = name;
    }
}

void TMenuScreen::ShowPlayerNameFrame()
{
    // The change button's reaction to the mouse doubles as the record that the frame is in place.
    // Without this check a second call would start the slide again.
    if (mChangeProfile && mChangeProfile->GetHitWhenHidden())
        return;
    const auto profile = GetCurrentProfile();
    // Without an active profile the frame shows no name.
    SetNameTexts(profile ? profile->GetPlayerName() : std::wstring());
    if (const auto clip = mMenuScene ? mMenuScene->GetClipAs("_root.PlayerNameFrame") : nullptr)
    {
        const float y = clip->GetAbsolutePosition().y;
        const auto transform = clip->GetTransform();
        // Lifts the frame to y = -200 and lets it drop back within half a second. From y = 60 it
        // is raised by 260, then moves at 2 * 260 = 520 for 0.5, which is 260 down to 60 again.
        transform->Translate(0.0f, -(y + 200.0f));
        clip->SetVisible(true);
        const CommandPtr command = AddMoveController(transform, 0.0f, 2.0f * (y + 200.0f), 0.5f, 0.0f, false);
        if (command)
            command->AddOnFinish([this] { StartWaver("_root.PlayerNameFrame", 0.0f, 50.0f, {}); });
    }
    SetClickable(mChangeProfile, true);
}

void TMenuScreen::HidePlayerNameFrame()
{
    // The same record as in ShowPlayerNameFrame, read the other way: a frame that is away is not
    // sent away twice.
    if (!mChangeProfile || !mChangeProfile->GetHitWhenHidden())
        return;
    if (const auto clip = mMenuScene ? mMenuScene->GetClipAs("_root.PlayerNameFrame") : nullptr)
    {
        // Read before the move starts, because the callback needs the resting height to undo the
        // shift.
        const float y = clip->GetAbsolutePosition().y;
        const auto transform = clip->GetTransform();
        const CommandPtr command =
            AddMoveController(transform, 0.0f, -2.0f * (y + 200.0f), 0.5f, 0.0f, false);
        const boost::weak_ptr<Clip> weak = clip;
        if (command)
            command->AddOnFinish(
                [weak, y]
                {
                    if (const auto frame = weak.lock())
                    {
                        frame->SetVisible(false);
                        // Once invisible, the frame is put back at its resting height. From y = 60
                        // it left by 260 and gets 260 back, so the next ShowPlayerNameFrame
                        // measures 60 again and not -200.
                        frame->GetTransform()->Translate(0.0f, y + 200.0f);
                    }
                });
    }
    SetClickable(mChangeProfile, false);
}

void TMenuScreen::OnChangeProfile()
{
    PlayClick();
    // The frame leaves before the chooser opens, and the chooser's callbacks bring it back.
    HidePlayerNameFrame();
    if (mChooser)
        mChooser->SetVisible(true, false);
}

// False means that no location could be made for the name and the menu is still in place, so the
// caller may try something else.
bool CreateLocationByName(const std::string& className, TMenuScreen& menu)
{
    const boost::shared_ptr<GamesBase> screen = ConstructLocation(className, menu.GetHost());
    if (!screen)
        return false;
    menu.LeaveTo(screen, true);
    return true;
}

// True means that a departure to the profile's current location has begun. Without a profile
// nothing is tried.
bool ContinueGame(TMenuScreen& menu)
{
    const auto profile = GetCurrentProfile();
    if (!profile)
        return false;
    return CreateLocationByName(profile->GetCurrentLocation(), menu);
}
