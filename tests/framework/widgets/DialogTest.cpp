/*
 * Drives dialogs and their buttons through the widget manager with a scripted host, then compares
 * positions, colours, recorded drawing and listener events with exact values. The fixture builds
 * each dialog with one recording font and one recording listener, but leaves it unattached, so a
 * test decides whether the manager ever sees it. Tests that wait for an answer put a callback in
 * the host's step hook, and input or detachment happens from inside the wait. Painting tests skip
 * the manager and read the shared draw log after calling Paint directly.
 */
#include "framework/widgets/Dialog.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/DialogListener.h"
#include "tests/framework/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace WidgetTest;

namespace
{

// Turns each callback into one string in a single log, so one comparison checks the ids, the order
// and that nothing extra was reported.
class RecordingDialogListener : public Plox::DialogListener
{
public:
    void OnDialogButtonDown(int dialogId, int buttonId) override
    {
        events.push_back("Down " + std::to_string(dialogId) + " " + std::to_string(buttonId));
    }
    void OnDialogButtonUp(int dialogId, int buttonId) override
    {
        events.push_back("Up " + std::to_string(dialogId) + " " + std::to_string(buttonId));
    }

    EventLog events;
};

class DialogTest : public ::testing::Test, public ManagerFixture
{
protected:
    DialogTest() : font(&drawLog, 9, 12, 5) {}

    // The caller keeps ownership: tests hand the manager only the raw pointer. The font and
    // listener are fixture members, so they outlive any dialog local to a test body. All dialogs
    // made here have id 7.
    std::unique_ptr<Plox::Dialog> MakeDialog(int mode, const std::wstring& footer = L"Footer",
                                             Plox::Image* buttonImage = nullptr)
    {
        auto dialog = std::make_unique<Plox::Dialog>(nullptr, buttonImage, 7, true, L"Header", L"Body text",
                                                     footer, mode);
        dialog->SetTitleFont(&font);
        dialog->SetBodyFont(&font);
        dialog->SetButtonsFont(&font);
        dialog->SetDialogListener(&listener);
        return dialog;
    }
    // Gives a point in the manager's coordinates only for top-level widgets, which the dialog's
    // buttons are. The No button at (254, 252), 122 by 24, gives (315, 264).
    static Plox::TPoint<int> Centre(const Plox::Widget& w)
    {
        return {int(w.mX) + w.mWidth / 2, int(w.mY) + w.mHeight / 2};
    }

    PloxTest::RecordingFont font;
    RecordingDialogListener listener;
};

} // namespace

TEST_F(DialogTest, ScriptedClickAnswersRunUntilAnswered)
{
    auto dialog = MakeDialog(Plox::Dialog::kButtonsYesNo);
    manager.InsertChild(dialog.get());
    dialog->Resize(100, 100, 300, 200);

    // Both buttons are top-level widgets just in front of the dialog.
    const auto& top = manager.GetChildren();
    auto at = std::find(top.begin(), top.end(), dialog.get());
    ASSERT_NE(at, top.end());
    EXPECT_EQ(*std::next(at), dialog->GetYesButton());
    EXPECT_EQ(*std::next(at, 2), dialog->GetNoButton());
    // (300 - 24 - 8 - 24) / 2 = 122 wide, along the bottom inside the margins.
    EXPECT_EQ(dialog->GetYesButton()->GetBounds(), Plox::TRect<int>(124, 252, 122, 24));
    // 124 + 122 + the gap of 8 gives 254. The bottom edge, 252 + 24 = 276, stays 24 above the
    // dialog's own at 300.
    EXPECT_EQ(dialog->GetNoButton()->GetBounds(), Plox::TRect<int>(254, 252, 122, 24));
    EXPECT_EQ(dialog->GetNoButton()->mLabel, L"NO");

    const Plox::TPoint<int> no = Centre(*dialog->GetNoButton());
    host.step = [&](bool& updated)
    {
        updated = true;
        // Press and release fall in separate steps, so the test can tell which of them ends the
        // wait: the run has to survive step 3 and stop at 4.
        if (host.steps == 3)
        {
            manager.DispatchMouseDown(no.mX, no.mY, 1);
        }
        if (host.steps == 4)
        {
            manager.DispatchMouseUp(no.mX, no.mY, 1);
        }
        // A false result ends the host's loop, so a dialog that never gets its answer fails the
        // test after 100 steps instead of hanging it.
        return host.steps < 100;
    };
    EXPECT_EQ(dialog->RunUntilAnswered(), Plox::Dialog::kNoButtonId);
    EXPECT_EQ(host.steps, 4);
    EXPECT_EQ(listener.events, (EventLog{"Down 7 1001", "Up 7 1001"}));

    // Detached, the buttons leave the manager with it.
    manager.DetachChild(dialog.get());
    EXPECT_FALSE(manager.ContainsChild(dialog->GetYesButton()));
    EXPECT_FALSE(manager.ContainsChild(dialog->GetNoButton()));
}

TEST_F(DialogTest, RunUntilAnsweredEndsWithoutAnAnswer)
{
    auto dialog = MakeDialog(Plox::Dialog::kButtonsOkCancel);
    EXPECT_EQ(dialog->GetYesButton()->mLabel, L"OK");
    // Not attached: nothing is stepped.
    EXPECT_EQ(dialog->RunUntilAnswered(), Plox::Dialog::kNoResult);
    EXPECT_EQ(host.steps, 0);

    // Detached by the application while waiting.
    manager.InsertChild(dialog.get());
    host.step = [&](bool&)
    {
        // Runs while RunUntilAnswered is still waiting. The callback goes on returning true, so
        // only the detachment can end the loop.
        if (host.steps == 2)
        {
            manager.DetachChild(dialog.get());
        }
        return true;
    };
    EXPECT_EQ(dialog->RunUntilAnswered(), Plox::Dialog::kNoResult);
    EXPECT_EQ(host.steps, 2);

    // The application's loop ends.
    manager.InsertChild(dialog.get());
    // With no callback the host's loop ends by itself. The step count carries on from 2, so 3
    // means exactly one more step.
    host.step = nullptr;
    EXPECT_EQ(dialog->RunUntilAnswered(), Plox::Dialog::kNoResult);
    EXPECT_EQ(host.steps, 3);
}

TEST_F(DialogTest, FooterModePutsTheFooterOnItsOnlyButton)
{
    auto single = MakeDialog(Plox::Dialog::kButtonsFooter, L"Continue");
    ASSERT_NE(single->GetYesButton(), nullptr);
    EXPECT_EQ(single->GetNoButton(), nullptr);
    EXPECT_EQ(single->GetYesButton()->mLabel, L"Continue");
    single->Resize(0, 0, 300, 200);
    EXPECT_EQ(single->GetYesButton()->GetBounds(), Plox::TRect<int>(24, 152, 252, 24));

    Plox::Graphics g(&target);
    single->Paint(&g);
    bool footerDrawn = false;
    for (const PloxTest::DrawRecord& r : drawLog)
    {
        // The button is a widget of its own and is not painted by this call, so "Continue" would
        // appear in the log only if the dialog drew it as a footer line.
        footerDrawn = footerDrawn || (r.op == "Text" && r.text == L"Continue");
    }
    EXPECT_FALSE(footerDrawn);

    // The height: margins 48, header 12, then either a footer line (8 + 12)
    // or a button row (8 + 24 + 8).
    auto headerOnly = [this](int mode)
    {
        Plox::Dialog d(nullptr, nullptr, 1, false, L"Header", L"", L"Footer", mode);
        d.SetTitleFont(&font);
        d.SetBodyFont(&font);
        return d.HeightForWidth(300);
    };
    EXPECT_EQ(headerOnly(Plox::Dialog::kButtonsNone), 48 + 12 + 20);
    // The footer text sits on the button here, so its own line is not counted: 100 in all, against
    // 120 for Yes/No, which has both.
    EXPECT_EQ(headerOnly(Plox::Dialog::kButtonsFooter), 48 + 12 + 40);
    EXPECT_EQ(headerOnly(Plox::Dialog::kButtonsYesNo), 48 + 12 + 20 + 40);
}

TEST_F(DialogTest, DraggingStopsEightPixelsOutsideTheManager)
{
    auto dialog = MakeDialog(Plox::Dialog::kButtonsYesNo);
    manager.InsertChild(dialog.get());
    dialog->Resize(100, 100, 300, 200);
    manager.DispatchMouseDown(110, 110, 1);
    EXPECT_TRUE(dialog->IsDragging());
    EXPECT_EQ(host.cursor, Plox::WidgetHost::kCursorDrag);
    // The grab point is (10, 10) inside the dialog. The pointer at (-400, 130) asks for (-410,
    // 120); x is held at -8 and y is taken as it is.
    manager.DispatchMouseDrag(-400, 130);
    EXPECT_EQ(dialog->GetBounds(), Plox::TRect<int>(-8, 120, 300, 200));
    // The buttons travel with the dialog.
    EXPECT_EQ(dialog->GetYesButton()->GetBounds(), Plox::TRect<int>(16, 272, 122, 24));
    manager.DispatchMouseDrag(5000, 5000);
    // The far limits are 732 and 576, which leave 8 pixels of the dialog beyond the 1024 by 768
    // manager.
    EXPECT_EQ(dialog->GetBounds(), Plox::TRect<int>(1024 - 300 + 8, 768 - 200 + 8, 300, 200));
    manager.DispatchMouseUp(5000, 5000, 1);
    EXPECT_FALSE(dialog->IsDragging());
    EXPECT_EQ(host.cursor, Plox::WidgetHost::kCursorArrow);
}

TEST_F(DialogTest, PlainButtonsGetBlackLabelsForThisDialogOnly)
{
    auto plain = MakeDialog(Plox::Dialog::kButtonsYesNo);
    EXPECT_EQ(plain->GetColorOrBlack(Plox::Dialog::kColorButtonLabel), Plox::Color(0, 0, 0));
    EXPECT_EQ(plain->GetYesButton()->GetColorOrBlack(0), Plox::Color(0, 0, 0));

    auto buttonImage = MakeSolidImage(40, 30);
    // Made after the plain dialog on purpose: white labels here show that the black ones did not
    // leak into colours shared by later dialogs.
    auto imaged = MakeDialog(Plox::Dialog::kButtonsYesNo, L"Footer", buttonImage.get());
    EXPECT_EQ(imaged->mButtonHeight, 30);
    EXPECT_EQ(imaged->GetColorOrBlack(Plox::Dialog::kColorButtonLabelHilite), Plox::Color(255, 255, 255));
    EXPECT_EQ(imaged->GetNoButton()->GetColorOrBlack(1), Plox::Color(255, 255, 255));

    // A colour set on the dialog reaches its existing buttons, where the highlight is index 1;
    // index 0 must stay white.
    imaged->SetColorAt(Plox::Dialog::kColorButtonLabelHilite, Plox::Color(1, 2, 3));
    EXPECT_EQ(imaged->GetNoButton()->GetColorOrBlack(1), Plox::Color(1, 2, 3));
    EXPECT_EQ(imaged->GetNoButton()->GetColorOrBlack(0), Plox::Color(255, 255, 255));
}

TEST_F(DialogTest, DialogButtonLabelMovesByThePressOffset)
{
    auto box = MakeSolidImage(30, 30);
    Plox::DialogButton button(box.get(), Plox::Dialog::kYesButtonId, nullptr);
    EXPECT_TRUE(button.ShowsHandCursor());
    button.SetFont(&font);
    button.mLabel = L"OK"; // 10 pixels wide
    button.Resize(0, 0, 100, 24);
    struct Drawn
    {
        // The -1 values mark what was not drawn, so a missing label or box fails the position
        // checks.
        float labelX = -1.0f;
        float labelY = -1.0f;
        float boxX = -1.0f; // the first part of the box drawn
        Plox::Color labelColour;
    };
    auto paint = [&]
    {
        // Without this, records of an earlier paint would mix in, and boxX, which keeps the first
        // match, would be stale.
        drawLog.clear();
        Plox::Graphics g(&target);
        button.Paint(&g);
        Drawn drawn;
        for (const PloxTest::DrawRecord& r : drawLog)
        {
            if (r.op == "Text")
            {
                drawn.labelX = r.rect.mX;
                drawn.labelY = r.rect.mY;
                drawn.labelColour = r.color;
            }
            else if (r.image == box.get() && drawn.boxX < 0.0f)
            {
                drawn.boxX = r.rect.mX;
            }
        }
        return drawn;
    };
    // Label at ((100 - 10) / 2, (9 + 24 - 1 - 0 - 1) / 2).
    const Drawn released = paint();
    EXPECT_EQ(released.labelX, 45.0f);
    // 31 / 2 truncates to 15.
    EXPECT_EQ(released.labelY, 15.0f);
    EXPECT_EQ(released.labelColour, Plox::Color(255, 255, 255));

    // Pressed, without source rectangles: the whole box moves with the label.
    button.mIsDown = true;
    // The states are set by hand because this button is in no manager that could deliver mouse
    // events.
    button.mIsOver = true;
    const Drawn pressed = paint();
    EXPECT_EQ(pressed.labelX, 46.0f);
    EXPECT_EQ(pressed.labelY, 16.0f);
    EXPECT_EQ(pressed.boxX, released.boxX + 1.0f);

    // With source rectangles only the label moves.
    button.mNormalRect = Plox::TRect<int>(0, 0, 30, 10);
    // The three rectangles are strips 10 rows high, stacked in the 30 by 30 image.
    button.mDownRect = Plox::TRect<int>(0, 10, 30, 10);
    button.mOverRect = Plox::TRect<int>(0, 20, 30, 10);
    // The button is still pressed from the step above, so only the source rectangles differ
    // between the two paints.
    const Drawn parts = paint();
    EXPECT_EQ(parts.labelX, 46.0f);
    EXPECT_EQ(parts.boxX, released.boxX);
}
