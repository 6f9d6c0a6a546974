/*
 * Drives a WidgetManager with window coordinates, mouse, key and focus events and modal levels,
 * and checks what the widgets receive and what the manager remembers afterwards. Widgets and
 * listeners write text lines into one shared event log, which a test clears just before the action
 * of interest and then compares whole, so a missing, extra or reordered event fails. The manager's
 * pressed, hover and focus widgets are checked beside the log. The last tests delete or detach
 * widgets from inside callbacks and then keep sending events, so that any pointer the manager kept
 * would be used.
 */
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/framework/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace WidgetTest;
using Plox::Widget;

namespace
{

// Widgets made on the stack of a test body are destroyed before the fixture, so the manager and
// the log are still there while the widgets' destructors run.
class InputTest : public ::testing::Test, public ManagerFixture
{
protected:
    EventLog log;
};

// Counts entries that begin with the prefix: rfind with position 0 can match only at the start, so
// "Press" counts "Press 2 0" but not an entry that has the word further on. A prefix ending in an
// id, such as "Press 1", would also match id 10; the ids used here are 1 and 2.
int Count(const EventLog& log, const std::string& prefix)
{
    return int(
        std::count_if(log.begin(), log.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
}

} // namespace

// The mapping takes off the window's origin, scales by game size over window size and adds the
// game's origin. In the third case x = 15 gives (15 - 10) * 1024 / 512 + 32 = 42, and y = 22 gives
// (22 - 20) * 768 / 384 + 16 = 20.
TEST(ScaleToGameTest, MapsWindowToGameCoordinates)
{
    struct Case
    {
        Plox::TRect<int> game;
        Plox::TRect<int> window;
        int x, y;
        int expectedX, expectedY;
    };
    const std::vector<Case> cases = {
        {{0, 0, 1024, 768}, {0, 0, 1024, 768}, 123, 456, 123, 456},
        {{0, 0, 1024, 768}, {0, 0, 2048, 1536}, 100, 201, 50, 100},
        {{32, 16, 1024, 768}, {10, 20, 512, 384}, 15, 22, 42, 20},
        // The division truncates toward zero on both sides of the origin.
        {{0, 0, 1024, 768}, {0, 0, 3, 7}, 1, 1, 341, 109},
        {{0, 0, 1024, 768}, {0, 0, 3, 7}, -1, -1, -341, -109},
        // An empty window leaves the coordinates as they are.
        {{0, 0, 1024, 768}, {0, 0, 0, 0}, 77, 88, 77, 88},
        {{0, 0, 1024, 768}, {5, 5, 0, 768}, 77, 88, 77, 83},
    };
    // One manager serves all the cases, so each SetWindowScaling must fully replace the one before
    // it. In the last case the axes are independent: the zero width leaves x at 77 with not even
    // the origin taken off, while y still becomes 88 - 5 = 83.
    Plox::WidgetManager manager(nullptr);
    for (const Case& c : cases)
    {
        manager.SetWindowScaling(c.game, c.window);
        int x = c.x;
        int y = c.y;
        manager.ScaleToGame(x, y);
        EXPECT_EQ(x, c.expectedX) << c.window.mWidth;
        EXPECT_EQ(y, c.expectedY) << c.window.mHeight;
    }
    // The manager's own size takes in the game's offset on both sides: 1024 + 2 * 32 = 1088 and
    // 768 + 2 * 16 = 800.
    manager.SetWindowScaling({32, 16, 1024, 768}, {0, 0, 1024, 768});
    EXPECT_EQ(manager.mWidth, 1088);
    EXPECT_EQ(manager.mHeight, 800);
}

// The way back, for pointer warps: game positions land where input would map them back from,
// centring bars included.
TEST(ScaleToGameTest, ScaleToWindowIsTheInverse)
{
    Plox::WidgetManager manager(nullptr);
    // A 4:3 game centred in a 16:10 window: 160-pixel bars left and right.
    manager.SetWindowScaling({0, 0, 1024, 768}, {160, 0, 1280, 960});
    // The points include the last game pixel, 1023,767, and a negative one, because the way back
    // truncates toward zero and a window position rounded the wrong way would come back one pixel
    // off.
    for (const auto& [gx, gy] : std::vector<std::pair<int, int>>{{0, 0}, {512, 384}, {1023, 767}, {100, 701}, {-3, -5}})
    {
        int x = gx;
        int y = gy;
        manager.ScaleToWindow(x, y);
        // The tolerance is 0.75 rather than 0.5 because the nearest pixel is not always the right
        // one. Game y = 701 lies at 876.25: window 876 would map back to 700.8, cut to 700, while
        // 877 gives 701.6, cut to 701. So the result may be up to 0.75 further from the origin
        // than the exact value.
        EXPECT_NEAR(x, 160 + gx * 1.25, 0.75);
        EXPECT_NEAR(y, gy * 1.25, 0.75);
        manager.ScaleToGame(x, y);
        EXPECT_EQ(x, gx);
        EXPECT_EQ(y, gy);
    }
    // An empty game area leaves the coordinates as they are.
    manager.SetWindowScaling({0, 0, 0, 0}, {160, 0, 1280, 960});
    // The window's origin is not added either: x stays 5 and does not become 165.
    int x = 5;
    int y = 6;
    manager.ScaleToWindow(x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
}

// Two overlapping buttons; the top one takes left and right presses, the mouse
// leaves it with both held and they are released elsewhere.
TEST_F(InputTest, CaptureHoverAndPressOverOverlappingButtons)
{
    // Declared before the buttons that point to it, so it is destroyed after them.
    RecordingListener listener(&log);
    Plox::ButtonEx a(1, &listener), b(2, &listener);
    a.Resize(0, 0, 100, 100);
    b.Resize(50, 50, 100, 100);
    manager.InsertChild(&a);
    // Inserted last, b lies on top where the two overlap, from 50 to 100 on both axes. The point
    // 70,70 is inside both buttons and goes to b, whose local position there is 20,20.
    manager.InsertChild(&b);
    for (Plox::ButtonEx* button : {&a, &b})
    {
        const std::string id = std::to_string(button->GetId());
        // The id is captured by value because the string ends with this turn of the loop, while
        // the callback lives as long as the button.
        button->SetLeftDownCallback([&log = log, id] { log.push_back("LeftDown " + id); });
        button->SetRightDownCallback([&log = log, id] { log.push_back("RightDown " + id); });
        button->SetClickCallback([&log = log, id] { log.push_back("Click " + id); });
    }

    enum Action
    {
        Move,
        Down,
        Up,
        Exit
    };
    // One action with what must hold right after it: exactly these events in this order, then the
    // pressed and the hovered widget. The sign of clicks picks the button: 1 is a left press, -1 a
    // right press, which the listener sees as button 1 with count 1.
    struct Step
    {
        Action action;
        int x, y, clicks;
        std::vector<std::string> events;
        Widget* pressed;
        Widget* hover;
    };
    // The steps depend on each other, since every one starts from the hover, capture and held
    // buttons the previous one left. While b is captured, positions are still given relative to
    // it: the mouse at 20,20 is 20 - 50 = -30 on each axis. The capture ends only when the last
    // held button goes up, and a press is reported only when the left button is released over b.
    const std::vector<Step> steps = {
        {Move, 20, 20, 0, {"ButtonEnter 1", "ButtonMove 1 20,20"}, nullptr, &a},
        {Move, 70, 70, 0, {"ButtonLeave 1", "ButtonEnter 2", "ButtonMove 2 20,20"}, nullptr, &b},
        {Down, 70, 70, 1, {"LeftDown 2", "ButtonDown 2 0 1", "DownId 2"}, &b, &b},
        {Down, 70, 70, -1, {"RightDown 2", "ButtonDown 2 1 1", "DownId 2"}, &b, &b},
        // Dragged off: one drag report while still over, then the leave.
        {Move, 20, 20, 0, {"ButtonDrag 2 -30,-30", "ButtonLeave 2"}, &b, nullptr},
        {Move, 10, 10, 0, {}, &b, nullptr},
        // Back over the captured button: it is hovered again, and left again.
        {Move, 70, 70, 0, {"ButtonEnter 2"}, &b, &b},
        {Move, 20, 20, 0, {"ButtonDrag 2 -30,-30", "ButtonLeave 2"}, &b, nullptr},
        // Left released away: the click callback runs, no press; the right
        // button keeps the capture.
        {Up, 10, 10, 1, {"Click 2", "ButtonEnter 1", "ButtonMove 1 10,10"}, &b, &a},
        {Move, 15, 15, 0, {"ButtonLeave 1"}, &b, nullptr},
        // A new press still goes to the captured button (the hover follows
        // the mouse first).
        {Down,
         15,
         15,
         1,
         {"ButtonEnter 1", "ButtonMove 1 15,15", "LeftDown 2", "ButtonDown 2 0 1", "DownId 2"},
         &b,
         &a},
        {Up, 15, 15, -1, {}, &b, &a},
        {Up, 15, 15, 1, {"Click 2"}, nullptr, &a},
        {Move, 70, 70, 0, {"ButtonLeave 1", "ButtonEnter 2", "ButtonMove 2 20,20"}, nullptr, &b},
        {Down, 70, 70, 1, {"LeftDown 2", "ButtonDown 2 0 1", "DownId 2"}, &b, &b},
        {Up, 71, 70, 1, {"Click 2", "Press 2 0", "ButtonMove 2 21,20"}, nullptr, &b},
        {Exit, 0, 0, 0, {"ButtonLeave 2"}, nullptr, nullptr},
    };
    // Keeps the events of the whole run, as the log is cleared before every step and the totals
    // below need them all.
    EventLog all;
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        const Step& s = steps[i];
        log.clear();
        switch (s.action)
        {
        case Move:
            manager.DispatchMouseMotion(s.x, s.y);
            break;
        case Down:
            manager.DispatchMouseDown(s.x, s.y, s.clicks);
            break;
        case Up:
            manager.DispatchMouseUp(s.x, s.y, s.clicks);
            break;
        case Exit:
            manager.DispatchMouseExit(s.x, s.y);
            break;
        }
        EXPECT_EQ(log, s.events) << "step " << i;
        EXPECT_EQ(manager.GetPressedWidget(), s.pressed) << "step " << i;
        EXPECT_EQ(manager.GetHoverWidget(), s.hover) << "step " << i;
        all.insert(all.end(), log.begin(), log.end());
    }
    // Enter and leave must balance after the final exit, or some button would be left thinking the
    // mouse is over it.
    EXPECT_EQ(Count(all, "ButtonEnter"), Count(all, "ButtonLeave"));
    // Left is released three times and each release runs the click callback, but only the one at
    // 71,70 happens over b, so there is a single press.
    EXPECT_EQ(Count(all, "Press"), 1);
    EXPECT_FALSE(a.mIsOver || b.mIsOver || a.mIsDown || b.mIsDown);
    EXPECT_EQ(manager.GetPressedButtons(), 0);
    EXPECT_FALSE(manager.IsLeftHeld() || manager.IsRightHeld());
}

TEST_F(InputTest, HitTestFollowsOpacityVisibilityAndFlags)
{
    TestWidget below("below", &log), top("top", &log), parent("parent", &log), child("child", &log);
    Add(below, 0, 0, 100, 100);
    Add(top, 0, 0, 100, 100);
    // The left half of the upper widget lets the mouse through: x = 10 reaches the widget below, x
    // = 60 stays on top.
    top.transparentAt = [](int x, int) { return x < 50; };
    Add(parent, 200, 200, 10, 10);
    // The child's corner is at 200 + 50 = 250 on both axes, so 255,265 is its local point 5,15.
    // The parent ends at 210, and its bounds do not limit the search among its children.
    Add(child, 50, 50, 20, 20, &parent); // outside its parent's bounds

    int lx = -1, ly = -1;
    EXPECT_EQ(manager.WidgetAtPoint(10, 10, &lx, &ly), &below);
    EXPECT_EQ(manager.WidgetAtPoint(60, 10, &lx, &ly), &top);
    EXPECT_EQ(manager.WidgetAtPoint(100, 10, &lx, &ly), nullptr); // right edge is outside
    EXPECT_EQ(manager.WidgetAtPoint(255, 265, &lx, &ly), &child);
    EXPECT_EQ(lx, 5);
    EXPECT_EQ(ly, 15);

    child.mMouseVisible = false;
    EXPECT_EQ(manager.WidgetAtPoint(255, 265, nullptr, nullptr), nullptr);
    child.mMouseVisible = true;
    parent.mMouseVisible = false; // its children are searched anyway
    EXPECT_EQ(manager.WidgetAtPoint(255, 265, nullptr, nullptr), &child);
    EXPECT_EQ(manager.WidgetAtPoint(205, 205, nullptr, nullptr), nullptr);

    // Disabling or hiding the parent takes the child out of the hit test as well, unlike clearing
    // mMouseVisible, which affects the parent alone.
    parent.SetDisabled(true);
    EXPECT_EQ(manager.WidgetAtPoint(255, 265, nullptr, nullptr), nullptr);
    parent.SetDisabled(false);
    parent.SetShown(false);
    EXPECT_EQ(manager.WidgetAtPoint(255, 265, nullptr, nullptr), nullptr);
    // The parent is still hidden here and stays so for the checks that follow; this setting alone
    // makes its child reachable again.
    parent.SetHitWhenHidden(true);
    EXPECT_EQ(manager.WidgetAtPoint(255, 265, nullptr, nullptr), &child);

    // Removing the mouse flag through the modifier reaches down to the children, so the child is
    // lost though its own settings are unchanged.
    parent.mFlagModifier.mRemove = Plox::kWidgetFlagMouse;
    EXPECT_EQ(manager.WidgetAtPoint(255, 265, nullptr, nullptr), nullptr);
    parent.mFlagModifier.mRemove = 0;

    // An exclusive parent shuts out its child until the child itself is marked as allowed.
    parent.mExclusiveMouse = true;
    EXPECT_EQ(manager.WidgetAtPoint(255, 265, nullptr, nullptr), nullptr);
    child.mExclusiveAllowed = true;
    EXPECT_EQ(manager.WidgetAtPoint(255, 265, nullptr, nullptr), &child);

    top.transparentAt = nullptr;
    // The inset narrows the area that is hit, not the origin of the local coordinates: x = 5 falls
    // through to the widget below, while x = 10 is hit and still reported as 10, not 0.
    top.mInsetLeft = 10;
    EXPECT_EQ(manager.WidgetAtPoint(5, 10, nullptr, nullptr), &below);
    EXPECT_EQ(manager.WidgetAtPoint(10, 10, &lx, &ly), &top);
    EXPECT_EQ(lx, 10);
}

// Both widgets cover the same rectangle, so the hover must change on transparency alone: going
// from x = 60 to x = 20 leaves the upper one and then enters the lower one, without crossing an
// edge.
TEST_F(InputTest, MovingOverTransparentPartHoversWidgetBelow)
{
    TestWidget below("below", &log), top("top", &log);
    Add(below, 0, 0, 100, 100);
    Add(top, 0, 0, 100, 100);
    top.transparentAt = [](int x, int) { return x < 50; };
    manager.DispatchMouseMotion(60, 5);
    manager.DispatchMouseMotion(20, 5);
    manager.DispatchMouseMotion(20, 5); // same place: no move
    manager.DispatchMouseMotion(21, 5);
    EXPECT_EQ(log, (EventLog{"top:Enter", "top:Move 60,5", "top:Leave", "below:Enter", "below:Move 20,5",
                             "below:Move 21,5"}));
}

// The child's corner is at 110,110 in the manager. The press and the drag are measured from there:
// 115,117 gives 5,7 and 300,300 gives 190,190. The release takes off only the child's position
// inside its parent, 10,10, and so gives 290,290.
TEST_F(InputTest, ReleasePointIsMousePositionMinusOwnPosition)
{
    TestWidget parent("parent", &log), child("child", &log);
    Add(parent, 100, 100, 100, 100);
    Add(child, 10, 10, 20, 20, &parent);
    manager.DispatchMouseDown(115, 117, 1);
    manager.DispatchMouseMotion(300, 300);
    manager.DispatchMouseUp(300, 300, 1);
    // Drops the parent's entries and the child's hover entries, so the comparison covers only
    // press, drag and release.
    const EventLog childEvents = [&]
    {
        EventLog e;
        for (const auto& s : log)
            if (s.rfind("child:", 0) == 0 && s.find("Enter") == std::string::npos &&
                s.find("Leave") == std::string::npos && s.find("Move") == std::string::npos)
                e.push_back(s);
        return e;
    }();
    EXPECT_EQ(childEvents, (EventLog{"child:Down 5,7 1", "child:Drag 190,190", "child:Up 290,290 1"}));
}

TEST_F(InputTest, ReleaseHeldButtonsAndForgettingThePressedWidget)
{
    TestWidget parent("parent", &log), child("child", &log);
    Add(parent, 0, 0, 100, 100);
    Add(child, 10, 10, 20, 20, &parent);
    manager.DispatchMouseDown(15, 15, 1);
    manager.DispatchMouseDown(15, 15, 3);
    log.clear();
    // Both releases are sent at the last mouse position, 15,15, which is 5,5 in the child, and
    // each carries the count its press came with.
    manager.ReleaseHeldButtons();
    EXPECT_EQ(log, (EventLog{"child:Up 5,5 1", "child:Up 5,5 3"}));
    EXPECT_EQ(manager.GetPressedWidget(), nullptr);

    // Detached while pressed: a nested widget is released...
    manager.DispatchMouseDown(15, 15, -1);
    log.clear();
    parent.DetachChild(&child);
    EXPECT_EQ(log, (EventLog{"child:Leave", "child:Up 5,5 -1"}));
    EXPECT_EQ(manager.GetPressedWidget(), nullptr);
    // Pairs the right press sent above before the next part starts. The child is detached by now,
    // so the press that follows at the same point lands on the parent.
    manager.DispatchMouseUp(15, 15, -1);

    // ...a top-level widget leaves the manager without a release.
    manager.DispatchMouseDown(15, 15, 1);
    ASSERT_EQ(manager.GetPressedWidget(), &parent);
    log.clear();
    manager.DetachChild(&parent);
    EXPECT_EQ(log, (EventLog{"parent:Leave"}));
    EXPECT_EQ(manager.GetPressedWidget(), nullptr);
}

// Focus moves along the links a test sets: key 9 follows mTabNext, or mTabPrevious while key 16 is
// held. A widget must belong to the manager to take the focus, which is why c is inserted although
// it gets no size.
TEST_F(InputTest, KeysFocusAndTabOrder)
{
    TestWidget a("a", &log), b("b", &log), c("c", &log);
    Add(a, 0, 0, 10, 10);
    Add(b, 20, 0, 10, 10);
    Widget stranger;
    a.mTabNext = &b;
    a.mTabPrevious = &c;
    manager.InsertChild(&c);

    manager.SetFocus(&stranger); // not in this manager
    EXPECT_EQ(manager.GetFocusWidget(), nullptr);
    manager.SetFocus(&a);
    manager.DispatchKeyDown(9);
    EXPECT_EQ(manager.GetFocusWidget(), &b);
    manager.DispatchKeyUp(9);
    manager.SetFocus(&a);
    manager.DispatchKeyDown(16);
    manager.DispatchKeyDown(9);
    EXPECT_EQ(manager.GetFocusWidget(), &c);
    // Both keys go up here so that the next part starts with neither of them held.
    manager.DispatchKeyUp(16);
    manager.DispatchKeyUp(9);

    // Ctrl+Tab: the key-down arrives, the character and the key-up do not.
    log.clear();
    manager.DispatchKeyDown(17);
    manager.DispatchKeyDown(9);
    manager.DispatchChar(L'\t');
    manager.DispatchKeyUp(9);
    // Shows that only the character belonging to the Tab press is held back: once key 9 is up, the
    // next one arrives, and 120 is the code of 'x'.
    manager.DispatchChar(L'x');
    EXPECT_EQ(log, (EventLog{"c:KeyDown 17", "c:KeyDown 9", "c:Char 120"}));
    manager.DispatchKeyUp(17);

    // Codes above 254 are delivered but not kept.
    manager.DispatchKeyDown(300);
    EXPECT_FALSE(manager.IsKeyDown(300));
    EXPECT_EQ(log.back(), "c:KeyDown 300");

    // Losing the application focus releases the held keys first.
    manager.DispatchKeyDown(16);
    // This press lands on b, which does not ask for the focus, so c keeps it. Deactivating then
    // forgets the held left button without sending b a release, as the exact log below shows.
    manager.DispatchMouseDown(25, 5, 1);
    log.clear();
    manager.OnAppDeactivated();
    EXPECT_EQ(log, (EventLog{"c:KeyUp 16", "c:FocusLost"}));
    EXPECT_FALSE(manager.IsKeyDown(16));
    EXPECT_FALSE(manager.IsLeftHeld());
    // A second deactivation must not lose the remembered focus widget: activating afterwards still
    // gives the focus back to c, once.
    manager.OnAppDeactivated();
    log.clear();
    manager.OnAppActivated();
    EXPECT_EQ(log, (EventLog{"c:FocusGained"}));

    // Disabling the focus widget removes the focus; the wheel goes to focus.
    manager.DispatchMouseWheel(120);
    EXPECT_EQ(log.back(), "c:Wheel 120");
    c.SetDisabled(true);
    EXPECT_EQ(manager.GetFocusWidget(), nullptr);
    EXPECT_EQ(log.back(), "c:FocusLost");
}

TEST_F(InputTest, MouseDownFocusesWidgetsThatAcceptIt)
{
    TestWidget a("a", &log), b("b", &log);
    Add(a, 0, 0, 10, 10);
    Add(b, 20, 0, 10, 10);
    a.mWantsFocus = true;
    // A click on a widget that does not want the focus leaves it unset; the same click on a, which
    // does, sets it.
    manager.DispatchMouseDown(25, 5, 1);
    manager.DispatchMouseUp(25, 5, 1);
    EXPECT_EQ(manager.GetFocusWidget(), nullptr);
    manager.DispatchMouseDown(5, 5, 1);
    EXPECT_EQ(manager.GetFocusWidget(), &a);
    EXPECT_TRUE(a.HasFocus());
}

TEST_F(InputTest, ModalLevelsBlockWidgetsBelowAndRestoreFocus)
{
    TestWidget screen("screen", &log), dialog("dialog", &log), inner("inner", &log);
    Add(screen, 0, 0, 1024, 768);
    Add(dialog, 100, 100, 200, 200);
    Add(inner, 10, 10, 20, 20, &dialog);
    manager.SetFocus(&screen);
    manager.DispatchMouseMotion(5, 5);
    ASSERT_EQ(manager.GetHoverWidget(), &screen);

    log.clear();
    // Pushing a level takes hover and focus from the widget below at once, without waiting for a
    // mouse event, and remembers the focus so that the pop can give it back.
    manager.PushModalLevel(&dialog);
    EXPECT_EQ(log, (EventLog{"screen:Leave", "screen:FocusLost"}));
    EXPECT_EQ(manager.WidgetAtPoint(5, 5, nullptr, nullptr), nullptr);
    // The level covers the modal widget's children too: 115,115 is inside the inner widget, whose
    // corner is at 110,110.
    EXPECT_EQ(manager.WidgetAtPoint(115, 115, nullptr, nullptr), &inner);

    // The default modifier keeps updates below the modal widget; another
    // may stop them.
    manager.TickAllWidgets();
    EXPECT_EQ(screen.ticks, 1);
    // The same widget can be the base of two levels. The modifier given here takes the update flag
    // from what lies below, so the screen stays at one tick while the dialog reaches two.
    manager.PushModalLevel(&dialog, {0, Plox::kWidgetFlagUpdate});
    manager.TickAllWidgets();
    EXPECT_EQ(screen.ticks, 1);
    EXPECT_EQ(dialog.ticks, 2);
    manager.PopModalLevel(&dialog);
    EXPECT_EQ(manager.GetBaseModalWidget(), &dialog);

    manager.PopModalLevel(&screen); // not the top level: nothing
    EXPECT_EQ(manager.GetBaseModalWidget(), &dialog);
    log.clear();
    // The last level gone, the remembered focus returns. The log holds nothing else: the hover is
    // not entered again by the pop itself.
    manager.PopModalLevel(&dialog);
    EXPECT_EQ(manager.GetBaseModalWidget(), nullptr);
    EXPECT_EQ(manager.GetFocusWidget(), &screen);
    EXPECT_EQ(log, (EventLog{"screen:FocusGained"}));
    EXPECT_EQ(manager.WidgetAtPoint(5, 5, nullptr, nullptr), &screen);

    // Levels whose base widget left the manager are popped together.
    TestWidget second("second", &log);
    Add(second, 0, 0, 10, 10);
    manager.PushModalLevel(&dialog);
    manager.PushModalLevel(&second);
    manager.DetachChild(&dialog);
    manager.PopModalLevel(&second);
    EXPECT_EQ(manager.GetBaseModalWidget(), nullptr);
    // The depth is checked as well as the base widget, since a level left behind without a widget
    // could also answer nullptr.
    EXPECT_EQ(manager.GetModalDepth(), 0u);
}

TEST_F(InputTest, ClickRemovingItselfAndASiblingTouchesNothingFreed)
{
    RecordingListener listener(&log);
    // Both are made with new because they must die in the middle of event handling, at a moment
    // the test chooses.
    auto* self = new Plox::ButtonEx(1, &listener);
    auto* sibling = new TestWidget("sibling", &log);
    TestWidget other("other", &log);
    self->Resize(0, 0, 50, 50);
    Add(*sibling, 0, 0, 60, 60);
    manager.InsertChild(self);
    Add(other, 100, 0, 10, 10);
    sibling->mWantsFocus = true;
    // The sibling starts with the focus and the button wants it, so the press has a focus change
    // to make between two widgets that are about to go.
    manager.SetFocus(sibling);
    self->mWantsFocus = true;

    // This callback runs during the press, not on release: the pressed widget is already gone when
    // DispatchMouseDown returns. The button only detaches itself here, because its own code is
    // still running; it is deleted after the dispatch has ended. The sibling has no code running
    // and can be deleted at once.
    self->mClickCallback = [&](Widget& w)
    {
        manager.DetachChild(&w);
        delete sibling;
    };
    manager.DispatchMouseMotion(10, 10);
    manager.DispatchMouseDown(10, 10, 1);
    EXPECT_EQ(manager.GetPressedWidget(), nullptr);
    EXPECT_EQ(manager.GetHoverWidget(), nullptr);
    delete self;
    // Move, release, tick and paint each go through state that could still name one of the two
    // deleted widgets.
    manager.DispatchMouseMotion(11, 11);
    manager.DispatchMouseUp(11, 11, 1);
    manager.TickAllWidgets();
    manager.PaintDirtyWidgets();
    EXPECT_EQ(manager.GetChildren().size(), 1u);

    // A widget deleted by its own tick's sibling and during paint is also safe.
    auto* doomed = new TestWidget("doomed", &log);
    Add(*doomed, 0, 0, 10, 10);
    // The painting widget was inserted before the doomed one and so paints first. Both are made
    // dirty below, so the deleted widget is one that the running paint pass still had to reach.
    other.onPaint = [&](TestWidget&)
    {
        delete doomed;
        // Cleared so that the check after the paint proves the callback really ran.
        doomed = nullptr;
    };
    other.Invalidate();
    doomed->Invalidate();
    manager.PaintDirtyWidgets();
    EXPECT_EQ(doomed, nullptr);
}

TEST_F(InputTest, LeaveCallbackRemovingTheNewHoverWidgetIsSafe)
{
    TestWidget a("a", &log);
    auto* b = new TestWidget("b", &log);
    Add(a, 0, 0, 10, 10);
    Add(*b, 20, 0, 10, 10);
    manager.DispatchMouseMotion(5, 5);
    // Adds a hook to the leave event, run after the base class has handled it. It is empty until
    // set, hence the test before the call.
    struct Leaver : TestWidget
    {
        using TestWidget::TestWidget;
        std::function<void()> onLeave;
        void OnMouseLeave() override
        {
            TestWidget::OnMouseLeave();
            if (onLeave)
                onLeave();
        }
    };
    Leaver c("c", &log);
    Add(c, 40, 0, 10, 10);
    manager.DispatchMouseMotion(45, 5);
    // The mouse goes from c to b, and c's leave comes before b's enter, so b is deleted after it
    // was picked as the next hover but before it was entered. The manager must notice and end up
    // with no hover widget.
    c.onLeave = [&]
    {
        delete b;
        b = nullptr;
    };
    manager.DispatchMouseMotion(25, 5);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(manager.GetHoverWidget(), nullptr);
    // The manager still follows the mouse afterwards: the next move enters a as usual.
    manager.DispatchMouseMotion(5, 5);
    EXPECT_EQ(manager.GetHoverWidget(), &a);
}

// Before the deletion the button is put in as many places as possible: its parent's children,
// hover, pressed, focus, an overlay request and the cursor shown by the host.
TEST_F(InputTest, DeletingAnAttachedWidgetClearsEveryReference)
{
    RecordingListener listener(&log);
    TestWidget screen("screen", &log);
    Add(screen, 0, 0, 200, 200);
    auto* button = new Plox::ButtonEx(1, &listener);
    button->Resize(10, 10, 50, 50);
    button->mWantsFocus = true;
    button->SetHoverCursor(5);
    screen.InsertChild(button);
    manager.PushModalLevel(&screen);
    manager.DispatchMouseMotion(20, 20);
    manager.DispatchMouseDown(20, 20, 1);
    manager.RequestOverlay(button, 3);
    ASSERT_EQ(manager.GetPressedWidget(), button);
    ASSERT_EQ(manager.GetFocusWidget(), button);
    ASSERT_EQ(host.cursor, 5);

    // Deleted while still attached: the destructor alone has to undo all of this, and the host's
    // cursor goes from 5 back to 0 without any mouse event.
    delete button;
    EXPECT_EQ(host.cursor, 0);
    EXPECT_EQ(manager.GetPressedWidget(), nullptr);
    EXPECT_EQ(manager.GetHoverWidget(), nullptr);
    EXPECT_EQ(manager.GetFocusWidget(), nullptr);
    EXPECT_TRUE(screen.GetChildren().empty());
    manager.DispatchMouseMotion(21, 21);
    manager.DispatchMouseUp(21, 21, 1);
    manager.TickAllWidgets();
    // The overlay request has no check of its own; this paint would reach the deleted button if
    // the request were still queued.
    manager.PaintDirtyWidgets();
    manager.PopModalLevel(&screen);
    EXPECT_EQ(manager.GetHoverWidget(), &screen);
}

// A full-window catcher that passes presses on and lets go of the mouse on its press (a popup
// closed by the click): the button under it gets that press, and the release completes its click.
// A catcher that keeps the mouse, or one that does not pass presses on, swallows the press.
TEST_F(InputTest, ACatcherLettingGoOnItsPressPassesThePressOn)
{
    struct Case
    {
        const char* what;
        bool passes;
        bool letsGo;
        bool buttonPressed;
    };
    const Case cases[] = {
        {"a passing catcher that lets go", true, true, true},
        {"a passing catcher that keeps the mouse", true, false, false},
        {"a catcher that lets go without passing", false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The first case leaves a press in the log, which would spoil the count of the later
        // cases, where none is expected.
        log.clear();
        RecordingListener listener(&log);
        Plox::ButtonEx button(1, &listener);
        Plox::ButtonEx catcher(2, nullptr);
        button.Resize(100, 100, 50, 50);
        catcher.Resize(0, 0, 1024, 768);
        // Hidden but still hit, the catcher covers the whole area and, inserted last, lies above
        // the button, so it is the first to get the press.
        catcher.SetShown(false);
        catcher.SetHitWhenHidden(true);
        catcher.mPassesPressOn = c.passes;
        catcher.SetLeftDownCallback(
            [&catcher, &c]
            {
                // Turning this off during the press is what lets go of the mouse: the same point
                // then finds the button below. Whether the press goes on to it also depends on
                // mPassesPressOn, and both are needed.
                if (c.letsGo)
                    catcher.SetHitWhenHidden(false);
            });
        manager.InsertChild(&button);
        manager.InsertChild(&catcher);
        manager.DispatchMouseMotion(120, 120);
        manager.DispatchMouseDown(120, 120, 1);
        manager.DispatchMouseUp(120, 120, 1);
        EXPECT_EQ(Count(log, "Press 1"), c.buttonPressed ? 1 : 0);
        // In every case the catcher must not be left down, even when the release went to the
        // button.
        EXPECT_FALSE(catcher.IsDown());
        EXPECT_EQ(manager.GetPressedWidget(), nullptr);
        // Both are taken out before they go out of scope, so the next case starts with an empty
        // manager.
        manager.DetachChild(&catcher);
        manager.DetachChild(&button);
    }
}
