#include "AppTestSupport.h"

#include "framework/app/DemoFile.h"
#include "framework/app/DemoJumpDialog.h"
#include "framework/app/DemoMarkerListDialog.h"
#include "framework/app/DemoRecorder.h"
#include "framework/app/DevOverlays.h"
#include "framework/app/InputRecord.h"
#include "framework/graphics/DDImage.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/WidgetManager.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// A playing application over a demo of key records at the given updates,
// ending at the last of them; it draws into a target of its own.
class DemoControlsTest : public ::testing::Test
{
protected:
    void StartPlayback(const std::vector<int>& updates, const std::vector<Plox::DemoMarker>& markers = {})
    {
        Plox::DemoRecorder recorder;
        recorder.StartRecording();
        for (int update : updates)
        {
            recorder.WriteLongHeader(update, Plox::DemoCode::kKeyDown);
            recorder.Stream().WriteBitField(0x41, 8);
        }
        Plox::DemoFileContents contents;
        contents.productVersion = "3.0";
        contents.endCount = updates.back();
        contents.markers = markers;
        contents.records = recorder.StreamBytes();
        const std::vector<std::uint8_t> bytes = Plox::BuildDemoFile(contents);
        app.mRegistryKey = "Test\\Demo";
        app.mProductVersion = "3.0";
        app.mDemoFileName = folder.Write("controls.dmo", std::string(bytes.begin(), bytes.end()));
        ASSERT_TRUE(app.BeginDemoPlayback());
        app.mFrameTime = 10;
        target = static_cast<Plox::DisplayImageHost&>(app).CreateImage();
        target->Create(200, 100);
        app.GetWidgetManager()->SetTargetImage(target.get());
        app.mWidth = 200;
        app.mHeight = 100;
        app.mForceDraw = true;
    }
    void TearDown() override
    {
        if (app.GetWidgetManager() != nullptr)
            app.GetWidgetManager()->SetTargetImage(nullptr);
    }

    PloxTest::TempDir folder;
    AppTest::TestApp app;
    std::unique_ptr<Plox::DDImage> target;

    // A key or character typed live, as the window delivers it.
    void Type(std::uint32_t message, std::uint32_t code)
    {
        app.MainWindowProc(Plox::kMainWindow, message, code, 0);
        app.ProcessQueuedMessage(false);
    }
    Platform::RegistryValue JumpTimeSetting()
    {
        Platform::RegistryValue value;
        app.store.ReadValue("SOFTWARE\\Test\\Demo", "DemoJumpTime", value);
        return value;
    }
};

TEST_F(DemoControlsTest, TheOverlayShowsThePlayingTimeLeftOncePerSecondOfPlayback)
{
    StartPlayback({0, 100, 36100});
    app.DrawFrame();
    EXPECT_EQ(app.GetDevOverlays().GetDemoTime().GetImage(), nullptr) << "nothing while the overlay is off";

    app.HandleDebugKey(114); // F3: the overlay on
    app.DrawFrame();
    EXPECT_EQ(app.GetDevOverlays().GetDemoTime().GetText(), L"00:06:01");
    ASSERT_NE(app.GetDevOverlays().GetDemoTime().GetImage(), nullptr);

    app.mDemoJumpTarget = 100;
    app.RunDemoFastForward();
    ASSERT_EQ(app.GetUpdateCount(), 100);
    app.DrawFrame();
    EXPECT_EQ(app.GetDevOverlays().GetDemoTime().GetText(), L"00:06:01") << "at most once a second";
    app.clock.Advance(1000);
    app.DrawFrame();
    EXPECT_EQ(app.GetDevOverlays().GetDemoTime().GetText(), L"00:06:00");
}

TEST_F(DemoControlsTest, TheJumpDialogTakesATimeBeforeTheEndAndKeepsIt)
{
    StartPlayback({0, 100, 20000});
    const std::string stored = "0:5";
    app.store.WriteValue("SOFTWARE\\Test\\Demo", "DemoJumpTime",
                         {1, std::vector<std::uint8_t>(stored.c_str(), stored.c_str() + stored.size() + 1)});

    Type(Plox::InputMessage::Char, 'j');
    ASSERT_TRUE(app.IsDemoDialogOpen());
    auto* dialog = dynamic_cast<Plox::DemoJumpDialog*>(app.GetDemoDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetEdit().GetEditText(), L"0:5") << "the last time, selected";
    EXPECT_TRUE(dialog->GetEdit().HasSelection());

    // Typed characters are the dialog's now: '0' is no jump to the end and
    // 'p' no pause. The replay holds still while the dialog is open.
    for (std::uint32_t ch : {'1', ':', '3', '0'})
        Type(Plox::InputMessage::Char, ch);
    Type(Plox::InputMessage::Char, 'p');
    Type(Plox::InputMessage::KeyDown, 8); // Backspace takes the 'p' back
    EXPECT_EQ(dialog->GetEdit().GetEditText(), L"1:30");
    EXPECT_EQ(app.mDemoJumpTarget, 0);
    EXPECT_FALSE(app.mPaused);
    app.mDemoJumpTarget = 100;
    app.RunTimingStep(false);
    EXPECT_EQ(app.GetUpdateCount(), 0);

    // Enter confirms: one minute and thirty seconds before the end.
    Type(Plox::InputMessage::KeyDown, 13);
    EXPECT_FALSE(app.IsDemoDialogOpen());
    EXPECT_EQ(app.mDemoJumpTarget, 20000 - 9100);
    const std::string expected = "1:30";
    EXPECT_EQ(JumpTimeSetting().data, std::vector<std::uint8_t>(expected.c_str(), expected.c_str() + 5));
    EXPECT_EQ(app.GetWidgetManager()->GetModalDepth(), 0u);

    // Cancel leaves the target and the setting as they were; the playback
    // keys work again once the dialog is gone.
    app.HandleDemoPlaybackKey('J');
    dialog = dynamic_cast<Plox::DemoJumpDialog*>(app.GetDemoDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetEdit().GetEditText(), L"1:30");
    dialog->GetEdit().SetEditText(L"0", true);
    dialog->OnButtonPress(Plox::Dialog::kNoButtonId, 0);
    EXPECT_FALSE(app.IsDemoDialogOpen());
    EXPECT_EQ(app.mDemoJumpTarget, 20000 - 9100);
    EXPECT_EQ(JumpTimeSetting().data.size(), 5u);
    Type(Plox::InputMessage::Char, '0');
    EXPECT_EQ(app.mDemoJumpTarget, 20000);
}

// While the jump dialog holds the playback, what is typed into it shows: every held step draws
// the frame (only what changed is painted), so each character typed reaches the picture.
TEST_F(DemoControlsTest, WhatIsTypedIntoTheJumpDialogShowsWhileItHoldsThePlayback)
{
    StartPlayback({0, 100, 20000});
    Type(Plox::InputMessage::Char, 'j');
    ASSERT_TRUE(app.IsDemoDialogOpen());
    const auto picture = [this]
    {
        const std::uint32_t* bits = target->GetBits();
        return std::vector<std::uint32_t>(bits, bits + 200 * 100);
    };
    app.RunTimingStep(true);
    std::vector<std::uint32_t> shown = picture();
    for (std::uint32_t ch : {'1', ':', '3'})
    {
        SCOPED_TRACE(static_cast<char>(ch));
        Type(Plox::InputMessage::Char, ch);
        app.clock.Advance(10);
        app.RunTimingStep(true);
        const std::vector<std::uint32_t> now = picture();
        EXPECT_NE(now, shown) << "the character typed was not drawn";
        shown = now;
    }
    EXPECT_EQ(app.GetUpdateCount(), 0) << "the dialog holds the replay";
}

TEST_F(DemoControlsTest, TheMarkerListOffersTheMarkersAheadAndJumpsOnADoubleClick)
{
    StartPlayback({0, 100, 20000}, {{"start", 0}, {"door", 50}, {"cellar", 150}, {"roof", 19000}});
    app.mDemoJumpTarget = 100;
    app.RunDemoFastForward();
    ASSERT_EQ(app.GetUpdateCount(), 100);

    Type(Plox::InputMessage::Char, 'L');
    auto* dialog = dynamic_cast<Plox::DemoMarkerListDialog*>(app.GetDemoDialog());
    ASSERT_NE(dialog, nullptr);
    Plox::ListWidget& list = dialog->GetList();
    ASSERT_EQ(list.GetLineCount(), 2);
    EXPECT_EQ(list.GetLineText(0), L"cellar (00:03:18)");
    EXPECT_EQ(list.GetLineText(1), L"roof (00:00:10)");

    // One click picks nothing; a double click on the second line jumps there.
    list.SetHighlightedLine(1, false);
    list.OnMouseDownButton(1, 1, 0, 1);
    EXPECT_TRUE(app.IsDemoDialogOpen());
    list.OnMouseDownButton(1, 1, 0, 2);
    EXPECT_FALSE(app.IsDemoDialogOpen());
    EXPECT_EQ(app.mDemoJumpTarget, 19000);

    // A marker the replay has passed meanwhile is no target: the list stays.
    app.HandleDemoPlaybackKey('l');
    dialog = dynamic_cast<Plox::DemoMarkerListDialog*>(app.GetDemoDialog());
    ASSERT_NE(dialog, nullptr);
    app.mUpdateCount = 200;
    dialog->GetList().SetHighlightedLine(0, false);
    dialog->GetList().OnMouseDownButton(1, 1, 0, 2);
    EXPECT_TRUE(app.IsDemoDialogOpen());
    EXPECT_EQ(app.mDemoJumpTarget, 19000);
    dialog->OnButtonPress(Plox::Dialog::kYesButtonId, 0); // Close
    EXPECT_FALSE(app.IsDemoDialogOpen());
}

// A click on a marker selects its line (the player sees which one a double click takes); the
// double click runs the replay to the marker and holds it there, paused, until the pause key.
TEST_F(DemoControlsTest, AJumpToAMarkerShowsTheLinePickedAndHoldsAtTheMarker)
{
    StartPlayback({0, 100, 400}, {{"door", 50}, {"cellar", 150}, {"roof", 300}});
    Type(Plox::InputMessage::Char, 'L');
    auto* dialog = dynamic_cast<Plox::DemoMarkerListDialog*>(app.GetDemoDialog());
    ASSERT_NE(dialog, nullptr);
    Plox::ListWidget& list = dialog->GetList();
    for (const int line : {1, 2, 0, 1})
    {
        list.SetHighlightedLine(line, false);
        list.OnMouseDownButton(1, 1, 0, 1);
        EXPECT_EQ(list.GetSelectedLine(), line);
        EXPECT_TRUE(app.IsDemoDialogOpen());
    }
    list.OnMouseDownButton(1, 1, 0, 2);
    ASSERT_FALSE(app.IsDemoDialogOpen());
    ASSERT_EQ(app.mDemoJumpTarget, 150);

    for (int call = 0; call < 100 && app.GetUpdateCount() < 150; ++call)
        app.RunDemoFastForward();
    ASSERT_EQ(app.GetUpdateCount(), 150);
    app.RunDemoFastForward();
    EXPECT_TRUE(app.mPaused) << "the replay runs on past the marker";

    // The pause key plays on, and the replay is not held again without another jump.
    Type(Plox::InputMessage::Char, 'P');
    EXPECT_FALSE(app.mPaused);
    app.RunDemoFastForward();
    EXPECT_FALSE(app.mPaused) << "held again without a jump";
}

} // namespace
