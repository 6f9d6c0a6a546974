#pragma once

#include "framework/widgets/CheckboxListener.h"
#include "framework/widgets/SliderListener.h"
#include "game/core/TakeUseGamesBase.h"

#include <boost/shared_ptr.hpp>

class MenuHost;

namespace Plox
{
class ButtonEx;
class Checkbox;
class Slider;
} // namespace Plox

// The options as a game screen of their own: the scene "properties\\SceneOptions.xml" with
// sliders for the master, music and sound volumes at fixed places, check boxes for custom cursors
// and full screen, and an exit button. Changes reach the application at once. Escape or the exit
// button leave it 0.1 s later; however often they are pressed, the screen leaves once.
class TSettings : public TakeUseGamesBase, public Plox::SliderListener, public Plox::CheckboxListener
{
public:
    // The controls carry the ids of the options dialog's (SettingsDialog).
    static constexpr float kExitDelay = 0.1f;

    TSettings(ScreenHost* host, MenuHost* menuHost);
    ~TSettings() override;

    void AddedToManager(Plox::WidgetManager* manager) override;
    void Tick() override;
    void TickDelta(float dt) override;
    void Paint(Plox::Graphics* g) override;
    void OnKeyPressed(int virtualKey) override;
    void Reload() override;
    void Exit() override;
    const char* GetClassName() const override { return "TSettings"; }

    // Builds the scene and the controls (posted by Reload).
    void Setup();

    void OnSliderValue(int id, double value, double rangeValue) override;
    void OnSliderReleased(int) override {}
    void OnCheckboxToggled(int id, bool checked) override;

    bool IsExitQueued() const { return mbExitQueued; }
    const boost::shared_ptr<Plox::Slider>& GetMasterSlider() const { return mMasterSlider; }
    const boost::shared_ptr<Plox::Slider>& GetMusicSlider() const { return mMusicSlider; }
    const boost::shared_ptr<Plox::Slider>& GetSoundSlider() const { return mSoundSlider; }
    const boost::shared_ptr<Plox::Checkbox>& GetCursorBox() const { return mCursorBox; }
    const boost::shared_ptr<Plox::Checkbox>& GetFullscreenBox() const { return mFullscreenBox; }
    const boost::shared_ptr<Plox::ButtonEx>& GetExitButton() const { return mExitButton; }
    const sSubGame& GetOptions() const { return mOptions; }

private:
    boost::shared_ptr<Plox::Slider> MakeSlider(int id, int top, double value);
    boost::shared_ptr<Plox::Checkbox> MakeCheckbox(int id, int top, bool checked);
    // Takes the controls of an earlier set-up off the widget manager.
    void ReleaseControls();

    MenuHost* mMenuHost = nullptr;
    boost::shared_ptr<Plox::Slider> mMasterSlider;
    boost::shared_ptr<Plox::Slider> mMusicSlider;
    boost::shared_ptr<Plox::Slider> mSoundSlider;
    boost::shared_ptr<Plox::Checkbox> mCursorBox;
    boost::shared_ptr<Plox::Checkbox> mFullscreenBox;
    boost::shared_ptr<Plox::ButtonEx> mExitButton;
    sSubGame mOptions;
    bool mbExitQueued = false;
};
