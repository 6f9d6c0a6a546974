/*
 * Builds the options controls in code over a loaded scene and passes every change straight on.
 * Being added to the manager runs Reload, which queues Setup; Setup makes the sliders, the boxes
 * and the exit button, so each of these stays null until that command has run. Slider changes go
 * to SettingsDialog::ApplyVolume, box changes to the ProfileHost, and both hosts may be null. Exit
 * can be reached by key or button and queues the removal of the screen behind a flag.
 */
#include "game/screens/TSettings.h"

#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/ProfileHost.h"
#include "game/core/ScreenHost.h"
#include "game/screens/MenuHost.h"
#include "game/screens/SceneWidgets.h"
#include "game/screens/SettingsDialog.h"

namespace
{
constexpr const char* kClickSound = "SND_COMMON_MENUCLICK";
constexpr const char* kHoverSound = "SND_COMMON_GUI_OVER";
constexpr int kSliderLeft = 350;
constexpr int kSliderWidth = 600;
constexpr int kSliderHeight = 20;
constexpr int kBoxLeft = 930;
constexpr int kBoxSize = 24;

bool IsWindowed()
{
    // Without a host this reports full screen, so Setup then ticks the full screen box.
    const ProfileHost* app = GetProfileHost();
    return app != nullptr && app->IsWindowed();
}
} // namespace

TSettings::TSettings(ScreenHost* host, MenuHost* menuHost) : TakeUseGamesBase(host), mMenuHost(menuHost) {}

// The controls go before the sub-game, because the exit button is attached to a clip of the scene
// that mOptions holds.
TSettings::~TSettings()
{
    ReleaseControls();
    mOptions.Reset();
}

void TSettings::AddedToManager(Plox::WidgetManager* manager)
{
    GamesBase::AddedToManager(manager);
    Reload();
}

// Clears the old state now and leaves the building to a queued command with no delay, so Setup
// does not run inside the call that adds the screen.
void TSettings::Reload()
{
    ClearFade();
    GamesBase::Unload();
    AddCommand([this] { Setup(); }, 0.0f);
}

void TSettings::ReleaseControls()
{
    // The controls leave the widget manager when they are destroyed.
    mMasterSlider.reset();
    mMusicSlider.reset();
    mSoundSlider.reset();
    mCursorBox.reset();
    mFullscreenBox.reset();
    if (mExitButton)
        if (Plox::WidgetContainer* parent = mExitButton->GetParent())
            parent->DetachChild(mExitButton.get());
    mExitButton.reset();
}

// The starting value is handed over as the volume itself, with 1.0 as the fallback for the master
// slider, while the range shown runs from 0 to 100. OnSliderValue forwards the same kind of value
// and ignores the range value.
boost::shared_ptr<Plox::Slider> TSettings::MakeSlider(int id, int top, double value)
{
    Plox::Image* thumb = mHost != nullptr ? mHost->FindImage("IMAGE_TROP_LIST_SLID") : nullptr;
    boost::shared_ptr<Plox::Slider> slider(new Plox::Slider(nullptr, thumb, id, this));
    slider->mSelf = slider;
    slider->SetRange(0.0, 100.0);
    slider->SetShowsValue(true, mMenuHost != nullptr ? mMenuHost->FindFont("FONT_TROPHY_FONT") : nullptr,
                          Plox::Color(255, 255, 0));
    slider->SetBounds(kSliderLeft, top, kSliderWidth, kSliderHeight);
    slider->SetValue(value);
    if (Plox::WidgetManager* manager = GetManager())
        manager->AdoptWidget(slider.get(), manager);
    return slider;
}

boost::shared_ptr<Plox::Checkbox> TSettings::MakeCheckbox(int id, int top, bool checked)
{
    Plox::Image* on = mHost != nullptr ? mHost->FindImage("IMAGE_CHECKBOX_ON") : nullptr;
    Plox::Image* off = mHost != nullptr ? mHost->FindImage("IMAGE_CHECKBOX_OFF") : nullptr;
    boost::shared_ptr<Plox::Checkbox> box(new Plox::Checkbox(off, on, id, this));
    box->mSelf = box;
    box->SetBounds(kBoxLeft, top, kBoxSize, kBoxSize);
    // With notification: each box plays its click once and changes nothing.
    box->SetChecked(checked, true);
    if (Plox::WidgetManager* manager = GetManager())
        manager->AdoptWidget(box.get(), manager);
    return box;
}

// The controls stand in rows 50 apart, from 300 for the master volume to 500 for full screen.
// Without an exit button the set-up stops early, with the other controls already in place.
void TSettings::Setup()
{
    // A second set-up replaces the controls of the first instead of stacking them.
    ReleaseControls();
    mOptions.mScene->LoadScene("properties\\SceneOptions.xml");
    SetActiveSubGame(&mOptions);
    EnterSubGame(&mOptions);

    const ProfileHost* app = GetProfileHost();
    mMasterSlider = MakeSlider(SettingsDialog::kMasterSliderId, 300,
                               mMenuHost != nullptr ? mMenuHost->GetMasterVolume() : 1.0);
    mMusicSlider =
        MakeSlider(SettingsDialog::kMusicSliderId, 350, app != nullptr ? app->GetMusicVolume() : 0.0);
    mSoundSlider =
        MakeSlider(SettingsDialog::kSoundSliderId, 400, app != nullptr ? app->GetSfxVolume() : 0.0);
    mCursorBox = MakeCheckbox(SettingsDialog::kCursorBoxId, 450, app != nullptr && app->UsesCustomCursors());
    mFullscreenBox = MakeCheckbox(SettingsDialog::kFullscreenBoxId, 500, !IsWindowed());

    mExitButton = AddImageButton("IMAGE_GUI_IGM_EXIT", "IMAGE_GUI_IGM_EXIT_O", "IMAGE_GUI_IGM_EXIT_P",
                                 SettingsDialog::kExitButtonId);
    if (!mExitButton)
        return;
    mExitButton->SetClickCallback([this] { Exit(); });
    // The button itself is not drawn but still takes the mouse; it is tied to the scene's exit
    // clip, which is switched on once the attachment succeeds.
    mExitButton->SetShown(false);
    mExitButton->SetHitWhenHidden(true);
    mExitButton->SetMouseEnterCallback([this] { PlaySoundNamed(kHoverSound, 0, 1.0, false, -1.0f, false); });
    mExitButton->SetHitWhileBlocked(true);
    if (AttachWidgetToClip(mOptions.mScene.get(), "_root.exit", mExitButton))
        SetClipEnabledIn("_root.exit", mOptions.mScene.get(), true);
}

// The box is checked for null because updates can come before the queued Setup has made it.
void TSettings::Tick()
{
    TakeUseGamesBase::Tick();
    Invalidate();
    if (mFullscreenBox)
        SettingsDialog::FollowScreenMode(*mFullscreenBox);
}

void TSettings::TickDelta(float dt)
{
    GamesBase::TickDelta(dt);
}

// The scene is drawn first, then whatever the base class paints, and the hint layer last so that
// it lies on top.
void TSettings::Paint(Plox::Graphics* g)
{
    if (mScene != nullptr)
        mScene->Draw(g);
    TakeUseGamesBase::Paint(g);
    PaintHintLayer(g);
}

// Escape starts the exit and is still passed on to the base class like any other key.
void TSettings::OnKeyPressed(int virtualKey)
{
    if (virtualKey == kEscapeKey)
        Exit();
    TakeUseGamesBase::OnKeyPressed(virtualKey);
}

void TSettings::Exit()
{
    // Key repeats and several clicks arrive before the screen is gone: only the first leaves,
    // or each would take one more screen off the stack below this one.
    if (mbExitQueued)
        return;
    // Set before BeforeExit and never cleared in this class, so neither runs twice for one screen
    // object, even after a Reload.
    mbExitQueued = true;
    BeforeExit();
    AddCommand(
        [this]
        {
            if (mHost != nullptr)
                mHost->RemoveScreenDeferred(this);
        },
        kExitDelay);
}

void TSettings::OnSliderValue(int id, double value, double /*rangeValue*/)
{
    SettingsDialog::ApplyVolume(mMenuHost, id, value);
}

// Also runs while Setup creates the boxes, since MakeCheckbox notifies. mFullscreenBox is still
// null at that point, and the value passed already matches the current mode, so no switch of mode
// follows.
void TSettings::OnCheckboxToggled(int id, bool checked)
{
    PlaySoundNamed(kClickSound, 0, 1.0, false, -1.0f, false);
    ProfileHost* app = GetProfileHost();
    if (app == nullptr)
        return;
    if (id == SettingsDialog::kFullscreenBoxId)
    {
        // A desktop too small for the window makes the application stay in full screen itself.
        if (checked != !IsWindowed())
            app->SetWindowed(!checked);
        // The window of the other mode may have been refused: the box shows the mode there is.
        if (mFullscreenBox)
            mFullscreenBox->SetChecked(!IsWindowed(), false);
    }
    else if (id == SettingsDialog::kCursorBoxId)
    {
        app->SetCustomCursors(checked);
    }
}
