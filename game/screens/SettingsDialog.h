#pragma once

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/CheckboxListener.h"
#include "framework/widgets/SliderListener.h"
#include "framework/widgets/Widget.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <string>

class MenuHost;
class Scene;
class ScreenHost;

namespace Plox
{
class ButtonEx;
class Checkbox;
class Slider;
} // namespace Plox

// The options window: the scene "properties\\SceneOptions.xml" with sliders for the music and
// sound volumes, check boxes for custom cursors and full screen, and an exit button. Every
// change reaches the application at once; the dialog stores nothing itself. Opening it shows the
// application's current values.
class SettingsDialog : public Plox::Widget,
                       public Plox::SliderListener,
                       public Plox::CheckboxListener,
                       public Plox::ButtonListener
{
public:
    using Callback = boost::function<void()>;
    static constexpr int kMasterSliderId = 5500;
    static constexpr int kMusicSliderId = 5501;
    static constexpr int kSoundSliderId = 5502;
    static constexpr int kCursorBoxId = 5505;
    static constexpr int kFullscreenBoxId = 5506;
    static constexpr int kExitButtonId = 121212;

    SettingsDialog(ScreenHost* host, MenuHost* menuHost);
    ~SettingsDialog() override;

    void AddedToManager(Plox::WidgetManager* manager) override;
    // The buttons report through their own callbacks.
    void OnButtonPress(int, int) override {}
    void Tick() override;
    void Paint(Plox::Graphics* g) override;
    // Showing opens the dialog with the application's current values.
    void SetShown(bool shown) override;
    // The dialog's own area ignores the mouse.
    void OnMouseDownButton(int, int, int, int) override {}
    void OnMouseUpButton(int, int, int, int) override {}
    virtual void Setup();

    void OnSliderValue(int id, double value, double rangeValue) override;
    // What a volume slider of the id (master, music or sound; 0 to 1) changes; other ids nothing.
    static void ApplyVolume(MenuHost* menuHost, int id, double value);
    // The full-screen box shows the mode in force, without notification: the mode may have been
    // switched by other means (Alt+Enter) while the box was shown.
    static void FollowScreenMode(Plox::Checkbox& box);
    void OnSliderReleased(int id) override;
    void OnCheckboxToggled(int id, bool checked) override;

    // The controls show the application's current values again (nothing before the set-up).
    void ShowCurrentValues();

    void SetCloseCallback(const Callback& callback) { mOnClose = callback; }
    void Close();
    void ShowFullscreenWarning(bool show);

    bool IsActive() const { return mbActive; }
    const boost::shared_ptr<Plox::Slider>& GetMusicSlider() const { return mMusicSlider; }
    const boost::shared_ptr<Plox::Slider>& GetSoundSlider() const { return mSoundSlider; }
    const boost::shared_ptr<Plox::Checkbox>& GetCursorBox() const { return mCursorBox; }
    const boost::shared_ptr<Plox::Checkbox>& GetFullscreenBox() const { return mFullscreenBox; }
    const boost::shared_ptr<Plox::ButtonEx>& GetExitButton() const { return mExitButton; }
    const boost::shared_ptr<Scene>& GetScene() const { return mScene; }

private:
    boost::shared_ptr<Plox::ButtonEx> CreateImageButton(const std::string& normal, const std::string& over,
                                                        const std::string& down, int id);
    boost::shared_ptr<Plox::Slider> MakeSlider(int id, const std::string& clipPath, double value);
    boost::shared_ptr<Plox::Checkbox> MakeCheckbox(int id, const std::string& clipPath);
    void RefreshControls();
    void PlayClick();

    ScreenHost* mHost = nullptr;
    MenuHost* mMenuHost = nullptr;
    boost::shared_ptr<Plox::Slider> mSoundSlider;
    boost::shared_ptr<Plox::Slider> mMusicSlider;
    boost::shared_ptr<Plox::Checkbox> mCursorBox;
    boost::shared_ptr<Plox::Checkbox> mFullscreenBox;
    boost::shared_ptr<Plox::ButtonEx> mExitButton;
    boost::shared_ptr<Plox::ButtonEx> mWarningCloser;
    boost::shared_ptr<Scene> mScene;
    Callback mOnClose;
    bool mbActive = false;
};
