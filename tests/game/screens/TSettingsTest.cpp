/*
 * Runs the options screen through a menu fixture and checks its sliders, check boxes and exit
 * against what the test hosts record. Every test starts with the screen already inserted in the
 * widget manager and updated twice, so its controls exist. The tests then act through the screen's
 * handlers, the boxes or dispatched mouse events, and read the outcome from `app`, `menuHost`,
 * `host.played` and `host.removed`. Set-up itself plays clicks, so later click checks compare with
 * a count taken beforehand.
 */
#include "MenuTestSupport.h"

#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/TWidgetControler.h"
#include "game/screens/SettingsDialog.h"
#include "game/screens/TSettings.h"

namespace
{
using MenuTest::MenuFixture;

// The options screen on the generated options scene, set up by its first updates.
class TSettingsTest : public MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        // Mounted before the updates below, because the screen sets itself up from the scene
        // during them.
        ASSERT_TRUE(MenuTest::MountSampleProperties());
        const std::vector<std::uint32_t> pixels(40 * 20, 0xFF808080u);
        // The width of 40 is the one RepeatedExitsLeaveOnce expects of the exit button.
        exitImage.SetBits(pixels.data(), 40, 20, true);
        // The host keeps a plain pointer, so the image is a fixture member and outlives the
        // screen.
        host.images["IMAGE_GUI_IGM_EXIT"] = &exitImage;
        // Three different values, so a slider fed from the wrong source is noticed. 0.25f and 0.5f
        // are exact in binary and still match when compared as doubles; 0.4 is not, so it must
        // never pass through a float.
        menuHost.masterVolume = 0.4;
        app.music = 0.25f;
        app.sound = 0.5f;
        settings.reset(new TSettings(&host, &menuHost));
        settings->mSelf = settings;
        host.manager.InsertChild(settings.get());
        Update(2);
    }
    void TearDown() override
    {
        // Google Test runs TearDown even when SetUp stopped at its assertion, so `settings` may be
        // null here; a screen that has already left its manager is not detached again.
        if (settings && settings->GetManager() != nullptr)
            host.manager.DetachChild(settings.get());
        // The screen is released before the packs are unmounted and the base fixture goes.
        settings.reset();
        GetPakInterface()->UnmountAll();
        MenuFixture::TearDown();
    }
    // Counts the plays of sound id 1 since the fixture was made. Nothing here resets the record,
    // so compare differences.
    std::size_t Clicks() const
    {
        return std::count_if(host.played.begin(), host.played.end(), [](const auto& p) { return p.id == 1; });
    }

    Plox::MemoryImage exitImage;
    boost::shared_ptr<TSettings> settings;
};
} // namespace

TEST_F(TSettingsTest, SetUpPlacesTheControlsWithTheApplicationsValues)
{
    EXPECT_STREQ(settings->GetClassName(), "TSettings");
    ASSERT_TRUE(settings->GetOptions().mScene->IsLoaded());
    struct SliderCase
    {
        const boost::shared_ptr<Plox::Slider>& slider;
        int id;
        int top;
        double value;
    };
    for (const SliderCase& c : {SliderCase{settings->GetMasterSlider(), 5500, 300, 0.4},
                                SliderCase{settings->GetMusicSlider(), 5501, 350, 0.25},
                                SliderCase{settings->GetSoundSlider(), 5502, 400, 0.5}})
    {
        ASSERT_TRUE(c.slider) << c.id;
        EXPECT_EQ(c.slider->GetId(), c.id);
        EXPECT_EQ(c.slider->GetBounds(), Plox::TRect<int>(350, c.top, 600, 20));
        EXPECT_DOUBLE_EQ(c.slider->GetValue(), c.value);
        // The value is a fraction of this range: 0.4 on a range of 100 stands at 40.
        EXPECT_DOUBLE_EQ(c.slider->GetRangeMaximum(), 100.0);
        // The sliders hang on the manager, not on the screen, so a new set-up has to take the old
        // ones off itself.
        EXPECT_EQ(c.slider->GetParent(), &host.manager);
    }
    EXPECT_EQ(settings->GetCursorBox()->GetBounds(), Plox::TRect<int>(930, 450, 24, 24));
    EXPECT_EQ(settings->GetFullscreenBox()->GetBounds(), Plox::TRect<int>(930, 500, 24, 24));
    EXPECT_TRUE(settings->GetFullscreenBox()->IsChecked());
    EXPECT_FALSE(settings->GetCursorBox()->IsChecked());
    EXPECT_EQ(Clicks(), 2u) << "each box plays its click once at set-up";
    // Ticking the box to show the current mode must not ask for a mode switch.
    EXPECT_EQ(app.modeSwitches, 0);

    const auto& exit = settings->GetExitButton();
    ASSERT_TRUE(exit);
    EXPECT_FALSE(exit->IsVisible());
    EXPECT_TRUE(exit->GetHitWhenHidden());
    EXPECT_TRUE(exit->mExclusiveAllowed);
    EXPECT_TRUE(settings->GetOptions().mScene->FindContentAs<Plox::TWidgetControler>("_root.exit"));

    // A second set-up replaces the controls instead of stacking them on the manager.
    const std::size_t children = host.manager.GetChildren().size();
    settings->Reload();
    Update(2);
    EXPECT_EQ(host.manager.GetChildren().size(), children);
}

TEST_F(TSettingsTest, MasterSliderChangesOnlyTheOutputGain)
{
    // The arguments are the slider's id, the fraction and the position in the range, here 0.9 of
    // 100 = 90.
    settings->OnSliderValue(SettingsDialog::kMasterSliderId, 0.9, 90.0);
    EXPECT_DOUBLE_EQ(menuHost.masterVolume, 0.9);
    EXPECT_FLOAT_EQ(app.music, 0.25f);
    EXPECT_FLOAT_EQ(app.sound, 0.5f);

    settings->OnSliderValue(SettingsDialog::kMusicSliderId, 0.3, 30.0);
    settings->OnSliderValue(SettingsDialog::kSoundSliderId, 0.6, 60.0);
    // An id that belongs to no slider must leave all three volumes as they are.
    settings->OnSliderValue(4242, 0.1, 10.0);
    EXPECT_FLOAT_EQ(app.music, 0.3f);
    EXPECT_FLOAT_EQ(app.sound, 0.6f);
    EXPECT_DOUBLE_EQ(menuHost.masterVolume, 0.9);
    const std::size_t clicks = Clicks();
    settings->OnSliderReleased(SettingsDialog::kSoundSliderId);
    EXPECT_EQ(Clicks(), clicks) << "releasing a slider is silent here";
}

TEST_F(TSettingsTest, CheckBoxesClickAndChangeTheApplication)
{
    const std::size_t clicks = Clicks();
    // Checking full screen while in full screen: the click, nothing else.
    settings->GetFullscreenBox()->SetChecked(true, true);
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(app.modeSwitches, 0);
    settings->GetFullscreenBox()->SetChecked(false, true);
    EXPECT_TRUE(app.windowed);
    EXPECT_EQ(app.modeSwitches, 1);
    settings->GetCursorBox()->SetChecked(true, true);
    EXPECT_TRUE(app.customCursors);
    // One click for each of the three SetChecked calls, including the first, which changed no
    // mode.
    EXPECT_EQ(Clicks(), clicks + 3);
}

// Alt+Enter while the options are shown: the box shows the mode in force at the next update, and
// the next click on it switches back.
TEST_F(TSettingsTest, TheFullScreenBoxFollowsAModeSwitchedWhileItIsShown)
{
    ASSERT_TRUE(settings->GetFullscreenBox()->IsChecked());
    const std::size_t clicks = Clicks();
    // Switches the mode behind the screen's back, which already counts as the first mode switch.
    app.SetWindowed(true);
    Update();
    EXPECT_FALSE(settings->GetFullscreenBox()->IsChecked());
    EXPECT_EQ(Clicks(), clicks) << "following the mode is silent";
    settings->GetFullscreenBox()->SetChecked(true, true);
    EXPECT_FALSE(app.windowed);
    // One switch from the direct call and one from the box; the update that corrected the box adds
    // none.
    EXPECT_EQ(app.modeSwitches, 2);
}

TEST_F(TSettingsTest, RepeatedExitsLeaveOnce)
{
    // The exit button (clicked where its clip placed it), again and again, and Escape with its
    // key repeats: one removal of this screen, 0.1 s later.
    const Plox::TRect<int> exit = settings->GetExitButton()->GetBounds();
    ASSERT_EQ(exit.mWidth, 40) << "placed by its clip";
    for (int i = 0; i < 3; ++i)
    {
        host.manager.DispatchMouseDown(exit.mX + exit.mWidth / 2, exit.mY + exit.mHeight / 2, 1);
        host.manager.DispatchMouseUp(exit.mX + exit.mWidth / 2, exit.mY + exit.mHeight / 2, 1);
        EXPECT_TRUE(settings->IsExitQueued());
    }
    for (int i = 0; i < 5; ++i)
        settings->OnKeyPressed(27);
    EXPECT_TRUE(settings->IsExitQueued());
    EXPECT_TRUE(host.removed.empty());
    // Five updates fall short of the delay, and the ten after them go past it.
    Update(5);
    EXPECT_TRUE(host.removed.empty());
    Update(10);
    ASSERT_EQ(host.removed.size(), 1u);
    EXPECT_EQ(host.removed[0], settings.get());
    // Three clicks and five key presses made eight requests; the extra updates would bring out a
    // second removal still waiting.
    Update(30);
    EXPECT_EQ(host.removed.size(), 1u);
    EXPECT_EQ(menuHost.pops, 0) << "never a pop of whatever screen is on top";
}
