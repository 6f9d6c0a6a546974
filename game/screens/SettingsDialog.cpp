/*
 * Runs the options window on top of a loaded scene. Joining a widget manager triggers Setup, which
 * loads the scene, places sliders and boxes at clip positions and hangs the exit button on a clip.
 * The controls report by id through the listener methods, which pass a change straight on to the
 * application or the menu host. State also flows back: RefreshControls and FollowScreenMode copy
 * the application's values into the controls. A set mExitButton marks that the controls exist, and
 * mbActive keeps the toggles made during set-up silent.
 */
#include "game/screens/SettingsDialog.h"

#include "framework/graphics/Image.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/ProfileHost.h"
#include "game/core/SceneControlHelper.h"
#include "game/core/ScreenHost.h"
#include "game/screens/MenuHost.h"
#include "game/screens/SceneWidgets.h"

namespace
{
constexpr const char* kClickSound = "SND_COMMON_MENUCLICK";
constexpr const char* kHoverSound = "SND_COMMON_GUI_OVER";
constexpr float kSliderTravel = 0.75f;

// Without an application the answer is false, so the full-screen box, which shows the opposite, is
// ticked.
bool IsWindowed()
{
    const ProfileHost* app = GetProfileHost();
    return app != nullptr && app->IsWindowed();
}
} // namespace

// The scene object is created here and filled in Setup, so the methods use mScene without a null
// check.
SettingsDialog::SettingsDialog(ScreenHost* host, MenuHost* menuHost)
    : mHost(host), mMenuHost(menuHost), mScene(Scene::Create())
{
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::AddedToManager(Plox::WidgetManager* manager)
{
    // The base class goes first, because Setup hands each new control to the manager that
    // GetManager() returns.
    Plox::Widget::AddedToManager(manager);
    Setup();
}

void SettingsDialog::PlayClick()
{
    if (mHost == nullptr)
        return;
    // Nothing here steers the sound once it has started, so its instance is given back at once; a
    // sound that did not start gives none.
    if (Plox::SoundInstance* sound = mHost->PlaySoundId(mHost->FindSoundId(kClickSound), 0, 1.0, false))
        mHost->ReleaseSoundInstance(sound);
}

boost::shared_ptr<Plox::ButtonEx> SettingsDialog::CreateImageButton(const std::string& normal,
                                                                    const std::string& over,
                                                                    const std::string& down, int id)
{
    // MakeImageButton adds the button nowhere, so handing it to the manager is left to this
    // method.
    boost::shared_ptr<Plox::ButtonEx> button = MakeImageButton(mHost, this, id, normal, over, down);
    if (Plox::WidgetManager* manager = GetManager())
        manager->AdoptWidget(button.get(), manager);
    return button;
}

boost::shared_ptr<Plox::Slider> SettingsDialog::MakeSlider(int id, const std::string& clipPath, double value)
{
    Plox::Image* track = mHost != nullptr ? mHost->FindImage("IMAGE_MM_SLIDERS_BCKG") : nullptr;
    Plox::Image* thumb = mHost != nullptr ? mHost->FindImage("IMAGE_MM_SLIDER_THUMB") : nullptr;
    boost::shared_ptr<Plox::Slider> slider(new Plox::Slider(track, thumb, id, this));
    slider->mSelf = slider;
    slider->SetRange(0.0, 100.0);
    slider->SetScale(kSliderTravel);
    slider->SetShowsValue(true, mMenuHost != nullptr ? mMenuHost->FindFont("FONT_TROPHY_FONT") : nullptr,
                          Plox::Color(255, 255, 255));
    const int width = track != nullptr ? track->GetWidth() : 0;
    const int height = track != nullptr ? track->GetHeight() : 0;
    const auto clip = mScene->GetClipAs(clipPath);
    // A missing clip puts the slider at the origin instead of failing.
    const Plox::PloxVector2 at = clip ? clip->GetAbsolutePosition() : Plox::PloxVector2(0.0f, 0.0f);
    // The clip marks the middle of the track's upper edge: with a clip at x 600 and a track 240
    // wide, the slider starts at 480.
    slider->SetBounds(static_cast<int>(at.x) - width / 2, static_cast<int>(at.y), width, height);
    slider->SetValue(value);
    slider->SetHitWhileBlocked(true);
    if (Plox::WidgetManager* manager = GetManager())
        manager->AdoptWidget(slider.get(), manager);
    return slider;
}

boost::shared_ptr<Plox::Checkbox> SettingsDialog::MakeCheckbox(int id, const std::string& clipPath)
{
    Plox::Image* on = mHost != nullptr ? mHost->FindImage("IMAGE_MM_CHECKBOX_ON") : nullptr;
    Plox::Image* off = mHost != nullptr ? mHost->FindImage("IMAGE_MM_CHECKBOX_OFF") : nullptr;
    boost::shared_ptr<Plox::Checkbox> box(new Plox::Checkbox(off, on, id, this));
    box->mSelf = box;
    const auto clip = mScene->GetClipAs(clipPath);
    const Plox::PloxVector2 at = clip ? clip->GetAbsolutePosition() : Plox::PloxVector2(0.0f, 0.0f);
    // Both pictures share one set of bounds, taken from the ticked one or, failing that, from the
    // other. With neither, the box has no area. Unlike a slider, it has its top left corner on the
    // clip.
    Plox::Image* image = on != nullptr ? on : off;
    box->SetBounds(static_cast<int>(at.x), static_cast<int>(at.y), image != nullptr ? image->GetWidth() : 0,
                   image != nullptr ? image->GetHeight() : 0);
    box->SetHitWhileBlocked(true);
    if (Plox::WidgetManager* manager = GetManager())
        manager->AdoptWidget(box.get(), manager);
    return box;
}

void SettingsDialog::Setup()
{
    // Held false until the end, so that the notified tick of the full-screen box below plays no
    // click.
    mbActive = false;
    ProfileHost* app = GetProfileHost();
    if (mHost != nullptr)
        SetBounds(0, 0, mHost->GetWidth(), mHost->GetHeight());
    // This must come before the controls are made: their factories look up clips of this scene for
    // their positions.
    mScene->LoadScene("properties\\SceneOptions.xml");

    // A button without pictures that covers the 1024 by 768 screen: a click on it puts the
    // full-screen warning away. It takes no clicks until SetShown(true) lets it.
    mWarningCloser = CreateImageButton("", "", "", 0);
    mWarningCloser->Resize(0, 0, 1024, 768);
    mWarningCloser->SetShown(false);
    mWarningCloser->SetHitWhenHidden(false);
    mWarningCloser->SetClickCallback([this] { ShowFullscreenWarning(false); });
    // The controls answer even while the screen blocks input for a prompt.
    mWarningCloser->SetHitWhileBlocked(true);

    mMusicSlider = MakeSlider(kMusicSliderId, "_root.musicVolumeSlider", app ? app->GetMusicVolume() : 0.0);
    mSoundSlider = MakeSlider(kSoundSliderId, "_root.soundVolumeSlider", app ? app->GetSfxVolume() : 0.0);
    mCursorBox = MakeCheckbox(kCursorBoxId, "_root.cursorCheckbox");
    mCursorBox->SetChecked(app != nullptr && app->UsesCustomCursors(), false);
    mFullscreenBox = MakeCheckbox(kFullscreenBoxId, "_root.fullscreenCheckbox");
    // This one is notified, yet changes no mode: OnCheckboxToggled finds the box equal to the mode
    // in force and returns.
    mFullscreenBox->SetChecked(!IsWindowed(), true);
    if (mMenuHost != nullptr && !mMenuHost->IsWindowedPossible())
        SceneControlHelper::SetClipEnabledIn("_root.FullscreenDisable", mScene.get(), true);

    mExitButton = CreateImageButton("IMAGE_GUI_IGM_EXIT", "IMAGE_GUI_IGM_EXIT_O", "IMAGE_GUI_IGM_EXIT_P",
                                    kExitButtonId);
    mExitButton->SetClickCallback([this] { Close(); });
    // The scene draws this button through its clip, so the widget itself stays hidden, and
    // SetShown switches whether it reacts to the mouse while hidden.
    mExitButton->SetShown(false);
    mExitButton->SetHitWhenHidden(false);
    mExitButton->SetHitWhileBlocked(true);
    mExitButton->SetMouseEnterCallback(
        [this]
        {
            if (mHost != nullptr)
                if (Plox::SoundInstance* sound =
                        mHost->PlaySoundId(mHost->FindSoundId(kHoverSound), 0, 1.0, false))
                    mHost->ReleaseSoundInstance(sound);
        });
    // The clip is switched on only once the button is its content.
    if (AttachWidgetToClip(mScene.get(), "_root.exit", mExitButton))
        SceneControlHelper::SetClipEnabledIn("_root.exit", mScene.get(), true);
    mbActive = true;
}

void SettingsDialog::RefreshControls()
{
    const ProfileHost* app = GetProfileHost();
    // The boxes are set without notification, so reading the application's state does not send it
    // back as a new choice.
    mCursorBox->SetChecked(app != nullptr && app->UsesCustomCursors(), false);
    mFullscreenBox->SetChecked(!IsWindowed(), false);
    mMusicSlider->SetValue(app != nullptr ? app->GetMusicVolume() : 0.0);
    mSoundSlider->SetValue(app != nullptr ? app->GetSfxVolume() : 0.0);
}

void SettingsDialog::ShowCurrentValues()
{
    // The exit button is the last control Setup makes: when it exists, the others do too.
    if (mExitButton)
        RefreshControls();
}

void SettingsDialog::SetShown(bool shown)
{
    Plox::Widget::SetShown(shown);
    if (!mExitButton)
        return;
    // The two buttons stay hidden as widgets and change only their reaction to the mouse, while
    // the sliders and boxes are really shown or hidden.
    mWarningCloser->SetHitWhenHidden(shown);
    mExitButton->SetHitWhenHidden(shown);
    mMusicSlider->SetShown(shown);
    mSoundSlider->SetShown(shown);
    mCursorBox->SetShown(shown);
    mFullscreenBox->SetShown(shown);
    if (!shown)
    {
        mbActive = false;
        return;
    }
    RefreshControls();
    if (Plox::WidgetManager* manager = GetManager())
    {
        // The screen-wide button is raised first so that the controls raised after it lie above
        // it. A click on a control then reaches that control, and one beside them closes the
        // warning.
        manager->RaiseToTop(mWarningCloser.get());
        manager->RaiseToTop(mExitButton.get());
        manager->RaiseToTop(mMusicSlider.get());
        manager->RaiseToTop(mSoundSlider.get());
        manager->RaiseToTop(mCursorBox.get());
        manager->RaiseToTop(mFullscreenBox.get());
    }
    RefreshControls();
    mFullscreenBox->SetChecked(!IsWindowed(), true);
    // A warning left open when the dialog was hidden does not come back with it.
    ShowFullscreenWarning(false);
    mbActive = true;
}

void SettingsDialog::Tick()
{
    Plox::Widget::Tick();
    // Repainted while shown; hidden, it would only mark the menu under it dirty every update.
    if (!mVisible)
        return;
    Invalidate();
    if (mbActive && mFullscreenBox)
        FollowScreenMode(*mFullscreenBox);
}

void SettingsDialog::Paint(Plox::Graphics* g)
{
    mScene->Draw(g);
}

// Passes on the plain value and leaves out its counterpart in the slider's 0 to 100 range.
void SettingsDialog::OnSliderValue(int id, double value, double /*rangeValue*/)
{
    ApplyVolume(mMenuHost, id, value);
}

// Static, with the menu host as a parameter, so that a slider outside this dialog can use it too;
// the dialog itself makes no master slider.
void SettingsDialog::ApplyVolume(MenuHost* menuHost, int id, double value)
{
    ProfileHost* app = GetProfileHost();
    if (id == kMusicSliderId && app != nullptr)
        app->ApplyMusicVolume(static_cast<float>(value));
    else if (id == kSoundSliderId && app != nullptr)
        app->ApplySoundVolume(static_cast<float>(value));
    else if (id == kMasterSliderId && menuHost != nullptr)
        menuHost->SetMasterVolume(value);
}

void SettingsDialog::FollowScreenMode(Plox::Checkbox& box)
{
    // A ticked box means full screen, so box and mode disagree exactly when "ticked" equals
    // "windowed".
    if (box.IsChecked() == IsWindowed())
        box.SetChecked(!IsWindowed(), false);
}

void SettingsDialog::OnSliderReleased(int id)
{
    // The new volume was applied while the slider moved, so the click on release is heard at that
    // volume, once per drag.
    if (id == kSoundSliderId)
        PlayClick();
}

void SettingsDialog::OnCheckboxToggled(int id, bool checked)
{
    if (mbActive)
        PlayClick();
    ProfileHost* app = GetProfileHost();
    if (id == kFullscreenBoxId)
    {
        // The box already agrees with the mode, as after the notified calls in Setup and SetShown,
        // so there is nothing to switch.
        if (checked == !IsWindowed())
            return;
        // Full screen may always be asked for; leaving it needs a menu host that allows a window.
        if (checked || (mMenuHost != nullptr && mMenuHost->IsWindowedPossible()))
        {
            if (app != nullptr)
                app->SetWindowed(!checked);
            // The window of the other mode may have been refused: the box shows the mode there is.
            mFullscreenBox->SetChecked(!IsWindowed(), false);
            return;
        }
        // Reached when the player clears the box but no window is possible: the tick is put back
        // without notification, and the warning says why nothing changed.
        mFullscreenBox->SetChecked(true, false);
        ShowFullscreenWarning(true);
    }
    else if (id == kCursorBoxId && app != nullptr)
    {
        app->SetCustomCursors(checked);
    }
}

void SettingsDialog::Close()
{
    PlayClick();
    SetShown(false);
    // The callback runs last, so its owner finds the dialog already hidden.
    if (mOnClose)
        mOnClose();
}

void SettingsDialog::ShowFullscreenWarning(bool show)
{
    SceneControlHelper::SetClipEnabledIn("_root.FullscreenWarning", mScene.get(), show);
}
