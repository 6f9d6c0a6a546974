/*
 * Checks the options dialog against a recording application: opening copies the application's
 * values into the controls, and a change of a control goes straight back. Events are either handed
 * to the dialog's listener methods or sent through the widget manager as mouse input. The recorded
 * sounds and mode switches show which changes are silent. The dialog joins the manager before it
 * is shown and leaves it before it is released.
 */
#include "MenuTestSupport.h"

#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/WidgetManager.h"
#include "game/screens/SettingsDialog.h"

namespace
{
using MenuTest::MenuFixture;

class SettingsDialogTest : public MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        dialog.reset(new SettingsDialog(&host, &menuHost));
        dialog->mSelf = dialog;
        dialog->SetCloseCallback([this] { ++closes; });
        host.manager.AdoptWidget(dialog.get(), &host.manager);
        dialog->SetShown(false);
    }
    void TearDown() override
    {
        // The manager was given the raw pointer, so the dialog is taken out before reset can
        // destroy it.
        host.manager.DetachChild(dialog.get());
        dialog.reset();
        MenuFixture::TearDown();
    }
    // Counts the plays of sound 1, by which the tests tell an audible change of a control from a
    // silent one.
    std::size_t Clicks() const
    {
        return std::count_if(host.played.begin(), host.played.end(), [](const auto& p) { return p.id == 1; });
    }

    boost::shared_ptr<SettingsDialog> dialog;
    int closes = 0;
};

TEST_F(SettingsDialogTest, OpeningShowsTheApplicationsCurrentValues)
{
    app.music = 0.25f;
    app.sound = 0.5f;
    app.customCursors = true;
    dialog->SetShown(true);
    // 0.25 and 0.5 are exact in float and double alike, so the widened values compare without a
    // tolerance.
    EXPECT_DOUBLE_EQ(dialog->GetMusicSlider()->GetValue(), 0.25);
    EXPECT_DOUBLE_EQ(dialog->GetSoundSlider()->GetValue(), 0.5);
    EXPECT_TRUE(dialog->GetCursorBox()->IsChecked());
    EXPECT_TRUE(dialog->GetFullscreenBox()->IsChecked());
    EXPECT_EQ(Clicks(), 0u) << "refreshing the boxes is silent";
    EXPECT_EQ(app.modeSwitches, 0);
}

TEST_F(SettingsDialogTest, ControlsChangeTheApplicationAtOnce)
{
    dialog->SetShown(true);
    dialog->OnSliderValue(SettingsDialog::kMusicSliderId, 0.3, 30.0);
    dialog->OnSliderValue(SettingsDialog::kSoundSliderId, 0.6, 60.0);
    dialog->OnSliderValue(SettingsDialog::kMasterSliderId, 0.9, 90.0);
    EXPECT_FLOAT_EQ(app.music, 0.3f);
    EXPECT_FLOAT_EQ(app.sound, 0.6f);
    EXPECT_DOUBLE_EQ(menuHost.masterVolume, 0.9);

    // Of the two releases only the sound slider's plays a click; the music slider's leaves the
    // count at 0.
    dialog->OnSliderReleased(SettingsDialog::kMusicSliderId);
    EXPECT_EQ(Clicks(), 0u);
    dialog->OnSliderReleased(SettingsDialog::kSoundSliderId);
    EXPECT_EQ(Clicks(), 1u);

    dialog->GetCursorBox()->SetChecked(true, true);
    EXPECT_TRUE(app.customCursors);
    // The box stands for full screen and the application's flag for a window, so clearing the one
    // sets the other.
    dialog->GetFullscreenBox()->SetChecked(false, true);
    EXPECT_TRUE(app.windowed);
    EXPECT_EQ(app.modeSwitches, 1);
}

TEST_F(SettingsDialogTest, FullScreenStaysWhenNoWindowFits)
{
    menuHost.windowedPossible = false;
    dialog->SetShown(true);
    // The dialog has to undo this click itself: the box is ticked again and the application is not
    // asked to switch.
    dialog->GetFullscreenBox()->SetChecked(false, true);
    EXPECT_TRUE(dialog->GetFullscreenBox()->IsChecked());
    EXPECT_FALSE(app.windowed);
    EXPECT_EQ(app.modeSwitches, 0);

    dialog->GetFullscreenBox()->SetChecked(true, true);
    EXPECT_EQ(app.modeSwitches, 0) << "already full screen";
}

// Alt+Enter while the options are open: the box shows the mode in force at the next update, and
// the player's next click on it switches back at once (a stale tick would only have been cleared).
TEST_F(SettingsDialogTest, TheFullScreenBoxFollowsAModeSwitchedWhileItIsOpen)
{
    dialog->SetShown(true);
    ASSERT_TRUE(dialog->GetFullscreenBox()->IsChecked());
    app.SetWindowed(true);
    Update();
    EXPECT_FALSE(dialog->GetFullscreenBox()->IsChecked());
    EXPECT_EQ(Clicks(), 0u) << "following the mode is silent";
    // The one switch counted is the direct call above; a second would mean that the box, on being
    // refreshed, had asked for the mode again.
    EXPECT_EQ(app.modeSwitches, 1);

    dialog->GetFullscreenBox()->SetChecked(true, true);
    EXPECT_FALSE(app.windowed);
    EXPECT_EQ(app.modeSwitches, 2);
}

TEST_F(SettingsDialogTest, CloseHidesAndCallsBackEveryTime)
{
    // The second round shows that a closed dialog can be opened again and that its callback is not
    // used up by the first close.
    for (int i = 1; i <= 2; ++i)
    {
        dialog->SetShown(true);
        EXPECT_TRUE(dialog->IsActive());
        dialog->Close();
        EXPECT_FALSE(dialog->mVisible);
        EXPECT_FALSE(dialog->IsActive());
        EXPECT_FALSE(dialog->GetMusicSlider()->mVisible);
        EXPECT_EQ(closes, i);
    }
}

// A prompt of the screen below blocks input for everything else; the open dialog still answers.
TEST_F(SettingsDialogTest, TheOpenDialogAnswersWhileAPromptBlocksInput)
{
    dialog->SetShown(true);
    // Fixed places, so that the points below hit their controls: (150, 310) lies in the slider's
    // 100 to 299 by 300 to 329, (110, 410) in the box's 100 to 129 by 400 to 429.
    dialog->GetExitButton()->Resize(900, 20, 60, 60);
    dialog->GetMusicSlider()->SetBounds(100, 300, 200, 30);
    dialog->GetFullscreenBox()->SetBounds(100, 400, 30, 30);
    EXPECT_TRUE(dialog->GetMusicSlider()->ShowsValue() && dialog->GetMusicSlider()->IsHorizontal());
    Plox::WidgetManager& manager = host.manager;
    manager.mExclusiveMouse = true;
    EXPECT_EQ(manager.WidgetAtPoint(150, 310, nullptr, nullptr), dialog->GetMusicSlider().get());
    EXPECT_EQ(manager.WidgetAtPoint(110, 410, nullptr, nullptr), dialog->GetFullscreenBox().get());
    Plox::Widget* elsewhere = manager.WidgetAtPoint(600, 600, nullptr, nullptr);
    EXPECT_NE(elsewhere, nullptr) << "the warning closer catches clicks beside the controls";
    EXPECT_NE(elsewhere, dialog.get());

    manager.DispatchMouseMotion(910, 30);
    manager.DispatchMouseDown(910, 30, 1);
    manager.DispatchMouseUp(910, 30, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(manager.WidgetAtPoint(910, 30, nullptr, nullptr), nullptr) << "a closed dialog takes nothing";
    manager.mExclusiveMouse = false;
}
} // namespace
