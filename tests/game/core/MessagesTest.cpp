/*
 * Checks how long messages, tutorial hints, message boxes and prompts stay up, what closes them
 * and how often their callbacks run. A test shows something on the fixture's screen, moves the
 * game clock with Update and reads a counter raised by the callback. One update step is 10 ms, so
 * 100 steps make a second, and many checks sit just before and just after the moment of closing.
 * The effects on the HUD are read from spawner->last. Closing and disappearing are separate
 * events: the callback runs first, and the text may then take its fade time to go.
 */
#include "MessageTestSupport.h"

#include "framework/widgets/ButtonEx.h"
#include "game/core/Hint.h"
#include "game/core/MessageLayout.h"
#include "game/core/NewTrophyQueue.h"
#include "game/core/PointingHint.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using HintTest::MessageFixture;

TEST_F(MessageFixture, TimedMessagesLastByTheirLength)
{
    // The length times 0.12 is cut to whole seconds: 34 characters give 4.08, so 4. Short texts
    // are raised to 3 s and long ones held at 600 s, as 6000 characters would otherwise give 720.
    // An empty text gets no time at all.
    struct Case
    {
        std::size_t characters;
        float seconds;
    };
    // 0.12 in single precision: 100 characters give 11 s, 25 give 2 (raised to 3).
    const Case cases[] = {{0, 0.0f},    {1, 3.0f},      {10, 3.0f},     {25, 3.0f},    {34, 4.0f},
                          {100, 11.0f}, {5000, 599.0f}, {5001, 600.0f}, {6000, 600.0f}};
    for (const Case& c : cases)
        EXPECT_EQ(screen->ShowTimedMessage(std::wstring(c.characters, L'x'), 0.2f), c.seconds)
            << c.characters;
    // A time of -1 stands for no limit and comes back as one day in seconds.
    EXPECT_EQ(screen->ShowMessage(L"forever", -1, 0.2f), 86400.0f);
}

TEST_F(MessageFixture, MessageClosesAfterItsTime)
{
    int closed = 0;
    EXPECT_EQ(screen->ShowTimedMessageWithCallback(L"0123456789", 0.2f, [&closed] { ++closed; }), 3.0f);
    EXPECT_TRUE(screen->IsMessageShowing());
    // Ten characters would give 1 s and are raised to 3. The checks fall at 2.9 s and 3.1 s.
    Update(290);
    EXPECT_EQ(closed, 0);
    Update(20);
    EXPECT_EQ(closed, 1);
    // The text fades out over its fade time, then is gone.
    Update(100);
    EXPECT_FALSE(screen->IsMessageShowing());
    // Four more seconds pass to show that the callback does not run a second time.
    Update(400);
    EXPECT_EQ(closed, 1);
}

// The release is handed straight to the screen, without the widget manager, so the rectangle test
// alone decides. The message would last 60 s, which rules out its timer as the cause of closing.
TEST_F(MessageFixture, ReleaseInsideTheMessageRectangleClosesIt)
{
    int closed = 0;
    screen->ShowMessageWithCallback(L"Click me", 60, 0.2f, [&closed] { ++closed; });
    const Plox::TRect<float> rect = screen->GetHintRect();
    ASSERT_GT(rect.mWidth, 0.0f);
    // Right and bottom edges lie outside.
    screen->OnMouseUpAt(int(rect.mX + rect.mWidth), int(rect.mY));
    screen->OnMouseUpAt(int(rect.mX), int(rect.mY + rect.mHeight));
    EXPECT_EQ(closed, 0);
    screen->OnMouseUpAt(int(rect.mX), int(rect.mY));
    EXPECT_EQ(closed, 1);
    // 300 ms, enough for the 0.2 s fade to finish.
    Update(30);
    EXPECT_FALSE(screen->IsMessageShowing());
}

// Here the click takes the whole way through the widget manager to the catcher. The catcher
// accepts hits only while a message is up and stops at once on closing, before any update, so that
// later clicks reach what lies below.
TEST_F(MessageFixture, ClickOnTheMessageCatcherClosesIt)
{
    int closed = 0;
    screen->ShowMessageWithCallback(L"Catch", 60, 0.2f, [&closed] { ++closed; });
    ASSERT_TRUE(screen->mMessageCatcher->GetHitWhenHidden());
    const Plox::TRect<float> rect = screen->GetHintRect();
    Click(int(rect.mX) + 1, int(rect.mY) + 1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(screen->mMessageCatcher->GetHitWhenHidden());
}

// The one-shot layout waits until a message is shown: setting it leaves the current offset at
// -580. The first message takes -380 and the second puts -580 back.
TEST_F(MessageFixture, OneShotLayoutMovesExactlyOneMessage)
{
    GamesBase::SetMessageLayoutOnce(0.0f, -380.0f);
    EXPECT_EQ(MessageLayout().mfOffsetY, -580.0f);
    screen->ShowMessage(L"first", 5, 0.2f);
    EXPECT_EQ(MessageLayout().mfOffsetY, -380.0f);
    const float movedTop = screen->GetHintRect().mY;
    screen->ShowMessage(L"second", 5, 0.2f);
    EXPECT_EQ(MessageLayout().mfOffsetY, -580.0f);
    // The difference of the two offsets, -380 and -580, has to show up in the rectangle on the
    // screen as well. A larger offset lies further down.
    EXPECT_EQ(movedTop - screen->GetHintRect().mY, 200.0f);
    // A third message shows that the restored layout stays.
    screen->ShowMessage(L"third", 5, 0.2f);
    EXPECT_EQ(MessageLayout().mfOffsetY, -580.0f);
}

TEST_F(MessageFixture, TutorialMessageMovesDownOnlyWhenItWouldCoverThePoint)
{
    struct Case
    {
        float x, y;
        float offsetY;
        float anchorX, anchorY;
    };
    // The first point makes the message move down by 100, from -580 to -480. The second differs
    // from it only in x and the third only in y, and each is enough to leave the message in place.
    // The last point lies far below.
    const Case cases[] = {{500.0f, 50.0f, -480.0f, 620.0f, 170.0f},
                          {200.0f, 50.0f, -580.0f, 320.0f, 170.0f},
                          {500.0f, 100.0f, -580.0f, 620.0f, 220.0f},
                          {800.0f, 600.0f, -580.0f, 680.0f, 480.0f}};
    for (const Case& c : cases)
    {
        screen->ShowTutorialMessageAt(L"Look here", c.x, c.y, {}, true, true);
        EXPECT_EQ(MessageLayout().mfOffsetY, c.offsetY) << c.x << "," << c.y;
        const auto& arrow = screen->GetPointerArrow();
        // Stops the test here on a null arrow, which the next lines would dereference.
        ASSERT_TRUE(arrow);
        EXPECT_EQ(arrow->GetAnchorX(), c.anchorX);
        EXPECT_EQ(arrow->GetAnchorY(), c.anchorY);
        screen->ShowMessage(L"", 1, 0.2f); // restores the layout
    }
}

// The arrow's anchor, where the pointing frame and the mouse picture are drawn, is the point moved
// 120 pixels towards the middle of the window in each direction, whatever the pictures' sizes and
// wherever the message lies (a point at the top moves the message down towards the anchor).
TEST_F(MessageFixture, TheArrowsAnchorIsThePointMovedDiagonallyWhateverItsPictures)
{
    struct Case
    {
        float x, y;
        float anchorX, anchorY;
    };
    // The middle itself counts as the right half: x 512 moves left to 392, while 400 moves right
    // to 520. In y, 60 goes down to 180 and 600 goes up to 480.
    const Case cases[] = {{512.0f, 60.0f, 392.0f, 180.0f},
                          {400.0f, 50.0f, 520.0f, 170.0f},
                          {650.0f, 90.0f, 530.0f, 210.0f},
                          {200.0f, 50.0f, 320.0f, 170.0f},
                          {800.0f, 600.0f, 680.0f, 480.0f}};
    // Pictures as wide as the message, which the anchor would place over it: the screen keeps
    // them until the test ends.
    Plox::MemoryImage frame;
    Plox::MemoryImage mouse;
    HintTest::FillImage(frame, 300, 40, 0xFF00FF00u);
    HintTest::FillImage(mouse, 30, 40, 0xFF0000FFu);
    host.images = {{"IMAGE_GUI_POINTING_FRAME", &frame}, {"IMAGE_GUI_MOUSE2", &mouse}};
    HintTest::MessageScreen& pictured = PushMessageScreen();
    // SetUp prepares the overlays of its own screen only, so this second screen needs the call as
    // well.
    pictured.PrepareOverlays(true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE("point " + std::to_string(int(c.x)) + "," + std::to_string(int(c.y)));
        pictured.ShowTutorialMessageAt(L"Turn this hinge to let the oil through the pipes", c.x, c.y, {}, true,
                                       true);
        const auto& arrow = pictured.GetPointerArrow();
        ASSERT_TRUE(arrow);
        ASSERT_TRUE(arrow->IsShowing());
        EXPECT_EQ(arrow->GetAnchorX(), c.anchorX);
        EXPECT_EQ(arrow->GetAnchorY(), c.anchorY);
        EXPECT_EQ(arrow->GetTargetX(), c.x);
        EXPECT_EQ(arrow->GetTargetY(), c.y);
        pictured.ShowMessage(L"", 1, 0.2f); // restores the layout
    }
    // The entries are addresses of the two local pictures, so they are taken out before those go
    // out of scope.
    host.images.clear();
}

// A tutorial message has to be closed by a click on its catcher, which may land far from both the
// text and the point. While it is up the HUD buttons are hidden, and they return with the closing
// itself, before the fade is over.
TEST_F(MessageFixture, TutorialCatcherClosesMessageAndArrow)
{
    int closed = 0;
    screen->ShowTutorialMessageAt(
        L"Tutorial", 200.0f, 200.0f, [&closed] { ++closed; }, true, true);
    EXPECT_TRUE(spawner->last->buttonsHidden);
    // A release on the text does not close a tutorial message.
    const Plox::TRect<float> rect = screen->GetHintRect();
    screen->OnMouseUpAt(int(rect.mX), int(rect.mY));
    EXPECT_EQ(closed, 0);
    Click(900, 700);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(spawner->last->buttonsHidden);
    Update(30);
    EXPECT_FALSE(screen->GetPointerArrow()->IsShowing());
    EXPECT_FALSE(screen->IsMessageShowing());
}

TEST_F(MessageFixture, LongTutorialTextReallyHides)
{
    screen->ShowTutorialMessage(L"Stays until clicked", {}, true);
    Update(100);
    EXPECT_TRUE(screen->IsMessageShowing());
    // No update follows, so the text has to be gone at once, without a fade.
    screen->GetMessageHint()->Hide(false);
    EXPECT_FALSE(screen->IsMessageShowing());
}

// With the HUD temporarily shown, the text is left out but the callback still comes, so whatever
// waits for it goes on. The wait is 1 s in place of the 10 s asked for, and 105 updates reach just
// past it.
TEST_F(MessageFixture, MessageWhileTheHudIsTemporarilyShownOnlyWaits)
{
    spawner->last->temporarilyShown = true;
    int closed = 0;
    EXPECT_EQ(screen->ShowMessageWithCallback(L"hidden", 10, 0.2f, [&closed] { ++closed; }), 1.0f);
    EXPECT_FALSE(screen->IsMessageShowing());
    Update(105);
    EXPECT_EQ(closed, 1);
}

// The first message's closing must not wipe out the message that its own callback has just
// started. The second one begins at about 1 s and ends at about 2 s, and the two updates together
// reach 2.1 s.
TEST_F(MessageFixture, ClosingCallbackMayStartTheNextMessage)
{
    int second = 0;
    screen->ShowMessageWithCallback(
        L"first", 1, 0.2f,
        [this, &second] { screen->ShowMessageWithCallback(L"second", 1, 0.2f, [&second] { ++second; }); });
    Update(105);
    EXPECT_TRUE(screen->IsMessageShowing());
    EXPECT_EQ(screen->GetMessageHint()->GetText(), L"second");
    Update(105);
    EXPECT_EQ(second, 1);
}

TEST_F(MessageFixture, MessageBoxTimesAndClosings)
{
    // Five characters give 0.6 s by length and are raised to 1 s, a lower minimum than the 3 s of
    // timed messages. Long texts follow the same rule as those.
    EXPECT_EQ(screen->HighlightPosition(L"12345", 0.2f), 1.0f);
    EXPECT_EQ(screen->HighlightPosition(std::wstring(100, L'x'), 0.2f), 11.0f);
    int closed = 0;
    screen->ShowMessageBox(L"Box", 2, 0.2f, [&closed] { ++closed; });
    EXPECT_TRUE(screen->IsMessageBoxShowing());
    EXPECT_TRUE(spawner->last->buttonsHidden);
    // The checks fall at 1.95 s and 2.05 s of a 2 s box.
    Update(195);
    EXPECT_EQ(closed, 0);
    Update(10);
    EXPECT_EQ(closed, 1);
    // The count runs from the start of the test, so the two highlights asked for earlier have
    // added no closing.
    EXPECT_EQ(screen->messagesClosed, 1);
    EXPECT_FALSE(spawner->last->buttonsHidden);
    Update(30);
    EXPECT_FALSE(screen->IsMessageBoxShowing());
}

// The second box replaces the first after 0.5 s. At 1.5 s the first box's time is long over, yet
// the second must still be up. Its own 5 s end within the last 410 updates, 5.1 s after it was
// shown.
TEST_F(MessageFixture, EarlierBoxTimerDoesNotCloseANewerBox)
{
    screen->ShowMessageBox(L"short", 1, 0.2f, {});
    Update(50);
    int closed = 0;
    screen->ShowMessageBox(L"long", 5, 0.2f, [&closed] { ++closed; });
    Update(100);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(screen->IsMessageBoxShowing());
    Update(410);
    EXPECT_EQ(closed, 1);
}

// The box has 100 s to run, so only the click can have closed it.
TEST_F(MessageFixture, ClickOnTheBoxDismissesIt)
{
    int closed = 0;
    screen->ShowMessageBox(L"Box", 100, 0.2f, [&closed] { ++closed; });
    Click(10, 10);
    EXPECT_EQ(closed, 1);
    Update(30);
    EXPECT_FALSE(screen->IsMessageBoxShowing());
}

// A click on a prompt runs its callback but leaves the box up, unlike a click on an ordinary box.
// CloseMessage ends the prompt state at once, while the box itself needs its fade to disappear.
TEST_F(MessageFixture, PromptStaysUpUntilClosedByTheGame)
{
    int clicks = 0;
    screen->ShowPromptMessage(
        L"Choose", [&clicks] { ++clicks; }, false, true);
    EXPECT_TRUE(screen->IsPrompt());
    Click(10, 10);
    EXPECT_EQ(clicks, 1);
    Update(30);
    EXPECT_TRUE(screen->IsMessageBoxShowing());
    screen->CloseMessage();
    EXPECT_FALSE(screen->IsPrompt());
    Update(30);
    EXPECT_FALSE(screen->IsMessageBoxShowing());
}

// The catcher takes no hits, so the click never becomes a callback. DismissMessage called by the
// game still runs it.
TEST_F(MessageFixture, UnclickablePromptIgnoresClicks)
{
    int clicks = 0;
    screen->ShowPromptMessage(
        L"Wait", [&clicks] { ++clicks; }, true, false);
    EXPECT_FALSE(screen->mMessageBoxCatcher->GetHitWhenHidden());
    Click(10, 10);
    EXPECT_EQ(clicks, 0);
    screen->DismissMessage();
    EXPECT_EQ(clicks, 1);
}

// The clock stands still between the first two dismissals because no update comes between them,
// and the second is not counted. One update moves the time on, after which a dismissal counts
// again.
TEST_F(MessageFixture, TwoDismissalsInOneMillisecondCloseOnce)
{
    screen->ShowMessageBox(L"one", 100, 0.2f, {});
    screen->DismissMessage();
    screen->ShowMessageBox(L"two", 100, 0.2f, {});
    screen->DismissMessage();
    EXPECT_EQ(screen->messagesClosed, 1);
    Update();
    screen->ShowMessageBox(L"three", 100, 0.2f, {});
    screen->DismissMessage();
    EXPECT_EQ(screen->messagesClosed, 2);
}

// A box asked for during a pause is kept, not lost: half a second of updates leaves it waiting,
// and the first update after the pause brings it up.
TEST_F(MessageFixture, BoxAskedForWhilePausedShowsAfterThePause)
{
    screen->SetPaused(true);
    screen->ShowMessageBox(L"later", 10, 0.2f, {});
    Update(50);
    EXPECT_FALSE(screen->IsMessageBoxShowing());
    screen->SetPaused(false);
    Update();
    EXPECT_TRUE(screen->IsMessageBoxShowing());
}

// An empty text gives a time of 0 s, yet the box already showing stays until an update runs. A
// single step then removes it, well short of the 20 steps that a 0.2 s fade would take.
TEST_F(MessageFixture, EmptyBoxTextExpiresOnTheNextUpdate)
{
    screen->ShowMessageBox(L"up", 10, 0.2f, {});
    EXPECT_EQ(screen->ShowMessageBox(L"", 10, 0.2f, {}), 0.0f);
    EXPECT_TRUE(screen->IsMessageBoxShowing());
    Update();
    EXPECT_FALSE(screen->IsMessageBoxShowing());
}

// The text comes first, and the pointing starts only when its box is dismissed. From then on the
// blocker takes clicks anywhere, and the hole particles stay on until one of them ends the
// pointing.
TEST_F(MessageFixture, HighlightAfterTheBoxCloses)
{
    screen->HighlightWithFader(300.0f, 200.0f, L"Look there", 0.2f);
    EXPECT_FALSE(screen->IsPointing());
    screen->DismissMessage();
    EXPECT_TRUE(screen->IsPointing());
    EXPECT_TRUE(screen->mPointingBlocker->GetHitWhenHidden());
    // Calling back() on an empty list is undefined, so the test stops here if nothing was spawned.
    ASSERT_FALSE(spawner->last->holeParticles.empty());
    EXPECT_TRUE(spawner->last->holeParticles.back().on);
    // A click anywhere ends it.
    Click(900, 10);
    EXPECT_FALSE(screen->IsPointing());
    EXPECT_FALSE(spawner->last->holeParticles.back().on);
}

// Both callbacks raise the same counter, so a run of either one would show. Clearing drops the
// callbacks but leaves the texts to disappear during the updates that follow.
TEST_F(MessageFixture, ClearingTheStateRunsNoCallback)
{
    int runs = 0;
    screen->ShowMessageWithCallback(L"msg", 100, 0.2f, [&runs] { ++runs; });
    screen->ShowMessageBox(L"box", 100, 0.2f, [&runs] { ++runs; });
    screen->ClearMessageState();
    EXPECT_EQ(runs, 0);
    Update(30);
    EXPECT_FALSE(screen->IsMessageShowing());
    EXPECT_FALSE(screen->IsMessageBoxShowing());
}

// A screen put over this one (a minigame it opens, the notebook), taken through the steps the
// screen stack takes: the covered screen is disabled, so its message waits with its close and its
// callback, its showing time held; on top again the message shows on for the time it had left. The
// hover text belongs to the pointer and goes. Cases: a timed message, a tutorial message waiting
// for a click, and a message shown while the screen lies covered (its time is its own).
TEST_F(MessageFixture, AScreenPutOverThisOneLeavesItsMessageWaitingUnderIt)
{
    enum Kind
    {
        kTimed,
        kTutorial,
        kShownUnderTheCover
    };
    const struct
    {
        const char* what;
        Kind kind;
    } cases[] = {{"timed", kTimed}, {"tutorial", kTutorial}, {"shown under the cover", kShownUnderTheCover}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // All cases share one screen, so what the case before left behind is cleared first.
        screen->ClearMessageState();
        int closed = 0;
        const auto count = [&closed] { ++closed; };
        // 100 characters show for 11 s.
        const std::wstring text(100, L'x');
        if (c.kind == kTimed)
            screen->ShowTimedMessageWithCallback(text, 0.2f, count);
        else if (c.kind == kTutorial)
            screen->ShowTutorialMessage(text, count, true);
        screen->GetCursorObject()->SetText(L"Chest");
        screen->GetCursorObject()->Show(20);
        Update(500);

        // The screen is told that it is covered while it is still shown and enabled. Uncovering
        // goes the other way, with OnActivated last.
        screen->OnCovered(nullptr);
        screen->SetShown(false);
        screen->SetDisabled(true);
        EXPECT_FALSE(screen->GetCursorObject()->IsShowing());
        if (c.kind == kShownUnderTheCover)
            screen->ShowTimedMessageWithCallback(text, 0.2f, count);
        // Twice the message's whole time under the cover.
        Update(2200);
        EXPECT_EQ(closed, 0);

        screen->SetDisabled(false);
        screen->SetShown(true);
        screen->OnActivated();
        if (c.kind == kShownUnderTheCover)
        {
            // Its close waited with the screen's commands; its showing time ran on the clock.
            EXPECT_FALSE(screen->IsMessageShowing());
            // 11.1 s, just over the message's full 11 s, because the wait for its close did not
            // run while the screen was disabled.
            Update(1110);
            EXPECT_EQ(closed, 1);
            continue;
        }
        ASSERT_TRUE(screen->IsMessageShowing()) << "the message is back with its screen";
        // Full opacity at once: the message must not fade in a second time.
        EXPECT_EQ(screen->GetMessageHint()->GetAlpha(), 255);
        if (c.kind == kTutorial)
        {
            // 30 s, far beyond what the text's length would give, so a timer left running would
            // show up here.
            Update(3000);
            EXPECT_EQ(closed, 0) << "a tutorial message waits for its click";
            ASSERT_TRUE(screen->mTutorialCatcher->GetHitWhenHidden());
            Click(500, 300);
            EXPECT_EQ(closed, 1);
            continue;
        }
        // 5 s were shown before the cover: 6 s are left.
        Update(590);
        // 5.9 s after uncovering, 10.9 s of showing in all. The next 20 steps pass the 11 s mark.
        EXPECT_EQ(closed, 0);
        EXPECT_TRUE(screen->IsMessageShowing());
        Update(20);
        EXPECT_EQ(closed, 1);
        Update(30);
        EXPECT_FALSE(screen->IsMessageShowing());
    }
}

// The trophy's timer of 5 ms would run out within the first update. While a message is up it is
// set back to about a second instead, so the trophy cannot appear the moment the screen is free.
TEST_F(MessageFixture, MessagesAndBoxesHoldBackATrophy)
{
    const boost::shared_ptr<sNewTrophyInfo> info(new sNewTrophyInfo);
    info->sText = L"Trophy";
    info->fTimer = 0.005f;
    NewTrophyQueue().push_back(info);
    screen->ShowMessage(L"busy", 100, 0.2f);
    Update();
    EXPECT_TRUE(spawner->last->trophies.empty());
    EXPECT_GT(info->fTimer, 0.9f);

    screen->HideHintBlockers();
    screen->ShowMessageBox(L"box", 100, 0.2f, {});
    // A full second, about the length of the raised timer, and the box still holds the trophy
    // back.
    Update(100);
    EXPECT_TRUE(spawner->last->trophies.empty());

    screen->DismissMessage();
    // 1.3 s leaves room for the box's 0.2 s fade and then the timer of about a second.
    Update(130);
    ASSERT_EQ(spawner->last->trophies.size(), 1u);
}
} // namespace
