#include "AppTestSupport.h"

#include "framework/app/DemoFile.h"
#include "framework/app/DemoJumpDialog.h"
#include "framework/app/DemoMarkerListDialog.h"
#include "framework/app/DemoRecorder.h"
#include "framework/app/DevOverlays.h"
#include "framework/app/InputRecord.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/TPoint.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{

// The application replaying a program that marks named moments of its run: it calls
// AddDemoMarker at each marker's update, where the recorded run called it.
class MarkingApp : public AppTest::TestApp
{
public:
    void TickWidgetsAndAudio() override
    {
        AppTest::TestApp::TickWidgetsAndAudio();
        for (const Plox::DemoMarker& marker : marks)
            if (marker.updateCount == GetUpdateCount())
                AddDemoMarker(marker.name);
    }

    std::vector<Plox::DemoMarker> marks;
};

// A playing application over a demo of key records at the given updates,
// ending at the last of them; it draws into a target of its own, the size of its picture.
class DemoControlsTest : public ::testing::Test
{
protected:
    void StartPlayback(const std::vector<int>& updates, const std::vector<Plox::DemoMarker>& markers = {},
                       int width = 200, int height = 100)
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
        target->Create(width, height);
        app.GetWidgetManager()->SetTargetImage(target.get());
        app.mWidth = width;
        app.mHeight = height;
        app.mForceDraw = true;
        app.marks = markers;
    }

public:
    // A character typed live.
    void TypeChar(char character) { Type(Plox::InputMessage::Char, std::uint32_t(character)); }

protected:
    void TearDown() override
    {
        if (app.GetWidgetManager() != nullptr)
            app.GetWidgetManager()->SetTargetImage(nullptr);
    }

    PloxTest::TempDir folder;
    MarkingApp app;
    std::unique_ptr<Plox::DDImage> target;

    // A key or character typed live, as the window delivers it.
    void Type(std::uint32_t message, std::uint32_t code)
    {
        app.MainWindowProc(Plox::kMainWindow, message, code, 0);
        app.ProcessQueuedMessage(false);
    }
    // A mouse message of the window at a point of the picture, as the window delivers it.
    void Mouse(std::uint32_t message, int x, int y)
    {
        app.MainWindowProc(Plox::kMainWindow, message, message == Plox::InputMessage::LButtonUp ? 0 : 1,
                           Plox::PackPoint(x, y));
        app.ProcessQueuedMessage(false);
    }
    // The pointer to the middle of the widget, pressed and released there; a double click
    // presses again with the double-click message.
    void Click(const Plox::Widget& widget, int yInWidget = -1, bool twice = false)
    {
        const Plox::TPoint<int> at = widget.GetScreenPos();
        const int x = at.mX + widget.mWidth / 2;
        const int y = at.mY + (yInWidget >= 0 ? yInWidget : widget.mHeight / 2);
        Mouse(Plox::InputMessage::MouseMove, x, y);
        Mouse(Plox::InputMessage::LButtonDown, x, y);
        Mouse(Plox::InputMessage::LButtonUp, x, y);
        if (twice)
        {
            Mouse(Plox::InputMessage::LButtonDblClk, x, y);
            Mouse(Plox::InputMessage::LButtonUp, x, y);
        }
    }
    // Plays at the playing pace for the time (the loop's own passes; a held or paused replay
    // rests through it).
    void PlayFor(std::uint32_t milliseconds) { app.RunUntil(app.clock.now + milliseconds); }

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

// A click on a marker selects its line (the player sees which one a double click takes).
TEST_F(DemoControlsTest, AClickOnAMarkerSelectsItsLine)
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
}

// A jump to a marker, by a double click in the marker list or by M (the replayed program marks
// the update where the recorded run marked it), runs the replay to the marker and plays on from
// there: the updates keep coming at the playing pace, with nothing to lift first.
struct MarkerJump
{
    const char* name;
    void (*jump)(DemoControlsTest& test, MarkingApp& app);
    int marker;
};
void PrintTo(const MarkerJump& way, std::ostream* out)
{
    *out << way.name;
}

class DemoMarkerJumpTest : public DemoControlsTest, public ::testing::WithParamInterface<MarkerJump>
{
public:
    static void DoubleClickTheCellar(DemoControlsTest& test, MarkingApp& app)
    {
        test.TypeChar('L');
        auto* dialog = dynamic_cast<Plox::DemoMarkerListDialog*>(app.GetDemoDialog());
        ASSERT_NE(dialog, nullptr);
        dialog->GetList().SetHighlightedLine(1, false);
        dialog->GetList().OnMouseDownButton(1, 1, 0, 2);
        EXPECT_FALSE(app.IsDemoDialogOpen());
    }
    static void RunToTheNextMarker(DemoControlsTest& test, MarkingApp& /*app*/) { test.TypeChar('M'); }
};

TEST_P(DemoMarkerJumpTest, RunsToTheMarkerAndPlaysOn)
{
    StartPlayback({0, 100, 400}, {{"door", 50}, {"cellar", 150}, {"roof", 300}});
    GetParam().jump(*this, app);
    ASSERT_FALSE(HasFatalFailure());

    for (int call = 0; call < 100 && app.RunDemoFastForward(); ++call)
    {
    }
    ASSERT_EQ(app.GetUpdateCount(), GetParam().marker) << "the run did not end at the marker";

    // A second at the playing pace: about a hundred updates.
    PlayFor(1000);
    EXPECT_FALSE(app.mPaused) << "the replay was left paused at the marker";
    EXPECT_GE(app.GetUpdateCount(), GetParam().marker + 80) << "the replay stands at the marker";
}

INSTANTIATE_TEST_SUITE_P(Ways, DemoMarkerJumpTest,
                         ::testing::Values(MarkerJump{"ListDoubleClick",
                                                      &DemoMarkerJumpTest::DoubleClickTheCellar, 150},
                                           MarkerJump{"KeyM", &DemoMarkerJumpTest::RunToTheNextMarker, 50}),
                         [](const ::testing::TestParamInfo<MarkerJump>& way) { return way.param.name; });

// The replayed game's text field that has the keyboard (a name being typed in): it counts the
// keys it is given.
class KeyTaker : public Plox::Widget
{
public:
    void OnKeyPressed(int /*virtualKey*/) override { ++keys; }
    int keys = 0;
};

struct ListClosing
{
    const char* name;
    void (*close)(Plox::DemoMarkerListDialog& dialog);
};
void PrintTo(const ListClosing& way, std::ostream* out)
{
    *out << way.name;
}

class DemoListFocusTest : public DemoControlsTest, public ::testing::WithParamInterface<ListClosing>
{
};

// The list takes the keyboard while it is open; once it closes, by its Close button or by a
// marker picked, the replayed game's field has it back, and the replay's keys reach it again
// (else a replayed name went nowhere and the replay left its recorded course).
TEST_P(DemoListFocusTest, ClosingTheMarkerListGivesTheKeyboardBackToTheReplayedGame)
{
    StartPlayback({0, 100, 200, 400}, {{"door", 50}, {"cellar", 150}, {"roof", 300}});
    Plox::WidgetManager& manager = *app.GetWidgetManager();
    KeyTaker field;
    field.SetBounds(0.0f, 0.0f, 50, 20);
    manager.InsertChild(&field);
    manager.SetFocus(&field);
    ASSERT_EQ(manager.GetFocusWidget(), &field);

    TypeChar('L');
    auto* dialog = dynamic_cast<Plox::DemoMarkerListDialog*>(app.GetDemoDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(manager.GetFocusWidget(), &field) << "the open list has the keyboard";
    GetParam().close(*dialog);
    EXPECT_FALSE(app.IsDemoDialogOpen());
    EXPECT_EQ(manager.GetFocusWidget(), &field);

    field.keys = 0;
    for (int call = 0; call < 100 && app.RunDemoFastForward(); ++call)
    {
    }
    PlayFor(3000);
    EXPECT_GE(field.keys, 1) << "the replay's keys went nowhere";
    manager.DetachChild(&field);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DemoListFocusTest,
    ::testing::Values(ListClosing{"Close",
                                  [](Plox::DemoMarkerListDialog& dialog)
                                  { dialog.OnButtonPress(Plox::Dialog::kYesButtonId, 0); }},
                      ListClosing{"MarkerPicked",
                                  [](Plox::DemoMarkerListDialog& dialog)
                                  {
                                      dialog.GetList().SetHighlightedLine(0, false);
                                      dialog.GetList().OnMouseDownButton(1, 1, 0, 2);
                                  }}),
    [](const ::testing::TestParamInfo<ListClosing>& way) { return way.param.name; });

// The replayed game may keep the mouse from its own widgets while the player opens the marker
// list: a tutorial pointing at one button lets nothing else be hit, and a screen that moves the
// pointer itself has the mouse ignored. The list is the player's: its lines take the clicks made
// where they are drawn, and so does its Close button (the held replay could never go on else).
struct GameMouseState
{
    const char* name;
    void (*apply)(MarkingApp& app);
};
void PrintTo(const GameMouseState& state, std::ostream* out)
{
    *out << state.name;
}

class DemoListMouseTest : public DemoControlsTest, public ::testing::WithParamInterface<GameMouseState>
{
};

TEST_P(DemoListMouseTest, TheMarkerListTakesThePlayersClicks)
{
    StartPlayback({0, 100, 400}, {{"door", 50}, {"cellar", 150}, {"roof", 300}}, 400, 400);
    GetParam().apply(app);
    TypeChar('L');
    auto* dialog = dynamic_cast<Plox::DemoMarkerListDialog*>(app.GetDemoDialog());
    ASSERT_NE(dialog, nullptr);
    Plox::ListWidget& list = dialog->GetList();
    ASSERT_GT(list.GetItemHeight(), 0);
    ASSERT_GE(list.mHeight, 3 * list.GetItemHeight()) << "the list has no room for its lines";
    const auto lineMiddle = [&list](int line)
    { return 4 + line * list.GetItemHeight() + list.GetItemHeight() / 2; };

    Click(list, lineMiddle(1));
    EXPECT_EQ(list.GetSelectedLine(), 1) << "the click on the second line";
    ASSERT_TRUE(app.IsDemoDialogOpen());
    Click(list, lineMiddle(1), true);
    EXPECT_FALSE(app.IsDemoDialogOpen()) << "the double click on the second line";
    EXPECT_EQ(app.mDemoJumpTarget, 150);

    TypeChar('L');
    dialog = dynamic_cast<Plox::DemoMarkerListDialog*>(app.GetDemoDialog());
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetYesButton(), nullptr);
    Click(*dialog->GetYesButton());
    EXPECT_FALSE(app.IsDemoDialogOpen()) << "the click on Close";
    EXPECT_EQ(app.mDemoJumpTarget, 150);
}

INSTANTIATE_TEST_SUITE_P(
    GameStates, DemoListMouseTest,
    ::testing::Values(GameMouseState{"MouseFree", [](MarkingApp&) {}},
                      GameMouseState{"TutorialPointsAtAButton",
                                     [](MarkingApp& app) { app.GetWidgetManager()->mExclusiveMouse = true; }},
                      GameMouseState{"PointerMovedByTheScreen",
                                     [](MarkingApp& app) { app.SetMouseIgnored(true); }}),
    [](const ::testing::TestParamInfo<GameMouseState>& state) { return state.param.name; });

} // namespace
